// Printing a text document.
#include "TelaText/Common/MQTelaPrintMgr.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQTelaDocument.h"
#include "TelaText/Common/MQTelaPrinter.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQCommonDialogFactory.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPrintDialog.h"

MQTelaPrintObject::MQTelaPrintObject(const MQPrintContext& context, MQMultiPageText& text, const MQString& jobName)
    : MQPrintObject(context, jobName), mText(text), mPages(text.CountPages(true))
{
}

bool MQTelaPrintObject::PrintPage(int index)
{
    std::unique_ptr<MQTelaPrinter> printer = GetTelaPrinter();
    if (!printer)
        throw MQException("No text printer is installed");
    MQGraphics graphics = GetGraphics();
    if (!printer->DrawPage(mText, index, graphics))
        throw MQException("The page could not be drawn");
    // True tells the caller that this was the last page: with three pages, index 2 gives 3 >= 3.
    // Failures are thrown instead, so they cannot be mistaken for the end of the job.
    return index + 1 >= mPages;
}

MQTelaPrintMgr::MQTelaPrintMgr(MQTelaDocument& document) : MQTelaPrintMgr(document, document.GetPrintSpec()) {}

MQTelaPrintMgr::MQTelaPrintMgr(MQTelaDocument& document, const MQPrintSpec& spec)
    : MQPrintMgr(spec, &document), mDocument(document)
{
}

bool MQTelaPrintMgr::Setup()
{
    MQPrintSpec spec = GetPrintSpec();
    bool confirmed = true;
    // A setup function, when one is set, takes the place of the dialog and decides by its result
    // whether printing is confirmed.
    if (mSetup) {
        confirmed = mSetup(spec);
    } else {
        // The platform's print dialog for the document; without one the
        // document prints on its settings.
        MQCommonDialogFactory* factory = MQCommonDialogFactory::GetInstance();
        if (std::unique_ptr<MQPrintDialog> dialog = factory ? factory->MakePrintDialog(&mDocument) : nullptr) {
            dialog->Initialize();
            confirmed = dialog->RunDialog(spec);
        }
    }
    // The settings are stored even when the user did not confirm; only the return value carries
    // the refusal.
    SetPrintSpec(spec);
    return confirmed;
}

bool MQTelaPrintMgr::DoPrint()
{
    MQMultiPageText* text = mDocument.GetMultiPageText();
    if (text == nullptr)
        return false;
    // The paper is the text's own.
    MQPrintSpec spec = GetPrintSpec();
    // Must be done before the print context is created, because the context is made from the
    // stored settings; otherwise it would not know the text's page size.
    spec.SetPaperSize(text->GetPageWidth(), text->GetPageHeight());
    SetPrintSpec(spec);
    MQPrintContext context = GetPrintSpec().CreatePrintContext();
    const MQString name = mDocument.GetPlatformDocument() != nullptr ? mDocument.GetDocumentName() : MQString("Untitled");
    MQTelaPrintObject job(context, *text, name);
    const bool printed = job.PrintDocument();
    // The result of the job is passed on instead of returned directly, so FinishJob runs after a
    // failed job too.
    return FinishJob(context, job, printed);
}
