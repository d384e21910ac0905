// The desktop user liaison.
#include "Desktop/Framework/MCUserLiason.h"

#include "Desktop/Foundation/MCStringConversions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QToolTip>

namespace {

// Gives the core its beep, prompt and notice through Qt. A notice is not drawn here: ShowNotice
// stores the text and starts a timer, and CurrentNotice hands the text out until the limit below
// has passed or ClearNotice invalidates the timer. There is one notice for the whole process, so a
// new one replaces the last.
constexpr qint64 kNoticeMilliseconds = 4000;

struct Notice {
    QString text;
    QElapsedTimer shown;
};

Notice& LastNotice()
{
    static Notice notice;
    return notice;
}

} // namespace

MCUserLiason::~MCUserLiason() = default;

void MCUserLiason::Install() { MQUserLiason::SetInstance(std::make_unique<MCUserLiason>()); }

void MCUserLiason::Beep(int) { QApplication::beep(); }

void MCUserLiason::ShowPrompt(const MQString& text, const MQGenericPoint<int>& position)
{
    QToolTip::showText(QPoint(position.x, position.y), StringWithMQString(text));
}

void MCUserLiason::RemovePrompt() { QToolTip::hideText(); }

void MCUserLiason::ShowNotice(const MQString& text)
{
    LastNotice().text = StringWithMQString(text);
    // Starting a running timer restarts it, so a repeated notice gets its full time again.
    LastNotice().shown.start();
}

QString MCUserLiason::CurrentNotice()
{
    const Notice& notice = LastNotice();
    // A timer that was never started is invalid, which covers the time before the first notice. At
    // 4000 ms the text is still given, at 4001 it is not.
    if (!notice.shown.isValid() || notice.shown.elapsed() > kNoticeMilliseconds)
        return QString();
    return notice.text;
}

void MCUserLiason::ClearNotice() { LastNotice().shown.invalidate(); }
