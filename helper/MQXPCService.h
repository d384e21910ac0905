// The helper's side of the connection: the application started this program
// with its end of a socketpair as descriptor 3.
#pragma once

#include "helper/MQXPCObjectBody.h"

#include <functional>

// Hands the connection on descriptor 3 to peerHandler (which installs its
// event handler and resumes it), then reads and handles its messages on this
// thread, one at a time, until the connection is invalid. SIGTERM is
// delivered to the event handler as "termination imminent". Answers the exit
// status for the program when the loop ends without the handler ending the
// process: 9, as for a lost peer.
int MQXPCServiceMain(const std::function<void(MQXPCRawObject peer)>& peerHandler, int fd = 3);

// Whether fd is a socket, as the application's end is: anything else means
// this program was not started by the application.
bool MQXPCServiceDescriptorIsSocket(int fd = 3);
