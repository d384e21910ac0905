// The choose-folder dialog on QFileDialog: exactly one folder, no files.
#pragma once

#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQChooseDirectoryDialogImp.h"

class MCChooseFolderDialog : public MQChooseDirectoryDialogImp {
public:
    // The title is shown as the window title.
    MCChooseFolderDialog(const MQDirectory& start, const MQString& title);
    ~MCChooseFolderDialog() override;

    MQDirectory GetDirectory() override { return mDirectory; }
    // Runs the panel modally in the current folder; whatever the answer, the
    // current folder becomes the panel's result (an empty spec after a
    // cancel). 0 when a folder was chosen, 1 otherwise.
    int Run() override;

private:
    MQString mTitle;
    MQDirectory mDirectory;
};
