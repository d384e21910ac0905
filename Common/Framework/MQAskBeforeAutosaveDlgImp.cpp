// The ask-before-autosave question.
#include "Common/Framework/MQAskBeforeAutosaveDlgImp.h"

// Keeps the three texts until the platform dialog has a window, when SetUp hands them to its
// virtual setters.
MQAskBeforeAutosaveDlgImp::MQAskBeforeAutosaveDlgImp(MQString message, MQString title, MQString saveTitle)
    : mTitle(std::move(title)), mMessage(std::move(message)), mSaveTitle(std::move(saveTitle))
{
}

MQAskBeforeAutosaveDlgImp::~MQAskBeforeAutosaveDlgImp() = default;

void MQAskBeforeAutosaveDlgImp::SetUp()
{
    SetWindowTitle(mTitle);
    SetMessage(mMessage);
    // An empty title, as autosave's one-document question passes, leaves the button untouched.
    if (!mSaveTitle.empty())
        SetSaveButtonTitle(mSaveTitle);
}
