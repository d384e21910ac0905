// Start-up to the untitled window and the memory of the idle program, as
// whole processes: the program built beside this one is started as a
// fresh user (offscreen, temporary XDG folders), asked over its command
// channel whether it is up (it answers from its event loop, once start-up
// has made and shown the untitled window), left idle, measured from
// /proc and quit over the channel.
//
// startup_and_idle [ROUNDS]: prints each round and the medians against the
// goals (start-up under 300 ms, idle memory under 64 MiB).
#include "Desktop/Shell/MCCommandChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// How long the program is left alone before its memory is read.
constexpr int kIdleMilliseconds = 2000;

struct Round {
    double startupMs = 0;
    double idleMiB = 0; // resident set, idle
    double peakMiB = 0; // the most resident since it started
};

// One field of /proc/PID/status in MiB.
double StatusMiB(qint64 pid, const char* field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return -1;
}

bool RunRound(int index, Round& round)
{
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("mq-startup-" + std::to_string(::getpid()) + "-" + std::to_string(index));
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    // The child and this program's channel client see the same folders.
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    app.start(QStringLiteral(MQ_BINARY_DIR "/bin/Marrowquill"), {});
    bool up = false;
    if (app.waitForStarted(10000)) {
        // The channel's socket comes during start-up; the answer only once
        // the event loop runs.
        const QString socket = MCCommandChannel::SocketPath();
        while (clock.elapsed() < 20000 && app.state() == QProcess::Running && !QFile::exists(socket))
            QThread::usleep(500);
        const std::optional<std::int32_t> status = MCCommandChannel::Send("rapp", {}, 20000);
        up = status && *status == 0;
    }
    round.startupMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (up) {
        QThread::msleep(kIdleMilliseconds);
        round.idleMiB = StatusMiB(app.processId(), "VmRSS:");
        round.peakMiB = StatusMiB(app.processId(), "VmHWM:");
        MCCommandChannel::Send("quit", {}, 10000);
    }
    if (!app.waitForFinished(10000)) {
        app.kill();
        app.waitForFinished(2000);
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return up;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> startup;
    std::vector<double> idle;
    std::vector<double> peak;
    for (int i = 1; i <= rounds; ++i) {
        Round round;
        if (!RunRound(i, round)) {
            std::fprintf(stderr, "round %d: the program did not come up\n", i);
            return 1;
        }
        std::printf("round %d: start-up %.1f ms, idle %.1f MiB, peak %.1f MiB\n", i, round.startupMs, round.idleMiB,
                    round.peakMiB);
        startup.push_back(round.startupMs);
        idle.push_back(round.idleMiB);
        peak.push_back(round.peakMiB);
    }
    std::printf("median of %d: start-up %.1f ms (goal under 300), idle %.1f MiB (goal under 64), peak %.1f MiB\n",
                rounds, Median(startup), Median(idle), Median(peak));
    return 0;
}
