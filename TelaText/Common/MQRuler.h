// The ruler above a text pane: an inch scale, the selection's three indent
// markers and its tab stops, and a tab well from which new tabs are
// dragged. Dragging a marker or a tab changes the selected paragraphs as one
// undo step. The model talks to the pane through MQRulerClient and to its
// own view through the platform operations below; positions are inches
// from the page's left edge, the ruler's own coordinates pixels from there.
#pragma once

#include "TelaText/Common/MQParagraphSpec.h"
#include "TelaText/Common/MQRulerClient.h"
#include "TelaText/Common/MQTabStop.h"

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQMouseListener.h"
#include "Common/Foundation/MQObserver.h"

#include <cstdint>
#include <memory>
#include <vector>

class MQGraphics;
class MQMouseEvent;
class MQParagraphDesc;
class MQRangeSpec;
class MQRuler;

// What every ruler object shares: its bounds (ruler coordinates), a dimmed
// flag (set while a copy of it is dragged) and a visible flag.
class MQRulerObject : public MQMouseListener {
public:
    // Joins the ruler's objects; leaves them when destroyed.
    explicit MQRulerObject(MQRuler& ruler);
    MQRulerObject(const MQRulerObject&) = delete;
    MQRulerObject& operator=(const MQRulerObject&) = delete;
    ~MQRulerObject() override;

    // The listener that runs a drag started on the object; null for none.
    virtual MQMouseListener* GetDragger(const MQMouseEvent& event);
    virtual void Draw(MQGraphics& graphics);
    const MQRect& GetBounds() const { return mBounds; }
    void SetBounds(const MQRect& bounds) { mBounds = bounds; }
    bool IsDimmed() const { return mDimmed; }
    void SetDimmed(bool dimmed) { mDimmed = dimmed; }
    bool IsVisible() const { return mVisible; }
    void SetVisible(bool visible) { mVisible = visible; }
    MQRuler& GetRuler() const { return *mRuler; }

protected:
    void InvalidateBounds() const;

private:
    // Shared with the ruler, which clears it when it goes: its own objects
    // then skip the invalidation.
    std::shared_ptr<bool> mRulerAlive;
    MQRuler* mRuler;
    MQRect mBounds;
    bool mDimmed = false;
    bool mVisible = true;
};

class MQRulerTab : public MQRulerObject {
public:
    // Kinds 1 left, 2 centre, 3 right, 4 decimal; position -1 not placed.
    MQRulerTab(MQRuler& ruler, double position, std::int32_t kind, bool dimmed, bool visible);
    MQMouseListener* GetDragger(const MQMouseEvent& event) override;
    void Draw(MQGraphics& graphics) override;
    void SetPosition(double position);
    double GetPosition() const { return mPosition; }
    bool IsPlaced() const { return mPosition != -1; }
    std::int32_t GetKind() const { return mKind; }

private:
    std::int32_t mKind;
    double mPosition = -1;
};

class MQRulerTabWell : public MQRulerObject {
public:
    explicit MQRulerTabWell(MQRuler& ruler);
    // Cycles the kind of new tabs (4 back to 1); starts no drag.
    MQMouseListener* GetDragger(const MQMouseEvent& event) override;
    void Draw(MQGraphics& graphics) override;
    std::int32_t GetKind() const { return mKind; }

private:
    std::int32_t mKind = 1;
};

class MQRulerMarginMarker : public MQRulerObject {
public:
    enum Kind : std::int32_t { kLeft = 0, kRight = 1, kFirstLine = 2 };
    MQRulerMarginMarker(MQRuler& ruler, double position, std::int32_t kind);
    MQMouseListener* GetDragger(const MQMouseEvent& event) override;
    void Draw(MQGraphics& graphics) override;
    void SetPosition(double position);
    // The same with the ruler's tab area as it stands, found once for the
    // three markers an update places.
    void SetPosition(double position, const MQRect& tabArea);
    double GetPosition() const { return mPosition; }
    std::int32_t GetKind() const { return mKind; }

private:
    std::int32_t mKind;
    double mPosition = 0;
};

class MQRuler : public MQObserver {
public:
    MQRuler();
    MQRuler(const MQRuler&) = delete;
    MQRuler& operator=(const MQRuler&) = delete;
    ~MQRuler() override;

    // Selection, scroll, appearance and paragraph style changes of the
    // client update the ruler while it is shown.
    void Notify(const MQNotification& notification) override;
    virtual void SetClient(MQRulerClient* client, bool showTabs);
    MQRulerClient* GetClient() const { return mClient; }

    // ---- What the platform ruler supplies.
    virtual bool IsShown() const { return true; }
    // The ruler's origin in its view.
    virtual MQPoint GetOrigin() const;
    virtual MQRect GetRulerRect() const = 0;
    virtual void Invalidate(const MQRect& rect);
    virtual bool Redraw() { return false; }
    virtual std::int32_t RulerToView(std::int32_t x) const;
    virtual void DrawBackground(MQGraphics& graphics);

    // Reads the selection's indents and tab stops again.
    void Update();
    // No drag under way and the scale drawn for the zoom, the page and the
    // scroll as they are: an Update finds only the indents and tabs new.
    bool GeometryIsCurrent() const { return ReadsNow() && mGeometry != nullptr && *mGeometry == CurrentGeometry(); }
    // An Update now reads the client: there is one, and no drag holds the
    // update back.
    bool ReadsNow() const { return mClient != nullptr && mDragDepth == 0; }
    // The dragger for a press (ruler coordinates), or null.
    MQMouseListener* MouseDown(const MQMouseEvent& event);
    void Draw(MQGraphics& graphics, const MQRect& updateRect);

    // ---- Geometry.
    double PixelsPerInch() const;
    std::int32_t InchesToPixels(double inches) const;
    double PixelsToInches(std::int32_t pixels) const;
    static std::int32_t InchesToPoints(double inches);
    // The mouse position snapped to sixteenths within the usable range.
    double Snap(std::int32_t x) const;
    double Clamp(double inches) const;
    double GetPageWidthInches() const;
    MQRect GetTabArea() const;
    MQRect GetMarkerBand() const;

    const std::vector<MQRulerObject*>& GetObjects() const { return mObjects; }
    const std::vector<std::unique_ptr<MQRulerTab>>& GetTabs() const { return mTabs; }
    MQRulerTabWell* GetTabWell() const { return mTabWell.get(); }
    MQRulerMarginMarker& GetMarker(std::int32_t kind) const;
    MQRulerTab& AddTab(double position, std::int32_t kind);
    // A tab from the well that was never placed goes at the drag's end.
    void RemoveUnplacedTabs();
    // The selection's tab stops as the tabs now show them.
    void RememberTabStops();

    // Between a drag's press and its release the ruler waits with updates:
    // the objects dragged must stay.
    void BeginDrag() { ++mDragDepth; }
    void EndDrag();

private:
    friend class MQRulerObject;
    void Add(MQRulerObject* object);
    void Remove(MQRulerObject* object);
    void DrawScale(MQGraphics& graphics);
    void StopObserving();

    // What the scale is drawn from: while it stays, an update repaints only
    // the objects that moved.
    struct Geometry {
        MQRect rulerRect;
        MQPoint origin;
        double pixelsPerInch = 0;
        std::int32_t pageWidth = 0;
        bool operator==(const Geometry&) const = default;
    };
    Geometry CurrentGeometry() const;

    MQRulerClient* mClient = nullptr;
    std::vector<MQRulerObject*> mObjects;
    std::shared_ptr<bool> mAlive;
    std::unique_ptr<MQRulerMarginMarker> mMarkers[3];
    std::unique_ptr<MQRulerTabWell> mTabWell;
    std::vector<std::unique_ptr<MQRulerTab>> mTabs;
    std::vector<MQTabStop> mTabStops;
    bool mShowsTabs = true;
    // Null until the first update, so that one paints the whole ruler.
    std::unique_ptr<Geometry> mGeometry;
    int mDragDepth = 0;
    bool mUpdatePending = false;
};
