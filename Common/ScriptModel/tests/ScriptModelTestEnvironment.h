// The process set-up every test of the script model shares: manual timers
// (the notification centre and the ScriptNote renumbering use them) and a
// text engine for the text objects of notes and alternates.
#pragma once

#include <string>

class MQManualPeriodicActionFactory;
class MQTelaText;

namespace scriptmodeltest {

// The factory the environment installed.
MQManualPeriodicActionFactory& Timers();

// The text's characters; empty for none.
std::string TextOf(const MQTelaText* text);
inline std::string TextOf(const MQTelaText& text)
{
    return TextOf(&text);
}

} // namespace scriptmodeltest
