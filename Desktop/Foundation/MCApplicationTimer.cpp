// Application-owned timers that keep exceptions inside.
#include "Desktop/Foundation/MCApplicationTimer.h"

#include "Common/Foundation/MQException.h"
#include "Desktop/Foundation/MCRunLogged.h"

#include <QCoreApplication>
#include <QTimer>

#include <string>

// Creates a timer as a child of the application object and starts it, with each tick run through
// MCRunLogged. The purpose is kept as a pointer, not copied, so its text must outlive the timer; a
// string literal does.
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
        MCRunLogged(purpose, onTick);
    });
    timer->start();
    return timer;
}
