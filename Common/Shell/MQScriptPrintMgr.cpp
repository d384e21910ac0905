// The script's print manager.
#include "Common/Shell/MQScriptPrintMgr.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Framework/MQProgressRunner.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPrintAreaInfo.h"
#include "Common/Framework/MQPrintingPrefs.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/ScriptDocuments/MQAutoContinuedsProcessor.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQHidingGuards.h"
#include "Common/ScriptDocuments/MQPageNavigator.h"
#include "Common/ScriptDocuments/MQSPCommandHndlr.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/Shell/MQPrintScript.h"
#include "Common/WritingTools/MQFormatAssistantFactory.h"
#include "Common/WritingTools/MQProofreader.h"
#include "TelaText/Common/MQMultiPageData.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQTelaPrinter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <cstdlib>

namespace {

constexpr std::int32_t kFormatAssistantOffText = 237;
constexpr double kPointsPerInch = 72;

// The sheet and somewhat beyond it, so that no unpainted edge shows.
void FillPageBackground(MQGraphics& graphics, MQPrintContext& context, MQSPText* script, int page)
{
    const MQRect sheet = context.GetPageRect();
    constexpr double kBleed = 1.5;
    const auto scaled = [](int value) { return static_cast<int>(std::lround(value * kBleed)); };
    const MQRect fill(scaled(sheet.origin.x), scaled(sheet.origin.y), scaled(std::abs(sheet.size.width)),
                      scaled(std::abs(sheet.size.height)));
    const MQColor colour =
        script != nullptr && context.IsFileOrPreview() ? script->GetPageColor(page) : MQColor::White();
    graphics.SetOrigin(MQPoint{0, 0});
    graphics.FillRect(fill, colour);
}

// No caret blinks while a job runs: each blink between the pages would
// locate the caret in a script the job lays out for print.
class CaretOffWhilePrinting {
public:
    explicit CaretOffWhilePrinting(MQTelaText& text) : mText(text), mWasOff(text.IsCaretOff())
    {
        mText.SetCaretOff(true);
    }
    CaretOffWhilePrinting(const CaretOffWhilePrinting&) = delete;
    CaretOffWhilePrinting& operator=(const CaretOffWhilePrinting&) = delete;
    ~CaretOffWhilePrinting()
    {
        MQTelaText::RunGuarded([this] { mText.SetCaretOff(mWasOff); });
    }

private:
    MQTelaText& mText;
    bool mWasOff;
};

// The watermark across the page's diagonal, as large as fits, in light grey.
constexpr std::int32_t kLargestWatermark = 288;
constexpr std::int32_t kSmallestWatermark = 19;
constexpr std::uint16_t kWatermarkGrey = 61000;

} // namespace

// The watermark's size and place on one page.
struct MQScriptPrintMgr::WatermarkFit {
    std::string text;
    MQRect page;
    MQFontSpec font;
    MQRect box;
    std::int32_t angle = 0;
    // False for an empty text or page: nothing is drawn.
    bool shown = false;
};

namespace {

// The size search measures the text up to a few hundred times, so a job
// does it once for its text and page.
MQScriptPrintMgr::WatermarkFit FitWatermark(MQGraphics& graphics, const MQRect& page, const std::string& text)
{
    MQScriptPrintMgr::WatermarkFit fit{text, page, MQFontSpec(), MQRect(), 0, false};
    if (text.empty() || page.size.width <= 0 || page.size.height <= 0)
        return fit;
    const double width = page.size.width;
    const double height = page.size.height;
    const double angle = std::atan(height / width);
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    const MQColor grey(kWatermarkGrey, kWatermarkGrey, kWatermarkGrey);
    MQFontSpec font("Arial", kLargestWatermark, 0, grey, MQColor::White(), 0, 0);
    std::int32_t points = kLargestWatermark;
    // Down a point at a time until the turned text's box lies on the page.
    for (; points > kSmallestWatermark; --points) {
        font.SetSize(points);
        const MQDimension measured = graphics.MeasureText(text, font);
        if (measured.width * cosine + measured.height * sine <= width
            && measured.width * sine + measured.height * cosine <= height)
            break;
    }
    font.SetSize(std::max(points - 1, kSmallestWatermark));
    const MQDimension size = graphics.MeasureText(text, font);
    // The string's box is centred on the page: its start lies half its
    // length back along the diagonal and half its height down across it.
    const double centreX = page.origin.x + width / 2;
    const double centreY = page.origin.y + height / 2;
    const double startX = centreX - size.width / 2.0 * cosine + size.height / 2.0 * sine;
    const double startY = centreY + size.width / 2.0 * sine + size.height / 2.0 * cosine;
    fit.font = font;
    fit.box = MQRect(static_cast<int>(std::lround(startX)), static_cast<int>(std::lround(startY)) - size.height,
                     size.width, size.height);
    fit.angle = static_cast<std::int32_t>(std::lround(angle * 180 / std::numbers::pi));
    fit.shown = true;
    return fit;
}

void DrawWatermark(MQGraphics& graphics, const MQScriptPrintMgr::WatermarkFit& fit)
{
    if (!fit.shown)
        return;
    graphics.DrawRotatedText(fit.text, fit.box, 0, fit.font, fit.angle);
}

} // namespace

struct MQScriptPrintMgr::SidesNameFit {
    std::string name;
    MQRect page;
    MQFontSpec font;
    MQRect box;
    bool shown = false;
};

namespace {

// The character's name on a page: the Scene Heading's font, underlined, 12
// points, from its indent.
MQScriptPrintMgr::SidesNameFit FitSidesName(MQGraphics& graphics, const MQRect& page, MQSPText& text,
                                            const std::string& name)
{
    MQScriptPrintMgr::SidesNameFit fit;
    fit.name = name;
    fit.page = page;
    MQScript* script = text.GetScript();
    const MQElement* heading = script != nullptr ? script->GetElements().GetSceneHeadingElement() : nullptr;
    if (heading == nullptr || name.empty())
        return fit;
    constexpr std::int32_t kNamePoints = 12;
    constexpr std::int32_t kHalfInch = 36;
    constexpr std::int32_t kSlack = 5;
    fit.font = heading->GetFontSpec();
    fit.font.SetStyle(MQFontSpec::kUnderline);
    fit.font.SetSize(kNamePoints);
    const std::int32_t indent = heading->GetParagraphSpec().GetLeftIndent();
    const MQDimension size = graphics.MeasureText(name, fit.font);
    fit.box = MQRect(page.origin.x + indent, page.origin.y + kHalfInch, page.size.width - indent,
                     page.size.height - kHalfInch + size.height - text.GetMultiPageData().GetHeaderMargin() + kSlack);
    fit.shown = true;
    return fit;
}

} // namespace

void MQScriptPrintMgr::DrawSidesName(MQPrintContext& context, const std::string& name)
{
    MQGraphics graphics = context.GetGraphics();
    const MQRect page = context.GetPageRect();
    if (!mSidesName || mSidesName->name != name || mSidesName->page != page)
        mSidesName = std::make_unique<SidesNameFit>(FitSidesName(graphics, page, mText, name));
    if (!mSidesName->shown)
        return;
    graphics.SetFlipped(false);
    graphics.DrawTextInRect(name, mSidesName->box, 0, mSidesName->font, false);
    graphics.SetFlipped(true);
}

void CheckHeaderFooterMargins(MQMultiPageText& text, MQPrintContext& context)
{
    MQPrintAreaInfo area;
    const std::int32_t top = area.GetTopMargin(context);
    const std::int32_t bottom = area.GetBottomMargin(context);
    MQMultiPageData& margins = text.GetMultiPageData();
    const bool headerShort = margins.GetHeaderMargin() < top;
    const bool footerShort = margins.GetFooterMargin() < bottom;
    if (!headerShort && !footerShort)
        return;
    const int answer = ShowAlert(
        MQString("The Header or Footer margins are set outside the printable area of the page. This will clip your "
                 "header/footer text and may affect pagination. Choose the Fix button to increase the appropriate "
                 "margins."),
        MQString(), kMQButtonsOKCancel, MQDialogType::GetConstant(0), nullptr, MQString("Fix"), MQString("Ignore"));
    if (answer != kMQAnswerOK)
        return;
    if (footerShort)
        margins.SetFooterMargin(bottom);
    if (headerShort)
        text.SetHeaderMargin(top);
}

bool RunFormatAssistantScan(MQMultiPageText& text)
{
    // All five rules on, whatever the window's switches; drawn once at the end.
    MQProofreaderIncrementalActionTaker scan(&text);
    text.BeginNoDraw();
    try {
        MQProgressRunner runner(MQString(), MQString(MQProofreader::EntryText(MQProofreader::kScanMessage)), &scan);
        runner.Run();
    } catch (...) {
        text.EndNoDraw(1);
        throw;
    }
    text.EndNoDraw(1);
    if (scan.GetFindingCount() == 0)
        return true;
    // The search starts at the top, in the window when there is one.
    text.SetSelectionRange(MQRangeSpec(0, 0), 0);
    if (MQFormatAssistantFactory* window = MQFormatAssistantFactory::GetInstance()) {
        window->ShowFormatAssistant(text);
        return false;
    }
    // Without one the first finding is selected and told.
    MQProofreader checker(&text);
    const std::string finding = checker.FindNext(false);
    ShowAlert(MQString(finding), MQString(checker.GetCorrection()), kMQButtonsOK, MQDialogType::GetConstant(0),
              nullptr, MQString(), MQString());
    return false;
}

MQScriptPrintMgr::MQScriptPrintMgr(const MQPrintSpec& spec, MQDocument* document, MQSPText& text,
                                   MQScriptNoteMgr* notes, const MQString& jobName)
    : MQPrintMgr(spec, document), mText(text), mNotes(notes), mJobName(jobName)
{
}

MQScriptPrintMgr::~MQScriptPrintMgr() = default;

bool MQScriptPrintMgr::Setup()
{
    if (mSetup) {
        MQPrintSpec spec = GetPrintSpec();
        const bool confirmed = mSetup(spec);
        SetPrintSpec(spec);
        if (!confirmed)
            return false;
    }
    if (!MQPrintingPrefs::GetRunFormatAssistant())
        return true;
    if (!MQPrintingPrefs::GetAskRunFormatAssistant() || !mPreScan)
        return RunFormatAssistantScan(mText);
    const PreScanAnswer answer = mPreScan();
    MQPrintingPrefs::SetAskRunFormatAssistant(!answer.dontAskAgain);
    MQPrintingPrefs::SetRunFormatAssistant(!answer.formatAssistant);
    if (answer.formatAssistant)
        ShowAlert(MQString(MQStringResource(kFormatAssistantOffText).GetString()), MQString(), kMQButtonsOK,
                  MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
    return !answer.scanNow || RunFormatAssistantScan(mText);
}

bool MQScriptPrintMgr::DrawTextPage(MQPrintContext& context, int page)
{
    std::unique_ptr<MQTelaPrinter> printer = GetTelaPrinter();
    if (!printer)
        throw MQException("No text printer is installed");
    const bool title = page == MQScriptPrintOrder::kTitlePage;
    if (title && mTitlePage == nullptr)
        return false;
    MQGraphics graphics = context.GetGraphics();
    FillPageBackground(graphics, context, title ? nullptr : &mText, page);
    MQMultiPageText& text = title ? *mTitlePage : mText;
    const MQRect sheet = context.GetPageRect();
    const std::string watermark = text.GetWatermarkText();
    if (!mWatermark || mWatermark->text != watermark || mWatermark->page != sheet)
        mWatermark = std::make_unique<WatermarkFit>(FitWatermark(graphics, sheet, watermark));
    DrawWatermark(graphics, *mWatermark);
    return printer->DrawPage(text, title ? 0 : page, graphics);
}

bool MQScriptPrintMgr::DoPrint()
{
    MQPrintContext context = GetPrintSpec().CreatePrintContext();
    const bool titlePage = mTitlePage != nullptr && MQPrintingPrefs::Instance().mPrintTitlePage;
    const JobResult job = PrintInto(context, titlePage);
    return FinishJob(context, job.failed, job.printed, job.anyPage);
}

MQScriptPrintMgr::JobResult MQScriptPrintMgr::PrintInto(MQPrintContext& context, bool includeTitlePage)
{
    // Measured afresh on this job's device.
    mWatermark.reset();
    mSidesName.reset();
    CheckHeaderFooterMargins(mText, context);
    // The paper is the text's page, whatever the printer's settings say.
    const double width = std::round(mText.GetPageWidth() * kPointsPerInch);
    const double height = std::round(mText.GetPageHeight() * kPointsPerInch);
    if (width > 0 && height > 0)
        context.SetPaperSize(MQRect(0, 0, width, height));
    const CaretOffWhilePrinting caretOff(mText);
    // Every page asks it: read once for the job.
    const MQPrintingPrefs::ColoredTextForJob coloredText;
    const MQPrintingPrefs& prefs = MQPrintingPrefs::Instance();
    const bool titlePage = mTitlePage != nullptr && includeTitlePage;
    // The pages are chosen as they print: without the notes, with every
    // automatic CONT'D in place. Hiding notes lays the text out again and
    // the CONT'D edits reflow as they are made, so the layout the window
    // keeps is the one to print: laying a long script out again here would
    // cost as much as its open.
    std::optional<StHideScriptNotes> hideNotes;
    if (auto* handler = dynamic_cast<MQSPCommandHndlr*>(GetDocument()))
        hideNotes.emplace(*handler);
    if (MQScript* script = mText.GetScript())
        script->GetAutoContinuedsProcessor().ProcessDocument();
    const std::int32_t pageCount = mText.CountPages(true);
    // The dialog's page range, read with the script's page labels.
    const MQPageNavigator range(pageCount, false, GetPrintSpec().GetPageRangeText().str(), mText);
    const MQScriptPrintOrder::PageFilter filter(mText, prefs.mRevisionSet, prefs.mSelectedRevisionName,
                                                prefs.GetCharacterSides());
    std::vector<int> pages =
        MQScriptPrintOrder::PagesToPrint(pageCount, MQPrintingPrefs::WhichPagesFromCode(prefs.mWhichPages),
                                         prefs.mPrintBackwards, titlePage,
                                         [&](int index) { return range.IsUnmarked(index) && filter.Keeps(index); });
    const bool anyPage = !pages.empty();
    // Copies and the reversed order a file printer does not make itself.
    pages = GetPrintSpec().GetCopiesToPrint().Arrange(std::move(pages));
    // The switch is the print dialog's, kept for the session only.
    const std::string sidesName = prefs.mTopOfPage ? prefs.GetCharacterSides() : std::string();
    MQPrintScript job(context, mJobName, mNotes, std::move(pages), [this, &context, &sidesName](int page) {
        if (!DrawTextPage(context, page))
            throw MQException("The page could not be drawn");
        if (!sidesName.empty() && page != MQScriptPrintOrder::kTitlePage)
            DrawSidesName(context, sidesName);
    });
    // Pages of a file are white but for their revision colours.
    const bool saving = mText.IsSaving();
    mText.SetSaving(context.IsFileOrPreview());
    const bool printed = job.Print();
    mText.SetSaving(saving);
    return {printed, anyPage, job.HasFailed()};
}
