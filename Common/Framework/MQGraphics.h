// The drawing context every view, page and report draws through. Copies
// share one implementation, which dies with the last of them; the text
// engine's drawing context derives from this class.
#pragma once

#include "Common/Foundation/MQGenericDimension.h"
#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Framework/MQFontMetrics.h"
#include "Common/Framework/MQGraphicsImp.h"

#include <cstdint>
#include <memory>
#include <string>

class MQBrush;
class MQColor;
class MQFontSpec;
class MQPen;
class MQRegion;
class MQShape;

class MQGraphics {
public:
    // Over a new implementation from the graphics factory.
    MQGraphics();
    // Takes ownership.
    explicit MQGraphics(MQGraphicsImp* imp);
    MQGraphics(const MQGraphics&) = default;
    MQGraphics& operator=(const MQGraphics&) = default;
    virtual ~MQGraphics();

    MQGraphicsImp* GetImp() const { return mImp.get(); }

    // Over a bitmap of the rectangle's size; null when it cannot be made.
    static std::unique_ptr<MQGraphics> CreateOffscreen(const MQRect& rect);
    // A 10 x 10 bitmap for measuring strings without a view.
    static std::unique_ptr<MQGraphics> CreateMeasuringGraphics();

    void DrawLine(const MQPoint& from, const MQPoint& to, const MQPen& pen);
    void DrawLines(const SegmentList& segments, const MQPen& pen);
    void DrawOval(const MQRect& rect, const MQPen& pen, const MQBrush& brush);
    void DrawImage(int image, const MQRect& rect);
    void DrawImageMask(int image, const MQRect& rect, const MQColor& color);
    void DrawGraphics(const MQGraphics& source, const MQRect& sourceRect, const MQRect& destRect);
    void DrawRegion(const MQRegion& region, const MQPen& pen, const MQBrush& brush);
    void DrawShape(const MQShape& shape, const MQPen& pen, const MQBrush& brush);
    void DrawRect(const MQRect& rect, const MQPen& pen, const MQBrush& brush);
    void FillGradient(const MQRect& rect, const MQPoint& start, const MQPoint& end, const MQColor& first,
                      const MQColor& second);
    void DrawRoundRect(const MQRect& rect, const MQDimension& corner, const MQPen& pen, const MQBrush& brush);
    void FillRect(const MQRect& rect, const MQColor& color);
    void DrawBevelFrame(const MQRect& rect, bool flag);
    void DrawText(const std::string& text, const MQPoint& point, const MQFontSpec& font, bool truncate);
    // A rectangle this high or lower grows upward by a quarter of its
    // height, and its text is laid from the grown top (room for accents).
    static constexpr int32_t kShortTextHeight = 15;
    void DrawTextInRect(const std::string& text, const MQRect& rect, int32_t alignment, const MQFontSpec& font,
                        bool truncate);
    // The rectangle to give DrawTextInRect so that a short rectangle's text
    // starts at its own top, where a line's letters stand: for page marks
    // set on a line's place.
    static MQRect OnLine(const MQRect& rect)
    {
        MQRect lowered = rect;
        if (rect.size.height <= kShortTextHeight)
            lowered.origin.y += rect.size.height / 4;
        return lowered;
    }
    void DrawRotatedText(const std::string& text, const MQRect& rect, int32_t alignment, const MQFontSpec& font,
                         int32_t angle);
    MQRect GetRotatedTextRect(int left, int top, int right, int bottom, const MQDimension& textSize);

    MQRect GetClipRect();
    // The clip's bounds as they are, not rounded; false when not known.
    bool GetClipBounds(MQGenericRect<double>& bounds);
    int32_t GetMode();
    MQFontMetrics GetFontMetrics(const MQFontSpec& font);
    MQPoint GetOrigin();
    MQPoint GetAlternateOrigin();
    int GetZoomPermille();
    void SetClipRegion(const MQRegion& region);
    void SetMode(int32_t mode);
    void SetOrigin(const MQPoint& point);
    void SetSize(const MQRect& rect);
    void SetAlternateOrigin(const MQPoint& point);
    void SetZoomPermille(int permille);
    void SaveState();
    void RestoreState();
    // Virtual so that a derived context can intercept them.
    virtual void SetAntialias(bool antialias);
    bool IsAntialiased() const;
    virtual void SetFlipped(bool flipped);

    // These measure the string in the font's letter case (all capitals or
    // all lower case); an empty string measures as nothing.
    MQDimension MeasureText(const std::string& text, const MQFontSpec& font);
    MQDimension MeasureTextInRect(const std::string& text, const MQFontSpec& font, const MQRect& rect);
    // The shortened string comes back in the font's letter case.
    std::string TruncateText(const std::string& text, int width, const MQFontSpec& font, bool flag);

    static MQRect GetScreenRect(bool flag);
    static MQRect GetScreenVisibleRect(int index, bool flag);
    // The usable rectangle of the screen the rectangle is best shown on.
    static MQRect GetBestScreenRect(const MQRect& rect);
    // Moves (never resizes) the rectangle into the bounds, axis by axis.
    static MQRect ConstrainRect(const MQRect& rect, const MQRect& bounds);
    // Centred across; in the upper third (or the middle) down.
    static MQRect CenterRectOnScreen(const MQRect& rect, bool upperThird);
    static MQRect ConstrainRectToScreen(const MQRect& rect);

    // The string as the font's all-capitals or all-lower style shows it.
    static std::string ApplyLetterCase(const std::string& text, const MQFontSpec& font);

private:
    std::shared_ptr<MQGraphicsImp> mImp;
};
