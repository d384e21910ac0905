// Colours at the Qt boundary: MQColor to and from QColor (alpha always 1),
// the system's selected-text colour, and paragraph alignments for Qt text.
#pragma once

#include <QtCore/qnamespace.h>

class MQColor;
class QColor;

// Components beyond 0..65535 (the no-colour value) are clamped.
QColor ToQColor(const MQColor& color);
MQColor FromQColor(const QColor& color);

// The palette's highlight colour, which follows the user's settings.
QColor SystemSelectionColor();
// Makes MQColor::SelectedTextBackground ask the palette; the application
// object does this at start-up.
void InstallSystemSelectionColor();

// 0 left, 1 centre, 2 right, 3 justified; anything else left.
Qt::Alignment AlignmentForParagraph(int alignment);
