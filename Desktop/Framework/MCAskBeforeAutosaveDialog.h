// The desktop autosave question over its window.
#pragma once

#include "Common/Framework/MQAskBeforeAutosaveDlgImp.h"

#include <memory>

class MCAskBeforeAutosaveDialogController;

class MCAskBeforeAutosaveDialog : public MQAskBeforeAutosaveDlgImp {
public:
    MCAskBeforeAutosaveDialog(const MQString& message, const MQString& title, const MQString& saveTitle);
    ~MCAskBeforeAutosaveDialog() override;

    // Centred, modal; kSave when the user chose to save.
    int Run() override;
    void SetWindowTitle(const MQString& title) override;
    void SetMessage(const MQString& message) override;
    void SetSaveButtonTitle(const MQString& title) override;

    MCAskBeforeAutosaveDialogController* GetController() const { return mController.get(); }

private:
    std::unique_ptr<MCAskBeforeAutosaveDialogController> mController;
};
