// Drawing on a QPainter: over an image it makes itself (off-screen and
// measuring graphics), a widget in its paint event, or a printer or PDF
// page. The text engine's drawing context derives from this class and
// shares all its state.
#pragma once

#include "Common/Framework/MQGraphicsImp.h"
#include "Common/Framework/MQRegion.h"

#include <functional>
#include <memory>

class QColor;
class QFont;
class QImage;
class QPainter;
class QString;

class MCGraphicsImp : public MQGraphicsImp {
public:
    // Images numbered 0 to kImageCount - 1 can be drawn.
    static constexpr int kImageCount = 24;
    using ImageProvider = std::function<QImage(int image)>;

    // No painter: drawing does nothing until a bitmap is made.
    MCGraphicsImp();
    // Over a painter that the caller keeps active while this object lives.
    MCGraphicsImp(QPainter* painter, const MQRect& bounds);
    ~MCGraphicsImp() override;

    // Depth 0, mode 1, zoom 1, origin zero.
    void ResetState();

    // Where the numbered images come from (the application's image factory).
    static void SetImageProvider(ImageProvider provider);

    // Clears the origin lock, sets the origin, and locks it: until
    // UnlockOrigin, SetOrigin on any implementation changes nothing.
    static void SetOriginLocked(MQGraphicsImp* imp, const MQPoint& point);
    static void UnlockOrigin();

    bool CreateBitmap(const MQRect& rect) override;
    void DrawLine(const MQPoint& from, const MQPoint& to, const MQPen& pen) override;
    void DrawLines(const SegmentList& segments, const MQPen& pen) override;
    void DrawOval(const MQRect& rect, const MQPen& pen, const MQBrush& brush) override;
    void DrawImage(int image, const MQRect& rect) override;
    void DrawImageMask(int image, const MQRect& rect, const MQColor& color) override;
    void DrawGraphics(const MQGraphics& source, const MQRect& sourceRect, const MQRect& destRect) override;
    void DrawRegion(const MQRegion& region, const MQPen& pen, const MQBrush& brush) override;
    void DrawRect(const MQRect& rect, const MQPen& pen, const MQBrush& brush) override;
    void FillGradient(const MQRect& rect, const MQPoint& start, const MQPoint& end, const MQColor& first,
                      const MQColor& second) override;
    void DrawRoundRect(const MQRect& rect, const MQDimension& corner, const MQPen& pen,
                       const MQBrush& brush) override;
    void FillRect(const MQRect& rect, const MQColor& color) override;
    void DrawBevelFrame(const MQRect& rect, bool flag) override;
    void DrawText(const std::string& text, const MQPoint& point, const MQFontSpec& font, bool truncate) override;
    void DrawTextInRect(const std::string& text, const MQRect& rect, int32_t alignment, const MQFontSpec& font,
                        bool truncate) override;
    void DrawRotatedText(const std::string& text, const MQRect& rect, int32_t alignment, const MQFontSpec& font,
                         int32_t angle) override;

    MQRect GetClipRect() override;
    bool GetClipBounds(MQGenericRect<double>& bounds) override;
    int32_t GetMode() override { return mMode; }
    // At zoom 1 whatever the zoom, so layout does not move when zooming.
    MQFontMetrics GetFontMetrics(const MQFontSpec& font) override;
    MQPoint GetOrigin() override { return mOrigin; }
    MQPoint GetAlternateOrigin() override { return mOrigin; }
    int GetZoomPermille() override;

    // Kept for callers; drawing does not clip to it.
    void SetClipRegion(const MQRegion& region) override;
    void SetMode(int32_t mode) override { mMode = mode; }
    void SetOrigin(const MQPoint& point) override;
    void SetSize(const MQRect&) override {}
    void SetAlternateOrigin(const MQPoint& point) override { SetOrigin(point); }
    void SetZoomPermille(int permille) override;

    void SaveState() override;
    void RestoreState() override;
    void SetAntialias(bool antialias) override;
    bool IsAntialiased() const override;
    void SetFlipped(bool flipped) override { mTextFlipped = flipped; }

    MQDimension MeasureText(const std::string& text, const MQFontSpec& font) override;
    MQDimension MeasureTextInRect(const std::string& text, const MQFontSpec& font, const MQRect& rect) override;
    std::string TruncateText(const std::string& text, int width, const MQFontSpec& font, bool flag) override;

    QPainter* GetContext() const { return mPainter; }
    const MQRect& GetBounds() const { return mBounds; }
    // The image CreateBitmap made; null over someone else's painter.
    const QImage* GetBitmap() const { return mBitmap.get(); }
    double GetZoom() const { return mZoom; }
    void SetZoom(double zoom) { mZoom = zoom; }
    const MQRegion& GetClipRegion() const { return mClipRegion; }
    int32_t GetStateDepth() const { return mStateDepth; }
    bool IsTextFlipped() const { return mTextFlipped; }

protected:
    // For derived contexts that obtain their painter later; the painter is
    // not owned.
    void SetContext(QPainter* painter, const MQRect& bounds);

    // The font of the spec at the zoom, with its underline.
    QFont TextFont(const MQFontSpec& font, double zoom) const;
    // The width of the text (its widest line) at the zoom, exact to the
    // font's design units; characters are measured without kerning.
    double LineWidth(const QString& text, const MQFontSpec& font, double zoom) const;

    QPainter* mPainter = nullptr;
    MQRect mBounds;
    double mZoom = 1.0;
    int32_t mStateDepth = 0;
    int32_t mMode = 1;
    MQPoint mOrigin;
    MQRegion mClipRegion;
    bool mTextFlipped = true;

private:
    void FillGradient(const MQRect& rect, const MQPoint& start, const MQPoint& end, const QColor& first,
                      const QColor& second);
    void Save();
    void Restore();

    struct Measurer;
    // The metrics of the last font measured, kept because layout measures
    // line after line in one font.
    const Measurer& MeasurerFor(const MQFontSpec& font, double zoom) const;

    std::unique_ptr<QImage> mBitmap;
    std::unique_ptr<QPainter> mOwnedPainter;
    mutable std::unique_ptr<Measurer> mMeasurer;
};
