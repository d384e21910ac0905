// The platform's choose-folder dialog.
#pragma once

class MQDirectory;

class MQChooseDirectoryDialogImp {
public:
    enum Answer : int {
        kChosen = 0,
        kCancelled = 1,
    };

    virtual ~MQChooseDirectoryDialogImp();

    // The folder chosen; read it after Run answered kChosen.
    virtual MQDirectory GetDirectory() = 0;
    // Runs a modal loop.
    virtual int Run() = 0;
};
