#include "Common/Formats/MQLegacyConversions.h"

#include "Common/Formats/MQLegacyRecords.h"
#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Common/ScriptDocuments/MQScriptNoteEmbeddedRef.h"
#include "Common/Foundation/MQException.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQParagraphSpec.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Common/MQStyleSheetID.h"

#include <algorithm>

namespace {

constexpr std::uint16_t kFunctionKey = 0x46;
constexpr std::uint32_t kPlatformMask = 0x0FFFFF00;
constexpr std::uint32_t kNumberedFunctionKeys = 0x100;
constexpr std::size_t kStandardMacroCount = 20;

bool InsideText(std::int32_t position, std::int32_t textLength)
{
    return position >= 0 && position <= textLength;
}

std::int32_t Spacing(std::int16_t code)
{
    // Single spacing is 0; 2 and 3 are double and triple.
    return code == 2 ? 0x20000 : code == 3 ? 0x30000 : 0;
}

// The object's packed record; false when it has none or it is damaged.
bool UnpackLegacyEmbed(TeMemRef embed, M4PackObject& record)
{
    const TeMemRef data = TeBlockPtr<TeEmbedRecord>(embed)->data;
    if (data == kTeNoBlock)
        return false;
    try {
        M4UnpackRecord(data, record);
    } catch (const MQException&) {
        return false;
    }
    return true;
}

// Each object of the text in turn, the n-th from 1 (the visit answers
// whether the object at n stays there, removed objects shift the rest).
template <class Visit>
void EachLegacyEmbed(MQTelaText& text, const Visit& visit)
{
    for (std::int32_t n = 1;;) {
        const TeSelectPair whole{0, text.GetTextLength()};
        std::int32_t offset = 0;
        TeStyleRecord style{};
        const TeMemRef embed = TeGetNthEmbed(text.GetEngineRef(), &whole, n, &offset, &style);
        if (embed == kTeNoBlock)
            return;
        if (visit(embed, offset))
            ++n;
    }
}

// Removes the object's two characters and, when given, puts the new
// object there.
void ReplaceLegacyEmbed(MQTelaText& text, std::int32_t offset, const MQEmbeddedRef* replacement)
{
    text.DeleteRange(MQRangeSpec(offset, std::min(offset + 2, text.GetTextLength())));
    if (replacement == nullptr)
        return;
    // The object goes in at an empty selection, taking nothing with it.
    text.SetSelection(MQRangeSpec(offset), 0);
    text.InsertEmbeddedObject(*replacement, MQTextPosition(offset), false);
}

constexpr std::int16_t kLegacyNoteKind = 1;
constexpr std::int16_t kLastLegacyHeaderField = 5;
constexpr std::int32_t kHeaderIndent = 36;

} // namespace

std::string MQLegacyElementName(const std::string& name)
{
    if (name == "Slug line")
        return "Scene Heading";
    if (name == "Paren")
        return "Parenthetical";
    return name;
}

std::string MQLegacyShortcut(std::uint16_t code, std::uint32_t platformWord)
{
    const auto character = static_cast<char>(code & 0xFF);
    if ((code >> 8) != kFunctionKey)
        return std::string(1, character);
    if ((platformWord & kPlatformMask) == kNumberedFunctionKeys)
        return "F" + std::to_string((code & 0xFF) + 1);
    return std::string("F") + character;
}

MQElementList MQConvertLegacyElements(const M4PackObjectArray& records, std::uint32_t platformWord)
{
    std::vector<MQElement> elements;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const M4Element& record = records.At<M4Element>(i);
        MQElement element;
        element.SetName(MQLegacyElementName(record.GetName()));
        element.SetNextElement(MQLegacyElementName(record.nextElement));
        element.SetShortcut(MQLegacyShortcut(record.shortcut, platformWord));
        // The index names a record of the same array, as it was read.
        if (record.paginateAs > 0 && static_cast<std::size_t>(record.paginateAs) < records.size())
            element.SetPaginateAs(records.At<M4Element>(static_cast<std::size_t>(record.paginateAs)).GetName());
        element.GetFontSpec() = MQLegacyFont(record.font);
        MQParagraphSpec& paragraph = element.GetParagraphSpec();
        paragraph.SetStyleSheetID(MQStyleSheetID(record.styleID, record.paragraphStyleID, true));
        paragraph.SetLeftIndent(record.leftIndent);
        paragraph.SetRightIndent(record.rightIndent);
        paragraph.SetSpaceBefore(record.spaceBefore);
        paragraph.SetSpacing(Spacing(record.spacing));
        paragraph.SetNewPage(record.newPage != 0);
        paragraph.SetAlignment(record.font.alignment);
        elements.push_back(std::move(element));
    }
    return MQElementList(std::move(elements));
}

MQMacroList MQConvertLegacyMacros(const M4PackObjectArray& records)
{
    MQMacroList macros;
    const bool standard = records.size() == kStandardMacroCount;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const M4MacroName& record = records.At<M4MacroName>(i);
        MQMacroObject macro;
        macro.SetName(record.GetName());
        macro.SetText(record.text);
        macro.SetElement(MQLegacyElementName(record.element));
        macro.SetTransition(MQLegacyElementName(record.transition));
        macro.SetActivateIn(record.activateIn);
        std::string keys = record.keyCode;
        if (standard)
            keys = (i < 10 ? "011" : "111") + std::to_string((i < 10 ? i + 1 : i - 9) % 10);
        macro.SetShortcut(keys);
        macro.SetAliasText(record.aliasText);
        macro.SetAliasFlags(static_cast<std::uint32_t>(record.aliasFlags));
        macros.push_back(std::move(macro));
    }
    return macros;
}

std::vector<MQPageRun> MQConvertLegacyLockedPages(const M4PackObjectArray& records, std::int32_t textLength,
                                                  std::int32_t& dropped)
{
    std::vector<MQPageRun> runs;
    if (records.empty())
        return runs;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const M4LockedDataObject& record = records.At<M4LockedDataObject>(i);
        if (!InsideText(record.position, textLength)) {
            ++dropped;
            continue;
        }
        runs.emplace_back(record.position, record.levelIndex, record.lockLevel, std::string());
    }
    const bool numbered =
        std::any_of(runs.begin(), runs.end(), [](const MQPageRun& run) { return run.LevelIndex != 0; });
    if (!numbered)
        for (std::size_t i = 0; i < runs.size(); ++i)
            runs[i].LevelIndex = static_cast<std::int32_t>(i);
    runs.push_back(MQPageRun::Terminator());
    return runs;
}

MQFontSpec MQLegacyFont(const M4FontPackObject& record)
{
    MQFontSpec font(MQFontSpec::DefaultFontName(), 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    font.SetName(record.family);
    font.SetSize(record.size);
    font.SetStyle(static_cast<std::uint32_t>(record.style));
    font.SetTextColor(record.color);
    return font;
}

std::vector<MQSPParagraphRun> MQConvertLegacyParagraphData(const M4PackObjectArray& records, std::int32_t textLength,
                                                           std::int32_t& dropped)
{
    std::vector<MQSPParagraphRun> runs;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const M4ParDataObject& record = records.At<M4ParDataObject>(i);
        if (!InsideText(record.start, textLength) || !InsideText(record.end, textLength) || record.end < record.start) {
            ++dropped;
            continue;
        }
        runs.emplace_back(MQRange{record.start, record.end}, record.number, record.label, record.bookmark,
                          record.value, std::string());
    }
    return runs;
}

std::vector<MQCharacter> MQConvertLegacyCharacters(const M4PackObjectArray& records)
{
    std::vector<MQCharacter> characters;
    for (std::size_t i = 0; i < records.size(); ++i)
        characters.emplace_back(records.At<M4NameObject>(i).GetName());
    return characters;
}

std::vector<MQNameObject> MQConvertLegacyNames(const M4PackObjectArray& records)
{
    std::vector<MQNameObject> names;
    for (std::size_t i = 0; i < records.size(); ++i)
        names.emplace_back(records.At<M4NameObject>(i).GetName());
    return names;
}

std::vector<MQNoteMarker> MQConvertLegacyNoteMarkers(const M4PackObjectArray& records)
{
    std::vector<MQNoteMarker> markers;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const M4NoteMarker& record = records.At<M4NoteMarker>(i);
        MQNoteMarker marker;
        marker.SetName(record.GetName());
        marker.SetMarker(static_cast<std::int8_t>(record.marker & 0xFF));
        marker.SetID(record.typeId);
        markers.push_back(std::move(marker));
    }
    return markers;
}

std::vector<MQRevisionObject> MQConvertLegacyRevisions(const M4PackObjectArray& records)
{
    std::vector<MQRevisionObject> sets;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const M4RevisionObject& record = records.At<M4RevisionObject>(i);
        // What the record does not carry keeps a new set's values.
        MQRevisionObject set;
        set.SetName(record.GetName());
        set.SetColor(record.color);
        set.SetStyle(record.style);
        set.SetID(record.setId);
        sets.push_back(std::move(set));
    }
    return sets;
}

void MQConvertLegacyTitlePage(const M4PackObjectArray& records, MQRTText& titlePage)
{
    const std::size_t count = records.size();
    if (count < 3)
        return;
    BuildDefaultTitlePage(titlePage, records.At<M4TitlePageObject>(count - 1).text,
                          records.At<M4TitlePageObject>(count - 2).text,
                          records.At<M4TitlePageObject>(count - 3).text);
}

void MQConvertLegacyPageLayout(const M4PageLayout& record, MQSPText& text)
{
    MQSceneNumberMgr& numbers = text.GetSceneNumberMgr();
    numbers.SetFontSettings(MQLegacyFont(record.sceneNumberFont));
    numbers.ShowNumbersOnLeft = record.numbersLeft != 0;
    numbers.ShowNumbersOnRight = record.numbersRight != 0;
    numbers.LeftLocation = record.leftLocation;
    numbers.RightLocation = record.rightLocation;
    text.GetRevisionMgr().SetMarkLocation(record.revisionMarkLocation);
    MQMultiPageData& page = text.GetMultiPageData();
    page.SetTopMargin(record.topMargin);
    page.SetBottomMargin(record.bottomMargin);
    page.SetHeaderMargin(record.headerMargin);
    page.SetFooterMargin(record.footerMargin);
    text.GetData().SetLineAdjustment(record.leading);
    MQHeaderMgr& headers = text.GetHeaderMgr();
    headers.SetHeaderVisible(record.headerVisible != 0);
    headers.SetHeaderOnFirstPage(record.headerFirstPage != 0);
    // The text keeps the offset of its first page's number.
    headers.SetPageNumberOffset(record.startingPage - 1);
}

MQMoreContinued MQConvertLegacyMoreContinued(const M4MoreContinued& record, const MQMoreContinued& current)
{
    MQMoreContinued settings(current);
    MQFontSpec font = MQLegacyFont(record.font);
    font.SetName(MQFontMappingMgr::Get().GetSubstitute(font.GetName()));
    settings.GetFontSpec() = font;
    for (int i = 0; i < MQMoreContinued::kBreakCount; ++i) {
        settings.SetBreakFlag(i, record.rules[i] != 0);
        settings.SetText(i, record.texts[i]);
    }
    settings.SetContinuedNumber(record.numbered != 0);
    return settings;
}

void MQConvertLegacyDocumentPrefs(const M4DocumentPref& record, MQSPText& text)
{
    constexpr std::int32_t kFullSize = 1000;
    text.GetScriptNoteMgr().SetScriptNotesHidden(record.NotesHidden());
    text.GetRevisionMgr().SetShowAllMarks(record.ShowAllMarks());
    text.GetRevisionMgr().SetRevisionMode(record.RevisionMode());
    text.SetScale(kFullSize);
    text.SetSmartQuotes(record.SmartQuotes());
    text.SetBreakDialogueAndActionAtSentences(record.BreakAtSentences());
}

std::vector<MQDeletionRun> MQConvertLegacyDeletions(const M4PackObjectArray& records, std::int32_t textLength,
                                                    std::int32_t& dropped)
{
    std::vector<MQDeletionRun> runs;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const M4DeletionDataObject& record = records.At<M4DeletionDataObject>(i);
        if (!InsideText(record.offset, textLength)) {
            ++dropped;
            continue;
        }
        runs.emplace_back(record.offset, record.revisionId);
    }
    return runs;
}

std::vector<MQDualDialogueObject> MQConvertLegacyDualDialogues(const M4PackObjectArray& records,
                                                               std::int32_t textLength, std::int32_t& dropped)
{
    std::vector<MQDualDialogueObject> positions;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::int32_t position = records.At<M4DualDialogObject>(i).position;
        // A dual dialogue is built from the speeches after its position.
        if (position < 0 || position >= textLength) {
            ++dropped;
            continue;
        }
        positions.emplace_back(position);
    }
    return positions;
}

void MQConvertLegacyEmbeddedNotes(MQTelaText& text, MQSPText* script, std::int32_t& dropped, int depth)
{
    EachLegacyEmbed(text, [&](TeMemRef embed, std::int32_t offset) {
        M4EmbeddedRef kind;
        if (!UnpackLegacyEmbed(embed, kind) || kind.kind != kLegacyNoteKind)
            return true;
        M4ScriptNoteEmbeddedRef note;
        if (depth > kMQLegacyNoteDepth || !UnpackLegacyEmbed(embed, note) || !note.complete) {
            ReplaceLegacyEmbed(text, offset, nullptr);
            ++dropped;
            return false;
        }
        MQConvertLegacyEmbeddedNotes(*note.text, nullptr, dropped, depth + 1);
        // The record's note id is the note's type; the note itself is
        // numbered when the script's notes are.
        MQScriptNoteEmbeddedRef converted(static_cast<std::int8_t>(note.noteId & 0xFF),
                                          static_cast<std::uint8_t>(note.value & 0xFF), script);
        converted.SetFrame(note.frame);
        converted.SetText(*note.text);
        ReplaceLegacyEmbed(text, offset, &converted);
        return true;
    });
}

void MQConvertLegacyHeaderText(M4HeaderText& record, MQSPText& text)
{
    MQTelaText& source = *record.text;
    EachLegacyEmbed(source, [&](TeMemRef embed, std::int32_t offset) {
        M4HeaderEmbeddedRef field;
        if (!UnpackLegacyEmbed(embed, field) || field.kind < 1 || field.kind > kLastLegacyHeaderField)
            return true;
        const MQEmbeddedHeaderObject placeholder(field.fieldText, field.kind);
        ReplaceLegacyEmbed(source, offset, &placeholder);
        return true;
    });
    MQHeaderMgr& headers = text.GetHeaderMgr();
    MQTelaText& header = headers.GetHeaderText();
    header.Assign(source);
    const MQRangeSpec all(0, header.GetTextLength());
    const MQParagraphDesc old = header.GetParagraphDesc(all);
    header.SetParagraphDesc(MQParagraphDesc::MakeIndents(old.GetFirstIndent(), old.GetLeftIndent() + kHeaderIndent,
                                                         old.GetRightIndent() - kHeaderIndent),
                            all);
    headers.InvalidateHeights();
}
