// The statistics report's layout of the counter's figures.
#include "Common/Reports/MQStatisticsReport.h"

#include "Common/Reports/MQReportFormat.h"
#include "Common/Reports/MQReportHeader.h"
#include "Common/Reports/MQReportPrefs.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTabStop.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQProgressRunner.h"

#include <iostream>

namespace {

// "Marrowquill" entries.
constexpr std::int32_t kStatDocumentTitle = 377;
constexpr std::int32_t kStatProgress = 282;
constexpr std::int32_t kStatTitleSuffix = 283;
constexpr std::int32_t kStatGeneralHeading = 285;
constexpr std::int32_t kStatWordsLine = 286;
constexpr std::int32_t kStatParagraphsLine = 287;
constexpr std::int32_t kStatElementHeading = 288;
constexpr std::int32_t kStatElementColumn = 289;
constexpr std::int32_t kStatCountColumn = 290;
constexpr std::int32_t kStatCharacterHeading = 291;
constexpr std::int32_t kStatCharacterFigures = 292;
constexpr std::int32_t kStatPartnerLabel = 293;
constexpr std::int32_t kStatPagesLabel = 294;
constexpr std::int32_t kStatScenesLabel = 295;
constexpr std::int32_t kStatSceneHeading = 296;
constexpr std::int32_t kStatPagePrefix = 18;
constexpr std::int32_t kStatWordsSuffix = 297;
constexpr std::int32_t kStatSceneCharacters = 70;
constexpr std::int32_t kStatSameLocation = 298;
constexpr std::int32_t kStatProfanityHeading = 299;
constexpr std::int32_t kStatProfanityNotice = 300; // three parts, 300 to 302
constexpr std::int32_t kStatProfanityPages = 303;
constexpr std::int32_t kStatProfanitySpeakers = 304;
// "Additional Strings" entries.
constexpr std::int32_t kStatSceneLineMany = 148;
constexpr std::int32_t kStatSceneLineOne = 149;
constexpr std::int32_t kStatProfanityUses = 150;

// ORed into a style at one place, so that the other style bits survive, and used alone at another,
// where italic is all that is set.
constexpr std::int32_t kItalicBit = 2;
constexpr std::int32_t kJustified = 3;
constexpr std::int32_t kNoticeSize = 9;

MQString StatText(std::int32_t entry) { return MQString(MarrowquillString(entry)); }

// The comma goes in front of a part once something has been written, so there is none at either
// end: {"12", "14"} gives "12, 14", one part stands alone and an empty list gives an empty string.
std::string JoinStat(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : ", ") + part;
    return out;
}

} // namespace

// The counter is built on the same source before the body runs PrepareSource, and it does its
// counting later, from Build. PrepareSource is paired with ReleaseSource in the destructor, so the
// source stays prepared for as long as the report lives.
MQStatisticsReport::MQStatisticsReport(const MQString& title, MQSPText* source, MQTelaText* output,
                                       MQReportPrefs* options)
    : MQReportImp(source, output, options, title), mCounter(std::make_unique<MQStatisticsGetter>(source))
{
    PrepareSource();
}

MQStatisticsReport::~MQStatisticsReport()
{
    // A destructor is noexcept by default, so an exception leaving it would end the program. A
    // failed restore is therefore logged and goes no further.
    try {
        ReleaseSource();
    } catch (const std::exception& e) {
        std::cerr << "The statistics report's source could not be restored: " << e.what() << '\n';
    }
}

MQString MQStatisticsReport::GetReportName() const { return StatText(kStatDocumentTitle); }
MQString MQStatisticsReport::GetProgressMessage() const { return StatText(kStatProgress); }
MQString MQStatisticsReport::GetTitleSuffix() const { return StatText(kStatTitleSuffix); }

void MQStatisticsReport::Build()
{
    // The order of the two actions matters: WriteBody reads the counter's results, which mean
    // something only after the counter has answered false. The runner gets plain pointers; both
    // objects outlive it, since it is local to this call.
    MQProgressRunner runner(MQString(), GetProgressMessage(), std::vector<MQIncrementalActionTaker*>{mCounter.get(), this});
    runner.Run();
}

bool MQStatisticsReport::DoStep(int& step)
{
    // Steps 0, 1 and 2 each do their work and answer true; the call that arrives with 3 writes
    // nothing and answers false, which ends the run. The header has to come before the body
    // because the body is added after the text already there.
    switch (step) {
    case 0:
        WriteHeader();
        break;
    case 1:
        WriteBody();
        break;
    case 2:
        SetUpReportHeaderAndFooter(*this);
        break;
    default:
        ++step;
        return false;
    }
    ++step;
    return true;
}

void MQStatisticsReport::WriteBody()
{
    // The cast gives null when there are no options or when they are of another kind. The sections
    // below take null as "print it", so such a report comes out complete instead of failing.
    const auto* options = dynamic_cast<const MQStatisticsReportPrefs*>(GetOptions());
    MQSPText& source = *GetSource();
    MQTelaText& output = *GetOutput();
    const std::int32_t step = IndentStep();
    // The second argument is the indent: 0 for section headings, one step for names and the
    // general figures, two for the lines of a block, three for the lists under them. s5 and s8
    // carry people's names, s7 other lists.
    const MQReportStyle s1 = GetIndentedStyle(2, 0);
    const MQReportStyle s2 = GetIndentedStyle(3, step);
    const MQReportStyle s3 = GetIndentedStyle(7, step);
    const MQReportStyle s4 = GetIndentedStyle(7, 2 * step);
    const MQReportStyle s5 = GetIndentedStyle(5, 2 * step);
    MQReportStyle s6 = GetIndentedStyle(7, 2 * step);
    // s6 is s4 with italic added. The font spec is changed as a copy, so it has to be set back
    // into the element to take effect.
    MQFontSpec italic = s6.element.GetFontSpec();
    italic.SetStyle(italic.GetStyle() | kItalicBit);
    s6.element.SetFontSpec(italic);
    const MQReportStyle s7 = GetIndentedStyle(7, 3 * step);
    const MQReportStyle s8 = GetIndentedStyle(5, 3 * step);
    // GetResults returns a copy, so it is taken once here for the whole body and not inside the
    // loops.
    const MQStatisticsResults r = mCounter->GetResults();
    // The results hold page indexes; the source turns them into the labels shown to the reader, so
    // it must still be there while the body is written.
    const auto page = [&source](std::int32_t index) { return source.FormatPageNumber(index); };
    const std::string sceneLineOne = AdditionalString(kStatSceneLineOne);
    const std::string sceneLineMany = AdditionalString(kStatSceneLineMany);

    InsertStyled(s1, "\r" + StatText(kStatGeneralHeading) + "\r\r");
    InsertStyled(s3, FormatReportText(MarrowquillString(kStatWordsLine) + " %s\r", {FormatReportNumber(r.totalWords)}));
    InsertText(FormatReportText(MarrowquillString(kStatParagraphsLine) + " %s\r\r",
                                {FormatReportNumber(r.totalParagraphs)}));

    InsertStyled(s1, "\r" + StatText(kStatElementHeading) + "\r\r");
    // Both stops are set on the empty range at the end of the text, before the table's first line
    // goes in. An element row has two tabs, one for the count and one for the share, hence two
    // stops.
    const std::int32_t end = output.GetTextLength();
    constexpr std::int32_t kLeftTab = 1;
    output.SetTabStop(MQTabStop(252, kLeftTab, true), MQRangeSpec(end, end));
    output.SetTabStop(MQTabStop(324, kLeftTab, true), MQRangeSpec(end, end));
    InsertStyled(s2, StatText(kStatElementColumn) + "\t" + StatText(kStatCountColumn) + "\r\r");
    output.SetSelection(MQRangeSpec(output.GetTextLength()), 0);
    // Applied once at the insertion point, so that the rows below can go in with plain InsertText
    // instead of setting the style again for each element.
    ApplyStyle(output, s3);
    const std::vector<MQElement>& elements = source.GetElementVector();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // The two result vectors run parallel to the element definitions. Should one be shorter,
        // the element still gets its row, with 0, and nothing is read past the vector's end.
        const std::int64_t paragraphs = i < r.elementParagraphs.size() ? r.elementParagraphs[i] : 0;
        const std::int64_t share = i < r.elementWordShares.size() ? r.elementWordShares[i] : 0;
        InsertText(FormatReportText("%s\t%d\t%d%%\r", {elements[i].GetLocalizedName(), paragraphs, share}));
    }
    InsertText("\r");

    if (options == nullptr || options->GetCharacterStatistics()) {
        InsertStyled(s1, "\r" + StatText(kStatCharacterHeading) + "\r");
        for (const MQCharacterStatistics& c : r.characters) {
            InsertStyled(s2, MQString("\r" + c.name + "\r"));
            // The arguments go in the order cues, cue share, dialogue words, dialogue share. Text
            // changed in the string entry has to keep its placeholders in step with them.
            InsertStyled(s4, FormatReportText(MarrowquillString(kStatCharacterFigures),
                                              {FormatReportNumber(c.cues), std::int64_t{c.cueShare},
                                               FormatReportNumber(c.dialogueWords), std::int64_t{c.dialogueShare}})
                                 + "\r");
            InsertText(StatText(kStatPartnerLabel));
            // The name follows its label on the same line, in its own style; with no partner the
            // label stands alone. The return then goes in with s4, which puts the label after it
            // back into the block's style.
            InsertStyled(s5, MQString(c.partner));
            InsertStyled(s4, "\r");
            if (!c.longSpeechPages.empty()) {
                InsertText(StatText(kStatPagesLabel) + "\r");
                std::vector<std::string> labels;
                // Repeats are kept, so two long speeches on page 4 print "4, 4". The profanity
                // pages further down come from a set and name a page once.
                for (const std::int32_t index : c.longSpeechPages)
                    labels.push_back(page(index));
                InsertStyled(s7, MQString(JoinStat(labels) + "\r"));
            }
            InsertStyled(s4, StatText(kStatScenesLabel) + "\r");
            std::string lines;
            for (const MQCharacterSceneEntry& scene : c.scenes) {
                // Exactly 1 takes the singular text; any other count takes the plural one.
                const std::int32_t entry = scene.count == 1 ? kStatSceneLineOne : kStatSceneLineMany;
                lines += FormatReportText(entry == kStatSceneLineOne ? sceneLineOne : sceneLineMany,
                                          {scene.heading, page(scene.pageIndex), std::int64_t{scene.count}});
            }
            InsertStyled(s7, MQString(lines));
        }
        InsertText("\r");
    }

    if (options == nullptr || options->GetSceneStatistics()) {
        InsertStyled(s1, "\r" + StatText(kStatSceneHeading) + "\r");
        for (const MQSceneStatistics& scene : r.scenes) {
            InsertStyled(s2, MQString("\r" + scene.heading + "\r"));
            // Widened before the multiplication, since 100 times a 32-bit count could overflow,
            // and guarded against a script without words. The division drops the fraction: 250 of
            // 1200 words is 25000 / 1200, printed as 20.
            const std::int64_t share = r.totalWords < 1 ? 0 : std::int64_t{scene.words} * 100 / r.totalWords;
            InsertStyled(s4, MQString(MarrowquillString(kStatPagePrefix) + " #" + page(scene.pageIndex) + "   "
                                      + IntToString(scene.words) + MarrowquillString(kStatWordsSuffix)
                                      + std::to_string(share) + "%)\r"));
            if (!scene.characters.empty()) {
                InsertStyled(s6, StatText(kStatSceneCharacters) + "\r");
                InsertStyled(s8, MQString(JoinStat(scene.characters) + "\r"));
            }
            if (!scene.sameLocation.empty()) {
                InsertStyled(s6, StatText(kStatSameLocation) + "\r");
                // One insertion for the list: a location may hold many scenes.
                std::string others;
                for (const std::string& other : scene.sameLocation)
                    others += other + "\r";
                InsertStyled(s7, MQString(others));
            }
        }
    }

    // Unlike the character and scene sections, this one also needs something to show: with no
    // listed word found, neither heading nor notice is printed, whatever the options say.
    if (!r.profanities.empty() && (options == nullptr || options->GetProfanityStatistics())) {
        InsertStyled(s1, "\r" + StatText(kStatProfanityHeading) + "\r");
        // The italic, the size and the justification are set on an empty selection at the end of
        // the text, so that they apply to the notice inserted there next and leave the earlier
        // text alone.
        output.SetSelection(MQRangeSpec(output.GetTextLength()), 0);
        output.SetFontDesc(MQFontDesc::FromStyle(kItalicBit), MQSelectionRangeSpec(), false);
        output.SetFontDesc(MQFontDesc::FromSize(kNoticeSize), MQSelectionRangeSpec(), false);
        output.SetParagraphDesc(MQParagraphDesc::MakeAlignment(kJustified), MQSelectionRangeSpec());
        InsertText(StatText(kStatProfanityNotice) + StatText(kStatProfanityNotice + 1)
                   + StatText(kStatProfanityNotice + 2) + "\r\r");
        for (const MQProfanityStatistics& word : r.profanities) {
            InsertStyled(s2, MQString("\"" + word.word + "\" "));
            InsertText(FormatReportText(AdditionalString(kStatProfanityUses), {std::int64_t{word.uses}}));
            InsertStyled(s4, StatText(kStatProfanityPages) + "\r");
            std::vector<std::string> labels;
            // The pages are a set of indexes, so the labels come in page order: uses on indexes 7,
            // 3 and 3 give two labels, that of 3 first.
            for (const std::int32_t index : word.pages)
                labels.push_back(page(index));
            InsertStyled(s7, MQString(JoinStat(labels) + "\r"));
            if (!word.speakers.empty()) {
                InsertStyled(s4, StatText(kStatProfanitySpeakers) + "\r");
                // The braces build a vector from the set's range, so the speakers appear once
                // each, in string order. The blank line after them belongs to this branch and is
                // not written for a word without speakers.
                InsertStyled(s8, MQString(JoinStat({word.speakers.begin(), word.speakers.end()}) + "\r\r"));
            }
        }
    }
}
