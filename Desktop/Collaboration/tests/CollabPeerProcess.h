// A collab_peer process seen from a test or a benchmark: one command line
// written, one answer line read.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <string>

namespace collabpeer {

// Owns one child process from construction to destruction. Commands and answers are matched by
// order alone, so each Send() needs its own ReadLine() before the next Ask().
class PeerProcess {
public:
    // home: the peer's own home folder, so that its preferences are its own.
    PeerProcess(std::uint16_t port, const std::filesystem::path& authority, const std::string& name,
                const std::filesystem::path& home)
    {
        // The folder, the environment and the channel mode must all be set before start(), since
        // the child takes them over at launch.
        std::filesystem::create_directories(home);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home.native()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").native()));
        environment.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").native()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        mProcess.setProcessEnvironment(environment);
        // Error output goes straight to the test's own stderr, which keeps standard output free
        // for answer lines.
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start(QString(MQ_BINARY_DIR "/bin/collab_peer"),
                       QStringList{QString::number(port), QString::fromStdString(authority.native()),
                                   QString::fromStdString(name)});
        // The result is not reported; IsRunning() tells whether the start succeeded.
        mProcess.waitForStarted(10000);
    }
    ~PeerProcess()
    {
        if (mProcess.state() == QProcess::NotRunning)
            return;
        // End of input is the polite request to quit. A peer that ignores it for 10 s is killed,
        // so destruction takes about 15 s at worst.
        mProcess.closeWriteChannel();
        if (!mProcess.waitForFinished(10000)) {
            mProcess.kill();
            mProcess.waitForFinished(5000);
        }
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool IsRunning() const { return mProcess.state() == QProcess::Running; }

    // The answer to one command; "" when none came in time.
    std::string Ask(const std::string& command, int limitMs = 20000)
    {
        // After a timeout the late answer may still arrive and would be read as the answer to the
        // next command.
        Send(command);
        return ReadLine(limitMs);
    }
    // A command whose answer is read later.
    void Send(const std::string& command)
    {
        mProcess.write(QByteArray::fromStdString(command + "\n"));
        // Pushes the bytes out now, as no event loop need be running to do it.
        mProcess.waitForBytesWritten(10000);
    }
    std::string ReadLine(int limitMs = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        // Buffered lines are looked for first, so an answer written just before the peer exited is
        // still delivered. The wait is cut into 50 ms slices to notice an exit or the limit soon.
        while (!mProcess.canReadLine()) {
            if (clock.elapsed() > limitMs || mProcess.state() == QProcess::NotRunning)
                return {};
            mProcess.waitForReadyRead(50);
        }
        QByteArray line = mProcess.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        return line.toStdString();
    }
    // Asks again until the answer is the one expected.
    bool AskUntil(const std::string& command, const std::string& expected, int limitMs = 10000)
    {
        return Poll(command, limitMs, [&](const std::string& answer) { return answer == expected; });
    }
    bool AskUntilContains(const std::string& command, const std::string& part, int limitMs = 10000)
    {
        return Poll(command, limitMs, [&](const std::string& answer) { return answer.find(part) != std::string::npos; });
    }

private:
    // The limit is tested between rounds, not within one: with limitMs 10000, a single unanswered
    // Ask() already takes 20 s. A limit of 0 asks nothing and gives false.
    template <class Matches>
    bool Poll(const std::string& command, int limitMs, Matches&& matches)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < limitMs) {
            if (matches(Ask(command)))
                return true;
            // A command like any other: its answer is read and dropped here, which keeps commands
            // and answers paired.
            Ask("wait 20");
        }
        return false;
    }

    QProcess mProcess;
};

} // namespace collabpeer
