// Opens arbitrary bytes as a native document from memory, as the cloud
// service, script compare and collaboration do: the factory's checks, then
// every section read into a text or a script document, with the string
// lists and the user data installed as the program has them. Whatever was
// accepted is written again: that save must open to what was read, and
// write back the same.
#include "fuzz/FuzzDocuments.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kFuzzMostDocumentBytes)
        return 0;
    FuzzOpenSaveOpen(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
