// The question autosave asks before it saves: a message, a save button and
// two check boxes (do not ask again, turn autosave off).
#pragma once

#include "Common/Foundation/MQString.h"

class MQAskBeforeAutosaveDlgImp {
public:
    enum Answer : int { kSave = 2, kDoNotSave = 3 };

    MQAskBeforeAutosaveDlgImp(MQString message, MQString title, MQString saveTitle);
    MQAskBeforeAutosaveDlgImp(const MQAskBeforeAutosaveDlgImp&) = delete;
    MQAskBeforeAutosaveDlgImp& operator=(const MQAskBeforeAutosaveDlgImp&) = delete;
    virtual ~MQAskBeforeAutosaveDlgImp();

    // Runs a modal loop; answers kSave or kDoNotSave.
    virtual int Run() = 0;
    virtual void SetWindowTitle(const MQString& title) = 0;
    virtual void SetMessage(const MQString& message) = 0;
    virtual void SetSaveButtonTitle(const MQString& title) = 0;

    bool GetDontAskAgain() const { return mDontAskAgain; }
    void SetDontAskAgain(bool value) { mDontAskAgain = value; }
    bool GetTurnAutosaveOff() const { return mTurnAutosaveOff; }
    void SetTurnAutosaveOff(bool value) { mTurnAutosaveOff = value; }

protected:
    // The platform dialog calls this once its window exists: title and
    // message, and the save-button title when one was given.
    void SetUp();

private:
    bool mDontAskAgain = false;
    bool mTurnAutosaveOff = false;
    MQString mTitle;
    MQString mMessage;
    MQString mSaveTitle;
};
