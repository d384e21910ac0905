// The desktop user liaison.
#include "Desktop/Framework/MCUserLiason.h"

#include "Desktop/Foundation/MCStringConversions.h"

#include <QApplication>
#include <QToolTip>

MCUserLiason::~MCUserLiason() = default;

void MCUserLiason::Install() { MQUserLiason::SetInstance(std::make_unique<MCUserLiason>()); }

void MCUserLiason::Beep(int) { QApplication::beep(); }

void MCUserLiason::ShowPrompt(const MQString& text, const MQGenericPoint<int>& position)
{
    QToolTip::showText(QPoint(position.x, position.y), StringWithMQString(text));
}

void MCUserLiason::RemovePrompt() { QToolTip::hideText(); }
