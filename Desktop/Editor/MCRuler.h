// The ruler model bound to its view: its origin follows the client's page
// in the view, mouse events arrive in view coordinates and are made
// ruler-relative, and invalidation and redraw go to the view. A press on an
// object starts tracking it; the release ends it.
#pragma once

#include "TelaText/Common/MQRuler.h"

#include "Common/Foundation/MQMouseEvent.h"

#include <QPointer>

#include <cstdint>

class MCRulerView;
class MCTelaTextView;
class MQMouseListener;

class MCRuler : public MQRuler {
public:
    explicit MCRuler(MCRulerView& view);
    ~MCRuler() override;

    bool IsShown() const override;
    // Where the client draws the page's left edge.
    MQPoint GetOrigin() const override;
    MQRect GetRulerRect() const override;
    void Invalidate(const MQRect& rect) override;
    bool Redraw() override;
    // The view fills its whole width itself before the ruler draws, moved
    // by its origin.
    void DrawBackground(MQGraphics& graphics) override;

    // Points in view coordinates. A locked ruler tracks nothing.
    void MouseDown(const MQMouseEvent& event);
    void MouseDragged(const MQMouseEvent& event);
    void MouseUp(const MQMouseEvent& event);
    // While tracking, one more drag.
    void MouseExited(const MQMouseEvent& event);
    bool IsTracking() const { return mTracked != nullptr; }
    // A drag that gets no release (a new client, the ruler hidden or gone)
    // ends as a release at its last point would: the shared draggers must
    // not keep objects of a ruler that changed.
    void EndTracking();
    void SetClient(MQRulerClient* client, bool showTabs) override;
    // While the view handles a key its notices only mark the ruler due
    // (a key sends several); KeyEnded updates it once.
    void Notify(const MQNotification& notification) override;
    void SetKeyView(const MCTelaTextView* view);
    void KeyEnded();

private:
    MQMouseEvent ToRuler(const MQMouseEvent& event) const;

    MCRulerView& mView;
    MQMouseListener* mTracked = nullptr;
    MQMouseEvent mLastEvent;
    QPointer<const MCTelaTextView> mKeyView;
    bool mDueAfterKey = false;
    // The key view's text as the ruler last read it: its change stamp and
    // caret; none for a range, a text another pane drives, or a read that
    // may not have happened.
    struct ReadState {
        std::int64_t stamp = -1;
        std::int32_t caret = -1;
    };
    ReadState KeyViewState() const;
    ReadState mShown;
};
