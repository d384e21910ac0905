// A user of its own for each desktop shell test: temporary configuration,
// data and runtime folders, the source tree's resources, the foundation
// services, and a recording set of shell services.
#pragma once

#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Shell/MQShellServices.h"
#include "Common/Shell/tests/ShellTestDoubles.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"
#include "Desktop/Foundation/MCFoundationServices.h"
#include "Desktop/Framework/MCGraphicsFactory.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QRect>
#include <QSize>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

// A failed comparison shows the figures, not the bytes.
inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << "x" << size.height();
}
inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "(" << rect.x() << "," << rect.y() << ") ";
    PrintTo(rect.size(), out);
}

namespace shelltest {

// The engine's start-up left out: the tests that use it see no engine.
class NoEngine : public MCTelaDependancyMgr {
public:
    void Start() override {}
    void Stop() override {}
};

// Counts a signal's emissions while it lives.
class SignalCount : public QObject {
public:
    template <class Sender, class Signal>
    SignalCount(Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, this, [this] { ++mCount; });
    }
    int count() const { return mCount; }

private:
    int mCount = 0;
};

// Turns the event loop until the condition holds or the time is up.
inline bool SpinUntil(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Posted work that is already due runs.
inline void Drain()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Posted work runs until a round delivers no layout, geometry or update
// event. A layout request climbs one parent a round, so a fixed count of
// rounds or a timed wait can stop halfway up the window on a slow machine.
inline void SettleLayouts(int rounds = 100)
{
    class Watch : public QObject {
    public:
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            switch (event->type()) {
            case QEvent::LayoutRequest:
            case QEvent::Resize:
            case QEvent::Move:
            case QEvent::UpdateRequest: seen = true; break;
            default: break;
            }
            return false;
        }
    } watch;
    QCoreApplication::instance()->installEventFilter(&watch);
    for (int i = 0; i < rounds; ++i) {
        watch.seen = false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!watch.seen)
            break;
    }
    QCoreApplication::instance()->removeEventFilter(&watch);
}

class DesktopUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", (mHome.Path() / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (mHome.Path() / "data").c_str(), 1);
        std::filesystem::create_directories(mHome.Path() / "run");
        std::filesystem::permissions(mHome.Path() / "run", std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", (mHome.Path() / "run").c_str(), 1);
        MQDirectoryFactory::SetInstance(std::make_unique<MQPosixDirectoryFactory>(Resources()));
        MQAppPrefs::Reset();
        static const bool installed = [] {
            MCGraphicsFactory::Install();
            MCInstallFoundationServices();
            return true;
        }();
        (void)installed;
        auto services = std::make_unique<RecordingServices>(&log);
        mServices = services.get();
        MQShellServices::SetInstance(std::move(services));
    }
    void TearDown() override
    {
        Drain();
        MQShellServices::DeleteInstance();
        MQAppPrefs::Reset();
    }

    static std::filesystem::path Resources() { return std::filesystem::path(MQ_SOURCE_DIR) / "resources"; }
    const MQTempFolder& Home() const { return mHome; }
    RecordingServices& Services() { return *mServices; }

    std::string log;

private:
    MQTempFolder mHome;
    RecordingServices* mServices = nullptr;
};

} // namespace shelltest
