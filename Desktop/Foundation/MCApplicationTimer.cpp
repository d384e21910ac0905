// Application-owned timers that keep exceptions inside.
#include "Desktop/Foundation/MCApplicationTimer.h"

#include "Common/Foundation/MQException.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtDebug>

#include <exception>
#include <string>

QTimer* MCStartApplicationTimer(int milliseconds, bool singleShot, std::function<void()> onTick,
                                const char* purpose)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        throw MQException(std::string(purpose) + " needs the application object");
    auto* timer = new QTimer(app);
    timer->setSingleShot(singleShot);
    timer->setInterval(milliseconds);
    QObject::connect(timer, &QTimer::timeout, timer, [onTick = std::move(onTick), purpose] {
        // Nothing thrown may cross the event loop.
        try {
            onTick();
        } catch (const std::exception& e) {
            qWarning("%s failed: %s", purpose, e.what());
        } catch (...) {
            qWarning("%s failed", purpose);
        }
    });
    timer->start();
    return timer;
}
