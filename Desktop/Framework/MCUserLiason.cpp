// The desktop user liaison.
#include "Desktop/Framework/MCUserLiason.h"

#include "Desktop/Foundation/MCCStringConversion.h"

#include <QApplication>
#include <QToolTip>

MCUserLiason::~MCUserLiason() = default;

void MCUserLiason::Install() { MQUserLiason::SetInstance(std::make_unique<MCUserLiason>()); }

void MCUserLiason::Beep(int) { QApplication::beep(); }

void MCUserLiason::ShowPrompt(const MQString& text, const MQGenericPoint<int>& position)
{
    QToolTip::showText(QPoint(position.x, position.y), MQStringToCFString(text));
}

void MCUserLiason::RemovePrompt() { QToolTip::hideText(); }
