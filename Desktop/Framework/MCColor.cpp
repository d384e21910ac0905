// Colour conversions at the Qt boundary.
#include "Desktop/Framework/MCColor.h"

#include "Common/Framework/MQColor.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace {

// Converts colours between the core's components and QColor, and supplies the palette's highlight
// colour and Qt's alignments. Clamping before the cast keeps values from wrapping: -1 becomes 0,
// not 65535.
quint16 Component(int32_t value)
{
    return static_cast<quint16>(std::clamp<int32_t>(value, 0, 65535));
}

} // namespace

QColor ToQColor(const MQColor& color)
{
    return QColor(QRgba64::fromRgba64(Component(color.Red()), Component(color.Green()), Component(color.Blue()), 65535));
}

MQColor FromQColor(const QColor& color)
{
    // toRgb comes first so that a colour held in another model, such as HSV, yields RGB
    // components; alpha is dropped.
    QRgba64 rgb = color.toRgb().rgba64();
    return MQColor(rgb.red(), rgb.green(), rgb.blue());
}

QColor SystemSelectionColor()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

void InstallSystemSelectionColor()
{
    // The palette is read at each call, so a later change shows without installing again.
    MQColor::SetSelectionColorSource([] { return FromQColor(SystemSelectionColor()); });
}

Qt::Alignment AlignmentForParagraph(int alignment)
{
    switch (alignment) {
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    case 3: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}
