/*
 * Shows the indents and tab stops of a client's selection on a ruler and turns mouse drags on them
 * into paragraph changes. Update reads the values from the client and places the ruler's objects,
 * which enlist themselves in one list that serves both hit testing and drawing. A press picks an
 * object from that list and hands back a shared dragger, which moves a copy and writes to the
 * client on release. Updates that arrive during a drag are held until it ends, because they could
 * destroy the objects being dragged. Positions are kept in inches, the text's values are points
 * and bounds are pixels.
 */
#include "TelaText/Common/MQRuler.h"

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/MQRectUtils.h"
#include "Common/Framework/MQUndoGroup.h"

#include "Common/Foundation/MQMouseEvent.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr std::int32_t kTabWidth = 8;
constexpr std::int32_t kTabHeight = 6;
constexpr std::int32_t kTabWellWidth = kTabWidth + 6;
constexpr std::int32_t kTabWellHeight = 12;
constexpr std::int32_t kMarkerWidth = 9;
constexpr std::int32_t kLeftMarkerHeight = 14;
constexpr std::int32_t kMarkerHeight = 8;
// The step of Snap in inches; at 72 points to the inch it is 4.5 points.
constexpr double kSixteenth = 0.0625;
constexpr std::int32_t kMaxTabStops = 30;

constexpr std::int32_t kUndoIndents = 17;
constexpr std::int32_t kUndoNewTab = 23;
constexpr std::int32_t kUndoTabRemoved = 24;
constexpr std::int32_t kUndoTabMoved = 25;

constexpr MQColor Grey(std::int32_t level)
{
    return MQColor(level, level, level);
}

const MQColor kBackground = Grey(0xDDDD);
const MQColor kEdge = Grey(0x8888);
const MQColor kBevel = Grey(0xCCCC);

// SetClient registers and StopObserving removes over this one list, so a name added here is
// covered by both.
const char* const kWatched[] = {MQNotificationNames::kSelectionChanged, MQNotificationNames::kScrollPositionChanged,
                                MQNotificationNames::kAppearanceChanged, MQNotificationNames::kParagraphStyleChanged};

// The right and bottom edges are excluded, so a rectangle without width or height holds no point.
// An unplaced tab, whose bounds are empty, is therefore never hit.
bool Contains(const MQRect& rect, const MQPoint& point)
{
    return point.x >= rect.origin.x && point.x < rect.origin.x + rect.size.width && point.y >= rect.origin.y &&
           point.y < rect.origin.y + rect.size.height;
}

void FillBox(MQGraphics& graphics, const MQRect& box, const MQColor& fill, const MQColor& frame)
{
    graphics.DrawRect(box, MQPen(frame, 0), MQBrush(fill, 0));
}

// The marker of a tab kind: a stem and a foot pointing the tab's way.
void DrawTabShape(MQGraphics& graphics, const MQRect& box, std::int32_t kind, const MQColor& color)
{
    const MQPen pen(color, 0);
    // The last row and column lie inside the box, hence the -1. A box at (20, 10), 8 wide and 6
    // high, gives bottom 15, middle 24, left 20 and right 27.
    const int bottom = box.origin.y + box.size.height - 1;
    const int middle = box.origin.x + box.size.width / 2;
    const int left = box.origin.x;
    const int right = box.origin.x + box.size.width - 1;
    graphics.DrawLine(MQPoint(middle, box.origin.y), MQPoint(middle, bottom), pen);
    switch (kind) {
    case 1: graphics.DrawLine(MQPoint(middle, bottom), MQPoint(right, bottom), pen); break;
    case 3: graphics.DrawLine(MQPoint(left, bottom), MQPoint(middle, bottom), pen); break;
    // Every kind but 1 and 3 gets a foot to both sides; 4 adds a short stroke at the right edge to
    // tell it apart.
    default:
        graphics.DrawLine(MQPoint(left, bottom), MQPoint(right, bottom), pen);
        if (kind == 4)
            graphics.DrawLine(MQPoint(right, box.origin.y + 2), MQPoint(right, box.origin.y + 3), pen);
        break;
    }
}

// ---- Draggers: one instance each serves every tab and every marker.

class MQTabDragger : public MQMouseListener {
public:
    void Set(MQRulerTab& tab) { mTab = &tab; }
    bool MouseDown(const MQMouseEvent&) override;
    void MouseDragged(const MQMouseEvent& event) override;
    void MouseUp(const MQMouseEvent&) override;

private:
    // Set by GetDragger before the press is handled and cleared on release; the mouse methods use
    // it without a check.
    MQRulerTab* mTab = nullptr;
    // Follows the mouse while the tab itself stays dimmed at its old position, so MouseUp can
    // compare the two. Being a ruler object, it is drawn without further work.
    std::unique_ptr<MQRulerTab> mCopy;
};

// Moves an indent marker, and with it a partner if one was set, within limits taken from the
// paragraph as it was at the press.
class MQMarginMarkerDragger : public MQMouseListener {
public:
    void Set(MQRulerMarginMarker& marker, MQRulerMarginMarker* partner)
    {
        mMarker = &marker;
        mPartner = partner;
    }
    bool MouseDown(const MQMouseEvent&) override;
    void MouseDragged(const MQMouseEvent& event) override;
    void MouseUp(const MQMouseEvent&) override;

private:
    MQRulerMarginMarker* mMarker = nullptr;
    MQRulerMarginMarker* mPartner = nullptr;
    std::unique_ptr<MQRulerMarginMarker> mCopy;
    std::unique_ptr<MQRulerMarginMarker> mPartnerCopy;
    // Read once in MouseDown; the limits in MouseDragged come from it, not from the position
    // dragged to so far.
    MQParagraphSpec mSpec;
};

MQTabDragger& TabDragger()
{
    static MQTabDragger dragger;
    return dragger;
}

MQMarginMarkerDragger& MarkerDragger()
{
    static MQMarginMarkerDragger dragger;
    return dragger;
}

// Converts twice: inches to ruler pixels at the current zoom, then to the view's x by adding the
// ruler's origin.
void ShowGuideAt(MQRuler& ruler, double inches)
{
    if (MQRulerClient* client = ruler.GetClient())
        client->ShowGuide(ruler.RulerToView(ruler.InchesToPixels(inches)));
}

void HideGuide(MQRuler& ruler)
{
    if (MQRulerClient* client = ruler.GetClient())
        client->HideGuide();
}

bool MQTabDragger::MouseDown(const MQMouseEvent&)
{
    MQRuler& ruler = mTab->GetRuler();
    // Must come before anything else: until EndDrag an Update is put off, and Update may clear the
    // ruler's tabs, which would destroy the one being dragged.
    ruler.BeginDrag();
    mCopy = std::make_unique<MQRulerTab>(ruler, mTab->GetPosition(), mTab->GetKind(), false, true);
    mTab->SetDimmed(true);
    // A tab just made by a press on the ruler has position -1 and gets its guide with the first
    // drag.
    if (mTab->IsPlaced())
        ShowGuideAt(ruler, mTab->GetPosition());
    return true;
}

void MQTabDragger::MouseDragged(const MQMouseEvent& event)
{
    MQRuler& ruler = mTab->GetRuler();
    const MQRect area = ruler.GetTabArea();
    const int y = event.GetPoint().y;
    // Only the height decides whether the tab is dragged off. Too far left or right is brought
    // back by Snap, which clamps to the page.
    if (y < area.origin.y || y >= area.origin.y + area.size.height) {
        // Dragged off the ruler: the tab goes on release.
        if (mCopy->IsPlaced())
            HideGuide(ruler);
        // Position -1 means unplaced; MouseUp takes it as a removal.
        mCopy->SetPosition(-1);
    } else {
        const double at = ruler.Snap(event.GetPoint().x);
        if (at != mCopy->GetPosition()) {
            mCopy->SetPosition(at);
            ShowGuideAt(ruler, at);
        }
    }
    ruler.Redraw();
}

void MQTabDragger::MouseUp(const MQMouseEvent&)
{
    MQRuler& ruler = mTab->GetRuler();
    HideGuide(ruler);
    const double old = mTab->GetPosition();
    const double now = mCopy->GetPosition();
    // Equal positions send nothing to the client. That covers a click without a drag, and a new
    // tab dragged off again, where both are -1.
    if (old != now && ruler.GetClient() != nullptr) {
        MQRulerClient& client = *ruler.GetClient();
        const std::int32_t type = now == -1 ? kUndoTabRemoved : old != -1 ? kUndoTabMoved : kUndoNewTab;
        // The group lives to the end of this block, so the two SetTab calls of a move belong to
        // one undo step. A tab taken from 1.5 to 2 inches clears the stop at 108 points and sets
        // one at 144.
        MQUndoGroup group(client.GetUndoable(), type, false);
        if (old != -1)
            client.SetTab(MQTabStop(MQRuler::InchesToPoints(old), 0, true), MQSelectionRangeSpec());
        if (now != -1)
            client.SetTab(MQTabStop(MQRuler::InchesToPoints(now), mTab->GetKind(), true), MQSelectionRangeSpec());
        // A removed tab gets -1 here, which is what lets RemoveUnplacedTabs below find it.
        mTab->SetPosition(now);
        ruler.Invalidate(ruler.GetMarkerBand());
        // The tabs shown are the text's now: an undo must show the old ones again.
        ruler.RememberTabStops();
    }
    mTab->SetDimmed(false);
    // The copy and the pointer go before RemoveUnplacedTabs, which may destroy the tab. From here
    // on the local reference to the ruler is used, since mTab can no longer lead to it.
    mCopy.reset();
    mTab = nullptr;
    ruler.RemoveUnplacedTabs();
    // Comes last because it may run the update that was held back, and that may replace all tabs.
    ruler.EndDrag();
}

bool MQMarginMarkerDragger::MouseDown(const MQMouseEvent&)
{
    MQRuler& ruler = mMarker->GetRuler();
    ruler.BeginDrag();
    mCopy = std::make_unique<MQRulerMarginMarker>(ruler, mMarker->GetPosition(), mMarker->GetKind());
    mMarker->SetDimmed(true);
    // A partner is set when the lower part of the left marker was pressed; it then needs a copy
    // and dimming of its own.
    if (mPartner) {
        mPartnerCopy = std::make_unique<MQRulerMarginMarker>(ruler, mPartner->GetPosition(), mPartner->GetKind());
        mPartner->SetDimmed(true);
    }
    ShowGuideAt(ruler, mCopy->GetPosition());
    if (MQRulerClient* client = ruler.GetClient())
        mSpec = client->GetParagraphSpec(MQSelectionRangeSpec());
    return true;
}

void MQMarginMarkerDragger::MouseDragged(const MQMouseEvent& event)
{
    MQRuler& ruler = mMarker->GetRuler();
    double at = ruler.Snap(event.GetPoint().x);
    // All three are measured from the page's left edge, the right indent too. Indents of left 72,
    // first 36 and right 468 points give left 1.0, right 6.5 and firstLine 1.5.
    const double left = mSpec.GetLeftIndent() / 72.0;
    const double right = mSpec.GetRightIndent() / 72.0;
    const double firstLine = (mSpec.GetLeftIndent() + mSpec.GetFirstIndent()) / 72.0;
    // At least an inch of line must remain. With the values above the first line stops at 5.5, the
    // right marker at 2.5 and the left marker alone at 5.5.
    switch (mMarker->GetKind()) {
    case MQRulerMarginMarker::kFirstLine: at = std::min(at, right - 1); break;
    case MQRulerMarginMarker::kRight: at = std::max(at, std::max(left + 1, firstLine + 1)); break;
    default:
        at = std::min(at, right - 1);
        // A first line that starts further right reaches the limit before the left marker does:
        // with 0.5 inch of first indent the pair stops at 5.0. A hanging first line needs no such
        // allowance.
        if (mPartner && mSpec.GetFirstIndent() >= 1)
            at = std::min(at, right - 1 - mSpec.GetFirstIndent() / 72.0);
        break;
    }
    at = ruler.Clamp(at);
    if (at == mCopy->GetPosition())
        return;
    // The partner moves by the same distance rather than to the same place, which keeps the first
    // indent unchanged.
    const double moved = at - mCopy->GetPosition();
    mCopy->SetPosition(at);
    if (mPartnerCopy)
        mPartnerCopy->SetPosition(mPartnerCopy->GetPosition() + moved);
    ruler.Redraw();
    ShowGuideAt(ruler, at);
}

void MQMarginMarkerDragger::MouseUp(const MQMouseEvent&)
{
    MQRuler& ruler = mMarker->GetRuler();
    HideGuide(ruler);
    const double old = mMarker->GetPosition();
    const double now = mCopy->GetPosition();
    if (old != now && ruler.GetClient() != nullptr) {
        MQRulerClient& client = *ruler.GetClient();
        MQParagraphDesc desc;
        switch (mMarker->GetKind()) {
        case MQRulerMarginMarker::kRight: desc.SetRightIndent(MQRuler::InchesToPoints(now)); break;
        case MQRulerMarginMarker::kFirstLine:
            // The first indent is stored relative to the left one: a marker dropped at 1.5 inches
            // over a left indent of 72 points gives 108 - 72 = 36.
            desc.SetFirstIndent(MQRuler::InchesToPoints(now) -
                                client.GetParagraphSpec(MQSelectionRangeSpec()).GetLeftIndent());
            break;
        default:
            desc.SetLeftIndent(MQRuler::InchesToPoints(now));
            if (mPartnerCopy) {
                // Both moved, so the distance between the copies is the first indent, as it was
                // before the drag.
                desc.SetFirstIndent(MQRuler::InchesToPoints(mPartnerCopy->GetPosition() - now));
            } else {
                // The first line stays where it was.
                const std::int32_t first = client.GetParagraphSpec(MQSelectionRangeSpec()).GetFirstIndent();
                // Going from 1.0 to 1.25 inches with a first indent of 36 gives 72 + 36 - 90 = 18,
                // so the first line still starts at 108 points.
                desc.SetFirstIndent(static_cast<std::int32_t>(72 * old) + first - static_cast<std::int32_t>(72 * now));
            }
            break;
        }
        mMarker->SetPosition(now);
        if (mPartner && mPartnerCopy)
            mPartner->SetPosition(mPartnerCopy->GetPosition());
        MQUndoGroup group(client.GetUndoable(), kUndoIndents, false);
        // The drag still counts here, so an update set off by this change is marked as pending and
        // runs from EndDrag.
        client.SetParagraphDesc(desc, MQSelectionRangeSpec());
    }
    mMarker->SetDimmed(false);
    if (mPartner)
        mPartner->SetDimmed(false);
    // Destroying the copies takes them out of the ruler's list, so they are gone before EndDrag
    // updates the ruler.
    mCopy.reset();
    mPartnerCopy.reset();
    mMarker = nullptr;
    mPartner = nullptr;
    ruler.EndDrag();
}

} // namespace

// ---- Objects

MQRulerObject::MQRulerObject(MQRuler& ruler) : mRulerAlive(ruler.mAlive), mRuler(&ruler)
{
    // Enlisting in the constructor is what makes a dragger's copy appear on the ruler. The ruler
    // does not own the objects through this list.
    ruler.Add(this);
}

MQRulerObject::~MQRulerObject()
{
    // The flag is shared with the ruler and outlives it. Once the ruler has cleared it, mRuler
    // must not be used any more.
    if (!*mRulerAlive)
        return;
    // Asks for the repaint while the bounds are still known, so the object's old place is drawn
    // over.
    InvalidateBounds();
    mRuler->Remove(this);
}

// A null dragger means that the press starts no drag.
MQMouseListener* MQRulerObject::GetDragger(const MQMouseEvent&)
{
    return nullptr;
}

void MQRulerObject::Draw(MQGraphics&) {}

void MQRulerObject::InvalidateBounds() const
{
    if (mBounds.IsEmpty())
        return;
    // Bounds are relative to the ruler; the origin shifts them as RulerToView does for x.
    const MQPoint origin = mRuler->GetOrigin();
    mRuler->Invalidate(MQRect(mBounds.origin.x + origin.x, mBounds.origin.y + origin.y, mBounds.size.width,
                              mBounds.size.height));
}

MQRulerTab::MQRulerTab(MQRuler& ruler, double position, std::int32_t kind, bool dimmed, bool visible)
    : MQRulerObject(ruler), mKind(kind)
{
    SetDimmed(dimmed);
    SetVisible(visible);
    SetPosition(position);
}

MQMouseListener* MQRulerTab::GetDragger(const MQMouseEvent&)
{
    // One dragger serves all tabs, so each press points it at the tab that was hit.
    TabDragger().Set(*this);
    return &TabDragger();
}

void MQRulerTab::SetPosition(double position)
{
    // The same position in inches returns at once, even if the zoom has changed since. Update
    // therefore makes new tabs after a change of scale instead of moving the old ones.
    if (position == mPosition)
        return;
    // Repaints the place being left; the call after SetBounds repaints the new one.
    InvalidateBounds();
    if (position != -1) {
        const MQRect area = GetRuler().GetTabArea();
        // The tab is centred on its position and stands on the bottom of the tab area. At 72
        // pixels to the inch, 1 inch gives x = 72 - 4 = 68.
        SetBounds(MQRect(GetRuler().InchesToPixels(position) - kTabWidth / 2,
                         area.origin.y + area.size.height - kTabHeight, kTabWidth, kTabHeight));
        InvalidateBounds();
    } else {
        // Empty bounds keep an unplaced tab from being hit or repainted.
        SetBounds(MQRect());
    }
    mPosition = position;
}

void MQRulerTab::Draw(MQGraphics& graphics)
{
    // A dimmed tab is drawn in the background grey, so the original stays faintly visible while
    // its copy moves.
    if (IsVisible() && IsPlaced())
        DrawTabShape(graphics, GetBounds(), mKind, IsDimmed() ? kBackground : MQColor::kBlack);
}

MQRulerTabWell::MQRulerTabWell(MQRuler& ruler) : MQRulerObject(ruler)
{
    const MQRect rect = ruler.GetRulerRect();
    SetBounds(MQRect(rect.origin.x + 2, rect.origin.y + (rect.size.height - kTabWellHeight) / 2, kTabWellWidth,
                     kTabWellHeight));
}

MQMouseListener* MQRulerTabWell::GetDragger(const MQMouseEvent&)
{
    // Each press steps the kind from 1 to 4 and back to 1, and the null result starts no drag.
    // MQRuler::MouseDown gives this kind to the next new tab.
    mKind = mKind == 4 ? 1 : mKind + 1;
    InvalidateBounds();
    return nullptr;
}

void MQRulerTabWell::Draw(MQGraphics& graphics)
{
    const MQRect box = GetBounds();
    FillBox(graphics, box, kBackground, kEdge);
    graphics.DrawLine(MQPoint(box.origin.x + 1, box.origin.y + 1),
                      MQPoint(box.origin.x + box.size.width - 2, box.origin.y + 1), MQPen(kBevel, 0));
    DrawTabShape(graphics, MQRect(box.origin.x + 3, box.origin.y + 3, kTabWidth, kTabHeight), mKind, MQColor::kBlack);
}

MQRulerMarginMarker::MQRulerMarginMarker(MQRuler& ruler, double position, std::int32_t kind)
    : MQRulerObject(ruler), mKind(kind)
{
    SetPosition(position);
}

MQMouseListener* MQRulerMarginMarker::GetDragger(const MQMouseEvent& event)
{
    MQRulerMarginMarker* partner = nullptr;
    if (mKind == kLeft) {
        // The upper part moves the left indent alone, the lower part both.
        const MQRect upper(GetBounds().origin.x, GetBounds().origin.y, kMarkerWidth, kMarkerHeight);
        if (!Contains(upper, event.GetPoint()))
            partner = &GetRuler().GetMarker(kFirstLine);
    }
    MarkerDragger().Set(*this, partner);
    return &MarkerDragger();
}

void MQRulerMarginMarker::SetPosition(double position)
{
    // Update uses the other overload, so that it works out the tab area once for all three
    // markers.
    SetPosition(position, GetRuler().GetTabArea());
}

void MQRulerMarginMarker::SetPosition(double position, const MQRect& area)
{
    const MQRect old = GetBounds();
    // The first-line marker rises 3 pixels above the tab area; the others start 8 above its
    // bottom. For an area from 5 to 19 that gives y = 2 and y = 11.
    const int y = (mKind == kFirstLine ? area.origin.y + 5 : area.origin.y + area.size.height) - kMarkerHeight;
    const MQRect bounds(GetRuler().InchesToPixels(position) - kMarkerWidth / 2, y, kMarkerWidth,
                        mKind == kLeft ? kLeftMarkerHeight : kMarkerHeight);
    // A marker that stays where it is costs no repaint (every key updates).
    if (position == mPosition && bounds == old)
        return;
    InvalidateBounds();
    SetBounds(bounds);
    mPosition = position;
    InvalidateBounds();
    // The left and right markers also repaint the strip between the old and the new place, over
    // the full height of the marker band.
    if (mKind != kFirstLine) {
        const MQRect band = GetRuler().GetMarkerBand();
        const MQRect both = UnionRects(old, GetBounds());
        const MQPoint origin = GetRuler().GetOrigin();
        GetRuler().Invalidate(MQRect(both.origin.x + origin.x, band.origin.y, both.size.width, band.size.height));
    }
}

void MQRulerMarginMarker::Draw(MQGraphics& graphics)
{
    if (IsVisible())
        FillBox(graphics, GetBounds(), IsDimmed() ? kEdge : MQColor::kBlack, kBackground);
}

// ---- The ruler

MQRuler::MQRuler() : mAlive(std::make_shared<bool>(true)) {}

MQRuler::~MQRuler()
{
    // Needs mClient still set, since it tells whether anything was registered.
    StopObserving();
    *mAlive = false;
    // With the flag cleared the objects' destructors return at once, so none of them calls back
    // into a ruler that is being destroyed.
    mTabWell.reset();
    for (auto& marker : mMarkers)
        marker.reset();
    mTabs.clear();
}

void MQRuler::StopObserving()
{
    // Without a client nothing was registered: SetClient returns before adding observers.
    if (mClient == nullptr)
        return;
    for (const char* name : kWatched)
        MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString(name));
}

void MQRuler::SetClient(MQRulerClient* client, bool showTabs)
{
    // Has to run before mClient changes, because it goes by the old client.
    StopObserving();
    mClient = client;
    // Without a stored geometry the next Update treats everything as changed, so no tabs of the
    // former client remain.
    mGeometry.reset();
    mTabWell.reset();
    if (showTabs)
        mTabWell = std::make_unique<MQRulerTabWell>(*this);
    // The three markers must exist before Update, which uses them without a check, as GetMarker
    // does.
    mMarkers[MQRulerMarginMarker::kFirstLine] =
        std::make_unique<MQRulerMarginMarker>(*this, 0, MQRulerMarginMarker::kFirstLine);
    mMarkers[MQRulerMarginMarker::kLeft] = std::make_unique<MQRulerMarginMarker>(*this, 0, MQRulerMarginMarker::kLeft);
    mMarkers[MQRulerMarginMarker::kRight] =
        std::make_unique<MQRulerMarginMarker>(*this, 0, MQRulerMarginMarker::kRight);
    mShowsTabs = showTabs;
    Update();
    if (mClient == nullptr)
        return;
    // The client's notifications come with its text as subject; the pane
    // forwards them with itself, so the ruler listens by name.
    for (const char* name : kWatched)
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(name));
}

void MQRuler::Notify(const MQNotification&)
{
    // Notifications that arrive while the ruler is hidden are dropped, not kept for later.
    if (IsShown())
        Update();
}

MQPoint MQRuler::GetOrigin() const
{
    // With this zero origin ruler and view coordinates are the same.
    return MQPoint();
}

void MQRuler::Invalidate(const MQRect&) {}

std::int32_t MQRuler::RulerToView(std::int32_t x) const
{
    return x + GetOrigin().x;
}

void MQRuler::DrawBackground(MQGraphics& graphics)
{
    const MQRect rect = GetRulerRect();
    graphics.FillRect(rect, kBackground);
    const int bottom = rect.origin.y + rect.size.height - 1;
    graphics.DrawLine(MQPoint(rect.origin.x, bottom), MQPoint(rect.origin.x + rect.size.width, bottom),
                      MQPen(kEdge, 0));
}

MQRulerMarginMarker& MQRuler::GetMarker(std::int32_t kind) const
{
    // The markers are made by SetClient, so that must have been called; the kind is not checked
    // against the array.
    return *mMarkers[kind];
}

void MQRuler::Add(MQRulerObject* object)
{
    // The list is in drawing order: a later object covers an earlier one.
    mObjects.push_back(object);
}

void MQRuler::Remove(MQRulerObject* object)
{
    mObjects.erase(std::remove(mObjects.begin(), mObjects.end(), object), mObjects.end());
}

MQRulerTab& MQRuler::AddTab(double position, std::int32_t kind)
{
    // The tabs are allocated singly, so the returned reference stays valid when the vector grows.
    mTabs.push_back(std::make_unique<MQRulerTab>(*this, position, kind, false, true));
    return *mTabs.back();
}

void MQRuler::RemoveUnplacedTabs()
{
    // A destroyed tab takes itself out of mObjects, not out of mTabs, so the erase here is not
    // disturbed.
    mTabs.erase(std::remove_if(mTabs.begin(), mTabs.end(), [](const auto& tab) { return !tab->IsPlaced(); }),
                mTabs.end());
}

void MQRuler::RememberTabStops()
{
    // Update compares the client's stops with this copy to decide whether the tabs must be made
    // again.
    if (mClient)
        mTabStops = mClient->GetTabStops(MQSelectionRangeSpec());
}

void MQRuler::EndDrag()
{
    // However many updates were asked for during the drag, one runs now. Each BeginDrag needs its
    // EndDrag, or the ruler stops updating.
    if (--mDragDepth == 0 && mUpdatePending) {
        mUpdatePending = false;
        Update();
    }
}

// ---- Geometry

double MQRuler::PixelsPerInch() const
{
    // The zoom is in thousandths: 1000 gives 72 pixels to the inch, 1500 gives 108.
    return mClient ? mClient->GetZoom() * 72.0 / 1000.0 : 72.0;
}

std::int32_t MQRuler::InchesToPixels(double inches) const
{
    // Cuts off the fraction: 1.3 inches at 72 pixels to the inch is 93.6 and becomes 93.
    return static_cast<std::int32_t>(inches * PixelsPerInch());
}

double MQRuler::PixelsToInches(std::int32_t pixels) const
{
    return pixels / PixelsPerInch();
}

std::int32_t MQRuler::InchesToPoints(double inches)
{
    // Rounds to the nearest point, halves away from zero: 1.0625 inches is 76.5 and becomes 77.
    return static_cast<std::int32_t>(std::lround(inches * 72.0));
}

double MQRuler::GetPageWidthInches() const
{
    // The client's page rectangle is in zoomed pixels, so the division takes the zoom out again.
    return mClient ? mClient->GetPageRect().size.width / PixelsPerInch() : 8.5;
}

double MQRuler::Clamp(double inches) const
{
    // Half an inch stays free at both edges: a page of 8.5 inches allows 0.5 to 8.0. The inner max
    // serves pages narrower than an inch, since std::clamp needs an upper limit not below the
    // lower one.
    return std::clamp(inches, 0.5, std::max(0.5, GetPageWidthInches() - 0.5));
}

double MQRuler::Snap(std::int32_t x) const
{
    const double position = PixelsToInches(x);
    const double remainder = std::fmod(position, kSixteenth);
    // Goes to the nearer sixteenth. At 72 pixels to the inch, x = 100 is 1.389 inches, 0.014 past
    // 1.375, and goes down to 1.375; x = 102 is 1.417 and goes up to 1.4375.
    const double snapped =
        remainder < kSixteenth / 2 ? std::floor(position * 16) / 16 : std::ceil(position * 16) / 16;
    return Clamp(snapped);
}

MQRect MQRuler::GetTabArea() const
{
    const MQRect rect = GetRulerRect();
    const std::int32_t half = InchesToPixels(0.5);
    // The area starts half an inch in but runs to the page's right edge. A page of 612 pixels at
    // 72 to the inch gives x = 36 and width 576.
    const std::int32_t width = (mClient ? mClient->GetPageRect().size.width : InchesToPixels(8.5)) - half;
    return MQRect(rect.origin.x + half, rect.origin.y + 5, width, rect.size.height - 11);
}

MQRect MQRuler::GetMarkerBand() const
{
    const MQRect rect = GetRulerRect();
    const MQRect area = GetTabArea();
    // Reaches from the top of the left and right markers to the ruler's bottom. A ruler 25 high
    // has its tab area from 5 to 19 and the band from 11 to 25.
    const int top = area.origin.y + area.size.height - kMarkerHeight;
    return MQRect(rect.origin.x, top, rect.size.width, rect.origin.y + rect.size.height - top);
}

// ---- Update, mouse and drawing

void MQRuler::Update()
{
    if (mClient == nullptr)
        return;
    // A drag holds pointers to tabs and markers, so nothing may be replaced now; EndDrag makes up
    // for it.
    if (mDragDepth > 0) {
        mUpdatePending = true;
        return;
    }
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t first = 0;
    // When the client does not supply the indents directly, they are taken from the selection's
    // paragraph spec.
    if (!mClient->GetSelectionIndents(left, right, first)) {
        const MQParagraphSpec spec = mClient->GetParagraphSpec(MQSelectionRangeSpec());
        left = spec.GetLeftIndent();
        right = spec.GetRightIndent();
        first = spec.GetFirstIndent();
    }
    // The scale moves with the zoom, the page and the view's scroll; then
    // everything repaints and the tabs are placed again.
    const Geometry geometry = CurrentGeometry();
    bool changed = mGeometry == nullptr || *mGeometry != geometry;
    if (changed) {
        mGeometry = std::make_unique<Geometry>(geometry);
        Invalidate(GetRulerRect());
        // Cleared together with the tabs, or the comparison below would find the stops unchanged
        // and leave the ruler without tabs.
        mTabStops.clear();
        mTabs.clear();
    }
    // Kept to find out after placing whether any marker has moved.
    MQRect markersBefore[3];
    for (int kind = 0; kind < 3; ++kind)
        markersBefore[kind] = mMarkers[kind]->GetBounds();
    const MQRect tabArea = GetTabArea();
    mMarkers[MQRulerMarginMarker::kLeft]->SetPosition(left / 72.0, tabArea);
    mMarkers[MQRulerMarginMarker::kRight]->SetPosition(right / 72.0, tabArea);
    // The first indent is relative to the left one: 72 and 36 points put the marker at 108 / 72 =
    // 1.5 inches.
    mMarkers[MQRulerMarginMarker::kFirstLine]->SetPosition((left + first) / 72.0, tabArea);
    if (mShowsTabs) {
        const std::vector<MQTabStop> stops = mClient->GetTabStops(MQSelectionRangeSpec());
        // The sizes are compared first because this form of std::equal reads as many elements from
        // the second range as the first one has.
        const bool same = stops.size() == mTabStops.size() &&
                          std::equal(stops.begin(), stops.end(), mTabStops.begin(), [](const auto& a, const auto& b) {
                              return a.GetPosition() == b.GetPosition() && a.GetKind() == b.GetKind();
                          });
        if (!same) {
            changed = true;
            mTabStops = stops;
            mTabs.clear();
            for (const MQTabStop& stop : mClient->GetTabStops(MQRangeSpec(&SelectionStartPosition)))
                AddTab(stop.GetPosition() / 72.0, stop.GetKind());
        }
    }
    for (int kind = 0; kind < 3; ++kind)
        changed = changed || markersBefore[kind] != mMarkers[kind]->GetBounds();
    // A ruler that shows what it showed is not drawn again.
    if (changed && mClient->WantsRedrawOnUpdate())
        Redraw();
}

MQRuler::Geometry MQRuler::CurrentGeometry() const
{
    // Holds what pixel positions depend on; a difference in any of these values makes Update start
    // afresh.
    Geometry geometry;
    geometry.rulerRect = GetRulerRect();
    geometry.origin = GetOrigin();
    geometry.pixelsPerInch = PixelsPerInch();
    geometry.pageWidth = mClient != nullptr ? mClient->GetPageRect().size.width : 0;
    return geometry;
}

MQMouseListener* MQRuler::MouseDown(const MQMouseEvent& event)
{
    const MQPoint point = event.GetPoint();
    const auto hit = std::find_if(mObjects.begin(), mObjects.end(),
                                  [&](const MQRulerObject* object) { return Contains(object->GetBounds(), point); });
    MQRulerObject* object = hit != mObjects.end() ? *hit : nullptr;
    const bool isWell = object != nullptr && object == mTabWell.get();
    // Two quick presses on the well count as plain ones, so fast clicking keeps stepping through
    // the tab kinds.
    if (event.GetClickCount() == 2 && !isWell) {
        if (mClient) {
            const bool isTab = std::any_of(mTabs.begin(), mTabs.end(),
                                           [&](const auto& tab) { return tab.get() == object; });
            // The client is told what was hit: 0 for the bare ruler, 2 for a tab, 3 for a marker.
            mClient->RulerDoubleClicked(object == nullptr ? 0 : isTab ? 2 : 3);
        }
        return nullptr;
    }
    if (object != nullptr) {
        // Drawn last, on top of the others.
        mObjects.erase(hit);
        mObjects.push_back(object);
        // Null for the tab well, whose press is finished with the change of kind.
        return object->GetDragger(event);
    }
    const MQRect area = GetTabArea();
    // New tabs start in the lower half of the tab area or below it: for an area from 5 to 19 that
    // is y from 12 on. Without a well there is no kind to give, so no tab is made.
    if (!mTabWell || static_cast<std::int32_t>(mTabs.size()) > kMaxTabStops ||
        point.y < area.origin.y + area.size.height / 2)
        return nullptr;
    // The new tab is unplaced until the mouse moves; a click without a drag leaves it at -1 and
    // MouseUp removes it.
    return AddTab(-1, mTabWell->GetKind()).GetDragger(event);
}

void MQRuler::DrawScale(MQGraphics& graphics)
{
    const MQRect rect = GetRulerRect();
    const MQRect area = GetTabArea();
    const std::int32_t half = InchesToPixels(0.5);
    const std::int32_t pageWidth = mClient ? mClient->GetPageRect().size.width : InchesToPixels(8.5);
    graphics.FillRect(area, MQColor::kWhite);
    const int leftEdge = rect.origin.x + half;
    const int rightEdge = rect.origin.x + pageWidth - half;
    // The grey margins are painted after the white, because the tab area covers the right margin
    // as well.
    graphics.FillRect(MQRect(rect.origin.x, area.origin.y, half, area.size.height), kEdge);
    graphics.FillRect(MQRect(rightEdge, area.origin.y, half, area.size.height), kEdge);
    const MQPen edge(3, 3, MQColor::kBlack, 0);
    const int top = area.origin.y;
    const int bottom = area.origin.y + area.size.height;
    graphics.DrawLine(MQPoint(leftEdge, top), MQPoint(leftEdge, bottom), edge);
    graphics.DrawLine(MQPoint(rightEdge, top), MQPoint(rightEdge, bottom), edge);
    const MQPen tick(MQColor::kBlack, 0);
    const MQFontSpec numbers("Helvetica", 10, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    const double eighth = PixelsPerInch() * 0.125;
    // The ticks between two numbers go in one stroke: each stands in columns
    // of its own, so together they ink what each would alone, and a line's
    // own stroke costs more than its pixels. Each number is drawn where it
    // came, after the ticks before it.
    SegmentList ticks;
    const auto drawTicks = [&] {
        if (!ticks.empty())
            graphics.DrawLines(ticks, tick);
        ticks.clear();
    };
    for (int n = 0;; ++n) {
        // Each place is worked out from n rather than by adding up, so cutting off the fraction
        // does not build up an error along the ruler.
        const int x = rect.origin.x + static_cast<int>(n * eighth);
        if (x > rect.origin.x + pageWidth)
            break;
        // Ticks that would touch a margin line are left out, numbers included. On a page of 612
        // pixels at 72 to the inch the lines stand at 36 and 576, so n = 4 and n = 64 are skipped,
        // and with the latter the number 8.
        if (std::abs(x - leftEdge) <= 1 || std::abs(x - rightEdge) <= 1)
            continue;
        // n counts eighths of an inch: multiples of 8 get a number, the remaining multiples of 4 a
        // longer tick, the others a short one.
        if (n % 8 == 0) {
            drawTicks();
            const std::string label = std::to_string(n / 8);
            const MQDimension size = graphics.MeasureText(label, numbers);
            graphics.DrawText(label, MQPoint(x - size.width / 2, top + 9), numbers, false);
            ticks.emplace_back(MQPoint(x, bottom + 1), MQPoint(x, bottom + 3));
        } else if (n % 4 == 0) {
            ticks.emplace_back(MQPoint(x, top + 3), MQPoint(x, top + 7));
            ticks.emplace_back(MQPoint(x, bottom + 1), MQPoint(x, bottom + 3));
        } else {
            ticks.emplace_back(MQPoint(x, top + 5), MQPoint(x, top + 6));
        }
    }
    // Draws the ticks that follow the last number.
    drawTicks();
}

// The platform hands a context clipped to the update rectangle.
void MQRuler::Draw(MQGraphics& graphics, const MQRect&)
{
    DrawBackground(graphics);
    DrawScale(graphics);
    // Over a copy: drawing may not change the list, but a drag may have.
    const std::vector<MQRulerObject*> objects = mObjects;
    // A pressed object was moved to the end of the list and its drag copy was added after it, so
    // the copy is drawn on top.
    for (MQRulerObject* object : objects) {
        if (object != mTabWell.get() || mShowsTabs)
            object->Draw(graphics);
    }
}
