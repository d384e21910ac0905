// Feeds arbitrary bytes to the header check of older Marrowquill files (and
// their reading into a script document when it passes) and, as one packed custom item, to the reading of each kind of their records.
// The first byte picks the record kind; the rest is the item. A damaged
// item raises "Corrupted file"; nothing else may go wrong, and texts never
// exceed their slots.
#include "fuzz/FuzzTextEngine.h"

#include "Common/Formats/MQFourFileReader.h"
#include "Common/Formats/MQLegacyRecords.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPDocument.h"

#include "Common/Framework/tests/MQTestDialogFactory.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"

#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

template <class Record>
void ReadArray(TeMemRef item)
{
    M4PackObjectArray array;
    array.Unpack(item, Record());
    for (std::size_t i = 0; i < array.size(); ++i)
        if (array.At<Record>(i).GetName().size() >= M4Cursor::kTextSlot)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    StartFuzzTextEngine();
    static const bool dialogs = (MQTestDialogFactory::Install(), true);
    (void)dialogs;
    {
        MQMemObject block(0, 256);
        block.Write(data, static_cast<std::int32_t>(size));
        block.SetPosition(0);
        MQIStream stream(block);
        const bool readable = MQFourFileReader::CanRead(stream);
        if (stream.GetPosition() != 0)
            std::abort();
        if (readable) {
            MQSPDocument document;
            try {
                MQFourFileReader::Read(stream, document);
            } catch (const MQException&) {
                // Damage is reported; the script stays sound for what follows.
            }
            if (stream.GetPosition() != 0)
                std::abort();
            document.GetScript().GetText().GetElementVector();
        }
    }
    if (size < 1)
        return 0;
    const TeMemRef item = TeNewBlockFromBytes(MQTextEngine::Memory(), data + 1, 1, static_cast<std::int32_t>(size - 1));
    try {
        switch (data[0] % 8) {
        case 0: ReadArray<M4NameObject>(item); break;
        case 1: ReadArray<M4ParDataObject>(item); break;
        case 2: ReadArray<M4Element>(item); break;
        case 3: ReadArray<M4MacroName>(item); break;
        case 4: ReadArray<M4RevisionObject>(item); break;
        case 5: ReadArray<M4TitlePageObject>(item); break;
        case 6: {
            M4MoreContinued more;
            M4UnpackRecord(item, more);
            for (const std::string& text : more.texts)
                if (text.size() >= M4Cursor::kShortTextSlot)
                    std::abort();
            break;
        }
        default: {
            M4PageLayout layout;
            M4UnpackRecord(item, layout);
            M4DocumentPref prefs;
            M4UnpackRecord(item, prefs);
            M4ScriptNoteEmbeddedRef note;
            M4UnpackRecord(item, note);
            M4HeaderText header;
            M4UnpackRecord(item, header);
            break;
        }
        }
    } catch (const MQException& e) {
        if (e.GetMessage() != "Corrupted file")
            std::abort();
    }
    TeDisposeBlock(item);
    return 0;
}
