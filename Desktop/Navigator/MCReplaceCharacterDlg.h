// The rename-character dialog object: one window bound to one script for
// one application-modal run, made on the runner's stack. The window is
// loaded (its cast pop-up filled) when the object is made; destroying the
// object closes the window and releases it, whether it ran or not.
#pragma once

#include "Common/Navigator/MQReplaceCharacterCommand.h"
#include "Common/Navigator/MQReplaceCharacterDlg.h"

#include <memory>

class MCReplaceCharacterDlgController;
class QWidget;

class MCReplaceCharacterDlg : public MQReplaceCharacterDlg {
public:
    // The document (may be null) gives the title page.
    MCReplaceCharacterDlg(MQScript& script, MQSPDocument* document, QWidget* parent = nullptr);
    virtual ~MCReplaceCharacterDlg();

    // 1 when OK ended the run, 0 when Cancel did. A 1 does not mean that
    // anything was renamed.
    int RunModal();
    MCReplaceCharacterDlgController* controller() const { return mController.get(); }

private:
    std::unique_ptr<MCReplaceCharacterDlgController> mController;
};

class MCReplaceCharacterDlgFactory : public MQReplaceCharacterDlgFactory {
public:
    void RunReplaceCharacterDialog(MQScript& script) override;
};
