// Holder of one ask-before-autosave question for the time it is asked.
#pragma once

#include "Common/Foundation/MQString.h"

#include <memory>

class MQAskBeforeAutosaveDlgImp;

class MQAskBeforeAutosaveDialog {
public:
    // Made by the dialog factory; MQException when none is installed.
    MQAskBeforeAutosaveDialog(const MQString& message, const MQString& title, const MQString& saveTitle);
    ~MQAskBeforeAutosaveDialog();

    // Runs a modal loop; answers 2 (save) or 3.
    int Run();
    bool GetDontAskAgain() const;
    bool GetTurnAutosaveOff() const;

private:
    std::unique_ptr<MQAskBeforeAutosaveDlgImp> mImp;
};
