/*
 * Forwards a palette's window calls to the platform half that GetImp answers; without one, reads
 * give false or an empty rectangle and writes do nothing. Show first fits the frame to a screen:
 * ConstrainToScreen picks one with ScreenRectForRect and hands it to ConstrainedFrame, two static
 * functions that work on plain rectangles. Show and Hide both end by storing the visibility the
 * window then reports, under the subclass's preference key.
 */
#include "Common/Navigator/MQFloatingPalette.h"

#include "Common/Navigator/MQFloatingPaletteImp.h"

#include "Common/Framework/MQRectUtils.h"

#include "Common/Foundation/MQPreference.h"

#include <algorithm>
#include <cstdint>
#include <limits>

MQFloatingPaletteImp::~MQFloatingPaletteImp() = default;

MQFloatingPalette::~MQFloatingPalette() = default;

bool MQFloatingPalette::IsVisible() const
{
    return GetImp() != nullptr && GetImp()->IsVisible();
}

MQRect MQFloatingPalette::GetFrame() const
{
    return GetImp() != nullptr ? GetImp()->GetFrame() : MQRect();
}

void MQFloatingPalette::SetFrame(const MQRect& frame)
{
    if (GetImp() != nullptr)
        GetImp()->SetFrame(frame);
}

MQRect MQFloatingPalette::GetInitialFrame() const
{
    return GetImp() != nullptr ? GetImp()->GetInitialFrame() : MQRect();
}

void MQFloatingPalette::Show()
{
    ConstrainToScreen();
    if (GetImp() != nullptr)
        GetImp()->Show();
    StoreVisibility(IsVisible());
}

void MQFloatingPalette::Hide()
{
    if (GetImp() != nullptr)
        GetImp()->Hide();
    // Comes after the imp's Hide, since SavePrefs asks IsVisible and would otherwise store the
    // state before hiding.
    SavePrefs();
}

void MQFloatingPalette::SavePrefs()
{
    StoreVisibility(IsVisible());
}

void MQFloatingPalette::MakeKey()
{
    if (GetImp() != nullptr)
        GetImp()->MakeKey();
}

bool MQFloatingPalette::IsKey() const
{
    return GetImp() != nullptr && GetImp()->IsKey();
}

void MQFloatingPalette::StoreVisibility(bool visible) const
{
    MQPreference().SetBool(GetPrefsKey(), visible);
}

namespace {

std::int64_t Area(const MQRect& r)
{
    // Widened before multiplying, as the product of two int sides can exceed an int.
    return r.IsEmpty() ? 0 : static_cast<std::int64_t>(r.size.width) * r.size.height;
}

// The gap between two rectangles along one axis; 0 when they meet.
std::int64_t Gap(int start, int length, int otherStart, int otherLength)
{
    const std::int64_t end = static_cast<std::int64_t>(start) + length;
    const std::int64_t otherEnd = static_cast<std::int64_t>(otherStart) + otherLength;
    if (end < otherStart)
        return otherStart - end;
    if (otherEnd < start)
        return start - otherEnd;
    return 0;
}

} // namespace

MQRect MQFloatingPalette::ScreenRectForRect(const std::vector<MQRect>& screens, const MQRect& frame)
{
    // An overlap must be strictly larger to win, so equal shares go to the earlier screen, and a
    // screen the frame merely touches does not count.
    const MQRect* best = nullptr;
    std::int64_t bestArea = 0;
    for (const MQRect& screen : screens) {
        const std::int64_t area = Area(IntersectRects(screen, frame));
        if (area > bestArea) {
            best = &screen;
            bestArea = area;
        }
    }
    if (best != nullptr)
        return *best;
    std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
    for (const MQRect& screen : screens) {
        const std::int64_t dx = Gap(frame.origin.x, frame.size.width, screen.origin.x, screen.size.width);
        const std::int64_t dy = Gap(frame.origin.y, frame.size.height, screen.origin.y, screen.size.height);
        // Squared distances order the screens as the distances would. A frame 560 right of a
        // screen and 40 below it scores 560 * 560 + 40 * 40 = 315200.
        if (dx * dx + dy * dy < nearest) {
            nearest = dx * dx + dy * dy;
            best = &screen;
        }
    }
    return best != nullptr ? *best : MQRect();
}

MQRect MQFloatingPalette::ConstrainedFrame(const MQRect& f, const MQRect& s)
{
    // Without a usable screen the size is kept and the origin goes to 0, 0.
    if (s.size.width < 1 || s.size.height < 1)
        return MQRect(0, 0, f.size.width, f.size.height);
    MQRect n = f;
    const MQRect common = IntersectRects(f, s);
    if (common.size.width < 1 || common.size.height < 1) {
        // A frame wholly off the screen goes to the edge it lies beyond. With a screen 1440 wide
        // at 0, a frame 300 wide at 1500 moves to 1440 - 300 = 1140; one wider than the screen
        // gets offset 0 and is shrunk below.
        if (f.origin.x < s.origin.x)
            n.origin.x = s.origin.x;
        else if (f.origin.x >= s.origin.x + s.size.width)
            n.origin.x = s.origin.x + std::max(0, s.size.width - f.size.width);
        if (f.origin.y < s.origin.y)
            n.origin.y = s.origin.y;
        else if (f.origin.y >= s.origin.y + s.size.height)
            n.origin.y = s.origin.y + std::max(0, s.size.height - f.size.height);
    } else {
        if (f.origin.y < s.origin.y)
            n.origin.y = s.origin.y;
        if (f.origin.x < s.origin.x)
            n.origin.x = s.origin.x;
    }
    // Runs after the left and top moves, which can push the far edge out. A frame 300 wide at 1300
    // would end at 1600, past 1440, so it keeps its width and moves to 1140.
    if (n.origin.x + n.size.width > s.origin.x + s.size.width) {
        n.size.width = std::min(n.size.width, s.size.width);
        n.origin.x = s.origin.x + s.size.width - n.size.width;
    }
    if (n.origin.y + n.size.height > s.origin.y + s.size.height) {
        n.size.height = std::min(n.size.height, s.size.height);
        n.origin.y = s.origin.y + s.size.height - n.size.height;
    }
    return n;
}

void MQFloatingPalette::ConstrainToScreen()
{
    MQFloatingPaletteImp* imp = GetImp();
    if (imp == nullptr)
        return;
    const MQRect frame = GetFrame();
    const MQRect constrained = ConstrainedFrame(frame, ScreenRectForRect(imp->GetScreenRects(), frame));
    if (!(constrained == frame))
        SetFrame(constrained);
}
