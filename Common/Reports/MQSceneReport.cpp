// The scene report's records, their sorts and their blocks.
#include "Common/Reports/MQSceneReport.h"

#include "Common/Reports/MQReportHeader.h"
#include "Common/Reports/MQReportPrefs.h"

#include "Common/Navigator/MQScriptCast.h"
#include "Common/ScriptDocuments/MQCastEntry.h"
#include "Common/ScriptDocuments/MQCharacterElement.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSceneRangeSpec.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTabStop.h"

#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// "Marrowquill" entries.
constexpr std::int32_t kSceneName = 106;
constexpr std::int32_t kSceneProgress = 107;
constexpr std::int32_t kSceneNumberTitle = 108;
constexpr std::int32_t kSceneHeadingTitle = 109;
constexpr std::int32_t kScenePageTitle = 110;
constexpr std::int32_t kSceneLengthTitle = 111;
constexpr std::int32_t kSceneLongestTitle = 112;
constexpr std::int32_t kSceneShortestTitle = 113;
constexpr std::int32_t kSceneLastPageTitle = 114;
// The dialog's four sort entries: script order, then the three the report
// sorts by.
constexpr std::int32_t kSceneSortFirst = 102;

constexpr std::int32_t kSceneLeftTab = 1;
constexpr std::int32_t kSceneRightTab = 3;
constexpr std::uint32_t kSceneNumberKind = 0;

std::int32_t SceneColumnMargin()
{
    static const std::int32_t margin = InchesToPoints(0.2);
    return margin;
}

std::int32_t SceneNameNarrowing()
{
    static const std::int32_t narrowing = InchesToPoints(1.5);
    return narrowing;
}

// A style with empty content only prepares the paragraph at the end of the text. Callers use this
// to put tab stops there first and then insert the row with a null style, which keeps both.
void SceneInsertAtEnd(MQTelaText& text, const MQReportStyle* style, const std::string& content)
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

void SceneAddStyleBits(MQReportStyle& style, std::uint32_t bits)
{
    MQFontSpec font = style.element.GetFontSpec();
    font.SetStyle(font.GetStyle() | bits);
    style.element.SetFontSpec(font);
}

// The right indent counts from the left edge too, so a smaller value narrows the text: indents 0
// and 432, with 48 wider and 108 narrower, become 48 and 324.
void SceneWiden(MQReportStyle& style, std::int32_t wider, std::int32_t narrower)
{
    const MQParagraphDesc paragraph = style.element.GetParagraphDesc();
    style.element.SetParagraphDesc(MQParagraphDesc::MakeLeftIndent(paragraph.GetLeftIndent() + wider));
    style.element.SetParagraphDesc(MQParagraphDesc::MakeRightIndent(paragraph.GetRightIndent() - narrower));
}

} // namespace

MQSceneReport::MQSceneReport(const MQString& title, MQSPText* source, MQTelaText* output, MQReportPrefs* options)
    : MQReportImp(source, output, options, title)
{
    // A negative length marks that no scene has been taken yet; 0 would not do, since an omitted
    // scene measures 0.
    mLongest.pages = -1.0;
    mShortest.pages = -1.0;
    LoadStyles();
}

MQSceneReport::~MQSceneReport() = default;

void MQSceneReport::LoadStyles()
{
    mSummaryStyle = GetStyle(2);
    mLineStyle = GetStyle(5);
    mHighlightedStyle = GetStyle(7);
    mPlainStyle = GetStyle(7);
    mPageHeaderStyle = GetStyle(8);
    for (MQReportStyle* style : {&mHighlightedStyle, &mPlainStyle}) {
        MQFontSpec font = style->element.GetFontSpec();
        font.SetSize(10);
        style->element.SetFontSpec(font);
    }
    // Both name styles start out equal, so these bits are what sets a highlighted name apart from
    // a plain one.
    SceneAddStyleBits(mHighlightedStyle, 0x8003);
    SceneAddStyleBits(mPlainStyle, 0x8000);
}

int MQSceneReport::GetStepCount() { return GetSource()->GetScript()->GetSceneCount(); }
MQString MQSceneReport::GetReportName() const { return MQString(MarrowquillString(kSceneName)); }
MQString MQSceneReport::GetProgressMessage() const { return MQString(MarrowquillString(kSceneProgress)); }
MQString MQSceneReport::GetTitleSuffix() const { return MQString(" -- ") + GetReportName(); }

// CollectScenes moves the step on by itself, a batch of scenes at a time. The call that takes the
// last scene also writes the report and answers false, so it is written once. A script without
// scenes has a count of 0 and is written by the first call.
bool MQSceneReport::DoStep(int& step)
{
    const std::int32_t count = GetStepCount();
    CollectScenes(step);
    if (step >= count)
        WriteReport();
    return step < count;
}

// Builds mRecords in script order. A scene's cast goes in first and its cues are counted after the
// record is appended, because CountCue works on the last record and looks for the speaker among
// the characters already there.
void MQSceneReport::CollectScenes(int& index)
{
    MQSPText& source = *GetSource();
    MQScript& script = *source.GetScript();
    const std::int32_t count = script.GetSceneCount();
    if (index == 0)
        CollectOpening();
    for (int i = 0; i < kScenesPerStep && index < count; ++i, ++index) {
        const MQSceneRef scene = script.GetSceneHeading(index);
        MQSceneReportRecord record;
        record.heading = scene.GetHeadingText();
        record.number = source.GetSceneNumberMgr().GetSceneNumberText(kSceneNumberKind, scene.position);
        // What the scene's own length texts measure, resolved once for both.
        // (An omitted scene measures 0.)
        if (!scene.IsOmitted() && scene.position >= 0 && scene.position <= source.GetTextLength()) {
            const MQRange measured = source.ResolveRange(MQSceneRangeSpec(MQRangeSpec(scene.position), true));
            record.pages = GetRangePageLength(measured, source);
            record.length = GetRangePageEighthsText(measured, source);
        } else {
            record.length = "0";
        }
        record.page = scene.GetPageLabel();
        AddSceneCast(scene, record);
        mRecords.push_back(std::move(record));
        const MQRange range = scene.GetRange();
        if (range.start <= range.end)
            CountCues(range.start, range.end);
    }
    // The longest scene has to be known before the columns are measured, as its length text helps
    // set a width. Both wait for the last cue, so the copies of the longest and shortest scene
    // have their full speech counts.
    if (index >= count) {
        FindLongestAndShortest();
        MeasureColumns();
    }
}

// Gives the text before the first heading a record of its own, numbered 0 and without a heading.
// With the first heading at 120 it covers 0 to 120; with one at 0 there is nothing to record;
// without a scene it covers the whole text. It is sorted and compared for length like a scene.
void MQSceneReport::CollectOpening()
{
    MQSPText& source = *GetSource();
    MQScript& script = *source.GetScript();
    const std::int32_t first = script.GetSceneCount() > 0 ? script.GetSceneHeading(0).position : -1;
    if (first == 0)
        return;
    const MQRange before{0, first < 0 ? source.GetTextLength() : first};
    MQSceneReportRecord record;
    record.number = "0";
    record.pages = GetRangeLengthInPages(before, source);
    record.length = first < 0 ? std::string("0") : GetRangePageEighthsText(before, source);
    record.page = source.PageLabelAt(MQTextPosition(0), 1);
    mRecords.push_back(std::move(record));
    CountCues(before.start, before.end);
}

void MQSceneReport::AddSceneCast(const MQSceneRef& scene, MQSceneReportRecord& record)
{
    MQScript& script = *GetSource()->GetScript();
    const MQScriptCast cast(&script);
    MQCastEntryList list = cast.GetSceneCast(scene);
    if (list.empty())
        return;
    if (script.GetCastListSortOrder() == MQScript::kCustomCastOrder)
        cast.SortByCustomOrder(list);
    else
        SortCastList(list, script.GetCastListSortOrder());
    // Cast members start at 0 speeches and are highlighted even when an earlier scene listed them.
    // Their names go into mListed, so a later cue outside its scene's cast can tell that the name
    // is not new.
    for (const MQCastEntry& entry : list) {
        record.characters.push_back({entry.name, 0, true});
        mListed.insert(UpperCopy(entry.name));
    }
}

void MQSceneReport::CountCues(std::int32_t start, std::int32_t end)
{
    MQSPText& text = *GetSource();
    end = std::min(end, text.GetTextLength());
    // The cue style is looked up once: negative means not yet, and 0 that there is none, in which
    // case no cue is counted.
    if (mCueSheet < 0) {
        const MQElement* cue =
            FindElementByName(text.GetScript()->GetElements().GetItems(), MQElement::kCharacterName);
        mCueSheet = cue != nullptr ? ParagraphSheetOf(*cue) : 0;
    }
    if (mCueSheet == 0)
        return;
    const MQStyleSheetID cueSheet(0, mCueSheet);
    // From cue to cue, and each dual dialogue block's two columns where it
    // stands among them (the cast's own way through a scene).
    std::int32_t dual = start;
    bool haveDual = !text.FindEmbeddedRefInRange(dual, end, kMQEmbedDualDialogue).IsEmpty();
    for (std::int32_t p = start;;) {
        const std::int32_t next =
            p >= 0 && p < end ? text.FindNextParagraphWithStyle(cueSheet, false, MQStyleSheetID(), nullptr, p, end)
                              : -1;
        const bool cueInRange = next >= 0 && next < end;
        // Whichever comes first is counted. With a block at 40 and a cue at 90, the block goes
        // first and the search for blocks resumes at 42; p stays, so the same cue is found again
        // and counted once no block lies before it.
        if (haveDual && (!cueInRange || dual < next)) {
            const MQEmbeddedDualDialogue block(&text, text.GetEmbeddedRefAt(dual).GetEngineEmbed());
            for (const std::shared_ptr<MQTelaText>& column : {block.GetLeftText(), block.GetRightText()}) {
                if (column && column->GetTextLength() > 0) {
                    // A column's first paragraph is taken as its cue.
                    const MQRange first = column->ParagraphRangeAt(0);
                    CountCue(column->GetText(MQRangeSpec(first.start, first.end), false, true).str());
                }
            }
            dual += 2;
            haveDual = dual < end && !text.FindEmbeddedRefInRange(dual, end, kMQEmbedDualDialogue).IsEmpty();
            continue;
        }
        if (!cueInRange)
            break;
        const MQRange cue = text.ParagraphRangeAt(next);
        CountCue(text.GetText(MQRangeSpec(cue.start, cue.end), false, true).str());
        // A paragraph that does not end past the position found would be found again for ever.
        if (cue.end <= next)
            break;
        p = cue.end;
    }
}

// Adds one speech to a character of the last record, whatever the case: ANNA of the cast at 0 and
// the cues Anna and ANNA give 2. A name outside the cast is appended with 1 speech, highlighted
// only if the report has not listed it before. A GUARD outside the cast of two scenes is thus
// highlighted in the first and plain in the second.
void MQSceneReport::CountCue(const std::string& cue)
{
    if (mRecords.empty())
        return;
    std::string name = MQCharacterElement::StripExtension(cue, true);
    Trim(name, "\t\r ");
    if (name.empty())
        return;
    MQSceneReportRecord& record = mRecords.back();
    for (MQSceneReportCharacter& character : record.characters) {
        if (CompareIgnoringCase(character.name, name) == 0) {
            ++character.speeches;
            return;
        }
    }
    const bool first = mListed.insert(UpperCopy(name)).second;
    record.characters.push_back({name, 1, first});
}

// The comparisons are strict, so the earlier of two equal scenes stays: of 1.5, 2.0 and 2.0 pages
// the second is the longest. Whole records are copied, which keeps them apart from the later sort.
void MQSceneReport::FindLongestAndShortest()
{
    for (const MQSceneReportRecord& record : mRecords) {
        if (mLongest.pages < 0.0 || record.pages > mLongest.pages)
            mLongest = record;
        if (mShortest.pages < 0.0 || record.pages < mShortest.pages)
            mShortest = record;
    }
}

void MQSceneReport::MeasureColumns()
{
    const MQFontSpec& font = mLineStyle.element.GetFontSpec();
    std::string sample = mLongest.length;
    // A whole number of pages has no eighths: room for one more digit.
    const auto eighths = static_cast<std::int64_t>(std::floor(std::max(mLongest.pages, 0.0) * 8.0));
    // 2.0 pages make 16 eighths, a remainder of 0, and get the extra digit; 2.375 make 19, a
    // remainder of 3, and do not.
    if (eighths % 8 == 0)
        sample += "0";
    // The column fits the wider of its title and the sample. Without graphics both measure 0 and
    // only the margin is left.
    mLengthWidth = std::max(MeasureWidth(sample, font), MeasureWidth(MarrowquillString(kSceneLengthTitle), font))
                   + SceneColumnMargin();
    mPageWidth = MeasureWidth(MarrowquillString(kScenePageTitle), font) + SceneColumnMargin();
    mHasNumbers = GetSource()->GetSceneNumberMgr().HasNumbers(kSceneNumberKind);
    mNumberWidth = mHasNumbers ? MeasureWidth(MarrowquillString(kSceneNumberTitle), font) : 0;
    const MQParagraphDesc& paragraph = mLineStyle.element.GetParagraphDesc();
    // The heading gets what the other columns leave: indents 0 and 432, with 30 for the number, 50
    // for the length and 40 for the page, leave 312.
    mHeadingWidth =
        paragraph.GetRightIndent() - mNumberWidth - paragraph.GetLeftIndent() - mLengthWidth - mPageWidth;
    AdjustStyles();
}

// Must run once, after the columns are measured: the indents grow from their present values, so
// another call would push the names further in. With a step of 18 points and a number column of
// 30, the names start 48 in, one step right of the scene heading.
void MQSceneReport::AdjustStyles()
{
    SceneAddStyleBits(mSummaryStyle, 4);
    SceneAddStyleBits(mPlainStyle, 0x8000);
    const std::int32_t wider = IndentStep() + mNumberWidth;
    SceneWiden(mHighlightedStyle, wider, SceneNameNarrowing());
    SceneWiden(mPlainStyle, wider, SceneNameNarrowing());
}

void MQSceneReport::WriteReport()
{
    WriteHeader();
    WriteHeadingRow(*GetOutput());
    WriteBody();
    WritePageHeaderAndFooter();
}

// The stops go on the paragraph at the end of the text, so its style has to be applied before.
// With indents 0 and 432, a number column of 30 and a length column of 50, they stand at 30 for
// the heading, 382 for the page and 431 for the length. Without numbers the first stop is left
// out, and the rows leave out its tab to match.
void MQSceneReport::SetLineTabs(MQTelaText& text, const MQReportStyle& style)
{
    const MQParagraphDesc& paragraph = style.element.GetParagraphDesc();
    const std::int32_t end = text.GetTextLength();
    if (mHasNumbers)
        text.SetTabStop(MQTabStop(paragraph.GetLeftIndent() + mNumberWidth, kSceneLeftTab), MQRangeSpec(end, end));
    text.SetTabStop(MQTabStop(paragraph.GetRightIndent() - 1, kSceneRightTab), MQRangeSpec(end, end));
    text.SetTabStop(MQTabStop(paragraph.GetRightIndent() - mLengthWidth, kSceneRightTab), MQRangeSpec(end, end));
}

void MQSceneReport::WriteHeadingRow(MQTelaText& text)
{
    SceneInsertAtEnd(text, &mPageHeaderStyle, std::string());
    SetLineTabs(text, mPageHeaderStyle);
    std::string row = "\r";
    if (mHasNumbers)
        row += MarrowquillString(kSceneNumberTitle) + "\t";
    row += MarrowquillString(kSceneHeadingTitle) + "\t" + MarrowquillString(kScenePageTitle) + "\t"
           + MarrowquillString(kSceneLengthTitle) + "\r";
    SceneInsertAtEnd(text, nullptr, row);
}

// The choice is compared by its text. Entry 103 sorts by heading, 104 shortest first, 105 longest
// first; another text, or options of another kind, leaves script order. The sorts are stable, so
// equal scenes stay in script order too.
void MQSceneReport::SortRecords()
{
    const auto* prefs = dynamic_cast<const MQSceneReportPrefs*>(GetOptions());
    const std::string sort = prefs != nullptr ? prefs->GetSortOrder() : std::string();
    using Record = MQSceneReportRecord;
    if (sort == MarrowquillString(kSceneSortFirst + 1)) {
        std::stable_sort(mRecords.begin(), mRecords.end(), [](const Record& a, const Record& b) {
            return UpperCopy(a.heading) < UpperCopy(b.heading);
        });
    } else if (sort == MarrowquillString(kSceneSortFirst + 2)) {
        std::stable_sort(mRecords.begin(), mRecords.end(),
                         [](const Record& a, const Record& b) { return a.pages < b.pages; });
    } else if (sort == MarrowquillString(kSceneSortFirst + 3)) {
        std::stable_sort(mRecords.begin(), mRecords.end(),
                         [](const Record& a, const Record& b) { return a.pages > b.pages; });
    }
}

void MQSceneReport::WriteSceneBlock(const MQSceneReportRecord& record)
{
    MQTelaText& output = *GetOutput();
    SceneInsertAtEnd(output, &mLineStyle, std::string());
    SetLineTabs(output, mLineStyle);
    std::string line = "\r";
    if (mHasNumbers)
        line += record.number + "\t";
    // An uncut heading could run past the page column's tab stop and shift the page and the
    // length.
    line += CutToWidth(record.heading, mHeadingWidth, mLineStyle.element.GetFontSpec()) + "\t" + record.page + "\t"
            + record.length + "\r";
    SceneInsertAtEnd(output, nullptr, line);
    const std::int32_t end = output.GetTextLength();
    // The paragraph after the row still has the row's stops; each is set again with kind 0 before
    // the names go in.
    for (MQTabStop tab : output.GetTabStops(MQRangeSpec(end, end))) {
        tab.SetKind(0);
        output.SetTabStop(tab, MQRangeSpec(end, end));
    }
    // Names of one style go in together; a separator keeps the style of
    // the name before it.
    const MQReportStyle* running = nullptr;
    std::string run;
    // ANNA (2) and BEN (1) highlighted, then GUARD (1) plain, make two inserts: the first ends
    // with the comma before GUARD, the second with the return.
    for (const MQSceneReportCharacter& character : record.characters) {
        const MQReportStyle* style = character.highlighted ? &mHighlightedStyle : &mPlainStyle;
        const std::string name = character.name + " (" + IntToString(character.speeches) + ")";
        if (running == nullptr) {
            run = name;
        } else if (style == running) {
            run += ", " + name;
        } else {
            SceneInsertAtEnd(output, running, run + ", ");
            run = name;
        }
        running = style;
    }
    if (running != nullptr)
        SceneInsertAtEnd(output, running, run + "\r");
}

void MQSceneReport::WriteBody()
{
    if (mRecords.empty())
        return;
    // Taken before the sort, while the last record is still the last scene of the script.
    const std::string lastPage = mRecords.back().page;
    SortRecords();
    for (const MQSceneReportRecord& record : mRecords)
        WriteSceneBlock(record);
    MQTelaText& output = *GetOutput();
    SceneInsertAtEnd(output, &mSummaryStyle, "\r" + MarrowquillString(kSceneLongestTitle) + "\r");
    WriteSceneBlock(mLongest);
    SceneInsertAtEnd(output, &mSummaryStyle, "\r" + MarrowquillString(kSceneShortestTitle) + "\r");
    WriteSceneBlock(mShortest);
    SceneInsertAtEnd(output, &mSummaryStyle, "\r" + MarrowquillString(kSceneLastPageTitle) + lastPage);
}

void MQSceneReport::WritePageHeaderAndFooter()
{
    // The heading row needs the measured column widths, so this cannot come before MeasureColumns
    // has run.
    AppendToReportHeader(*this, [this](MQTelaText& header) {
        SceneInsertAtEnd(header, nullptr, "\r");
        WriteHeadingRow(header);
    });
}
