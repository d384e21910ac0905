// One item on a board view: a child widget that draws its display item,
// frames it with the item's border and keeps an image of the rendering for
// cheap redraws; it lays the item's edit controls over itself, tells the
// board view which edge the pointer is over, and routes its controls'
// edits into the board's undo. The box owns none of the item's data.
#pragma once

#include "Common/Boards/MQAttributeValueChangeNotificationHandler.h"
#include "Common/Boards/MQItem.h"
#include "Common/Framework/MQColor.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"

#include <QEvent>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MCBoardView;
class MQListItem;
class MQScript;
class MQUndoable;
class MQNotification;
class MQValueBase;

class MCItemBox : public QWidget {
    Q_OBJECT

public:
    // The margin of the resize strips along the edges.
    static constexpr int kTrackingMargin = 6;

    MCItemBox(std::weak_ptr<MQItem> item, std::weak_ptr<MQListItem> listItem, QWidget* parent = nullptr);
    ~MCItemBox() override;

    // Builds the controls and observers from the item's control specs.
    void initialize();
    // Frame and visibility from the item.
    void synchToData();
    // The nil uuid once the list item is gone.
    MQUUID getID() const;
    // Starts editing the control under the point (board view coordinates);
    // true when it hit an editable one.
    bool editAtPoint(const QPoint& point);
    QWidget* controlForAttributeName(const std::string& name) const;
    QWidget* controlForID(std::int32_t id) const;
    // The OR of the boundary types of the tracking rectangles that hold the
    // point (box coordinates): 1 inside, 2 left, 4 top, 8 right, 16 bottom.
    std::int32_t boundaryForPoint(const QPoint& point) const;
    // Enter and leave of the hover popup.
    void handleMouseEvent(QEvent::Type type);
    void drawPopup(MQGraphics& graphics);
    void closePopup();

    bool itemHasFocus() const;
    bool isSelected() const;
    bool isMarkedForRemove() const;
    std::int32_t editControlID() const;
    bool isEditing() const { return editControlID() != -1; }
    void clearEditId();
    bool isResizable() const;
    bool isDraggable() const;
    bool showsPopup() const;
    MQRect itemRect() const;
    bool hasItem() const { return !mItem.expired(); }
    std::shared_ptr<MQItem> item() const { return mItem.lock(); }
    std::shared_ptr<MQListItem> listItem() const { return mListItem.lock(); }
    MCBoardView* getBoardView() const;
    MQScript* getScript() const;
    // The subscriber of the board the box is shown on; none (logged once)
    // when the box is off a board view or the board went.
    std::optional<MQSubscriberId> getBoardSubscriberId() const;
    MQControlSpecs& itemControls() const;
    // The box colour of one of the eight colour commands (1424 to 1431).
    static MQColor getCmdColor(int command);

    // The image cache.
    bool shouldUseCachedImage() const;
    void setShouldUseCachedImage(bool use);
    bool cachedImageNeedsUpdate() const { return mCachedImageNeedsUpdate; }
    void setCachedImageNeedsUpdate(bool update);
    // Whether the box shows its image alone: its fields are in the image
    // and stay hidden until the box is selected, focused or outdated.
    bool showsImageAlone() const;
    bool isCaching() const { return mIsCaching; }
    bool hasCachedImage() const { return !mCachedImage.isNull(); }
    bool isCacheRequestPending() const { return mDidRequestCache.load(); }
    // Counts what drawing did, for the benchmark and the tests.
    struct DrawCounts {
        int fromCache = 0;
        int direct = 0;
        int cacheRequests = 0;
        int trackingRebuilds = 0;
    };
    const DrawCounts& drawCounts() const { return mCounts; }
    // Off (the default), every box draws itself each time; on, a box is
    // drawn from an image of itself while it stands unchanged.
    static void SetImageCacheEnabled(bool enabled);
    // Renders the box into its image (queued after a draw that needed it).
    void cacheImage();

    // From the controls inside the box.
    virtual void controlBeganEditing(std::uint32_t editControlId);
    virtual void controlEndedEditing(QWidget* control, bool tabEnter, bool backtab);
    virtual void prepareUndoForItemControl(QWidget* control, MQUndoable* undoable);
    void nextEditControl(QWidget* control);
    // The next field of the box's key loop, which closes over two or more
    // fields; none with one.
    QWidget* nextKeyView(QWidget* control) const;
    // Gives the keyboard focus to the control being edited.
    void focusOnControl();
    // The box never takes the focus itself: its control does after the
    // next draw.
    bool acceptsFirstResponder();

    // Applies a frame; the same one again only settles the tracking.
    void setFrame(const QRect& frame);
    void updateTrackingAreas();
    struct TrackingArea {
        QRect rect;
        std::int32_t type;
    };
    const std::vector<TrackingArea>& trackingAreas() const { return mTrackingAreas; }
    // Which controls take clicks: only those of a selected or focused box.
    void updateControlMouseTransparency();
    // The attribute change of an observed value without a control, or a
    // field showing a new value: the image is outdated.
    void attributeValueChanged();

protected:
    // For a box that stands in for the rendering of its image.
    void setCaching(bool caching) { mIsCaching = caching; }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void drawBorder(MQGraphics& graphics, const MQItem& item);
    bool drawsNothing(const MQItem& item) const;
    void cursorUpdate(const QPoint& point);
    void updateControlVisibility();

    std::weak_ptr<MQItem> mItem;
    std::weak_ptr<MQListItem> mListItem;
    std::vector<std::unique_ptr<MQAttributeValueChangeNotificationHandler<MCItemBox>>> mObservers;
    std::vector<TrackingArea> mTrackingAreas;
    std::vector<QPointer<QWidget>> mKeyLoop;
    bool mShouldUpdateTrackingAreas = true;
    QPixmap mCachedImage;
    bool mCachedImageNeedsUpdate = false;
    bool mShouldUseCachedImage = false;
    bool mShouldFocusOnControl = false;
    std::atomic<bool> mDidRequestCache{false};
    bool mIsCaching = false;
    DrawCounts mCounts;
};

// A change of the observed value redraws the box (defined with it).
template <>
void MQAttributeValueChangeNotificationHandler<MCItemBox>::Notify(const MQNotification& notification);
