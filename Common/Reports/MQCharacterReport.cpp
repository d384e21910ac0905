// The character report's summary and its walk over the script.
#include "Common/Reports/MQCharacterReport.h"

#include "Common/Reports/MQReportFormat.h"
#include "Common/Reports/MQReportHeader.h"
#include "Common/Reports/MQReportPrefs.h"

#include "Common/Navigator/MQScriptCast.h"
#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQProgressRunner.h"

#include <iostream>

namespace {

// "Marrowquill" entries.
constexpr std::int32_t kCharDocumentTitle = 489;
constexpr std::int32_t kCharProgress = 193;
constexpr std::int32_t kCharTitleSuffix = 195;
constexpr std::int32_t kCharSummaryHeading = 196;
constexpr std::int32_t kCharPartner = 197;
constexpr std::int32_t kCharLongSpeeches = 198;
constexpr std::int32_t kCharBodyHeading = 199;
// Before a scene line's number. (Entry 210 holds the collaboration
// server's failure.)
constexpr std::int32_t kCharSceneWord = 194;
// "Additional Strings" entries.
constexpr std::int32_t kCharFigures = 145;
constexpr std::int32_t kCharNonSpeaking = 146;
constexpr std::int32_t kCharNonSpeakingNote = 147;

constexpr std::int32_t kCharSceneHeadingType = 3;
constexpr std::int32_t kCharCharacterType = 5;
constexpr std::int32_t kCharParentheticalType = 6;
constexpr std::int32_t kCharDialogueType = 7;

MQString CharText(std::int32_t entry) { return MQString(MarrowquillString(entry)); }

} // namespace

// The counter works on the same source as the report. The name is taken only when the options are
// of the character report's own type; with null or other options it stays empty. PrepareSource
// here is paired with ReleaseSource in the destructor.
MQCharacterReport::MQCharacterReport(const MQString& title, MQSPText* source, MQTelaText* output,
                                     MQReportPrefs* options)
    : MQReportImp(source, output, options, title), mCounter(std::make_unique<MQStatisticsGetter>(source))
{
    if (const auto* prefs = dynamic_cast<const MQCharacterReportPrefs*>(options))
        mName = prefs->GetCharacterName();
    PrepareSource();
}

MQCharacterReport::~MQCharacterReport()
{
    // An exception that left a destructor would end the program, so a failed release is only
    // logged.
    try {
        ReleaseSource();
    } catch (const std::exception& e) {
        std::cerr << "The character report's source could not be restored: " << e.what() << '\n';
    }
}

// This and the two getters below answer true when the options are null or of another type, so a
// report without its own options shows everything.
bool MQCharacterReport::ShowsHeadings() const
{
    const auto* prefs = dynamic_cast<const MQCharacterReportPrefs*>(GetOptions());
    return prefs == nullptr || prefs->GetSceneHeadings();
}
bool MQCharacterReport::ShowsDialogue() const
{
    const auto* prefs = dynamic_cast<const MQCharacterReportPrefs*>(GetOptions());
    return prefs == nullptr || prefs->GetDialogue();
}
bool MQCharacterReport::ShowsArcBeats() const
{
    const auto* prefs = dynamic_cast<const MQCharacterReportPrefs*>(GetOptions());
    return prefs == nullptr || prefs->GetArcBeats();
}

// The step value is a text offset, so the whole text length is the step count. The title, the
// header and the summary leave the offset at 0.
int MQCharacterReport::GetStepCount() { return GetSource()->GetTextLength(); }
MQString MQCharacterReport::GetReportName() const { return CharText(kCharDocumentTitle) + " " + mName; }
MQString MQCharacterReport::GetProgressMessage() const { return CharText(kCharProgress); }
MQString MQCharacterReport::GetTitleSuffix() const { return CharText(kCharTitleSuffix) + "\"" + mName + "\""; }

// The counter stands before the report in the runner's list because WriteSummary reads the
// counter's results, which have to be complete by then.
void MQCharacterReport::Build()
{
    MQProgressRunner runner(MQString(), GetProgressMessage(), std::vector<MQIncrementalActionTaker*>{mCounter.get(), this});
    runner.Run();
}

bool MQCharacterReport::DoStep(int& step)
{
    // One state is handled a call. The order is set by the assignments here, not by the
    // enumerators' values: title (0), header and footer (3), summary (1), then body (2), which
    // repeats until the walk ends.
    switch (mState) {
    case kTitle:
        WriteHeader();
        mState = kHeaderFooter;
        break;
    case kHeaderFooter:
        SetUpReportHeaderAndFooter(*this);
        mState = kSummary;
        break;
    case kSummary:
        WriteSummary();
        mState = kBody;
        break;
    case kBody:
        WriteBody(step);
        break;
    }
    // True asks for another step. WriteBody enters a turn only with the offset below the length
    // and moves it by at least 1, so the walk comes to rest on the length itself and this test for
    // inequality ends it.
    return step != GetSource()->GetTextLength();
}

void MQCharacterReport::WriteSummary()
{
    const std::int32_t quarter = IndentStep();
    const MQReportStyle name = GetIndentedStyle(5, quarter);
    const MQReportStyle text = GetIndentedStyle(7, quarter, quarter);
    InsertStyled(GetStyle(2), "\r" + CharText(kCharSummaryHeading) + "\r");
    const MQStatisticsResults results = mCounter->GetResults();
    // Names are matched without regard to case. The loop does not stop at a match, so each entry
    // of that name would write its own block, and a name the counter does not know leaves just the
    // heading.
    for (const MQCharacterStatistics& c : results.characters) {
        if (!EqualsIgnoringCase(c.name, mName))
            continue;
        InsertText("\r");
        InsertStyled(name, MQString(c.name));
        InsertStyled(text, FormatReportText(AdditionalString(kCharFigures),
                                            {std::int64_t{c.cues}, std::int64_t{c.cueShare},
                                             std::int64_t{c.dialogueWords}, std::int64_t{c.dialogueShare}})
                               + "\r\r");
        InsertStyled(name, MQString(c.name));
        InsertStyled(text, FormatReportText(AdditionalString(kCharNonSpeaking), {std::int64_t{c.nonSpeakingScenes}})
                               + "\r");
        // The partner's line and the long speeches' line are left out, not written blank, when the
        // counter has nothing for them.
        if (!c.partner.empty()) {
            InsertStyled(name, MQString("\r" + mName));
            InsertStyled(text, CharText(kCharPartner));
            InsertStyled(name, MQString(c.partner + ".\r"));
        }
        if (!c.longSpeechPages.empty()) {
            InsertStyled(name, MQString("\r" + mName));
            std::string pages;
            // The separator goes before each label but the first: labels 3, 7 and 12 give "3, 7,
            // 12".
            for (const std::int32_t index : c.longSpeechPages)
                pages += (pages.empty() ? "" : ", ") + GetSource()->FormatPageNumber(index);
            InsertStyled(text, CharText(kCharLongSpeeches) + "\t" + pages + "\r");
        }
    }
}

MQSceneRef MQCharacterReport::SceneOf(std::int32_t heading) const
{
    MQScript& script = *GetSource()->GetScript();
    return script.GetSceneHeading(script.GetSceneIndexAt(heading));
}

void MQCharacterReport::WriteBody(int& offset)
{
    MQSPText& source = *GetSource();
    const MQReportStyle bodyText = GetIndentedStyle(7, 2 * IndentStep(), IndentStep());
    const MQReportStyle bodyName = GetIndentedStyle(5, 2 * IndentStep());
    // Offset 0 marks the first body step, which alone writes the body's heading. Later steps look
    // up the scene they resume in, since they may begin in the middle of one.
    if (offset == 0) {
        InsertStyled(GetStyle(2), "\r\r" + CharText(kCharBodyHeading) + "\r");
        mCurrentHeading = -1;
    } else {
        mCurrentHeading = source.GetSceneNumberMgr().FindSceneHeadingParagraph(offset);
    }
    const bool headings = ShowsHeadings();
    const bool dialogue = ShowsDialogue();
    const bool arcBeats = ShowsArcBeats();
    // The cast lookups take the name in upper case, while cues are compared without regard to case
    // and the report prints mName as it was given.
    const std::string upperName = UpperCopy(mName);
    const MQScriptCast cast(source.GetScript());

    // A turn handles one paragraph, but a cue of this character takes its copied speech along in
    // the same turn. A step therefore never ends between a label and its speech.
    for (int i = 0; i < kParagraphsPerStep; ++i) {
        if (offset >= source.GetTextLength())
            break;
        const MQRange paragraph = source.ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(offset)));
        const std::int32_t type = source.GetElementTypeAt(MQRangeSpec(paragraph.start));
        std::int32_t next = paragraph.end;
        if (type == kCharSceneHeadingType)
            mCurrentHeading = paragraph.start;

        if (type == kCharCharacterType) {
            const std::string cue = source.GetText(MQRangeSpec(paragraph.start, paragraph.end), true, true).str();
            // The cue's name without its extension, as the counter takes
            // it: a V.O. or CONT'D speech is the character's speech.
            if (EqualsIgnoringCase(GetCueName(cue), mName)) {
                const std::int32_t heading = mCurrentHeading;
                // Both sides start at -1, so a cue met in the first step before any heading writes
                // no scene line or beat. WriteSceneLine sets mLastSceneLine, so with scene lines
                // on, the second cue of a scene skips this block.
                if (heading != mLastSceneLine) {
                    if (headings)
                        WriteSceneLine(heading);
                    // With scene lines off, mLastSceneLine never changes and this test alone keeps
                    // the beat to one a scene. Comparing with "less than" is enough because the
                    // walk meets headings at rising offsets.
                    if (arcBeats && mLastArcBeatScene < heading) {
                        // The empty insert carries only the style, for the plain InsertText calls
                        // that follow it. The same is done before a copied speech.
                        InsertStyled(bodyText, MQString());
                        const std::string lines = GetArcBeatLines(SceneOf(heading));
                        if (headings)
                            InsertText(MQString(lines + "\r"));
                        else if (dialogue) {
                            if (!lines.empty())
                                InsertText(MQString("\r" + lines + "\r"));
                        } else {
                            InsertText(MQString(lines));
                        }
                        mLastArcBeatScene = heading;
                    } else if (headings) {
                        InsertText("\r");
                    }
                }
                if (dialogue) {
                    const std::string label = mName + ": ";
                    InsertStyled(bodyName, MQString(label));
                    // The hanging indent is the label's width in the label's own font, so the
                    // wrapped lines of the speech line up behind "NAME: " and not under it.
                    MQReportStyle speech = bodyText;
                    speech.hangingIndent = MeasureWidth(label, bodyName.element.GetFontSpec());
                    InsertStyled(speech, MQString());
                    // The walk resumes at the cue or heading that ended the speech, so that
                    // paragraph is still handled and the speech is not met again. With speeches
                    // off, their paragraphs pass one by one and write nothing.
                    next = CopySpeech(paragraph.end);
                    InsertText("\r");
                }
            }
        } else if (type == kCharSceneHeadingType) {
            // A heading writes something only for a scene the character is in without speaking. A
            // scene it speaks in waits for its first cue, in the branch above.
            const MQSceneRef scene = SceneOf(paragraph.start);
            if (cast.IsNonSpeakingInScene(upperName, scene)) {
                if (headings)
                    WriteSceneLine(paragraph.start);
                if (arcBeats) {
                    InsertStyled(bodyText, MQString());
                    const std::string lines = GetArcBeatLines(scene);
                    // With beats alone shown, a scene without one writes nothing and asks the next
                    // beat to drop its leading return. GetArcBeatLines uses the request up.
                    if (!headings && !dialogue && lines.empty())
                        mSuppressLeadingReturn = true;
                    else
                        InsertText(MQString(lines + "\r"));
                } else if (headings) {
                    InsertText("\r");
                }
                if (dialogue)
                    InsertText(FormatReportText(AdditionalString(kCharNonSpeakingNote), {}) + (headings ? "\r" : ""));
            }
        }
        // Never backwards nor standing still.
        offset = std::max(next, offset + 1);
    }
    // The request does not outlive the step: a beat that opens the next step has its leading
    // return again.
    mSuppressLeadingReturn = false;
}

// Writes the scene's number and heading at the left and its pages at the right of one line, and
// records the heading so that later cues of the scene do not repeat it.
void MQCharacterReport::WriteSceneLine(std::int32_t heading)
{
    mLastSceneLine = heading;
    MQSPText& source = *GetSource();
    const MQSceneRef scene = SceneOf(heading);
    const MQRange range = scene.GetRange();
    // A range whose start lies past its end is replaced by the heading's own position. A scene
    // from 500 to 900 is labelled by positions 500 and 899; with an unusable range and a heading
    // at 500, both labels come from 500.
    const std::int32_t start = range.start <= range.end ? range.start : heading;
    // The scene's last character: its end is where the next one begins.
    const std::int32_t last = std::max(start, (range.start <= range.end ? range.end : heading + 1) - 1);
    const std::string first = source.PageLabelAt(MQTextPosition(start), 0);
    const std::string final = source.PageLabelAt(MQTextPosition(last), 0);

    const std::string number = source.GetSceneNumberMgr().GetSceneNumberOfParagraph(heading);
    const std::string text = source.GetText(MQParagraphRangeSpec(0, MQRangeSpec(heading)), true, true).str();
    // The space is put in only when the number reads as zero or more: 12 gives the scene word, "
    // 12: " and the heading's text. Trailing returns are trimmed because the page label has to
    // follow on the same line.
    std::string line = MarrowquillString(kCharSceneWord) + (StringToInt(number) >= 0 ? " " : "") + number + ": " + text;
    TrimRight(line, "\t\r ");
    // A scene on one page gives "P.12", one that runs on gives "P.12-14".
    const std::string page = "P." + first + (first != final ? "-" + final : "");

    const MQReportStyle headingStyle = GetIndentedStyle(3, IndentStep());
    const MQReportStyle pageStyle = GetIndentedStyle(7, IndentStep());
    const MQFontSpec& font = headingStyle.element.GetFontSpec();
    const MQParagraphDesc& desc = headingStyle.element.GetParagraphDesc();
    // What is left for the heading once the page label and a gap of one indent step are taken off.
    // With indents at 20 and 400, a label 30 wide and a step of 20, that is 400 - 30 - 20 - 20 =
    // 330; a longer heading is cut.
    const std::int32_t room =
        desc.GetRightIndent() - MeasureWidth(page, font) - desc.GetLeftIndent() - IndentStep();
    InsertStyled(headingStyle, MQString("\r" + CutToWidth(line, room, font)));
    InsertStyled(pageStyle, MQString());
    AddRightTab(pageStyle.element.GetParagraphDesc().GetRightIndent() - 1);
    InsertText(MQString("\t" + page + "\r"));
}

// The returns around a beat X depend on the options. With scene lines or speeches shown it is
// "X\r"; with beats alone it is "\rX\r", or "X\r" if the leading return was suppressed. No beat
// gives "\r" under scene lines and an empty string otherwise. The call clears the suppression it
// uses, so call it once a beat.
std::string MQCharacterReport::GetArcBeatLines(const MQSceneRef& scene)
{
    const std::string text = scene.GetCastEntryText(UpperCopy(mName));
    const bool headings = ShowsHeadings();
    if (text.empty())
        return headings ? "\r" : "";
    if (headings || ShowsDialogue())
        return text + "\r";
    if (mSuppressLeadingReturn) {
        mSuppressLeadingReturn = false;
        return text + "\r";
    }
    return "\r" + text + "\r";
}

// Starts at the end of the cue and stops at the start of the next cue or heading, or at the end of
// the text. Only parentheticals and dialogue are copied; paragraphs of other types are passed over
// without ending the speech.
std::int32_t MQCharacterReport::CopySpeech(std::int32_t from)
{
    MQSPText& source = *GetSource();
    MQTelaText& output = *GetOutput();
    std::int32_t at = from;
    bool copiedOne = false;
    bool unhung = false;
    while (at < source.GetTextLength()) {
        const MQRange paragraph = source.ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(at)));
        const std::int32_t type = source.GetElementTypeAt(MQRangeSpec(paragraph.start));
        if (type == kCharSceneHeadingType || type == kCharCharacterType)
            return paragraph.start;
        if (type == kCharParentheticalType || type == kCharDialogueType) {
            // Only the speech's first paragraph hangs behind the label.
            if (copiedOne && !unhung) {
                // Done once, just before the second copied paragraph, at the end of the output
                // where that paragraph will go.
                output.SetSelection(MQRangeSpec(output.GetTextLength()), 0);
                output.SetParagraphDesc(MQParagraphDesc::MakeFirstIndent(0), MQSelectionRangeSpec());
                unhung = true;
            }
            InsertText(source.GetText(MQRangeSpec(paragraph.start, paragraph.end), true, true));
            copiedOne = true;
        }
        // A paragraph that does not advance would hold the loop in place, so the answer is at
        // least one position further on.
        if (paragraph.end <= paragraph.start)
            return std::max(paragraph.end, at + 1);
        at = paragraph.end;
    }
    return at;
}
