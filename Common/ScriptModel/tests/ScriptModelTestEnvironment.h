// The process set-up every test of the script model shares: manual timers
// (the notification centre and the ScriptNote renumbering use them) and a
// text engine for the text objects of notes and alternates.
#pragma once

class MQManualPeriodicActionFactory;

namespace scriptmodeltest {

// The factory the environment installed.
MQManualPeriodicActionFactory& Timers();

} // namespace scriptmodeltest
