// The responder interface.
#include "Desktop/Framework/MCResponder.h"

#include "Desktop/Framework/MCResponderChain.h"

// Defaults for a link that handles nothing: it claims and performs no action, approves items, and
// unregisters itself when destroyed.
MCResponder::~MCResponder() { MCResponderChain::Forget(this); }

bool MCResponder::RespondsToAction(const std::string&) const { return false; }

bool MCResponder::PerformAction(const std::string&, MQCommandID) { return false; }

bool MCResponder::ValidateUserInterfaceItem(const MCUserInterfaceItem&) { return true; }
