/*
 * Turns SIGTERM into a byte on a pipe whose read end goes to the channel's service loop, so that
 * the signal handler does nothing beyond one write. The entry function checks the descriptor
 * first, readies the pipe and the signals before it makes the connection, and gives up its
 * reference to the connection once the loop has returned.
 */
#include "helper/MQXPCService.h"

#include "helper/MQXPCChannel.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int gWakeWrite = -1;

// Async-signal-safe: one byte into the self-pipe.
void OnTerminate(int)
{
    // The interrupted code may be about to read errno, so the write must not change it.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(gWakeWrite, &byte, 1);
    errno = saved;
}

} // namespace

bool MQXPCServiceDescriptorIsSocket(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

int MQXPCServiceMain(const std::function<void(MQXPCRawObject peer)>& peerHandler, int fd)
{
    if (!MQXPCServiceDescriptorIsSocket(fd))
        return 9;
    // Writes to a peer that has gone must fail, not kill us.
    std::signal(SIGPIPE, SIG_IGN);

    int pipeFds[2];
    // Non-blocking, so that a full pipe cannot stall the signal handler.
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return 9;
    // Set before the handler is installed, because the handler writes to it.
    gWakeWrite = pipeFds[1];
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);

    std::shared_ptr<MQXPCChannel> channel = MQXPCChannel::CreateOverDescriptor(fd, true);
    MQXPCRawObject peer = MQXPCConnectionCreate(channel);
    peerHandler(peer);
    channel->RunServiceLoop(pipeFds[0]);
    MQXPCRelease(peer);
    return 9;
}
