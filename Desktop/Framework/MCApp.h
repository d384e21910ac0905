// The application object's desktop base: the desktop instance, its hooks,
// the half-second idle timer, and the start-up step that reports an
// exception instead of letting it out.
#pragma once

#include <functional>
#include <memory>
#include <string>

class MCIdleTimer;
class MQPlatformDocument;
class MQString;

class MCApp {
public:
    // Registers itself as the desktop instance, sets the key-up flag and
    // makes the standard colours follow the system.
    MCApp();
    MCApp(const MCApp&) = delete;
    MCApp& operator=(const MCApp&) = delete;
    virtual ~MCApp();

    static MCApp* Instance();
    // At termination: deletes the registered instance and clears it.
    static void DeleteInstance();

    virtual bool IsStartingUp() { return false; }
    // The platform document of the application object's active document;
    // null without one.
    virtual MQPlatformDocument* GetActiveDocument();
    virtual bool OpenDocumentURL(const std::string& url);
    // The product's start-up once the event loop is running.
    virtual void AppLoaded() {}

    // Starts the repeating 0.5-second timer whose ticks, while the user is
    // idle, run the idle pass of the registered application object. Needs
    // the Qt application object; starting it again changes nothing.
    void StartIdleTimer();
    MCIdleTimer* GetIdleTimer() const { return mIdleTimer.get(); }

    // Runs start-up. An MQException that escapes it is written to standard
    // error and shown to the user as "A problem was encountered while
    // starting Marrowquill: " and its text, any other exception as "An
    // unknown problem was encountered while starting Marrowquill."; the
    // answer is then false.
    // The alert defaults to a modal message box.
    using StartupAlert = std::function<void(const MQString& message)>;
    static bool RunStartup(const std::function<void()>& startup, const StartupAlert& alert = {});

private:
    static inline MCApp* sInstance = nullptr;

    std::unique_ptr<MCIdleTimer> mIdleTimer;
};
