/*
 * Exceptions from the usage helper are caught here and logged, so a reporting failure neither
 * stops the launch nor blocks a quit; a true from StopUsageHelperForQuit means a deferred quit,
 * hence the negation.
 */
#include "Desktop/Shell/MCUsageTermination.h"

#include "Common/Shell/MQUsageReporting.h"

#include <QtDebug>

#include <exception>

void MCUsageTermination::DidFinishLaunching()
{
    // Reporting never stops the application from starting.
    try {
        StartUsageHelper();
    } catch (const std::exception& e) {
        qWarning("Usage reporting did not start: %s", e.what());
    }
}

bool MCUsageTermination::ApplicationShouldTerminate(std::function<void()> quitNow)
{
    try {
        return !StopUsageHelperForQuit(std::move(quitNow));
    } catch (const std::exception& e) {
        qWarning("Usage reporting did not stop: %s", e.what());
        return true;
    }
}
