// The base of every document window: the window over its widget, the
// subject of the window notifications, and what the display manager asks
// of the front window (its document, text display, display pane). Windows
// of each kind fill in what they show.
#pragma once

#include "Desktop/Framework/MCWindow.h"

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQSubject.h"

#include <memory>

class MCDocument;
class MQDisplayPane;
class MQSplitView;
class MQTelaDocument;
class MQTextDisplay;
class QWidget;

class MCDocumentWindow : public MCWindow, public MQSubject {
public:
    // Neither the widget nor the document is owned.
    MCDocumentWindow(QWidget* window, MCDocument* document);
    MCDocumentWindow(const MCDocumentWindow&) = delete;
    MCDocumentWindow& operator=(const MCDocumentWindow&) = delete;
    // Posts "document window deactivated" first, so that the display
    // manager lets go of the window.
    ~MCDocumentWindow() override;

    // Kept on the screen chosen for the rectangle; see FrameOnScreen.
    void SetFrame(const MQRect& frame) override;
    virtual void SetFrameUnclipped(const MQRect& frame);
    // The part of the rectangle on the visible frame. A rectangle that would
    // keep less than 200 x 150 there (a frame saved on a screen that has
    // gone, say) is moved onto the screen instead, no larger than it.
    static MQRect FrameOnScreen(const MQRect& frame, const MQRect& visible);

    MCDocument* GetDocument() const { return mDocument; }
    // The core document when it is a text-engine document, else null.
    MQTelaDocument* GetCoreDocument() const;
    // What the window shows; a window without a text pane answers null.
    virtual MQTextDisplay* GetTextDisplay() const { return nullptr; }
    virtual MQDisplayPane* GetActiveDisplayPane() const;
    virtual bool IsScriptWindow() const { return false; }
    // The panes of a script window; null for any other.
    virtual MQSplitView* GetSplitView() const { return nullptr; }

    // While the window closes: set here, or its controller's.
    bool IsClosing() const;
    void SetClosing(bool closing) { mClosing = closing; }

    // The window became the active one: posts "document window activated",
    // so that the display manager answers for it. The widget's activation
    // tells it, as its minimising tells WindowDidMiniaturize; losing the
    // activation alone keeps the window in front.
    void WindowDidBecomeKey();
    // The window is no longer the front one: posts "document window
    // deactivated".
    void WindowDidResignKey();
    void WindowDidMiniaturize();

    // The live document window over the widget, null when there is none.
    static MCDocumentWindow* ForWidget(const QWidget* widget);

private:
    class ActivationWatcher;

    void PostDeactivated();

    MCDocument* mDocument;
    bool mClosing = false;
    std::unique_ptr<ActivationWatcher> mWatcher;
};
