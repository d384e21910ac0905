// The script's print manager.
#include "Common/Shell/MQScriptPrintMgr.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPrintingPrefs.h"
#include "Common/ScriptDocuments/MQAutoContinuedsProcessor.h"
#include "Common/ScriptDocuments/MQPageNavigator.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/Shell/MQPrintScript.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQTelaPrinter.h"

#include <cmath>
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

} // namespace

bool RunFormatAssistantScan(MQMultiPageText&)
{
    return true;
}

MQScriptPrintMgr::MQScriptPrintMgr(const MQPrintSpec& spec, MQDocument* document, MQSPText& text,
                                   MQScriptNoteMgr* notes, const MQString& jobName)
    : MQPrintMgr(spec, document), mText(text), mNotes(notes), mJobName(jobName)
{
}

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

bool MQScriptPrintMgr::DoPrint()
{
    MQPrintContext context = GetPrintSpec().CreatePrintContext();
    // The paper is the text's page, whatever the printer's settings say.
    const double width = std::round(mText.GetPageWidth() * kPointsPerInch);
    const double height = std::round(mText.GetPageHeight() * kPointsPerInch);
    if (width > 0 && height > 0)
        context.SetPaperSize(MQRect(0, 0, width, height));
    const MQPrintingPrefs& prefs = MQPrintingPrefs::Instance();
    const bool titlePage = mTitlePage != nullptr && prefs.mPrintTitlePage;
    // Automatic continueds are brought up to date over the whole script
    // before its pages are counted.
    if (MQScript* script = mText.GetScript())
        script->GetAutoContinuedsProcessor().ProcessDocument();
    const std::int32_t pageCount = mText.CountPages(true);
    // The dialog's page range, read with the script's page labels.
    const MQPageNavigator range(pageCount, false, GetPrintSpec().GetPageRangeText().str(), mText);
    std::vector<int> pages =
        MQScriptPrintOrder::PagesToPrint(pageCount, MQPrintingPrefs::WhichPagesFromCode(prefs.mWhichPages),
                                         prefs.mPrintBackwards, titlePage,
                                         [&range](int index) { return range.IsUnmarked(index); });
    MQPrintScript job(context, mJobName, mNotes, std::move(pages), [this, &context](int page) {
        std::unique_ptr<MQTelaPrinter> printer = GetTelaPrinter();
        if (!printer)
            throw MQException("No text printer is installed");
        MQGraphics graphics = context.GetGraphics();
        const bool title = page == MQScriptPrintOrder::kTitlePage;
        FillPageBackground(graphics, context, title ? nullptr : &mText, page);
        if (!printer->DrawPage(title ? *mTitlePage : mText, title ? 0 : page, graphics))
            throw MQException("The page could not be drawn");
    });
    // Pages of a file are white but for their revision colours.
    const bool saving = mText.IsSaving();
    mText.SetSaving(context.IsFileOrPreview());
    const bool printed = job.Print();
    mText.SetSaving(saving);
    return printed;
}
