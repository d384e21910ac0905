// Forwarding to the implementation, letter case for measuring, screens.
#include "Common/Framework/MQGraphics.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphicsFactory.h"
#include "Common/Framework/MQRectUtils.h"
#include "Common/Framework/MQRegion.h"

#include <climits>

// Passes drawing, measuring and state calls on to one implementation object that copies share, so
// a clip, origin or mode set through one copy goes to the implementation the others draw with.
// Little is done on the way: text is put into the font's letter case before it is measured or
// truncated, while the drawing calls hand it on as given, and shapes are turned into regions. The
// static functions at the end need no context; they ask the graphics factory about the screens and
// work out where a rectangle belongs.
MQGraphics::MQGraphics() : mImp(MQGraphicsFactory::Get().NewGraphicsImp())
{
    MQ_ASSERT(mImp != nullptr);
}

// The pointer must have no other owner: two contexts built from the same raw pointer would each
// delete it. To share an implementation, copy the MQGraphics instead.
MQGraphics::MQGraphics(MQGraphicsImp* imp) : mImp(imp)
{
    // The forwarding methods dereference mImp without a test and rely on this.
    MQ_ASSERT(mImp != nullptr);
}

MQGraphics::~MQGraphics() = default;

std::unique_ptr<MQGraphics> MQGraphics::CreateOffscreen(const MQRect& rect)
{
    auto graphics = std::make_unique<MQGraphics>(MQGraphicsFactory::Get().NewGraphicsImp());
    // The bitmap must exist before the context is handed out. On failure the local owner deletes
    // the new context, and its implementation with it, on the way out.
    if (!graphics->mImp->CreateBitmap(rect))
        return nullptr;
    graphics->SetSize(rect);
    return graphics;
}

// Null when CreateOffscreen fails, so test the result before measuring with it.
std::unique_ptr<MQGraphics> MQGraphics::CreateMeasuringGraphics()
{
    return CreateOffscreen(MQRect(0, 0, 10, 10));
}

void MQGraphics::DrawLine(const MQPoint& from, const MQPoint& to, const MQPen& pen)
{
    mImp->DrawLine(from, to, pen);
}

void MQGraphics::DrawLines(const SegmentList& segments, const MQPen& pen)
{
    mImp->DrawLines(segments, pen);
}

void MQGraphics::DrawOval(const MQRect& rect, const MQPen& pen, const MQBrush& brush)
{
    mImp->DrawOval(rect, pen, brush);
}

void MQGraphics::DrawImage(int image, const MQRect& rect)
{
    mImp->DrawImage(image, rect);
}

void MQGraphics::DrawImageMask(int image, const MQRect& rect, const MQColor& color)
{
    mImp->DrawImageMask(image, rect, color);
}

void MQGraphics::DrawGraphics(const MQGraphics& source, const MQRect& sourceRect, const MQRect& destRect)
{
    mImp->DrawGraphics(source, sourceRect, destRect);
}

void MQGraphics::DrawRegion(const MQRegion& region, const MQPen& pen, const MQBrush& brush)
{
    mImp->DrawRegion(region, pen, brush);
}

void MQGraphics::DrawShape(const MQShape& shape, const MQPen& pen, const MQBrush& brush)
{
    // The region is a temporary that lives only until this call returns, so an implementation must
    // not keep a reference to it.
    mImp->DrawRegion(MQRegion::FromShape(shape), pen, brush);
}

void MQGraphics::DrawRect(const MQRect& rect, const MQPen& pen, const MQBrush& brush)
{
    mImp->DrawRect(rect, pen, brush);
}

void MQGraphics::FillGradient(const MQRect& rect, const MQPoint& start, const MQPoint& end, const MQColor& first,
                              const MQColor& second)
{
    mImp->FillGradient(rect, start, end, first, second);
}

void MQGraphics::DrawRoundRect(const MQRect& rect, const MQDimension& corner, const MQPen& pen,
                               const MQBrush& brush)
{
    mImp->DrawRoundRect(rect, corner, pen, brush);
}

void MQGraphics::FillRect(const MQRect& rect, const MQColor& color)
{
    mImp->FillRect(rect, color);
}

void MQGraphics::DrawBevelFrame(const MQRect& rect, bool flag)
{
    mImp->DrawBevelFrame(rect, flag);
}

void MQGraphics::DrawText(const std::string& text, const MQPoint& point, const MQFontSpec& font, bool truncate)
{
    mImp->DrawText(text, point, font, truncate);
}

void MQGraphics::DrawTextInRect(const std::string& text, const MQRect& rect, int32_t alignment,
                                const MQFontSpec& font, bool truncate)
{
    mImp->DrawTextInRect(text, rect, alignment, font, truncate);
}

void MQGraphics::DrawRotatedText(const std::string& text, const MQRect& rect, int32_t alignment,
                                 const MQFontSpec& font, int32_t angle)
{
    mImp->DrawRotatedText(text, rect, alignment, font, angle);
}

MQRect MQGraphics::GetRotatedTextRect(int left, int top, int right, int bottom, const MQDimension& textSize)
{
    return mImp->GetRotatedTextRect(left, top, right, bottom, textSize);
}

MQRect MQGraphics::GetClipRect()
{
    return mImp->GetClipRect();
}

bool MQGraphics::GetClipBounds(MQGenericRect<double>& bounds)
{
    return mImp->GetClipBounds(bounds);
}

int32_t MQGraphics::GetMode()
{
    return mImp->GetMode();
}

MQFontMetrics MQGraphics::GetFontMetrics(const MQFontSpec& font)
{
    return mImp->GetFontMetrics(font);
}

MQPoint MQGraphics::GetOrigin()
{
    return mImp->GetOrigin();
}

MQPoint MQGraphics::GetAlternateOrigin()
{
    return mImp->GetAlternateOrigin();
}

int MQGraphics::GetZoomPermille()
{
    return mImp->GetZoomPermille();
}

void MQGraphics::SetClipRegion(const MQRegion& region)
{
    mImp->SetClipRegion(region);
}

void MQGraphics::SetMode(int32_t mode)
{
    mImp->SetMode(mode);
}

void MQGraphics::SetOrigin(const MQPoint& point)
{
    mImp->SetOrigin(point);
}

void MQGraphics::SetSize(const MQRect& rect)
{
    mImp->SetSize(rect);
}

void MQGraphics::SetAlternateOrigin(const MQPoint& point)
{
    mImp->SetAlternateOrigin(point);
}

void MQGraphics::SetZoomPermille(int permille)
{
    mImp->SetZoomPermille(permille);
}

// The state belongs to the shared implementation, so saves and restores made through different
// copies act on the same object; keep them paired across all of them.
void MQGraphics::SaveState()
{
    mImp->SaveState();
}

void MQGraphics::RestoreState()
{
    mImp->RestoreState();
}

void MQGraphics::SetAntialias(bool antialias)
{
    mImp->SetAntialias(antialias);
}

bool MQGraphics::IsAntialiased() const
{
    return mImp->IsAntialiased();
}

void MQGraphics::SetFlipped(bool flipped)
{
    mImp->SetFlipped(flipped);
}

// Works on a copy and leaves the caller's string alone. All capitals wins when both bits are set,
// and small capitals alone changes nothing here.
std::string MQGraphics::ApplyLetterCase(const std::string& text, const MQFontSpec& font)
{
    std::string cased = text;
    if (font.HasStyle(MQFontSpec::kAllCaps))
        ToUpperRange(cased.begin(), cased.end());
    else if (font.HasStyle(MQFontSpec::kAllLower))
        ToLowerRange(cased.begin(), cased.end());
    return cased;
}

MQDimension MQGraphics::MeasureText(const std::string& text, const MQFontSpec& font)
{
    if (text.empty())
        return kZeroDimension;
    // The width of a string depends on its case, so the implementation has to measure the letters
    // that the style shows, not the ones that were typed.
    return mImp->MeasureText(ApplyLetterCase(text, font), font);
}

MQDimension MQGraphics::MeasureTextInRect(const std::string& text, const MQFontSpec& font, const MQRect& rect)
{
    if (text.empty())
        return kZeroDimension;
    return mImp->MeasureTextInRect(ApplyLetterCase(text, font), font, rect);
}

std::string MQGraphics::TruncateText(const std::string& text, int width, const MQFontSpec& font, bool flag)
{
    // Unlike the measuring calls, this passes an empty string on to the implementation as well.
    return mImp->TruncateText(ApplyLetterCase(text, font), width, font, flag);
}

MQRect MQGraphics::GetScreenRect(bool flag)
{
    return MQGraphicsFactory::Get().GetScreenRect(flag);
}

MQRect MQGraphics::GetScreenVisibleRect(int index, bool flag)
{
    return MQGraphicsFactory::Get().GetScreenVisibleRect(index, flag);
}

namespace {

// The edge is the first coordinate outside the rectangle: x 10 and width 20 give 30.
int Right(const MQRect& r) { return r.origin.x + r.size.width; }
int Bottom(const MQRect& r) { return r.origin.y + r.size.height; }

// GetBestScreenRect uses this to tell a screen it has chosen from the rectangle it started with.
bool Usable(const MQRect& r)
{
    return r.size.width >= 1 && r.size.height >= 1;
}

// The gap between the rectangle and a screen in line with it: above or
// below when they overlap across, beside it when they overlap down.
int InLineDistance(const MQRect& r, const MQRect& s)
{
    // INT_MAX stands for no gap found, and the caller never picks a screen at that distance.
    int d = INT_MAX;
    // The strict comparisons ask for a real overlap across; edges that only touch do not count.
    // For a 50 x 20 rectangle at (100, 900) and an 800 x 600 screen at (0, 0), the x ranges
    // overlap and the gap is 900 - 600 = 300.
    if (s.origin.x < Right(r) && r.origin.x < Right(s)) {
        if (s.origin.y > Bottom(r))
            d = s.origin.y - Bottom(r);
        if (Bottom(s) < r.origin.y && r.origin.y - Bottom(s) <= d)
            d = r.origin.y - Bottom(s);
    }
    if (s.origin.y < Bottom(r) && r.origin.y < Bottom(s)) {
        if (s.origin.x > Right(r))
            d = std::min(d, s.origin.x - Right(r));
        if (Right(s) < r.origin.x)
            d = std::min(d, r.origin.x - Right(s));
    }
    return d;
}

// The gap on any side.
int AnyDirectionDistance(const MQRect& r, const MQRect& s)
{
    // No overlap is asked for here, and the answer is the smallest gap along one axis, not a
    // diagonal. A rectangle at (900, 650) lies 100 to the right of and 50 below an 800 x 600
    // screen at (0, 0), so the distance is 50.
    int d = INT_MAX;
    if (Bottom(r) < s.origin.y)
        d = s.origin.y - Bottom(r);
    if (Bottom(s) < r.origin.y && r.origin.y - Bottom(s) <= d)
        d = r.origin.y - Bottom(s);
    if (Right(r) < s.origin.x && s.origin.x - Right(r) <= d)
        d = s.origin.x - Right(r);
    if (Right(s) < r.origin.x && r.origin.x - Right(s) <= d)
        d = r.origin.x - Right(s);
    return d;
}

} // namespace

MQRect MQGraphics::GetBestScreenRect(const MQRect& rect)
{
    MQGraphicsFactory& factory = MQGraphicsFactory::Get();
    const int count = factory.GetScreenCount();

    // 1. The screen that shows the largest part of it; the earlier on ties.
    MQRect best;
    long long bestArea = 0;
    for (int i = 0; i < count; ++i) {
        const MQRect screen = factory.GetScreenVisibleRect(i, true);
        // A rectangle 300 wide and 200 high at x 700, lying across two screens that meet at x 800,
        // overlaps them by 100 x 200 and 200 x 200, so the second wins with 40000 against 20000.
        const MQRect overlap = IntersectRects(rect, screen);
        if (overlap.size.width <= 0 || overlap.size.height <= 0)
            continue;
        // Widened before the multiplication, since the product of two int sides can exceed an int:
        // 70000 x 70000 is 4900000000.
        const long long area = static_cast<long long>(overlap.size.width) * overlap.size.height;
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    if (Usable(best))
        return best;

    // 2. and 3. The nearest screen, first among those in line with it.
    for (int (*distance)(const MQRect&, const MQRect&) : {&InLineDistance, &AnyDirectionDistance}) {
        // Both results start afresh for each distance function, so nothing from the in-line pass
        // carries over into the second.
        best = MQRect();
        int bestDistance = INT_MAX;
        for (int i = 0; i < count; ++i) {
            const MQRect screen = factory.GetScreenVisibleRect(i, true);
            const int d = distance(rect, screen);
            // Being strict, this keeps the earlier screen on equal distances and passes over
            // INT_MAX. If no screen is in line, best stays unset and the next distance function
            // gets its turn.
            if (d < bestDistance) {
                bestDistance = d;
                best = screen;
            }
        }
        if (Usable(best))
            return best;
    }
    // Reached when neither pass gave a usable screen; the first screen is then returned whatever
    // its size.
    return factory.GetScreenVisibleRect(0, true);
}

MQRect MQGraphics::ConstrainRect(const MQRect& rect, const MQRect& bounds)
{
    // At most one move is made on each axis, so the result lies inside the bounds only if the
    // rectangle is no larger than they are. With bounds from 0 to 600 down, a rectangle at y 550
    // and 100 high ends at 650 and moves up by 50 to y 500.
    MQRect r = rect;
    if (r.origin.y < bounds.origin.y)
        r.origin.y = bounds.origin.y;
    else if (Bottom(r) > Bottom(bounds))
        r.origin.y -= Bottom(r) - Bottom(bounds);
    if (r.origin.x < bounds.origin.x)
        r.origin.x = bounds.origin.x;
    else if (Right(r) > Right(bounds))
        r.origin.x -= Right(r) - Right(bounds);
    return r;
}

MQRect MQGraphics::CenterRectOnScreen(const MQRect& rect, bool upperThird)
{
    const MQRect screen = GetScreenRect(true);
    const int x = (screen.size.width - rect.size.width) / 2;
    // The spare height is divided by three instead of two for the higher position: a rectangle 400
    // high on a screen 1000 high gets y 200 rather than 300. One larger than the screen gets a
    // negative coordinate.
    const int y = (screen.size.height - rect.size.height) / (upperThird ? 3 : 2);
    return MQRect(x, y, rect.size.width, rect.size.height);
}

MQRect MQGraphics::ConstrainRectToScreen(const MQRect& rect)
{
    // The bounds come from GetScreenRect, not GetBestScreenRect, so where the rectangle lies has
    // no say in which screen is used.
    return ConstrainRect(rect, GetScreenRect(true));
}
