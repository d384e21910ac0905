/*
 * Reads a legacy script file in two stages. First the engine reads the text and hands each custom
 * item to ReadKeyedBlock, which unpacks it into the ReadContext that gReading points to. Then
 * ConvertItems and FinishRead turn those records into the script's own objects, now that the text
 * length can bound their positions, and count what was left out. Since gReading is a single
 * global, only one read can be under way at a time. The overload for a document finishes its
 * layout and scene list and reports the count.
 */
#include "Common/Formats/MQFourFileReader.h"

#include "Common/Formats/MQLegacyConversions.h"
#include "Common/Formats/MQLegacyRecords.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "TelaText/Common/MQEngineStreamFile.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Files/TeDocItems.h"
#include "TelaText/Engine/Records/TeDocRecord.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/MQWaitCursor.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/WritingTools/MQSmartTypeMgr.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// What one read gathers from the custom items, converted once the engine
// is done, when the text's length is known.
struct ReadContext {
    // Keyed by item. A key that is present with an empty array differs from a missing key, and the
    // conversions rely on that.
    std::map<std::int16_t, M4PackObjectArray> arrays;
    // Single records are optional: one left unset means the file had no such item, and the script
    // keeps its present setting.
    std::optional<M4PageLayout> pageLayout;
    std::optional<M4MoreContinued> moreContinued;
    std::optional<M4DocumentPref> documentPrefs;
    std::optional<M4HeaderText> headerText;
    std::optional<M4MarrowquillData> colors;

    // Answers null for a key the file did not hold. The lookup must not add the key, since mere
    // presence already carries meaning for the locations.
    const M4PackObjectArray* Array(std::int16_t key) const
    {
        const auto found = arrays.find(key);
        return found == arrays.end() ? nullptr : &found->second;
    }
};

// The read in progress; the engine's item procedures have no other way to it.
ReadContext* gReading = nullptr;

// The default-made Record passed along settles which kind of record the array unpacks.
template <class Record>
void UnpackArray(std::int16_t key, TeMemRef data)
{
    gReading->arrays[key].Unpack(data, Record());
}

std::int32_t ReadKeyedBlock(TeMemRef, std::int16_t key, TeMemRef data, std::int32_t*, void*, std::int32_t*)
{
    // Without a read in progress there is nowhere to put the item. This covers calls made before
    // gReading is set or after it is cleared.
    if (gReading == nullptr)
        return 1;
    switch (key) {
    case MQFourFileReader::kParagraphDataKey: UnpackArray<M4ParDataObject>(key, data); break;
    case MQFourFileReader::kElementsKey: UnpackArray<M4Element>(key, data); break;
    // Both name lists hold the same kind of record; the key keeps their arrays apart.
    case MQFourFileReader::kCharactersKey:
    case MQFourFileReader::kTransitionsKey: UnpackArray<M4NameObject>(key, data); break;
    case MQFourFileReader::kMacrosKey: UnpackArray<M4MacroName>(key, data); break;
    case MQFourFileReader::kNoteMarkersKey: UnpackArray<M4NoteMarker>(key, data); break;
    case MQFourFileReader::kRevisionsKey: UnpackArray<M4RevisionObject>(key, data); break;
    case MQFourFileReader::kTitlePageKey: UnpackArray<M4TitlePageObject>(key, data); break;
    case MQFourFileReader::kLockedPagesKey: UnpackArray<M4LockedDataObject>(key, data); break;
    case MQFourFileReader::kDeletionsKey: UnpackArray<M4DeletionDataObject>(key, data); break;
    case MQFourFileReader::kDualDialogueKey: UnpackArray<M4DualDialogObject>(key, data); break;
    // The locations are rebuilt from the script's scene headings.
    case MQFourFileReader::kLocationsKey: gReading->arrays[key]; break;
    // The record is created first and then filled in place, which also marks it as present. A
    // second item with the same key would replace the first.
    case MQFourFileReader::kPageLayoutKey: M4UnpackRecord(data, gReading->pageLayout.emplace()); break;
    case MQFourFileReader::kMoreContinuedKey: M4UnpackRecord(data, gReading->moreContinued.emplace()); break;
    case MQFourFileReader::kDocumentPrefsKey: M4UnpackRecord(data, gReading->documentPrefs.emplace()); break;
    case MQFourFileReader::kHeaderTextKey: M4UnpackRecord(data, gReading->headerText.emplace()); break;
    case MQFourFileReader::kColorsKey: M4UnpackRecord(data, gReading->colors.emplace()); break;
    // 1810 and any other key are passed over.
    default: break;
    }
    return 1;
}

// Installing and removing both use this list, so the same keys are removed as were set. The range
// includes both its ends; the dual dialogue key is added apart from it.
std::vector<std::int16_t> CustomKeys()
{
    std::vector<std::int16_t> keys;
    for (std::int16_t key = MQFourFileReader::kFirstKey; key <= MQFourFileReader::kLastKey; ++key)
        keys.push_back(key);
    keys.push_back(MQFourFileReader::kDualDialogueKey);
    return keys;
}

// The custom items' procedure for the length of one read: removed, and the
// read forgotten, however the read ends.
class KeyHandlers {
public:
    explicit KeyHandlers(ReadContext& context)
    {
        for (const std::int16_t key : CustomKeys())
            TeSetItemHandler(MQTextEngine::Globals(), key, &ReadKeyedBlock, nullptr, nullptr, nullptr);
        // Set last, when the procedures are in place. The context has to outlive this object,
        // because the global only points to it.
        gReading = &context;
    }
    ~KeyHandlers()
    {
        // Cleared first, so that an item arriving while the procedures are being removed finds no
        // context. As a destructor it also runs when the engine read throws, and no pointer to a
        // dead context is left.
        gReading = nullptr;
        for (const std::int16_t key : CustomKeys())
            TeRemoveItemHandler(MQTextEngine::Globals(), key);
    }
    KeyHandlers(const KeyHandlers&) = delete;
    KeyHandlers& operator=(const KeyHandlers&) = delete;
};

} // namespace

bool MQFourFileReader::ReadHeader(MQIStream& stream, bool verify)
{
    // A header cut short is no header: reads past the end would leave the
    // values as they were.
    if (stream.GetRecordRemaining() < kHeaderLength)
        return false;
    std::int32_t length = 0;
    stream >> length;
    if (length != kHeaderLength)
        return false;
    // The values after the length mean nothing to the reader.
    std::int32_t word = 0;
    std::int16_t half = 0;
    // Read only to move the stream on to where the engine's document begins. Both the check below
    // and the engine read in Read start from that position.
    stream >> word >> half >> half >> word >> half >> half;
    if (!verify)
        return true;
    // Only an answer of 0 from the engine's check counts as a readable document.
    const MQEngineStreamRef ref(&stream);
    return TeCheckDocument(ref.Ref(), &MQEngineStreamRead, stream.GetPosition()) == 0;
}

bool MQFourFileReader::CanRead(MQIStream& stream)
{
    // A second stream over the same implementation does the probing. Both are rewound, so the
    // probe starts at the beginning and the caller can then read the file from there.
    MQIStream second(stream.GetStreamIMP());
    second.Rewind();
    const bool answer = ReadHeader(second, true);
    stream.Rewind();
    return answer;
}

namespace {

constexpr std::int32_t kLocationsList = 4;

// The element table goes first: it formats every paragraph (a file without
// one gets the script's own table applied), and renaming the elements it
// drops must not touch the macros read after it. Nothing shows the script
// yet: it is formatted without drawing.
void ConvertItems(ReadContext& context, MQSPText& text, MQRTText* titlePage, std::int32_t& dropped)
{
    // Comes from the engine's record of the text just read, so it is known only after the engine
    // is done.
    const auto platform = static_cast<std::uint32_t>(TeRecordOf(text.GetEngineRef()).platform_code);
    // An empty table is treated like a missing one.
    if (const M4PackObjectArray* elements = context.Array(MQFourFileReader::kElementsKey); elements && !elements->empty())
        text.SetElements(MQConvertLegacyElements(*elements, platform), false);
    else
        text.RefreshElements();
    // The upper bound for the positions in the file. The conversions that take it also take
    // dropped, to count the items they leave out.
    const std::int32_t length = text.GetTextLength();
    if (const M4PackObjectArray* runs = context.Array(MQFourFileReader::kParagraphDataKey))
        text.GetSPParagraphDataMgr().GetRuns() = MQConvertLegacyParagraphData(*runs, length, dropped);
    MQSPTextData& data = text.GetTextData();
    // Here and in the similar steps below the converted list replaces the script's own one. A file
    // without the item leaves that list as it was.
    if (const M4PackObjectArray* names = context.Array(MQFourFileReader::kCharactersKey))
        data.GetSmartTypeCharacters() = MQConvertLegacyCharacters(*names);
    if (const M4PackObjectArray* names = context.Array(MQFourFileReader::kTransitionsKey))
        data.GetSmartTypeTransitions() = MQConvertLegacyNames(*names);
    // Only the key's presence matters, as no location records were unpacked. The rebuild looks for
    // scene headings, so the elements must already be set.
    if (context.Array(MQFourFileReader::kLocationsKey) != nullptr)
        MQSmartTypeMgr::Get().RebuildList(text, kLocationsList);
    if (const M4PackObjectArray* macros = context.Array(MQFourFileReader::kMacrosKey))
        text.SetMacroList(MQConvertLegacyMacros(*macros));
    if (const M4PackObjectArray* markers = context.Array(MQFourFileReader::kNoteMarkersKey))
        text.GetScriptNoteMgr().GetNoteMarkers() = MQConvertLegacyNoteMarkers(*markers);
    if (const M4PackObjectArray* sets = context.Array(MQFourFileReader::kRevisionsKey))
        text.GetRevisionMgr().GetRevisions() = MQConvertLegacyRevisions(*sets);
    // A caller without a title page passes null, and the blocks are then passed over without being
    // counted.
    if (const M4PackObjectArray* blocks = context.Array(MQFourFileReader::kTitlePageKey); blocks && titlePage)
        MQConvertLegacyTitlePage(*blocks, *titlePage);
    if (context.pageLayout)
        MQConvertLegacyPageLayout(*context.pageLayout, text);
    if (context.moreContinued)
        text.SetMoreContinued(MQConvertLegacyMoreContinued(*context.moreContinued, text.GetMoreContinued()));
    if (context.documentPrefs)
        MQConvertLegacyDocumentPrefs(*context.documentPrefs, text);
    // An empty list leaves the locked page manager untouched, unlike the deletions below, where an
    // empty list still replaces the runs.
    if (const M4PackObjectArray* pages = context.Array(MQFourFileReader::kLockedPagesKey); pages && !pages->empty())
        text.GetLockedPageMgr().SetPageRuns(MQConvertLegacyLockedPages(*pages, length, dropped));
    if (context.headerText)
        MQConvertLegacyHeaderText(*context.headerText, text);
    if (context.colors) {
        text.SetBackgroundColor(context.colors->backgroundColor);
        text.SetForegroundColor(context.colors->textColor);
    }
    if (const M4PackObjectArray* runs = context.Array(MQFourFileReader::kDeletionsKey))
        text.GetDeletionMgr().GetDeletionRuns() = MQConvertLegacyDeletions(*runs, length, dropped);
    // This stores only the positions; the dual dialogues themselves are rebuilt in FinishRead.
    if (const M4PackObjectArray* positions = context.Array(MQFourFileReader::kDualDialogueKey))
        data.GetDualDialogues() = MQConvertLegacyDualDialogues(*positions, length, dropped);
}

// After the conversions: the notes the text keeps inline, then the dual
// dialogues, rebuilt from speeches known by their elements.
void FinishRead(MQSPText& text, std::int32_t& dropped)
{
    // Has to come before the anchoring below, which works on the inline notes this leaves in the
    // text.
    MQConvertLegacyEmbeddedNotes(text, &text, dropped);
    // Inline notes become the script's anchored ones.
    text.GetScriptNoteMgr().ConvertEmbeddedNotes();
    // Nothing is collapsed when the file recorded no dual dialogues or all of them were left out.
    if (!text.GetTextData().GetDualDialogues().empty())
        text.CollapseDualDialogues();
}

void TellLeftOut(std::int32_t dropped)
{
    // A read that left nothing out shows no alert.
    if (dropped <= 0)
        return;
    const std::string message =
        dropped == 1 ? std::string("This file placed 1 item outside its text. It was left out.")
                     : "This file placed " + std::to_string(dropped) + " items outside its text. They were left out.";
    ShowAlert(MQString(message), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(),
              MQString());
}

} // namespace

std::int32_t MQFourFileReader::Read(MQIStream& stream, MQSPText& text, MQRTText* titlePage)
{
    // Declared first and so destroyed last: the caller's stream goes back to its start after
    // everything else here has ended, whether the read succeeds or throws.
    struct Rewind {
        MQIStream& stream;
        ~Rewind() { stream.Rewind(); }
    } rewind{stream};
    const MQWaitCursor busy;
    MQIStream second(stream.GetStreamIMP());
    second.Rewind();
    // The engine check is skipped because the full engine read follows at once. A wrong header
    // throws before the text is touched.
    if (!ReadHeader(second, false))
        MQIStream::ThrowCorruptedFile();
    // Spans the engine read and all conversions, so the script is not updated piece by piece while
    // half converted.
    const MQTextUpdateGuard batch(&text, false);
    ReadContext context;
    {
        // The inner block removes the procedures and clears gReading before the conversions start,
        // while the context itself lives on for them.
        const KeyHandlers handlers(context);
        // An engine read that fails fails the open.
        text.Read(second);
    }
    std::int32_t dropped = 0;
    ConvertItems(context, text, titlePage, dropped);
    FinishRead(text, dropped);
    // Only the count is returned, so the caller decides whether to tell the user.
    return dropped;
}

void MQFourFileReader::Read(MQIStream& stream, MQSPDocument& document)
{
    // The script's text and the title page both belong to the document, so this overload passes a
    // title page that is never null.
    MQSPText& text = document.GetScript().GetText();
    const std::int32_t dropped = Read(stream, text, &document.GetTitlePage());
    {
        // The guard inside the other Read ended when it returned, so the layout and scene list
        // work needs its own. It ends with this block, before the alert.
        const MQTextUpdateGuard batch(&text, false);
        document.InitPageLayout();
        // Scenes are listed only now, when the elements and the final text are in place.
        document.GetScript().RebuildSceneList();
    }
    // The conversions are no steps to undo.
    document.Clear();
    // Comes last, so that the alert appears when the document is complete and no update guard is
    // held.
    TellLeftOut(dropped);
}
