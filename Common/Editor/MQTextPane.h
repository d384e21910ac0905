// The base of every pane that shows one text and takes its keys and mouse
// events: it owns the key handler factory, blinks the caret ten times a
// second and forwards scrolling and drags to the text.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQMouseListener.h"
#include "Common/Foundation/MQPeriodicAction.h"

#include <memory>

class MQKeyEvent;
class MQKeyHandlerFactory;
class MQPeriodicActionInvoker;
class MQRangeSpec;
class MQScrollable;
class MQTextInterface;

class MQTextPane : public MQPeriodicAction, public MQMouseListener {
public:
    // Starts the blink timer; needs the periodic-action factory.
    MQTextPane();
    MQTextPane(const MQTextPane&) = delete;
    MQTextPane& operator=(const MQTextPane&) = delete;
    ~MQTextPane() override;

    // One caret blink step of an active text.
    void DoPeriodicAction() override;
    // The caret blinks while the user types too.
    bool MustRunNow() const override { return true; }
    bool HasPendingWork() const override { return true; }

    // Null while no text is plugged.
    virtual MQTextInterface* GetTextInterface() const = 0;
    virtual void SetSelection(const MQRangeSpec& range, bool draw);
    virtual void SetScrollPosition(const MQPoint& position);
    void MouseDragged(const MQMouseEvent& event) override;
    // Scroll codes as MQScrollable::ScrollByUnits takes them.
    virtual void Scroll(int horizontal, int vertical);
    // The text's scrolling part, null without one.
    virtual MQScrollable* GetScrollable() const = 0;
    virtual void KeyDown(MQKeyEvent& event);
    virtual void ScrollSelectionIntoView() = 0;

    // Follows the selection's moving end.
    void ScrollToSelection();

    MQKeyHandlerFactory* GetKeyHandlerFactory() const { return mKeyHandlerFactory.get(); }
    // Replaces (and deletes) the previous factory.
    void SetKeyHandlerFactory(std::unique_ptr<MQKeyHandlerFactory> factory);

    // One shared listener that does nothing while none is set.
    MQMouseListener& GetMouseListener() const;
    void SetMouseListener(std::shared_ptr<MQMouseListener> listener) { mMouseListener = std::move(listener); }

private:
    std::unique_ptr<MQKeyHandlerFactory> mKeyHandlerFactory;
    std::unique_ptr<MQPeriodicActionInvoker> mBlinkTimer;
    std::shared_ptr<MQMouseListener> mMouseListener;
};
