// Graphics that draw nothing: each drawing call is noted with its arguments
// as bytes, so that two drawings can be told equal without their pixels,
// and the rectangle the calls may ink is kept. Measuring goes to graphics
// made for it on first need.
#pragma once

#include "Common/Framework/MQGraphicsImp.h"
#include "TelaText/Common/MQTelaGraphics.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MQDrawingKeyImp : public MQGraphicsImp, public MQTelaGraphicsImp {
public:
    using MeasuringSource = std::function<std::unique_ptr<MQGraphics>()>;
    // clip: what the drawing is told it may draw in.
    MQDrawingKeyImp(const MQRect& clip, MeasuringSource measuring);
    ~MQDrawingKeyImp() override;

    const std::string& Key() const { return mKey; }
    // Around every call's ink, glyphs' overhang and pen edges included;
    // empty when nothing was drawn.
    const MQRect& Inked() const { return mInked; }

    bool CreateBitmap(const MQRect& rect) override;
    void DrawLine(const MQPoint& from, const MQPoint& to, const MQPen& pen) override;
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
    int32_t GetMode() override { return mState.mode; }
    MQFontMetrics GetFontMetrics(const MQFontSpec& font) override;
    MQPoint GetOrigin() override { return mState.origin; }
    MQPoint GetAlternateOrigin() override { return mState.alternate; }
    int GetZoomPermille() override { return mState.zoom; }

    void SetClipRegion(const MQRegion& region) override;
    void SetMode(int32_t mode) override;
    void SetOrigin(const MQPoint& point) override;
    void SetSize(const MQRect& rect) override;
    void SetAlternateOrigin(const MQPoint& point) override;
    void SetZoomPermille(int permille) override;
    void SaveState() override;
    void RestoreState() override;
    void SetAntialias(bool antialias) override;
    bool IsAntialiased() const override { return mState.antialias; }
    void SetFlipped(bool flipped) override;

    MQDimension MeasureText(const std::string& text, const MQFontSpec& font) override;
    MQDimension MeasureTextInRect(const std::string& text, const MQFontSpec& font, const MQRect& rect) override;
    std::string TruncateText(const std::string& text, int width, const MQFontSpec& font, bool flag) override;

    // The record's text, formats and colour, and the rectangle.
    bool DrawRecord(TeMemRef record, const MQRect& rect) override;

private:
    struct State {
        MQRect clip;
        MQPoint origin;
        MQPoint alternate;
        int zoom = 1000;
        int32_t mode = 0;
        bool antialias = true;
    };
    void Op(char op);
    void Bytes(const void* data, std::size_t size);
    void Int(std::int64_t value);
    void Rect(const MQRect& rect);
    void Color(const MQColor& color);
    void Pen(const MQPen& pen);
    void Brush(const MQBrush& brush);
    void Font(const MQFontSpec& font);
    void String(const std::string& text);
    // The rectangle grown by spill on every side, in device units.
    void Ink(const MQRect& rect, std::int32_t spill);
    MQGraphics& Measuring();

    std::string mKey;
    MQRect mInked;
    State mState;
    std::vector<State> mSaved;
    MeasuringSource mMeasuringSource;
    std::unique_ptr<MQGraphics> mMeasuring;
};
