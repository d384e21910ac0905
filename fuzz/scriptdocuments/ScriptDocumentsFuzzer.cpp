// Feeds arbitrary bytes to the readers of the script documents' records:
// vectors of elements, paragraph runs and characters, a lone run, the
// paragraph data manager, a script text's saved data, dual dialogue blocks
// and omitted scenes (whose nested texts must never hold blocks of their
// own). A reader may raise MQException ("Corrupted file"); anything else is
// a fault. What was read must write the same bytes after it is read back
// again, and a refused script text data leaves the text's data as it was.
// A first byte of 0xF0 or more makes the rest a whole script document: a
// refused one leaves the open document as it was, an accepted one opens
// again from what it writes.
#include "fuzz/FuzzTextEngine.h"
#include "Common/Framework/tests/AppTestSupport.h"
#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQEmbeddedOmittedScene.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPParagraphDataMgr.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObjectVector.h"
#include "Common/Foundation/MQString.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "Common/XMLFormat/MQXMLUserDataCollection.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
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

// Records that can be neither copied nor moved come behind a pointer.
template <class T>
T& Deref(T& record)
{
    return record;
}
template <class T>
T& Deref(std::unique_ptr<T>& record)
{
    return *record;
}

// Read, write, read the writing back and write again: both writings agree.
template <class Make>
void RoundTrip(const std::string& bytes, Make make)
{
    auto first = make();
    try {
        Read(bytes, Deref(first).object());
    } catch (const MQException&) {
        return;
    }
    const std::string once = Written(Deref(first).object());
    auto second = make();
    Read(once, Deref(second).object());
    if (Written(Deref(second).object()) != once)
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

// Script texts and the texts inside blocks need the engine and the timers
// text objects make; it runs from the first input to the end of the process.
void StartEngine()
{
    StartFuzzTextEngine();
}

struct DualDialogue {
    MQEmbeddedDualDialogue block{nullptr};
    MQStreamObject& object() { return block; }
};

struct OmittedScene {
    MQEmbeddedOmittedScene scene;
    MQStreamObject& object() { return scene; }
};

// The data of a new script's text: the script makes the text and owns it.
struct TextData {
    static std::unique_ptr<MQScript> NewScript()
    {
        StartEngine();
        return std::make_unique<MQScript>();
    }
    std::unique_ptr<MQScript> script = NewScript();
    MQStreamObject& object() { return script->GetText().GetTextData(); }
};

// Nothing of a refused stream reaches the data.
void RefusedWhole(const std::string& bytes)
{
    TextData target;
    const std::string before = Written(target.object());
    try {
        Read(bytes, target.object());
    } catch (const MQException&) {
        if (Written(target.object()) != before)
            std::abort();
    }
}

std::string Saved(MQSPDocument& document)
{
    MQMemObject block;
    {
        MQODataStream out(block);
        document.Write(out);
    }
    return std::string(block.GetDataConst() ? block.GetDataConst() : "", std::size_t(block.GetLength()));
}

void Open(MQSPDocument& document, const std::string& bytes)
{
    MQMemObject block;
    block.Write(bytes.data(), int32_t(bytes.size()));
    block.SetPosition(0);
    MQIDataStream in(block);
    document.Read(in);
}

void ScriptDocument(const std::string& bytes)
{
    StartEngine();
    MQSPDocument document;
    document.GetScript().GetText().InsertText(MQString("INT. HOUSE - DAY"), MQRangeSpec(0));
    const std::string before = Saved(document);
    try {
        Open(document, bytes);
    } catch (const MQException&) {
        if (Saved(document) != before)
            std::abort();
        return;
    }
    MQSPDocument again;
    Open(again, Saved(document));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Runs keep their user data as the program does, and font specs take
    // the program's default font: with no application their name is empty,
    // which reading replaces by the substitute, so a record that a file
    // leaves out would write what does not read back the same.
    static const bool installed = (MQXMLUserDataCollection::Install(), true);
    (void)installed;
    static apptest::ProductApp app;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] >= 0xF0) {
        ScriptDocument(bytes);
        return 0;
    }
    // A block whose length cannot be read is not read at all, and a new
    // block's texts are not yet in the form reading gives them.
    const bool block = data[0] % 8 >= 6;
    if (block && (bytes.size() < 4 || bytes.compare(0, 4, "\xFF\xFF\xFF\xFF") == 0))
        return 0;
    switch (data[0] % 8) {
    case 0: RoundTrip(bytes, [] { return Vector<MQElement>(); }); break;
    case 1: RoundTrip(bytes, [] { return Vector<MQSPParagraphRun>(); }); break;
    case 2: RoundTrip(bytes, [] { return Vector<MQCharacter>(); }); break;
    case 3: RoundTrip(bytes, [] { return Run(); }); break;
    case 4: RoundTrip(bytes, [] { return Manager(); }); break;
    case 5:
        RoundTrip(bytes, [] { return TextData(); });
        RefusedWhole(bytes);
        break;
    case 6:
        StartEngine();
        RoundTrip(bytes, [] { return std::make_unique<DualDialogue>(); });
        break;
    default:
        StartEngine();
        RoundTrip(bytes, [] { return std::make_unique<OmittedScene>(); });
        break;
    }
    return 0;
}
