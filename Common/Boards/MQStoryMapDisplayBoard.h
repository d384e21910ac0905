// The story map: the whole script as a strip along its length in pages. A
// ruler with one mark per page, a bar with one segment per scene as long
// as the scene, and the beats and structure points that have a page goal
// as markers at their page. The strip is as long as the longer of the
// script and its target length; pages past the target are marked red.
// The map follows the script after every buffered change, matching scene
// items to scenes by order only.
#pragma once

#include "Common/Boards/MQBoardMessages.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

// Whether the rectangle holds the point (its far edges excluded).
inline bool MQStoryMapHolds(const MQRect& r, const MQPoint& p)
{
    return r.origin.x <= p.x && p.x < std::int64_t{r.origin.x} + r.size.width && r.origin.y <= p.y
           && p.y < std::int64_t{r.origin.y} + r.size.height;
}

class MQStoryMapDisplayBoard : public MQDisplayBoard {
public:
    // Display kinds of the map's items.
    static constexpr std::int32_t kBeatMarker = 3;
    static constexpr std::int32_t kSceneBar = 4;
    static constexpr std::int32_t kStructurePointMarker = 5;
    // The menu's command numbers.
    static constexpr int kNewBeat = 2800;
    static constexpr int kNewStructurePoint = 2801;
    static constexpr int kRemove = 2850;
    static constexpr int kShow = 2852;
    static constexpr int kTargetLength = 2900;

    struct PageMark {
        std::int32_t page = 0;
        double x = 0;
        bool unlocked = false;
        bool deleted = false;
    };

    // What a re-subordination changed on the map.
    struct SubToChange {
        bool changed = false;
        std::list<MQUUID> added;
        std::list<MQUUID> removed;
        std::list<MQUUID> moved;
    };

    MQStoryMapDisplayBoard();
    ~MQStoryMapDisplayBoard() override;

    // ---- Layout.
    MQRect SetDisplayArea(const MQRect& area) override;
    void ExtendDisplayArea(int, int) override {}
    void DrawBoard(MQGraphics& graphics, const MQRect& rect) override;
    // A beat or structure point marker to its page; other kinds stay.
    void PlaceItem(const std::shared_ptr<MQListItem>& item) override;
    void ViewResized(int width) override;
    bool IsOpaque() const override { return true; }
    // The x of the page under the point.
    MQPoint SnapDragPoint(const MQPoint& point) override;
    // Markers move inside the map, under the view's own picture of them.
    bool CanDragItemsOut() const override { return false; }
    void SetZoomLevel(double zoom) override;

    void UpdateSceneLocations();
    // The marker rectangle of kind 3 or 5 at a page; empty for other kinds.
    MQRect GetItemRectForPage(std::int32_t kind, double page) const;
    MQRect GetRulerRect() const;
    std::int32_t GetMapPageCount() const;
    double PageIndexAt(int x) const;
    int ClampedPageIndexAt(int x) const;
    int GetStackCount(const MQListItem& item, bool firstOnly) const;
    double GetPixelsPerPage() const { return mPixelsPerPage; }
    // The ruler's label step: 1, 2, 5, 10, 25 ... pages.
    int GetLabelStep() const;
    const std::vector<PageMark>& GetPageTable() const { return mPageTable; }
    int GetLeftMargin() const { return mLeftMargin; }
    int GetMapWidth() const { return mMapWidth; }
    // Board pixels at the display scale: v above 125 %, else v.
    static int Scaled(int value);
    // Whether the view shows its horizontal (0) or vertical (1) scroller.
    void SetScrollerShown(int which, bool shown) { (which == 0 ? mHorizontalScroller : mVerticalScroller) = shown; }
    bool IsScrollerShown(int which) const { return which == 0 ? mHorizontalScroller : mVerticalScroller; }

    // ---- Following the script.
    void SetScript(MQScript* script) override;
    void Notify(const MQNotification& notification) override;
    void RefreshFromScript() override;
    bool HasDisplayItem(const MQUUID& id) const override;
    // Straight from the kept subscriber list: every layout asks it per item.
    std::shared_ptr<MQListItem> GetListItem(const MQUUID& id) const override;
    std::shared_ptr<MQItem> CreateItemForListItem(std::shared_ptr<MQListItem> item) override;
    void InitFromScript();
    std::list<MQUUID> SyncSceneItems();
    int SyncLeadingSceneItem();
    std::list<MQUUID> ActionAddBeats(const std::list<MQUUID>& items);
    SubToChange ActionSubToChanged();
    bool IsShownOnMap(const MQListItem* item) const;
    MQUUID AddListItemToBoard(const std::shared_ptr<MQListItem>& item);
    std::shared_ptr<MQListItem> CreateListItem(int type, int index);
    // The three comparisons of a buffered change on worker threads instead
    // of inline (the results are the same).
    void SetThreadedComparison(bool threaded) { mThreaded = threaded; }
    // What the synchronisation did: page lengths measured since the board
    // was made, and the segments the last buffered change added, removed
    // and kept.
    struct SyncStats {
        std::int64_t rangeLengths = 0;
        std::size_t added = 0;
        std::size_t removed = 0;
        std::size_t kept = 0;
    };
    const SyncStats& GetSyncStats() const { return mStats; }

    // ---- What the writer does.
    void SelectItem(const std::shared_ptr<MQListItem>& item) override;
    void DragSelected(const MQPoint&, const MQPoint&) override {}
    void ResizeSelected(const MQPoint&) override {}
    double AdjustScrollLeft(const MQRect& visible, double step) override;
    double AdjustScrollRight(const MQRect& visible, double step) override;
    double AdjustScrollUp(const MQRect&, double) override { return 0; }
    double AdjustScrollDown(const MQRect&, double) override { return 0; }
    void RightMouseUp(const MQMouseEvent& event, const MQPoint& point) override;
    void MouseUp(const MQMouseEvent& event) override;
    void MouseDoubleClick(const MQMouseEvent& event, const std::shared_ptr<MQListItem>& item) override;
    void MouseDraggedTo(const MQPoint& point, const MQRect& visible) override;
    int DropItemsAt(const MQPoint& point, const std::list<MQUUID>& items) override;
    void MoveItemRect(MQItem&, int, int, MQPoint) override {}
    void PushListItemToBack(const MQUUID& id) override;
    void PushListItemToFront(const MQUUID& id) override;
    void SetZOrder(const std::list<MQUUID>& order) override;
    void ShowBoardContextMenu(const MQPoint& point) override;
    void HandleMenuCommand(int command, const MQPoint& point);
    // Goes to a scene of the script in its script view (-1: the text before
    // the first scene); the views install it.
    using SceneNavigator = std::function<void(MQScript&, std::int32_t)>;
    static void SetSceneNavigator(SceneNavigator navigator);
    void CommitMove();

    // The segments a buffered change added, removed and kept.
    struct SceneComparison {
        std::list<MQUUID> added;
        std::list<MQUUID> removed;
        std::list<MQUUID> kept;
    };

protected:
    // Inline, or on three threads when asked; may throw, and the handler
    // then posts nothing for the change.
    virtual SceneComparison CompareSceneItems(const std::list<MQUUID>& before, const std::list<MQUUID>& after) const;

private:
    using SceneItems = std::vector<std::pair<MQUUID, std::shared_ptr<MQItem>>>;
    // SyncSceneItems, keeping the display items it met.
    std::list<MQUUID> SyncSceneItems(SceneItems* shown);
    // The markers' entries come first in the sequence.
    template <class Visit>
    void ForEachMarker(Visit visit) const;
    void ObserveScript();
    void PushToLayer(const MQUUID& id, bool front);
    void PostMessage(const MQUpdateBoardMessage& message);
    void OnBufferedScriptChange();

    // Metrics, fixed at construction but for the margin.
    int mLeftMargin;
    int mMinLeftMargin;
    int mTopGap;
    int mSceneBarTop;
    int mSceneBarHeight;
    int mRulerTop;
    int mRulerHeight;
    int mNominalLength;
    int mStructurePointWidth;
    int mStructurePointHeight;
    int mBeatSize;
    int mBeatTop;
    int mContentHeight;
    int mMapWidth;
    int mRightExtent = 0;
    double mPixelsPerPage = 0;
    std::vector<PageMark> mPageTable;
    std::vector<PageMark> mLookup;
    // The x of every deleted page's mark, in order.
    std::vector<double> mDeletedMarks;
    // The top-left corner over the scene segments, as last placed.
    MQPoint mSceneCorner{0, 0};
    bool mThreaded = false;
    // The list the board keeps, owned by the script's list manager.
    MQSubscriberList* mKeptList = nullptr;
    SyncStats mStats;
    bool mHorizontalScroller = false;
    bool mVerticalScroller = false;
};
