// PDF export of scripts and text documents.
#include "Common/Formats/MQPDFExportObject.h"

#include "Common/Formats/MQSaveAsFormats.h"
#include "Common/ScriptDocuments/MQHidingGuards.h"
#include "Common/ScriptDocuments/MQPageNavigator.h"
#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/MQRTText.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/Shell/MQScriptPrintMgr.h"

#include "TelaText/Common/MQTelaPrinter.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPDFExport.h"
#include "Common/Framework/MQPrintContext.h"
#include "Common/Framework/MQPrintObject.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kPointsPerInch = 72.0;

MQString JobNameOf(MQDocument& document)
{
    return document.GetPlatformDocument() ? document.GetTitle() : document.GetDocumentName();
}

// Page sizes in inches become whole points: 8.5 by 11 gives 612 by 792. If either side rounds to 0
// or less, the context keeps the paper it has.
void SetPaperToText(MQPrintContext& context, const MQMultiPageText& text)
{
    const double width = std::round(text.GetPageWidth() * kPointsPerInch);
    const double height = std::round(text.GetPageHeight() * kPointsPerInch);
    if (width > 0 && height > 0)
        context.SetPaperSize(MQRect(0, 0, static_cast<int>(width), static_cast<int>(height)));
}

// A script not shown as pages is laid out as pages for the export and
// shown as before afterwards.
class StPageView {
public:
    // The state is noted before switching, so a text already in page view is neither switched here
    // nor hidden by the destructor.
    explicit StPageView(MQMultiPageText& text) : mText(text), mSwitched(!text.IsPageView())
    {
        if (mSwitched)
            mText.ShowPageBreaks();
    }
    // Runs on an exception too, so a failed export also brings the earlier view back.
    ~StPageView()
    {
        if (mSwitched) {
            mText.HidePages();
            mText.Redraw();
        }
    }
    StPageView(const StPageView&) = delete;
    StPageView& operator=(const StPageView&) = delete;

private:
    MQMultiPageText& mText;
    bool mSwitched;
};

// The pages of a text document in the range, through the text printer.
class TextPrintJob : public MQPrintObject {
public:
    // Holds the text by reference, so the text must outlive the job. The pages are zero-based page
    // numbers of the text, already filtered.
    TextPrintJob(const MQPrintContext& context, const MQString& jobName, MQMultiPageText& text,
                 std::vector<int> pages)
        : MQPrintObject(context, jobName), mText(text), mPages(std::move(pages))
    {
    }

protected:
    // The index counts within the chosen pages, and the answer tells whether the job is done. With
    // pages 2 and 5 chosen, index 0 draws page 2 and answers false, index 1 draws page 5 and
    // answers true; an index outside the list answers true without drawing.
    bool PrintPage(int index) override
    {
        if (index < 0 || index >= GetPageCount())
            return true;
        std::unique_ptr<MQTelaPrinter> printer = GetTelaPrinter();
        if (!printer)
            throw MQException("No text printer is installed");
        MQGraphics graphics = GetPrintContext().GetGraphics();
        if (!printer->DrawPage(mText, mPages[static_cast<std::size_t>(index)], graphics))
            throw MQException("The page could not be drawn");
        return index + 1 >= GetPageCount();
    }
    MQString GetDocumentName() override { return GetJobName(); }
    int GetPageCount() override { return static_cast<int>(mPages.size()); }

private:
    MQMultiPageText& mText;
    std::vector<int> mPages;
};

} // namespace

MQString MQPDFExportObject::GetDisplayName() const { return MQFormatDisplayName(kNameResource, "PDF"); }

bool MQPDFExportObject::WritePDF(MQDocument&, MQPrintContext&) { return false; }

void MQPDFExportObject::Save(MQDocument& document, const MQFileSpec& file, bool)
{
    // Cleared for each save, since the object may be used again and an earlier failure would
    // otherwise silence this one's alert.
    mJobTold = false;
    MQPDFExport exporter;
    // WritePDF runs inside this call and may set mJobTold through NoteJobTold, so the flag is
    // tested only afterwards. The user then gets one alert, from the job or from here, not both.
    const bool written = exporter.Run(
        document, file, [this, &document](MQPrintContext& context) { return WritePDF(document, context); });
    if (!written && !mJobTold)
        ShowAlert(MQString("\xD2" + file.GetName() + "\xD3 could not be saved as PDF. The file was left as it was."),
                  exporter.GetFailure(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
}

bool MQSPToPDFExportObject::WritePDF(MQDocument& document, MQPrintContext& context)
{
    // A reference cast: a document of another class throws std::bad_cast instead of giving null.
    auto& script = dynamic_cast<MQSPDocument&>(document);
    // The order of the three guards matters. Notes and omitted scenes are hidden before the text
    // is laid out as pages, so the page breaks are made without them. Destruction runs in reverse:
    // the page view is put back first, then the scenes, then the notes.
    const StHideScriptNotes notes(script);
    const StHideOmittedScenes omitted(script);
    MQSPText& text = script.GetScript().GetText();
    const StPageView pageView(text);
    MQScriptPrintMgr printer(document.GetPrintSpec(), &document, text, &text.GetScriptNoteMgr(),
                             JobNameOf(document));
    printer.SetTitlePage(&script.GetTitlePage());
    const MQScriptPrintMgr::JobResult job = printer.PrintInto(context, mIncludeTitlePage);
    if (job.failed)
        NoteJobTold();
    // A job that ran without producing a page does not count as written.
    return job.printed && job.anyPage;
}

bool MQTextToPDFExportObject::WritePDF(MQDocument& document, MQPrintContext& context)
{
    auto& textDocument = dynamic_cast<MQRTDocument&>(document);
    MQRTText& text = textDocument.GetText();
    SetPaperToText(context, text);
    const std::int32_t pageCount = text.CountPages(true);
    const MQPageNavigator range(pageCount, false, document.GetPrintSpec().GetPageRangeText().str(), text);
    std::vector<int> pages;
    // Page numbers are zero-based here, and only those the navigator leaves unmarked are kept: if
    // it marks 0, 2 and 4 of five pages, the job gets 1 and 3.
    for (std::int32_t page = 0; page < pageCount; ++page) {
        if (range.IsUnmarked(page))
            pages.push_back(page);
    }
    // No job has run yet, so nothing has been told; the false answer leaves the alert to Save.
    if (pages.empty())
        return false;
    TextPrintJob job(context, JobNameOf(document), text, std::move(pages));
    const bool printed = job.PrintDocument();
    // The failed job has already shown its message, so Save must not add another.
    if (job.HasFailed())
        NoteJobTold();
    return printed;
}
