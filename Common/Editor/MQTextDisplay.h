// The display part of every pane that shows a text object in a window. It
// keeps its own copy of the text's selection (two panes on one text each
// keep theirs), runs every key through a one-shot key handler with the
// notifications after it, turns the text's notifications into pane work and
// makes the pane's commands. The platform pane implements the view duties.
#pragma once

#include "Common/Editor/MQDisplayPane.h"
#include "Common/Editor/MQTextPane.h"

#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQDrawPrepMgr.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQPaintSurface.h"
#include "Common/Framework/MQUndoable.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQObserver.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class MQCommandUIObject;
class MQKeyEvent;
class MQKeyListener;
class MQMouseEvent;
class MQRangeSpec;
class MQTextPaneCommandFactory;
class MQString;
class MQTelaScrapText;
class MQTelaText;

class MQTextDisplay : public MQDrawPrepMgr,
                      public MQDisplayPane,
                      public MQObserver,
                      public MQUndoable,
                      public MQTextPane {
public:
    MQTextDisplay();
    // Posts "Text Pane Destroyed" and leaves every registration.
    ~MQTextDisplay() override;

    // ---- The view duties of the platform pane.
    virtual MQPaintSurface GetPaintSurface() = 0;
    virtual void Redraw() = 0;
    // Tells the view's controller that the script scrolled.
    virtual void NotifyScrolled() = 0;
    virtual bool IsFirstResponder() const = 0;
    // The text draws into this pane's view from now on.
    virtual void BindPaintSurface();
    // The plugged text as the text object, null when none is plugged.
    virtual MQTelaText* GetTelaText() const = 0;

    // ---- The plugged text (defaults answer through GetTelaText).
    MQTextInterface* GetTextInterface() const override;
    MQScrollable* GetScrollable() const override;
    MQUndoMgr* GetUndoMgr() override;
    std::unique_ptr<MQUndoObject> NewUndoObject(std::int32_t changeType) override;

    // ---- Keys.
    // Runs one key through a handler of the pane's factory, then posts
    // "Check to see if max scroll changed" and checks the selection. A
    // handler's exception passes on after the handler is deleted and the
    // interaction flag is cleared; nothing is posted for that key.
    bool DispatchKeyEvent(MQKeyEvent& event);
    // Function keys 1 to 4 when the handlers left the key alone: Undo
    // through the application, Cut, Copy and Paste on this pane.
    bool RunFunctionKeyCommand(const MQKeyEvent& event);
    // The whole key road the platform pane runs for one key: dispatch and
    // function keys. A failure of the key is reported through the text
    // objects' failure reporter and the key counts as not used.
    bool EnterKey(MQKeyEvent& event);
    // The pane's own key handling: its text's key listener's.
    void KeyDown(MQKeyEvent& event) override;
    // The plugged text's key listener part; null when none is plugged.
    virtual MQKeyListener* GetKeyListener() const;

    // ---- Selection.
    std::pair<std::int32_t, std::int32_t> GetCachedSelection() const
    {
        return {mCachedSelectionStart, mCachedSelectionEnd};
    }
    // Compares the text's selection with the cache and reports a change.
    virtual void CheckSelection();
    void SetCachedSelection(std::int32_t start, std::int32_t end);
    // The same without a notification (a pane keeping the selection when
    // its view loses the focus).
    void KeepCachedSelection(std::int32_t start, std::int32_t end);
    // The same for a selection an edit made elsewhere moved: its font stays.
    void MoveCachedSelection(std::int32_t start, std::int32_t end)
    {
        mCachedSelectionStart = start;
        mCachedSelectionEnd = end;
    }
    void SetSelection(const MQRangeSpec& range, bool redraw) override;
    void RefreshSelectionFont();
    // Replaces the cached selection with the text as one undo step;
    // keepFormat gives it the replaced text's character format.
    void ReplaceSelectionText(const MQString& text, bool keepFormat);
    const MQFontDesc& GetSelectionFont() const { return mSelectionFont; }
    std::vector<MQRange> GetSelectionRanges() const override;
    void SetSelectionRanges(const std::vector<MQRange>& ranges) override;

    // ---- Scrolling.
    void ScrollSelectionIntoView() override;
    void ScrollBy(int horizontal, int vertical);
    void ReportScrollPosition();
    // Moves the view by the amounts (the wheel), then reports the position.
    void ScrollByAmount(std::int32_t horizontal, std::int32_t vertical);
    // The caret at the selection's start lies wholly inside the view.
    bool IsCaretVisible() const;
    // From the top of the view to the top of that caret.
    std::int32_t GetCaretOffsetFromTop() const;
    // Scrolls the range into view; a range selection is announced to the
    // text (a script text offers it to a shared session as "ScrollTo").
    void ScrollToRange(int mode, const MQRangeSpec& range);

    // ---- Drawing.
    // While a key or a click is handled only the paint surface is given
    // back to the text; otherwise the full preparation runs.
    void PrepareForDrawing() override;
    void FinishDrawing() override;
    // Plugs the text into this pane again (after panes swapped) and puts
    // this pane's selection back into it.
    void RebindText();
    // The pane takes over its text and posts "Pane Activated".
    void Activate() override;
    void RefreshState();

    // ---- Drops.
    // Inserts dropped text at the offset as one undo step: a scrap when one
    // is given, else the string. A move within this text deletes the
    // selection first, and a drop after it lands where the same text now
    // stands. The inserted range becomes the selection.
    void DropText(std::int32_t offset, bool move, bool fromOtherText, MQTelaScrapText* scrap, const MQString& text);
    // Deletes the selection widened by the blank that goes with it; true
    // when the widening took that blank.
    bool DeleteSelectionForMove();

    // ---- Mouse, from the platform pane: the pane's mouse listener tracks
    // the click while the interaction flag is set, and the selection is
    // checked after each step.
    void OnMouseDown(const MQMouseEvent& event);
    void OnMouseDragged(const MQMouseEvent& event);
    void OnMouseUp(const MQMouseEvent& event);

    // ---- Notifications.
    void RegisterNotifications();
    void Notify(const MQNotification& notification) override;

    // ---- Commands.
    // False when the factory gives an empty command.
    bool RunCommand(MQCommandID command);
    bool UpdateCommand(const MQCommandUIObject& item);
    void SetCommandFactory(std::unique_ptr<MQTextPaneCommandFactory> factory);

    bool IsInteractionActive() const { return mInteractionActive; }
    void SetInteractionActive(bool active) { mInteractionActive = active; }
    bool IsDocumentOpening() const { return mDocumentOpening; }

protected:
    // Hooks of the derived panes.
    virtual void SelectionMoved(std::pair<std::int32_t, std::int32_t> /*old*/) {}
    virtual void TextChanged() {}
    virtual void ScrollPositionChanged() {}
    // The application's Undo, run only when it is enabled. No application
    // command route yet: the key is not used.
    virtual bool PerformApplicationCommandIfEnabled(MQCommandID /*command*/) { return false; }

private:
    void PrepareFully();

    std::int32_t mCachedSelectionStart;
    std::int32_t mCachedSelectionEnd;
    bool mInteractionActive = false;
    std::unique_ptr<MQTextPaneCommandFactory> mCommandFactory;
    // Empty until a drawing is prepared.
    std::optional<MQPaintSurface> mDrawSurface;
    MQFontDesc mSelectionFont;
    bool mDocumentOpening = false;
};

// Holds a display's interaction flag for a scope, so that meanwhile its
// drawing preparation only rebinds the paint surface.
class MQInteractionGuard {
public:
    explicit MQInteractionGuard(MQTextDisplay& display) : mDisplay(display) { mDisplay.SetInteractionActive(true); }
    MQInteractionGuard(const MQInteractionGuard&) = delete;
    MQInteractionGuard& operator=(const MQInteractionGuard&) = delete;
    ~MQInteractionGuard() { mDisplay.SetInteractionActive(false); }

private:
    MQTextDisplay& mDisplay;
};
