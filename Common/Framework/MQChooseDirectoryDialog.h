// Asks the user for one folder through the dialog factory's dialog.
#pragma once

#include "Common/Foundation/MQString.h"

#include <memory>

class MQChooseDirectoryDialogImp;
class MQDirectory;

class MQChooseDirectoryDialog {
public:
    // Starts in that folder. Without a dialog factory Run answers cancelled.
    MQChooseDirectoryDialog(const MQDirectory& start, const MQString& title);
    MQChooseDirectoryDialog(const MQChooseDirectoryDialog&) = delete;
    MQChooseDirectoryDialog& operator=(const MQChooseDirectoryDialog&) = delete;
    ~MQChooseDirectoryDialog();

    // The start folder until a run ends; the chosen folder after Run
    // answered 0, a directory over an empty spec after a cancel.
    MQDirectory GetDirectory();
    // Runs a modal loop; 0 when a folder was chosen, 1 when cancelled.
    int Run();

private:
    std::unique_ptr<MQChooseDirectoryDialogImp> mImp;
};
