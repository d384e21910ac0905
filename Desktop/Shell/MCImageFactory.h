// The numbered pictures the engine's graphics draw (ScriptNote flags, the
// alternates buttons, the beat mark): from the application's resources
// when they hold them, otherwise drawn here, so that a button never shows
// as nothing but its label.
#pragma once

#include "Desktop/Framework/MCGraphicsImp.h"

#include <QImage>

class MCImageFactory {
public:
    static constexpr int kImageCount = MCGraphicsImp::kImageCount;

    // The resource name of a picture; null beyond the count.
    static const char* NameOf(int image);
    // The picture with that number, loaded once; null beyond the count.
    static QImage ImageAt(int image);
    // Makes the pictures those of every MCGraphicsImp.
    static void Install();

private:
    static QImage Drawn(int image);
};
