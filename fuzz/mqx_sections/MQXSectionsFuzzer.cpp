// Arbitrary bytes as the sections of a native document: the first byte
// picks a script or a text document, the rest goes inside a root the
// factory accepts, so that every input reaches the section readers instead
// of stopping at the root's checks. The document is opened as a file is,
// and its first save must open to what was read and write back the same.
#include "fuzz/FuzzDocuments.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > kFuzzMostDocumentBytes)
        return 0;
    const bool script = data[0] % 2 == 0;
    std::string bytes = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
                                    "<Marrowquill DocumentType=\"") +
                        (script ? "Script" : "Text") + "\" Template=\"No\" Version=\"3\">";
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    bytes += "</Marrowquill>";
    FuzzOpenSaveOpen(bytes);
    return 0;
}
