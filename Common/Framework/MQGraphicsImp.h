// The drawing operations a platform implements for MQGraphics. Coordinates
// are the context's own (top-left origin, y down); rectangles and points are
// scaled by the zoom where an implementation says so, pen widths never.
#pragma once

#include "Common/Foundation/MQGenericDimension.h"
#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Framework/MQFontMetrics.h"

#include <cstdint>
#include <list>
#include <string>
#include <utility>

class MQBrush;
class MQColor;
class MQFontSpec;
class MQGraphics;
class MQPen;
class MQRegion;

// A line segment: from, to.
using SegmentList = std::list<std::pair<MQPoint, MQPoint>>;

// Alignment of DrawTextInRect and DrawRotatedText; other values act as left.
enum MQTextAlignment : int32_t {
    kAlignLeft = 0,
    kAlignCenter = 1,
    kAlignRight = 2,
    kAlignJustified = 3,
};

class MQGraphicsImp {
public:
    MQGraphicsImp() = default;
    MQGraphicsImp(const MQGraphicsImp&) = delete;
    MQGraphicsImp& operator=(const MQGraphicsImp&) = delete;
    virtual ~MQGraphicsImp();

    // Makes a drawing surface of the rectangle's size; false when it cannot.
    virtual bool CreateBitmap(const MQRect& rect) = 0;

    virtual void DrawLine(const MQPoint& from, const MQPoint& to, const MQPen& pen) = 0;
    // Each segment on its own, in list order.
    virtual void DrawLines(const SegmentList& segments, const MQPen& pen);
    // The ellipse inscribed in the rectangle, filled (unless no-fill) and framed.
    virtual void DrawOval(const MQRect& rect, const MQPen& pen, const MQBrush& brush) = 0;
    virtual void DrawImage(int image, const MQRect& rect) = 0;
    // Paints the colour where the image is opaque.
    virtual void DrawImageMask(int image, const MQRect& rect, const MQColor& color) = 0;
    // Copies an off-screen drawing into the destination.
    virtual void DrawGraphics(const MQGraphics& source, const MQRect& sourceRect, const MQRect& destRect) = 0;
    virtual void DrawRegion(const MQRegion& region, const MQPen& pen, const MQBrush& brush) = 0;
    virtual void DrawRect(const MQRect& rect, const MQPen& pen, const MQBrush& brush) = 0;
    // The second colour is at the start point, the first at the end point.
    virtual void FillGradient(const MQRect& rect, const MQPoint& start, const MQPoint& end, const MQColor& first,
                              const MQColor& second) = 0;
    virtual void DrawRoundRect(const MQRect& rect, const MQDimension& corner, const MQPen& pen,
                               const MQBrush& brush) = 0;
    virtual void FillRect(const MQRect& rect, const MQColor& color) = 0;
    virtual void DrawBevelFrame(const MQRect& rect, bool flag) = 0;

    // Strings are Mac Roman and drawn as given. Truncating cuts a string
    // that does not fit at its end with an ellipsis instead of wrapping it.
    virtual void DrawText(const std::string& text, const MQPoint& point, const MQFontSpec& font, bool truncate) = 0;
    virtual void DrawTextInRect(const std::string& text, const MQRect& rect, int32_t alignment,
                                const MQFontSpec& font, bool truncate) = 0;
    // Angle in whole degrees; unrotated and untruncated unless overridden.
    virtual void DrawRotatedText(const std::string& text, const MQRect& rect, int32_t alignment,
                                 const MQFontSpec& font, int32_t angle);
    virtual MQRect GetRotatedTextRect(int left, int top, int right, int bottom, const MQDimension& textSize);

    virtual MQRect GetClipRect() = 0;
    // The clip's bounds as they are, not rounded; false when not known.
    virtual bool GetClipBounds(MQGenericRect<double>&) { return false; }
    virtual int32_t GetMode() = 0;
    virtual MQFontMetrics GetFontMetrics(const MQFontSpec& font) = 0;
    virtual MQPoint GetOrigin() = 0;
    virtual MQPoint GetAlternateOrigin() = 0;
    // The zoom in thousandths, truncated toward zero.
    virtual int GetZoomPermille() = 0;

    virtual void SetClipRegion(const MQRegion& region) = 0;
    virtual void SetMode(int32_t mode) = 0;
    // Places the drawing's (0, 0) at the point on the device.
    virtual void SetOrigin(const MQPoint& point) = 0;
    virtual void SetSize(const MQRect& rect) = 0;
    virtual void SetAlternateOrigin(const MQPoint& point) = 0;
    virtual void SetZoomPermille(int permille) = 0;

    // Bracket temporary changes (clip, origin, zoom); callers balance them.
    virtual void SaveState() {}
    virtual void RestoreState() {}
    virtual void SetAntialias(bool) {}
    // Whether shapes are drawn with antialiasing; when unknown, as if so.
    virtual bool IsAntialiased() const { return true; }
    virtual void SetFlipped(bool) {}

    virtual MQDimension MeasureText(const std::string& text, const MQFontSpec& font) = 0;
    virtual MQDimension MeasureTextInRect(const std::string& text, const MQFontSpec& font, const MQRect& rect) = 0;
    virtual std::string TruncateText(const std::string& text, int width, const MQFontSpec& font, bool flag) = 0;
};
