// Printing a text document.
#include "TelaText/Common/MQTelaPrintMgr.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQTelaDocument.h"
#include "TelaText/Common/MQTelaPrinter.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQGraphics.h"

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
    return index + 1 >= mPages;
}

MQTelaPrintMgr::MQTelaPrintMgr(MQTelaDocument& document) : MQTelaPrintMgr(document, document.GetPrintSpec()) {}

MQTelaPrintMgr::MQTelaPrintMgr(MQTelaDocument& document, const MQPrintSpec& spec)
    : MQPrintMgr(spec, &document), mDocument(document)
{
}

bool MQTelaPrintMgr::Setup()
{
    if (!mSetup)
        return true;
    MQPrintSpec spec = GetPrintSpec();
    const bool confirmed = mSetup(spec);
    SetPrintSpec(spec);
    return confirmed;
}

bool MQTelaPrintMgr::DoPrint()
{
    MQMultiPageText* text = mDocument.GetMultiPageText();
    if (text == nullptr)
        return false;
    MQPrintContext context = GetPrintSpec().CreatePrintContext();
    const MQString name = mDocument.GetPlatformDocument() != nullptr ? mDocument.GetDocumentName() : MQString("Untitled");
    MQTelaPrintObject job(context, *text, name);
    const bool printed = job.PrintDocument();
    return FinishJob(context, job, printed);
}
