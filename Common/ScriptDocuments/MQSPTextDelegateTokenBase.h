// A script text edit offered to the text's command delegate: asked once
// whether it may run, and ended with the delegate when the token goes,
// also when the edit threw.
#pragma once

#include "Common/ScriptDocuments/MQBaseToken.h"

#include <cstdint>
#include <string>

class MQSPText;

class MQSPTextDelegateTokenBase : public MQBaseToken {
public:
    MQSPTextDelegateTokenBase(MQSPText& text, std::string commandName, std::uint8_t flag);
    ~MQSPTextDelegateTokenBase() override;

    MQSPText& GetText() const { return mText; }
    bool IsStarted() const { return mStarted; }

    // True at once without a delegate; otherwise begins the command (once)
    // and answers whether the delegate let it start.
    virtual bool CanExecute();
    virtual void Begin();
    virtual void End();

private:
    MQSPText& mText;
    bool mStarted = false;
    bool mBegun = false;
};
