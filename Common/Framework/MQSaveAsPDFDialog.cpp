// The save-as-PDF dialogs over the platform's save-as dialog.
#include "Common/Framework/MQSaveAsPDFDialog.h"

#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQSaveAsDialog.h"
#include "Common/Framework/StSavePrintingPrefs.h"

#include "Common/Foundation/MQPreference.h"

namespace {

// Gets a platform save dialog from the installed factory and runs it with neutral printing
// options. The script and text dialogs differ only in the factory method they select; the base
// class holds the result and runs it.
std::shared_ptr<MQSaveAsDialog> MakeImp(MQDocument& document, const MQString& defaultName, bool script)
{
    MQSaveAsPDFDialogImpFactory* factory = MQSaveAsPDFDialogImpFactory::GetInstance();
    if (factory == nullptr)
        return nullptr;
    return script ? factory->MakeScriptDialog(document, MQString(), defaultName)
                  : factory->MakeTextDialog(document, MQString(), defaultName);
}

} // namespace

bool GetIncludeTitlePageInPDF()
{
    bool include = true;
    MQPreference().GetBool(kPrefIncludeTitlePageInPDF, include);
    return include;
}

void SetIncludeTitlePageInPDF(bool include) { MQPreference().SetBool(kPrefIncludeTitlePageInPDF, include); }

MQSaveAsPDFDialogImpFactory::~MQSaveAsPDFDialogImpFactory() = default;

MQSaveAsPDFDialog::MQSaveAsPDFDialog(MQDocument& document, std::shared_ptr<MQSaveAsDialog> imp)
    : mImp(std::move(imp)), mDocument(document)
{
}

MQSaveAsPDFDialog::~MQSaveAsPDFDialog() = default;

bool MQSaveAsPDFDialog::Run()
{
    if (mImp == nullptr)
        return false;
    MQPrintSpec spec = mDocument.GetPrintSpec();
    // The guard must be a named local: it then lasts through the whole modal run and ends on every
    // way out, exceptions included. The spec is declared before it, so it is still alive when the
    // guard is destroyed.
    const StSavePrintingPrefs neutral(spec);
    return mImp->Run(false);
}

// MakeImp runs before the base constructor; without a factory it passes on null, which Run answers
// with false.
MQSaveScriptAsPDFDialog::MQSaveScriptAsPDFDialog(MQDocument& script, const MQString& defaultName)
    : MQSaveAsPDFDialog(script, MakeImp(script, defaultName, true))
{
}

MQSaveTextAsPDFDialog::MQSaveTextAsPDFDialog(MQDocument& text, const MQString& defaultName)
    : MQSaveAsPDFDialog(text, MakeImp(text, defaultName, false))
{
}
