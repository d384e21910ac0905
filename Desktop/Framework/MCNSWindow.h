// A palette or other non-document window owned by its handle: tagged views
// reached by tag, and a frame kept in the preferences under the window's
// name between runs.
#pragma once

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQCommandID.h"
#include "Desktop/Framework/MCWindow.h"

#include <QPointer>

#include <memory>

class QWidget;

class MCNSWindow {
public:
    // Takes the window (null for none), remembers its frame as made and then
    // gives it the frame stored under its name, if any: always the size, and
    // the position where the window system lets programs place windows.
    // An empty name keeps nothing.
    MCNSWindow(const MQString& name, std::unique_ptr<QWidget> window);
    MCNSWindow(const MCNSWindow&) = delete;
    MCNSWindow& operator=(const MCNSWindow&) = delete;
    // Stores the frame, then closes and deletes the window.
    virtual ~MCNSWindow();

    void Show();
    void Hide();
    bool IsVisible() const;
    bool IsKey() const;
    void MakeKey();

    // Empty without a window.
    MQRect GetFrame() const;
    void SetFrame(const MQRect& frame);
    MQRect GetInitialFrame() const { return mInitialFrame; }

    const MQString& GetName() const { return mName; }
    // The preference key of the stored frame.
    MQString GetFrameKey() const;
    // Also done whenever the window is hidden or closed.
    void SaveFrame() const;
    QWidget* GetNSWindow() const;
    QWidget* GetController() const { return GetNSWindow(); }
    // The first child widget with that tag (MCSetTag), or null.
    QWidget* GetViewWithTag(MQCommandID tag) const;

    // For labels, line edits, buttons and combo boxes.
    void SetTextOfView(const MQString& text, MQCommandID tag);
    // Empty when no view has the tag.
    MQString GetTextOfView(MQCommandID tag) const;
    void EnableView(MQCommandID tag);
    void DisableView(MQCommandID tag);

private:
    class FrameKeeper;

    void RestoreFrame();

    MQString mName;
    QPointer<QWidget> mWindow;
    // Frame and visibility as for any window.
    MCWindow mFrame;
    MQRect mInitialFrame;
    std::unique_ptr<FrameKeeper> mKeeper;
};
