// Screens for the window frames of the desktop preference store.
#include "Desktop/Foundation/MCPreference.h"

#include <QGuiApplication>
#include <QScreen>

std::vector<MQRect> MCPreference::GetScreenFrames() const
{
    std::vector<MQRect> frames;
    if (!QGuiApplication::instance())
        return frames;
    // The primary screen first, as the platform orders them.
    for (const QScreen* screen : QGuiApplication::screens()) {
        QRect visible = screen->availableGeometry();
        frames.emplace_back(visible.x(), visible.y(), visible.width(), visible.height());
    }
    return frames;
}
