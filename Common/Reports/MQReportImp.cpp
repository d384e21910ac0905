// The report base: styles, title line, source preparation and the steps.
#include "Common/Reports/MQReportImp.h"

#include "Common/Reports/MQReportPrefs.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTabStop.h"
#include "TelaText/Common/MQTelaGraphics.h"

#include "Common/Foundation/MQMeasurement.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQProgressRunner.h"

#include <iostream>

// Frames the writing of a report: the constructor saves the source's selection and scroll position
// and stops drawing in both texts, and the destructor undoes this. In between, Build hands the
// object to a progress runner, and text is appended to the output in styles taken from the
// options. Source, output and options are borrowed pointers; the two texts must outlive this
// object, because the destructor still uses them.
MQReportImp::MQReportImp(MQSPText* source, MQTelaText* output, MQReportPrefs* options, const MQString& title)
    : mOptions(options), mOutput(output), mSource(source), mTitle(title)
{
    if (mSource != nullptr) {
        mSavedSelection = mSource->SelectionRange();
        mSavedScroll = mSource->GetScrollValues();
        mSource->BeginNoDraw();
    }
    if (mOutput != nullptr)
        mOutput->BeginNoDraw();
}

MQReportImp::~MQReportImp()
{
    // The source is collapsed before its selection is restored, since the saved positions belong
    // to the text as it was before PrepareSource. The two try blocks are separate so that a failed
    // collapse does not stop drawing from being switched on again; an exception leaving a
    // destructor would end the program.
    try {
        if (mPrepared)
            ReleaseSource();
    } catch (const std::exception& e) {
        std::cerr << "The report's source could not be restored: " << e.what() << '\n';
    }
    try {
        if (mSource != nullptr) {
            mSource->SetSelection(MQRangeSpec(mSavedSelection.start, mSavedSelection.end), 0);
            // The scroll position follows the selection, so that a scroll caused by selecting does
            // not last, and drawing resumes after both.
            mSource->SetScrollValues(mSavedScroll);
            mSource->EndNoDraw(1);
        }
        if (mOutput != nullptr)
            mOutput->EndNoDraw(1);
    } catch (const std::exception& e) {
        std::cerr << "The report's texts could not be redrawn: " << e.what() << '\n';
    }
}

// The base has no steps and empty texts; a report overrides what it needs.
bool MQReportImp::DoStep(int&) { return false; }
int MQReportImp::GetStepCount() { return 0; }
MQString MQReportImp::GetReportName() const { return {}; }
MQString MQReportImp::GetProgressMessage() const { return {}; }
MQString MQReportImp::GetTitleSuffix() const { return {}; }

std::int32_t MQReportImp::IndentStep()
{
    // A quarter inch is 18 points, worked out once on the first call.
    static const std::int32_t step = InchesToPoints(0.25);
    return step;
}

void MQReportImp::Build()
{
    MQProgressRunner runner(MQString(), GetProgressMessage(), this);
    runner.Run();
}

void MQReportImp::PrepareSource()
{
    mSource->ExpandDualDialogues();
    // Set as soon as the dialogues are expanded: if rebuilding the scene list throws, the
    // destructor still collapses them. The source must not be null here.
    mPrepared = true;
    mSource->GetScript()->RebuildSceneList();
}

void MQReportImp::ReleaseSource()
{
    // Cleared first, so the destructor does not try a second time when a release fails halfway.
    mPrepared = false;
    mSource->CollapseDualDialogues();
    mSource->GetScript()->RebuildSceneList();
}

MQString MQReportImp::GetReportTitle() const
{
    const std::string& title = mTitle.str();
    // Cuts at the last period: "Night.v2.script" gives "Night.v2". A title without a period is
    // kept whole, and the suffix follows in both cases.
    const std::size_t period = title.rfind('.');
    return MQString(period == std::string::npos ? title : title.substr(0, period)) + GetTitleSuffix();
}

MQReportStyle MQReportImp::GetStyle(std::int32_t kind, std::int32_t hangingIndent) const
{
    MQReportStyle style;
    // Without options the style has the undefined element of kind 0, in the default font.
    if (mOptions != nullptr)
        style.element = mOptions->GetElementPrefs().GetElement(kind);
    style.hangingIndent = hangingIndent;
    return style;
}

void MQReportImp::ApplyStyle(MQTelaText& text, const MQReportStyle& style)
{
    MQFontDesc font(style.element.GetFontSpec());
    text.SetFontDesc(font, MQSelectionRangeSpec(), false);
    // One change of the paragraph format: a report applies styles often.
    MQParagraphDesc paragraph = style.element.GetParagraphDesc();
    // With a left indent of 72 and a hanging indent of 18, the paragraph moves to 90 and its first
    // line starts 18 back, at 72. The change is made on a copy, so the style can be applied again.
    paragraph.SetLeftIndent(paragraph.GetLeftIndent() + style.hangingIndent);
    paragraph.SetFirstIndent(-style.hangingIndent);
    text.SetParagraphDesc(paragraph, MQSelectionRangeSpec());
}

void MQReportImp::WriteHeader()
{
    ApplyStyle(*mOutput, GetStyle(1));
    // The first return ends the title, the second leaves an empty paragraph below it.
    InsertText(GetReportTitle() + "\r\r");
}

void MQReportImp::InsertText(const MQString& text)
{
    // Appends at the end wherever the selection is, so the order of calls is the order in the
    // report.
    mOutput->InsertTextAt(text, MQRangeSpec(mOutput->GetTextLength()), false, 0);
}

MQReportStyle MQReportImp::GetIndentedStyle(std::int32_t kind, std::int32_t wider, std::int32_t narrower) const
{
    MQReportStyle style = GetStyle(kind);
    const MQParagraphDesc& paragraph = style.element.GetParagraphDesc();
    // Both amounts shrink the column: the right indent is measured from the left edge, so 540
    // narrowed by 18 becomes 522. Each call merges one indent and leaves the other.
    if (wider != 0)
        style.element.SetParagraphDesc(MQParagraphDesc::MakeLeftIndent(paragraph.GetLeftIndent() + wider));
    if (narrower != 0)
        style.element.SetParagraphDesc(MQParagraphDesc::MakeRightIndent(paragraph.GetRightIndent() - narrower));
    return style;
}

void MQReportImp::InsertStyled(const MQReportStyle& style, const MQString& text)
{
    // ApplyStyle works on the selection, so the selection has to be at the end, where the text
    // will go.
    mOutput->SetSelection(MQRangeSpec(mOutput->GetTextLength()), 0);
    ApplyStyle(*mOutput, style);
    InsertText(text);
}

std::int32_t MQReportImp::MeasureWidth(const std::string& text, const MQFontSpec& font) const
{
    const std::unique_ptr<MQTelaGraphics> graphics = mOutput->GetGraphics();
    // A width of 0 can also mean that the output has no graphics to measure with.
    return graphics ? graphics->MeasureText(text, font).width : 0;
}

std::string MQReportImp::CutToWidth(const std::string& text, std::int32_t width, const MQFontSpec& font) const
{
    const std::unique_ptr<MQTelaGraphics> graphics = mOutput->GetGraphics();
    // Without graphics the text comes back uncut, so it may be wider than asked.
    return graphics ? graphics->TruncateText(text, width, font, false) : text;
}

void MQReportImp::AddRightTab(std::int32_t position)
{
    constexpr std::int32_t kRightTabKind = 3;
    const std::int32_t end = mOutput->GetTextLength();
    // Set at the empty range at the end of the output, whatever is selected; earlier paragraphs
    // keep their tabs.
    mOutput->SetTabStop(MQTabStop(position, kRightTabKind), MQRangeSpec(end, end));
}
