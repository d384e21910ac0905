// Numbered pictures for the engine's graphics.
#include "Desktop/Shell/MCImageFactory.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQString.h"
#include "Desktop/Foundation/MCCImage.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <mutex>

namespace {

// A picture's number is its index here, so the order is fixed: 0 to 7 are the flags, 8 to 15 the
// same flags hovered, then the buttons and, last, the beat at 23. Drawn relies on the same
// numbering. An entry too few would compile and leave a null name at the end.
constexpr std::array<const char*, MCImageFactory::kImageCount> kNames{
    "ScriptNote_flags_None.png",          "ScriptNote_flags_Red.png",
    "ScriptNote_flags_Blue.png",          "ScriptNote_flags_Green.png",
    "ScriptNote_flags_Orange.png",        "ScriptNote_flags_Purple.png",
    "ScriptNote_flags_Yellow.png",        "ScriptNote_flags_Grey.png",
    "ScriptNote_flags_None_Rollover.png", "ScriptNote_flags_Red_Rollover.png",
    "ScriptNote_flags_Blue_Rollover.png", "ScriptNote_flags_Green_Rollover.png",
    "ScriptNote_flags_Orange_Rollover.png", "ScriptNote_flags_Purple_Rollover.png",
    "ScriptNote_flags_Yellow_Rollover.png", "ScriptNote_flags_Grey_Rollover.png",
    "AddAlt.png",                         "Rollover_AddAlt.png",
    "Alt_DialogueIndicator.png",          "Alt_SceneIndicator.png",
    "Alt_Delete.png",                     "Alt_Next.png",
    "Alt_Previous.png",                   "beat.png",
};

// The flags' colours in picture order: none, red, blue, green, orange,
// purple, yellow, grey.
const std::array<QColor, 8> kFlagColors{QColor(255, 255, 255), QColor(220, 40, 40),  QColor(40, 90, 220),
                                        QColor(40, 160, 60),   QColor(240, 140, 30), QColor(140, 60, 180),
                                        QColor(240, 210, 40),  QColor(140, 140, 140)};

// Pixels per side of a drawn picture.
constexpr int kSide = 32;

} // namespace

// The range is tested before the cast, since a negative number would turn into a huge index.
const char* MCImageFactory::NameOf(int image)
{
    return image >= 0 && image < kImageCount ? kNames[static_cast<std::size_t>(image)] : nullptr;
}

// The first valid request loads the whole set; later ones only copy a QImage, which shares its
// pixels. The test through NameOf comes first, so an out-of-range number gets a null image and
// loads nothing.
QImage MCImageFactory::ImageAt(int image)
{
    if (NameOf(image) == nullptr)
        return QImage();
    static std::array<QImage, kImageCount> images;
    static std::once_flag loaded;
    // call_once makes simultaneous first callers wait until the array is full, so none of them
    // sees a half-loaded set.
    std::call_once(loaded, [] {
        for (int i = 0; i < kImageCount; ++i) {
            const MCCImage resource{MQString(NameOf(i)), MCCBundle()};
            // Decided for each picture on its own, so resource files and drawn pictures can be
            // mixed.
            images[static_cast<std::size_t>(i)] = resource.IsValid() ? resource.GetImage() : Drawn(i);
        }
    });
    return images[static_cast<std::size_t>(image)];
}

// Hands over the function only; no picture is loaded until one is asked for.
void MCImageFactory::Install()
{
    MCGraphicsImp::SetImageProvider(&MCImageFactory::ImageAt);
}

// Expects a number from 0 to kImageCount - 1, as the loop in ImageAt passes. A negative one would
// enter the flag branch and index the colours out of range.
QImage MCImageFactory::Drawn(int image)
{
    QImage picture(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(60, 60, 60);
    p.setPen(QPen(ink, 2.5));
    // A double, so that the fractions below are not cut to whole pixels: 0.28 of the side is 8.96.
    const double s = kSide;
    if (image < 16) {
        // A flag on its pole; hovered flags sit on a light disc.
        if (image >= 8) {
            p.setBrush(QColor(225, 225, 225));
            // The disc has no outline; the pen is set again afterwards for the pole and the flag's
            // edge.
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(1, 1, s - 2, s - 2));
            p.setPen(QPen(ink, 2.5));
        }
        p.drawLine(QPointF(s * 0.28, s * 0.15), QPointF(s * 0.28, s * 0.88));
        // The remainder pairs a hovered flag with its plain one: picture 11 gives 3, the same
        // green as picture 3.
        p.setBrush(kFlagColors[static_cast<std::size_t>(image % 8)]);
        p.drawPolygon(QPolygonF({QPointF(s * 0.28, s * 0.15), QPointF(s * 0.82, s * 0.32),
                                 QPointF(s * 0.28, s * 0.52)}));
        return picture;
    }
    switch (image) {
    case 16:
    case 17: {
        // A plus in a ring, filled when hovered.
        p.setBrush(image == 17 ? QColor(200, 220, 245) : QColor(Qt::white));
        p.drawEllipse(QRectF(2, 2, s - 4, s - 4));
        p.drawLine(QPointF(s * 0.5, s * 0.25), QPointF(s * 0.5, s * 0.75));
        p.drawLine(QPointF(s * 0.25, s * 0.5), QPointF(s * 0.75, s * 0.5));
        break;
    }
    case 18: {
        // A speech balloon.
        QPainterPath balloon;
        balloon.addRoundedRect(QRectF(2, 3, s - 4, s * 0.6), 6, 6);
        balloon.moveTo(s * 0.3, s * 0.6);
        balloon.lineTo(s * 0.22, s * 0.92);
        balloon.lineTo(s * 0.5, s * 0.62);
        p.setBrush(QColor(250, 250, 210));
        // simplified() merges the rounded box and the tail into one outline, so no line is drawn
        // where they overlap.
        p.drawPath(balloon.simplified());
        break;
    }
    case 19:
        // A slate.
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(3, s * 0.35, s - 6, s * 0.55));
        p.drawLine(QPointF(3, s * 0.35), QPointF(s - 3, s * 0.12));
        break;
    case 20:
        // A cross.
        p.setPen(QPen(QColor(190, 40, 40), 3.5));
        p.drawLine(QPointF(s * 0.22, s * 0.22), QPointF(s * 0.78, s * 0.78));
        p.drawLine(QPointF(s * 0.78, s * 0.22), QPointF(s * 0.22, s * 0.78));
        break;
    case 21:
    case 22: {
        // An arrowhead to the right (next) or the left (previous).
        const double tip = image == 21 ? s * 0.8 : s * 0.2;
        const double back = image == 21 ? s * 0.25 : s * 0.75;
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(back, s * 0.18), QPointF(tip, s * 0.5), QPointF(back, s * 0.82)}));
        break;
    }
    default:
        // The beat: a diamond filling the square, whose mask the story map
        // paints in the beat's colour.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // The corners are the midpoints of the four sides, (16, 0), (0, 16), (16, 32) and (32,
        // 16); without a pen no stroke spills over the edge.
        p.drawPolygon(QPolygonF({QPointF(s / 2, 0), QPointF(0, s / 2), QPointF(s / 2, s), QPointF(s, s / 2)}));
        break;
    }
    return picture;
}
