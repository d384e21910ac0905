// Feeds arbitrary bytes to the readers of the script documents' records:
// vectors of elements, paragraph runs and characters, a lone run and the
// paragraph data manager. A reader may raise MQException ("Corrupted
// file"); anything else is a fault. What was read must write the same bytes
// after it is read back again.
#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPParagraphDataMgr.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObjectVector.h"
#include "Common/XMLFormat/MQXMLUserDataCollection.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Written(const MQStreamObject& object)
{
    MQMemObject block;
    {
        MQOStream out(block);
        out.WriteObject(object);
    }
    return std::string(block.GetDataConst() ? block.GetDataConst() : "", std::size_t(block.GetLength()));
}

void Read(const std::string& bytes, MQStreamObject& object)
{
    MQMemObject block;
    block.Write(bytes.data(), int32_t(bytes.size()));
    block.SetPosition(0);
    MQIStream in(block);
    in.ReadObject(object);
}

// Read, write, read the writing back and write again: both writings agree.
template <class Make>
void RoundTrip(const std::string& bytes, Make make)
{
    auto first = make();
    try {
        Read(bytes, first.object());
    } catch (const MQException&) {
        return;
    }
    const std::string once = Written(first.object());
    auto second = make();
    Read(once, second.object());
    if (Written(second.object()) != once)
        std::abort();
}

template <class T>
struct Vector {
    std::vector<T> elements;
    MQStreamObjectVector<T> view{&elements};
    MQStreamObject& object() { return view; }
};

struct Run {
    MQSPParagraphRun run;
    MQStreamObject& object() { return run; }
};

struct Manager {
    MQSPParagraphDataMgr manager;
    MQStreamObject& object() { return manager; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Runs keep their user data as the program does.
    static const bool installed = (MQXMLUserDataCollection::Install(), true);
    (void)installed;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 5) {
    case 0: RoundTrip(bytes, [] { return Vector<MQElement>(); }); break;
    case 1: RoundTrip(bytes, [] { return Vector<MQSPParagraphRun>(); }); break;
    case 2: RoundTrip(bytes, [] { return Vector<MQCharacter>(); }); break;
    case 3: RoundTrip(bytes, [] { return Run(); }); break;
    default: RoundTrip(bytes, [] { return Manager(); }); break;
    }
    return 0;
}
