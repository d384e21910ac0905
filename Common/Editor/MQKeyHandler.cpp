#include "Common/Editor/MQKeyHandler.h"

#include "Common/Editor/MQTextPane.h"

#include "TelaText/Common/MQTelaText.h"

MQKeyHandler::~MQKeyHandler() = default;

bool MQTextCharacterKeyHandler::Handle()
{
    mPane.KeyDown(mEvent);
    return mEvent.WasHandled();
}

// The plain text object's key handling, not a script text's: an arrow key
// moves this copy's caret only and is never offered to a shared session.
bool MQTelaKeyHandler::Handle()
{
    if (mText == nullptr)
        return false;
    mText->MQTelaText::KeyDown(mEvent);
    return true;
}
