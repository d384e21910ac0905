// A graphics implementation for core tests that draws nothing and answers
// fixed metrics; test recorders override what they want to see.
#pragma once

#include "Common/Framework/MQFontMetrics.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQGraphicsImp.h"

#include <string>

// Accepts drawing calls and setters with empty bodies and answers queries with constants, so code
// that paints can run without a drawing surface. No state is kept: a mode, origin, clip or zoom
// that is set does not come back from its getter. MeasureTextInRect goes through the virtual
// MeasureText, so a recorder that overrides the one changes the other as well.
class MQTestGraphicsImp : public MQGraphicsImp {
public:
    bool CreateBitmap(const MQRect&) override { return true; }
    void DrawLine(const MQPoint&, const MQPoint&, const MQPen&) override {}
    void DrawOval(const MQRect&, const MQPen&, const MQBrush&) override {}
    void DrawImage(int, const MQRect&) override {}
    void DrawImageMask(int, const MQRect&, const MQColor&) override {}
    void DrawGraphics(const MQGraphics&, const MQRect&, const MQRect&) override {}
    void DrawRegion(const MQRegion&, const MQPen&, const MQBrush&) override {}
    void DrawRect(const MQRect&, const MQPen&, const MQBrush&) override {}
    void FillGradient(const MQRect&, const MQPoint&, const MQPoint&, const MQColor&, const MQColor&) override {}
    void DrawRoundRect(const MQRect&, const MQDimension&, const MQPen&, const MQBrush&) override {}
    void FillRect(const MQRect&, const MQColor&) override {}
    void DrawBevelFrame(const MQRect&, bool) override {}
    void DrawText(const std::string&, const MQPoint&, const MQFontSpec&, bool) override {}
    void DrawTextInRect(const std::string&, const MQRect&, int32_t, const MQFontSpec&, bool) override {}
    MQRect GetClipRect() override { return MQRect(); }
    int32_t GetMode() override { return 1; }
    MQFontMetrics GetFontMetrics(const MQFontSpec&) override { return MQFontMetrics(8, 2, 0); }
    MQPoint GetOrigin() override { return MQPoint(); }
    MQPoint GetAlternateOrigin() override { return MQPoint(); }
    // 1000 per mille is a factor of one, and SetZoomPermille does not change it.
    int GetZoomPermille() override { return 1000; }
    void SetClipRegion(const MQRegion&) override {}
    void SetMode(int32_t) override {}
    void SetOrigin(const MQPoint&) override {}
    void SetSize(const MQRect&) override {}
    void SetAlternateOrigin(const MQPoint&) override {}
    void SetZoomPermille(int) override {}
    MQDimension MeasureText(const std::string&, const MQFontSpec&) override { return MQDimension(0, 0); }
    MQDimension MeasureTextInRect(const std::string& text, const MQFontSpec& font, const MQRect&) override
    {
        // The rectangle plays no part, so the text is measured as if unbounded; without an
        // override of MeasureText the answer is 0 by 0.
        return MeasureText(text, font);
    }
    // Comes back whole whatever the width, so a test can compare the full string.
    std::string TruncateText(const std::string& text, int, const MQFontSpec&, bool) override { return text; }
};
