// The save-as-PDF dialogs of a script and of a text: a save panel that
// offers only PDF (for a script with a box to include the title page),
// run while the printing options are neutral, so the PDF never depends on
// the last print settings.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQString.h"

#include <memory>

class MQDocument;
class MQSaveAsDialog;

// The last state of the script dialog's box; true when nothing is stored.
inline constexpr const char* kPrefIncludeTitlePageInPDF = "Include title page in PDF";
bool GetIncludeTitlePageInPDF();
void SetIncludeTitlePageInPDF(bool include);

// Makes the platform's dialogs; the caller owns them.
class MQSaveAsPDFDialogImpFactory : public MQAbstractSingleton<MQSaveAsPDFDialogImpFactory> {
public:
    ~MQSaveAsPDFDialogImpFactory() override;
    virtual std::unique_ptr<MQSaveAsDialog> MakeScriptDialog(MQDocument& document, const MQString& panelTitle,
                                                             const MQString& defaultName) = 0;
    virtual std::unique_ptr<MQSaveAsDialog> MakeTextDialog(MQDocument& document, const MQString& panelTitle,
                                                           const MQString& defaultName) = 0;

protected:
    MQSaveAsPDFDialogImpFactory() = default;
};

class MQSaveAsPDFDialog {
public:
    virtual ~MQSaveAsPDFDialog();
    MQSaveAsPDFDialog(const MQSaveAsPDFDialog&) = delete;
    MQSaveAsPDFDialog& operator=(const MQSaveAsPDFDialog&) = delete;

    // True when the document was written; the printing options and the
    // page range are as before afterwards, whatever the outcome. False
    // without a platform dialog.
    virtual bool Run();

protected:
    MQSaveAsPDFDialog(MQDocument& document, std::shared_ptr<MQSaveAsDialog> imp);

private:
    std::shared_ptr<MQSaveAsDialog> mImp;
    MQDocument& mDocument;
};

class MQSaveScriptAsPDFDialog : public MQSaveAsPDFDialog {
public:
    MQSaveScriptAsPDFDialog(MQDocument& script, const MQString& defaultName);
};

class MQSaveTextAsPDFDialog : public MQSaveAsPDFDialog {
public:
    MQSaveTextAsPDFDialog(MQDocument& text, const MQString& defaultName);
};
