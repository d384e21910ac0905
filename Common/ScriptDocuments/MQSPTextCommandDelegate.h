// What a script text asks before an edit that other copies of the script
// must repeat: a collaboration session sets one on the text; outside a
// session there is none and every edit runs.
#pragma once

class MQSPText;
class MQSPTextDelegateTokenBase;

class MQSPTextCommandDelegate {
public:
    virtual ~MQSPTextCommandDelegate();

    // Whether the token's edit may run now. A delegate that answers true
    // keeps the token (or an outer one still running) as its current
    // command until EndCommand.
    virtual bool BeginCommand(MQSPText& text, MQSPTextDelegateTokenBase& token) = 0;
    virtual void EndCommand(MQSPText& text, MQSPTextDelegateTokenBase& token) = 0;
    // The text is being destroyed; the delegate must forget it.
    virtual void TextClosing(MQSPText& text) = 0;
};
