// The helper program's handling of its one peer, the application.
#pragma once

#include "helper/MQXPCObjectBody.h"

// Installs the event handler on the peer and resumes it.
void MQStats_Helper_event_handler(MQXPCRawObject peer);

// One event on the peer: a message (start, stop with its reply, or any other
// name tracked as it is) or an error. Answers false when the peer is gone.
bool MQStatsHelperHandleEvent(MQXPCRawObject peer, MQXPCRawObject event);
