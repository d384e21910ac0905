// The desktop deprecated-file warning over its window.
#pragma once

#include "Common/Framework/MQDeprecatedFileWarningDlgImp.h"

#include <memory>

class MCDeprecatedFileWarningDialogController;

class MCDeprecatedFileWarningDialog : public MQDeprecatedFileWarningDlgImp {
public:
    MCDeprecatedFileWarningDialog(const MQString& message, const MQString& title);
    ~MCDeprecatedFileWarningDialog() override;

    // Centred, modal; kOK when it ended with OK.
    int Run() override;
    void ApplyTitle() override;
    void ApplyMessage() override;

    MCDeprecatedFileWarningDialogController* GetController() const { return mController.get(); }

private:
    std::unique_ptr<MCDeprecatedFileWarningDialogController> mController;
};
