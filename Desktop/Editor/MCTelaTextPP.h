// The platform text pane behind every text view: it holds its text through
// a socket (a weak reference the text clears when it goes), is the text's
// display on the desktop, serves the ruler, and does the view duties:
// redraws, scroll reports, the ruler's guide line and keeping the selection
// when the view loses the focus. The text draws into the pane's backing
// image, which the view copies to the screen in its paint events; while the
// pane is the text's display the engine record draws through the image's
// port.
//
// It derives from the core text display, so it lives here and not with the
// engine's Qt back end, which sits below the editor's core.
#pragma once

#include "Common/Editor/MQTextDisplay.h"

#include "Common/WritingTools/MQSpellCheckedTextPane.h"

#include "TelaText/Common/MQRulerClient.h"

#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQPlug.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MQMouseEvent;
class MQTextInterface;
class QPainter;
class QSize;
class QTimer;
class TeBackingImage;
class TeCanvasPort;

// Runs a text view's event work: a failure of any kind is reported through
// the text objects' reporter and never reaches the event loop. False when
// the work failed.
bool MCRunTextGuarded(const std::function<void()>& work);

class MCTelaTextPP : public MQSocket<MQTelaText>, public MQRulerClient, public MQTextDisplay, public MQSpellCheckedTextPane {
public:
    // The view may be null (a pane that draws only into its image).
    explicit MCTelaTextPP(QWidget* view = nullptr);
    // The text keeps its display and surface when another pane shows it.
    ~MCTelaTextPP() override;

    // A new key handler factory around the desktop navigation keys, the
    // guide line off, the appearance and pane notifications observed.
    void Initialize();

    // ---- The plugged text.
    // A text interface that is no text object plugs nothing.
    void PlugText(const std::shared_ptr<MQTextInterface>& text);
    void Plug(const std::shared_ptr<MQTelaText>& text) override;
    // Null when none is plugged or it has gone.
    MQTelaText* GetText() const;
    bool HasText() const { return GetText() != nullptr; }
    MQTelaText* GetTelaText() const override { return GetText(); }
    MQUndoable* GetUndoable() const;
    QWidget* GetView() const { return mView; }

    // ---- Keys. Both drop a character key carrying a control byte and do
    // nothing without a text. A failure of the key is reported and the key
    // counts as not used; nothing leaves for the event loop.
    // Modifiers from the modifier key stored as the key's platform code.
    virtual bool HandleKey(const MQKey& key);
    // Command, Option and Shift from the flag word; Control is not passed.
    virtual bool HandleKeyWithModifiers(const MQKey& key, std::uint32_t flags);
    // 3 before the characters of one text input, 6 after them.
    virtual void SetTypingState(int state) { mTypingState = state; }
    int GetTypingState() const { return mTypingState; }

    // ---- Mouse, from the view with the core's event. Downs are ignored
    // while the application is not active; drags and ups are not.
    void MouseDown(const MQMouseEvent& event, const MQPoint& viewPoint);
    void MouseDrag(const MQMouseEvent& event);
    void MouseUp(const MQMouseEvent& event);
    void MouseDragged(const MQMouseEvent& event) override { MouseDrag(event); }
    // The view's window in front and the view focused.
    void ActivateView();

    // ---- View duties.
    // Selection check, scroll report and a drawing preparation when shown.
    void Refresh();
    void ShowSelection();
    // The text's selection becomes the cached one, silently: (INT_MAX, 0)
    // without a text.
    void SaveSelectionOnResign();
    // The text goes back to no display, a surface without a view and the
    // engine's own port, when this pane holds it.
    void ReleaseText();
    // The gray guide line of a ruler drag, over the view's whole height.
    void DrawRulerGuide(QPainter& painter) const;
    // The view's frame on the screen; zero without a view.
    MQRect GetScreenRect() const;
    void ScrollByCode(int code, bool vertical);
    void SetScrollComponent(bool vertical, std::int32_t value);
    MQRect ConvertRect(const MQRect& rect) const { return rect; }
    MQPoint GetScrollPosition() const { return mScrollPosition; }
    // Always posts "Scroll Position Changed", also when nothing moved.
    void SetScrollPosition(const MQPoint& position) override;
    // What the view's controller is told when the script scrolled.
    void SetScrolledHandler(std::function<void()> handler) { mScrolled = std::move(handler); }
    // Run first when the pane goes: whoever holds it as ruler client lets go.
    void SetEndedHandler(std::function<void()> handler) { mEnded = std::move(handler); }
    // The document's secure flag locks the ruler.
    void SetSecure(bool secure) { mSecure = secure; }
    std::int32_t GetRulerTrackPosition() const { return mRulerTrackPosition; }
    // Another pane drives the text: the text's selection and view are that
    // pane's, this one's selection is the cached one.
    bool DrivenByAnother() const;

    // ---- The ruler's client. Zero answers without a text. The text holds
    // the selection of the pane that drives it: another pane answers for
    // the selection it keeps itself.
    std::int32_t GetZoom() const override;
    MQParagraphDesc GetParagraphSpec(const MQRangeSpec& range) const override;
    bool GetSelectionIndents(std::int32_t& left, std::int32_t& right, std::int32_t& first) const override;
    // Posts "Text Changed" and updates the display.
    void SetParagraphDesc(const MQParagraphDesc& desc, const MQRangeSpec& range) override;
    // The text's page at its scale, centred in the view (0 when narrower).
    MQRect GetPageRect() const override;
    std::vector<MQTabStop> GetTabStops(const MQRangeSpec& range) const override;
    void SetTab(const MQTabStop& tab, const MQRangeSpec& range) override;
    std::int32_t GetHorizontalScroll() const override { return mScrollPosition.x; }
    // The text's own page at its scale, less the scroll: the page may not
    // be centred.
    std::int32_t GetPageLeftInView() const override;
    void ShowGuide(std::int32_t viewX) override;
    void HideGuide() override;
    bool WantsRedrawOnUpdate() const override;
    bool IsRulerLocked() const override { return mSecure; }
    // The text: indent and tab changes undo with its other edits.
    MQUndoable* GetUndoable() override;

    // ---- The display's view duties.
    // The view's surface at this pane's scroll position.
    MQPaintSurface GetPaintSurface() override;
    // The whole text is drawn again at the next paint (at once without a view).
    void Redraw() override;
    void NotifyScrolled() override;
    // The view is its window's focus widget.
    bool IsFirstResponder() const override;
    // Also puts the engine's drawing on this pane's image.
    void BindPaintSurface() override;
    // What the text changed while its drawing was off is drawn whole once
    // drawing is on again (a batch of changes ending with a redraw), unless
    // the text drew it itself.
    void PrepareForDrawing() override;
    void FinishDrawing() override;
    void HeldBackChangesDrawn() override { mChangedUnseen = false; }
    // A scroll the text made with drawing off moved the whole view.
    void WholeViewDue() override { Redraw(); }
    // While the pane drives its text it also counts the text's edits as
    // seen: its selection is the text's.
    void CheckSelection() override;
    // A pane that does not drive its text (the other pane of a split
    // window) follows the text's edits: its own selection moves with them
    // and the rows they changed are drawn again at the next paint; the whole
    // view when it cannot tell which.
    void Notify(const MQNotification& notification) override;

    // ---- Drawing.
    TeBackingImage& GetBackingImage() { return *mImage; }
    void ResizeBackingImage(const QSize& size, double devicePixelRatio);
    // The shown part of the text, drawn anew into the image.
    void DrawText();
    // DrawText when a whole redraw is due.
    void DrawIfNeeded();
    bool IsFullDrawDue() const { return mFullDrawDue; }
    // Whole drawings made so far (a measure of redraw cost).
    long GetFullDrawCount() const { return mFullDraws; }

protected:
    virtual bool IsApplicationActive() const;
    // The text's context menu at the point, through the installed runner
    // (the shell's, which knows the menus); none without one.
    virtual void ShowContextMenu(const MQPoint& viewPoint);

public:
    using ContextMenuRunner = std::function<void(MCTelaTextPP& pane, const MQPoint& viewPoint)>;
    static void SetContextMenuRunner(ContextMenuRunner runner);

private:
    // Where a paragraph in view started when the pane last drew without
    // driving its text: its offset and its top in the text's coordinates.
    struct ParagraphTop {
        std::int32_t offset;
        std::int32_t top;
    };
    // Draws with the text borrowed from the pane that drives it, with this
    // pane's surface, port and selection, then notes the paragraph tops.
    // With drawing off only the surface is lent (to ask where lines stand).
    void DrawBorrowed(MQTelaText& text, const std::function<void()>& draw, bool drawing = true);
    // A ruler's question about the selection while another pane drives.
    bool AsksOfOwnSelection(const MQRangeSpec& range) const;
    void DrawRows(const QRect& rows);
    void NoteParagraphTops(MQTelaText& text);
    // The rows of the view the text's edits since the tops were noted
    // changed; none when it cannot tell.
    std::optional<QRect> RowsEditsChanged(MQTelaText& text) const;
    void FollowEdits(MQTelaText& text);
    void DrawEditedRows(MQTelaText& text);
    bool EnterPlatformKey(MQKeyEvent event);
    void BindEnginePort();
    void UnbindEnginePort();
    bool HoldsEnginePort() const;

    QPointer<QWidget> mView;
    // One surface for the view's size and window: the copies the text and
    // the drawing preparation keep share it, so they carry the scroll
    // position as it is now, not as it was when they were taken.
    std::optional<MQPaintSurface> mSurface;
    std::unique_ptr<TeBackingImage> mImage;
    std::unique_ptr<TeCanvasPort> mPort;
    std::int32_t mRulerTrackPosition = -1;
    MQPoint mScrollPosition;
    std::function<void()> mScrolled;
    std::function<void()> mEnded;
    int mTypingState = 0;
    bool mSecure = false;
    bool mFullDrawDue = true;
    long mFullDraws = 0;
    bool mChangedUnseen = false;
    // The text's edits this pane's selection has followed.
    std::uint64_t mEditsSeen = 0;
    // Noted after the pane's last drawing of its own: the text's edits
    // then, the scroll position and the visible rectangle.
    std::vector<ParagraphTop> mTops;
    std::uint64_t mTopsEdits = 0;
    MQPoint mTopsScroll;
    MQRect mTopsVisible;
    // Draws the rows of a batch of edits once it is done.
    std::unique_ptr<QTimer> mEditsTimer;
};
