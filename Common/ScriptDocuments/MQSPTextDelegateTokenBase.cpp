/*
 * Brackets a text edit between one BeginCommand and at most one EndCommand on the text's delegate.
 * mBegun records that the delegate was asked and mStarted that it agreed, so a refusal is
 * remembered and is not followed by an end.
 */
#include "Common/ScriptDocuments/MQSPTextDelegateTokenBase.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextCommandDelegate.h"

#include <utility>

MQSPTextDelegateTokenBase::MQSPTextDelegateTokenBase(MQSPText& text, std::string commandName, std::uint8_t flag)
    : MQBaseToken(std::move(commandName), flag), mText(text)
{
}

MQSPTextDelegateTokenBase::~MQSPTextDelegateTokenBase()
{
    // A destructor lets nothing out: the edit's own failure is the one
    // the caller must see.
    try {
        // The derived part is already destroyed here, so this class's End runs, not an override.
        End();
    } catch (...) {
    }
}

bool MQSPTextDelegateTokenBase::CanExecute()
{
    if (!mText.GetCollabCommandDelegate())
        return true;
    Begin();
    return mStarted;
}

void MQSPTextDelegateTokenBase::Begin()
{
    MQSPTextCommandDelegate* delegate = mText.GetCollabCommandDelegate();
    if (mBegun || !delegate)
        return;
    mBegun = true;
    mStarted = delegate->BeginCommand(mText, *this);
}

void MQSPTextDelegateTokenBase::End()
{
    MQSPTextCommandDelegate* delegate = mText.GetCollabCommandDelegate();
    if (!mStarted || !delegate)
        return;
    mStarted = false;
    delegate->EndCommand(mText, *this);
}
