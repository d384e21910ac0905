// The application-wide input filter.
#include "Desktop/Foundation/MCInputWatch.h"

#include "Common/Foundation/MQClock.h"
#include "Common/Foundation/MQIdleTime.h"
#include "Desktop/Foundation/MCKeyUp.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

void Stamp(MQInputKind kind)
{
    StampLastInput(MQClock::CurrentTicks());
    SetLastInputKind(kind);
}

class InputWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Every key with a focus widget comes this way first, also one
            // that a shortcut then takes before any key press is sent; its
            // release, which every key has, is stamped. It goes up the
            // widget's parents: no stamp at every step of every key.
            MCSetKeyUp(false);
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            MCTrackKeyUp(*static_cast<QKeyEvent*>(event));
            Stamp(MQInputKind::Key);
            break;
        case QEvent::MouseButtonPress:
            // A key's release lost to a window that went away does not
            // hold timed work back past the next click.
            MCSetKeyUp(true);
            Stamp(MQInputKind::Mouse);
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: Stamp(MQInputKind::Mouse); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void MCWatchApplicationInput()
{
    static QPointer<InputWatch> watch;
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || watch)
        return;
    watch = new InputWatch(app);
    app->installEventFilter(watch);
}
