// The cast report's walk over the script and its table.
#include "Common/Reports/MQCastReport.h"

#include "Common/Reports/MQReportHeader.h"
#include "Common/Reports/MQReportPrefs.h"

#include "Common/ScriptDocuments/MQCastEntry.h"
#include "Common/ScriptDocuments/MQCharacterElement.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTabStop.h"

#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <iostream>

namespace {

// "Marrowquill" entries.
constexpr std::int32_t kCastName = 121;
constexpr std::int32_t kCastProgress = 122;
// Row one over the speeches, speaking, non-speaking and appearance
// columns, then row two: the name column and the same four.
constexpr std::int32_t kCastRowOneFirst = 123;
// Row one takes entries 123 to 126 and row two 128 to 131, with this one between them.
constexpr std::int32_t kCastNameHeading = 127;
constexpr std::int32_t kCastRowTwoFirst = 128;
// The dialog's six sort entries: first appearance, then the five the
// report sorts by.
constexpr std::int32_t kCastSortFirst = 115;

constexpr std::int32_t kCastSceneHeadingType = 3;
constexpr std::int32_t kCastCharacterType = 5;
constexpr std::int32_t kCastRightTab = 3;

// Widths are taken in this order, from the right edge leftwards.
constexpr std::array<MQCastReport::Column, 4> kCastMeasureOrder{
    MQCastReport::kAppearances, MQCastReport::kSpeaking, MQCastReport::kNonSpeaking, MQCastReport::kSpeeches};

std::int32_t CastColumnMargin()
{
    static const std::int32_t margin = InchesToPoints(0.2);
    return margin;
}

// With a style and empty content it just sets the style at the end of the text, which is how
// WriteReport readies the body.
void CastInsertAtEnd(MQTelaText& text, const MQReportStyle* style, const std::string& content)
{
    // Without a style the text goes on in the one set last: moving the
    // selection would drop it.
    if (style != nullptr) {
        text.SetSelection(MQRangeSpec(text.GetTextLength()), 0);
        MQReportImp::ApplyStyle(text, *style);
    }
    if (!content.empty())
        text.InsertTextAt(MQString(content), MQRangeSpec(text.GetTextLength()), false, 0);
}

void CastClearTabs(MQTelaText& text)
{
    const std::int32_t end = text.GetTextLength();
    // A stop is cleared by setting a copy of it again with kind 0. Stops left from earlier text
    // would otherwise catch the tabs of the heading rows.
    for (MQTabStop tab : text.GetTabStops(MQRangeSpec(end, end))) {
        tab.SetKind(0);
        text.SetTabStop(tab, MQRangeSpec(end, end));
    }
}

} // namespace

MQCastReport::MQCastReport(const MQString& title, MQSPText* source, MQTelaText* output, MQReportPrefs* options)
    : MQReportImp(source, output, options, title)
{
    LoadStyles();
    PrepareSource();
}

MQCastReport::~MQCastReport()
{
    // ReleaseSource is the counterpart of PrepareSource in the constructor. A destructor is
    // noexcept by default, so an exception leaving it would end the program; it is logged instead.
    try {
        ReleaseSource();
    } catch (const std::exception& e) {
        std::cerr << "The cast report's source could not be restored: " << e.what() << '\n';
    }
}

void MQCastReport::LoadStyles()
{
    mRowOneStyle = GetStyle(4);
    mRowTwoStyle = GetStyle(3);
    mBodyStyle = GetStyle(6);
    mPageHeaderStyle = GetStyle(8);
    mNameHeading = MarrowquillString(kCastNameHeading);
    // Both arrays are later indexed by Column, so its values must run from 0 to 3 in the order of
    // the strings: i = 2 loads entries 125 and 130, the non-speaking column.
    for (std::size_t i = 0; i < mRowOne.size(); ++i) {
        mRowOne[i] = MarrowquillString(kCastRowOneFirst + static_cast<std::int32_t>(i));
        mRowTwo[i] = MarrowquillString(kCastRowTwoFirst + static_cast<std::int32_t>(i));
    }
}

// Counted in text positions, to match DoStep, whose step is an offset into the source.
int MQCastReport::GetStepCount() { return GetSource()->GetTextLength(); }
MQString MQCastReport::GetReportName() const { return MQString(MarrowquillString(kCastName)); }
MQString MQCastReport::GetProgressMessage() const { return MQString(MarrowquillString(kCastProgress)); }
MQString MQCastReport::GetTitleSuffix() const { return MQString(" -- ") + GetReportName(); }

bool MQCastReport::IsShown(Column column) const
{
    const auto* prefs = dynamic_cast<const MQCastReportPrefs*>(GetOptions());
    // Options of another kind, or none, show all four columns.
    if (prefs == nullptr)
        return true;
    switch (column) {
    case kSpeeches:
        return prefs->GetTotalDialogues();
    case kSpeaking:
        return prefs->GetSpeakingScenes();
    case kNonSpeaking:
        return prefs->GetNonSpeakingScenes();
    case kAppearances:
        return prefs->GetTotalSceneAppearances();
    }
    return false;
}

bool MQCastReport::DoStep(int& step)
{
    const std::int32_t length = GetSource()->GetTextLength();
    CollectParagraphs(step);
    // The call that reaches the end also writes the report, then returns false. An empty source
    // gets there in the first call and yields headings without records.
    if (step >= length)
        WriteReport();
    return step < length;
}

void MQCastReport::CollectParagraphs(int& offset)
{
    MQSPText& source = *GetSource();
    MQScript& script = *source.GetScript();
    const std::int32_t length = source.GetTextLength();
    // A step may stop in the middle of a scene: offset, mCurrentScene and mRecords carry the walk
    // over to the next one.
    for (int i = 0; i < kParagraphsPerStep && offset < length; ++i) {
        const MQRange paragraph = source.ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(offset)));
        const std::int32_t type = source.GetElementTypeAt(MQRangeSpec(paragraph.start));
        if (type == kCastCharacterType) {
            const std::string cue = source.GetText(MQRangeSpec(paragraph.start, paragraph.end), true, true).str();
            // Extension and outer blanks come off before the lookup, so that variants of a cue
            // share one record. A cue with nothing left is dropped by FindOrAddCharacter.
            std::string name = MQCharacterElement::StripExtension(cue, true);
            Trim(name, "\t\r ");
            AddAppearance(UpperCopy(name), true);
        } else if (type == kCastSceneHeadingType) {
            // A scene is known by the offset of its heading, and the cues that follow count for it
            // until the next heading.
            mCurrentScene = paragraph.start;
            const MQSceneRef scene = script.GetSceneHeading(script.GetSceneIndexAt(paragraph.start));
            if (scene.IsValid()) {
                for (const MQCastEntry& entry : scene.GetCastList()) {
                    // Speaking entries are passed over because their cues are counted when the
                    // walk meets them.
                    if (!entry.speaking)
                        AddAppearance(entry.name, false);
                }
            }
        }
        // Never backwards nor standing still.
        offset = std::min(length, std::max(paragraph.end, offset + 1));
    }
}

void MQCastReport::AddAppearance(const std::string& name, bool speaking)
{
    MQCastReportRecord* record = FindOrAddCharacter(name);
    if (record == nullptr)
        return;
    // Repeated cues in one scene give the same key here, while speeches rises with each cue.
    record->scenes.insert(mCurrentScene);
    if (speaking) {
        ++record->speeches;
        record->speakingScenes.insert(mCurrentScene);
    }
}

MQCastReportRecord* MQCastReport::FindOrAddCharacter(const std::string& name)
{
    if (name.empty())
        return nullptr;
    // Records stay in order of first appearance, which SortRecords relies on when no other order
    // is chosen. Use the returned pointer before the next add, since growth may move the records.
    for (MQCastReportRecord& record : mRecords) {
        if (CompareIgnoringCase(record.name, name) == 0)
            return &record;
    }
    MQCastReportRecord& added = mRecords.emplace_back();
    added.name = UpperCopy(name);
    return &added;
}

void MQCastReport::MeasureColumns()
{
    const MQFontSpec& font = mRowTwoStyle.element.GetFontSpec();
    std::int32_t used = 0;
    for (const Column column : kCastMeasureOrder) {
        mWidths[column] = 0;
        if (!IsShown(column))
            continue;
        // The text with more bytes is the one measured, row two on a tie.
        const std::string& longer =
            mRowOne[column].size() > mRowTwo[column].size() ? mRowOne[column] : mRowTwo[column];
        mWidths[column] = MeasureWidth(longer, font) + CastColumnMargin();
        used += mWidths[column];
    }
    const MQParagraphDesc& paragraph = mRowTwoStyle.element.GetParagraphDesc();
    // Names get what the shown columns leave. With indents 0 and 468 and four columns of 60 that
    // is 468 - 0 - 240 = 228; a hidden column takes nothing and so widens the names.
    mNameWidth = paragraph.GetRightIndent() - paragraph.GetLeftIndent() - used;
}

void MQCastReport::WriteColumnHeadings(MQTelaText& text)
{
    text.SetSelection(MQRangeSpec(text.GetTextLength()), 0);
    CastClearTabs(text);
    // Stops are set from right to left. A right indent of 468 and four widths of 60 put them at
    // 467, 407, 347, 287 and 227; the leftmost ends the name column, the others align the column
    // texts.
    std::int32_t right = mPageHeaderStyle.element.GetParagraphDesc().GetRightIndent() - 1;
    const std::int32_t end = text.GetTextLength();
    text.SetTabStop(MQTabStop(right, kCastRightTab), MQRangeSpec(end, end));
    for (const Column column : kCastMeasureOrder) {
        if (!IsShown(column))
            continue;
        right -= mWidths[column];
        text.SetTabStop(MQTabStop(right, kCastRightTab), MQRangeSpec(end, end));
    }
    const auto row = [this](const std::string& name, const std::array<std::string, 4>& texts) {
        // This tab leads to the end of the name column, then one more precedes each shown text.
        // WriteReport builds its lines the same way, so the two must change together.
        std::string line = name + "\t";
        for (const Column column : {kSpeeches, kSpeaking, kNonSpeaking, kAppearances}) {
            if (IsShown(column))
                line += "\t" + texts[column];
        }
        return line + "\r";
    };
    CastInsertAtEnd(text, &mRowOneStyle, row(std::string(), mRowOne));
    CastInsertAtEnd(text, &mRowTwoStyle, row(mNameHeading, mRowTwo));
}

void MQCastReport::WritePageHeaderAndFooter()
{
    // The page header repeats the headings from the same widths, so MeasureColumns must have run
    // before.
    AppendToReportHeader(*this, [this](MQTelaText& header) {
        CastInsertAtEnd(header, nullptr, "\r");
        WriteColumnHeadings(header);
    });
}

void MQCastReport::SortRecords()
{
    const auto* prefs = dynamic_cast<const MQCastReportPrefs*>(GetOptions());
    const std::string sort = prefs != nullptr ? prefs->GetSortOrder().str() : std::string();
    // 0 leaves the records in order of first appearance. It stands when there are no cast
    // preferences or when the stored order, compared as text, equals none of entries 116 to 120.
    std::int32_t chosen = 0;
    for (std::int32_t i = 1; i < 6; ++i) {
        if (sort == MarrowquillString(kCastSortFirst + i)) {
            chosen = i;
            break;
        }
    }
    using Record = MQCastReportRecord;
    // The sort is stable, so two characters with 4 scenes each stay in the order the walk found
    // them.
    const auto by = [this](auto less) { std::stable_sort(mRecords.begin(), mRecords.end(), less); };
    switch (chosen) {
    case 1:
        by([](const Record& a, const Record& b) { return a.name < b.name; });
        break;
    case 2:
        by([](const Record& a, const Record& b) { return a.GetSceneAppearances() > b.GetSceneAppearances(); });
        break;
    case 3:
        by([](const Record& a, const Record& b) { return a.GetSceneAppearances() < b.GetSceneAppearances(); });
        break;
    case 4:
        by([](const Record& a, const Record& b) { return a.GetSpeakingScenes() > b.GetSpeakingScenes(); });
        break;
    case 5:
        by([](const Record& a, const Record& b) { return a.GetSpeakingScenes() < b.GetSpeakingScenes(); });
        break;
    default:
        break;
    }
}

void MQCastReport::WriteReport()
{
    MQTelaText& output = *GetOutput();
    // Comes before the headings, which need mWidths, and before the names are cut to mNameWidth.
    MeasureColumns();
    WriteHeader();
    WriteColumnHeadings(output);
    WritePageHeaderAndFooter();
    SortRecords();
    CastInsertAtEnd(output, nullptr, "\r\r");
    CastInsertAtEnd(output, &mBodyStyle, std::string());
    const MQFontSpec& font = mBodyStyle.element.GetFontSpec();
    std::string body;
    for (const MQCastReportRecord& record : mRecords) {
        body += CutToWidth(record.name, mNameWidth, font) + "\t";
        // Indexed by Column, like the headings. With all columns shown, ANNA with 12 speeches, 5
        // speaking, 2 non-speaking and 7 scenes in total becomes ANNA, two tabs, then 12, 5, 2 and
        // 7 with a tab between neighbors.
        const std::array<std::int32_t, 4> counts{record.speeches, record.GetSpeakingScenes(),
                                                 record.GetNonSpeakingScenes(), record.GetSceneAppearances()};
        for (const Column column : {kSpeeches, kSpeaking, kNonSpeaking, kAppearances}) {
            if (IsShown(column))
                body += "\t" + IntToString(counts[column]);
        }
        body += "\r";
    }
    // One insertion: the lines share the body style.
    if (!body.empty())
        InsertText(MQString(body));
}
