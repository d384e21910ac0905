/*
 * Turns a navigation key press into selection and scrolling calls on a scene pane. The factory at
 * the end picks a handler class by key code; its Handle() runs Navigate(), which looks at the
 * modifiers and the Word-mimicking preference and then drives the pane. The middle classes hold
 * the flow for Home/End, page, left/right and up/down keys, while the leaf classes supply targets,
 * edges and limits. Handlers store no position: the helpers ask the pane again, so a value read
 * after a selection call can differ from one read before it.
 */
#include "Common/ScenePanes/MQScenePaneNavigators.h"

#include "Common/ScenePanes/MQScenePane.h"

#include "Common/Editor/MQKeyHandler.h"
#include "Common/Shell/MQAppPrefs.h"

#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"

#include <algorithm>
#include <cstdint>

namespace {

// The key handlers' base; the navigator's own pane navigator of the same
// name is another class.
class MQScenePaneNavigator : public MQKeyHandler {
public:
    MQScenePaneNavigator(MQScenePane& pane, const MQKeyEvent& event) : mPane(pane), mEvent(event) {}
    bool Handle() override { return Navigate(); }
    virtual bool Navigate() = 0;

protected:
    std::int32_t S() const { return mPane.GetLastSelectedScene(); }
    std::int32_t N() const { return mPane.GetSceneCount(); }
    // At least 1, because CurrentRow() divides by it and a pane reporting zero columns would
    // otherwise cause a division by zero.
    std::int32_t Columns() const { return std::max(mPane.GetColumnCount(), 1); }
    // Zero-based row of the last selected scene, worked out from its one-based number. With 3
    // columns, scene 5 gives next = 6 and 6 / 3 = 2, less 1 for the exact multiple: row 1. Scene 6
    // gives 7 / 3 = 2 with a remainder, so row 2.
    std::int32_t CurrentRow() const
    {
        const std::int32_t next = S() + 1;
        return next / Columns() - (next % Columns() == 0 ? 1 : 0);
    }
    std::int32_t RowStart() const { return CurrentRow() * Columns(); }
    // The last row may be short, so its end is capped at the last scene: 7 scenes in 3 columns
    // with scene 6 selected give min(8, 6) = 6.
    std::int32_t RowEnd() const { return std::min(CurrentRow() * Columns() + Columns() - 1, N() - 1); }
    static bool MimicsWord() { return MQAppPrefs::GetNavigationKeysMimicWord(); }
    bool Command() const { return mEvent.IsCommandDown(); }
    bool Shift() const { return mEvent.IsShiftDown(); }

    // Held by reference, so a handler must not outlive its pane; the event below is a copy and may
    // go away earlier.
    MQScenePane& mPane;
    MQKeyEvent mEvent;
};

class MQScenePaneHomeEndNavigator : public MQScenePaneNavigator {
public:
    using MQScenePaneNavigator::MQScenePaneNavigator;
    // Without the Word preference the key only scrolls and leaves the selection alone. With it,
    // Command picks the document's edge and its absence the row's; Shift extends only together
    // with Command.
    bool Navigate() override
    {
        if (!MimicsWord()) {
            mPane.ScrollSceneToTop(DocumentEdge());
            return true;
        }
        if (Command()) {
            if (Shift())
                mPane.ExtendSelectionTo(DocumentEdge());
            else
                mPane.SelectScene(DocumentEdge());
        } else {
            mPane.SelectScene(RowEdge());
        }
        // S() is asked after the selection call, so the pane scrolls to whichever scene it now
        // reports as last selected.
        mPane.ScrollToScene(S());
        return true;
    }
    virtual std::int32_t RowEdge() const = 0;
    virtual std::int32_t DocumentEdge() const = 0;
};

class MQScenePaneHomeNavigator : public MQScenePaneHomeEndNavigator {
public:
    using MQScenePaneHomeEndNavigator::MQScenePaneHomeEndNavigator;
    std::int32_t RowEdge() const override { return RowStart(); }
    std::int32_t DocumentEdge() const override { return 0; }
};

class MQScenePaneEndNavigator : public MQScenePaneHomeEndNavigator {
public:
    using MQScenePaneHomeEndNavigator::MQScenePaneHomeEndNavigator;
    std::int32_t RowEdge() const override { return RowEnd(); }
    std::int32_t DocumentEdge() const override { return N() - 1; }
};

class MQScenePanePageNavigator : public MQScenePaneNavigator {
public:
    using MQScenePaneNavigator::MQScenePaneNavigator;
    // The selection moves only under the Word preference, but the pane scrolls by a page either
    // way. An item height of zero or less returns false before anything changes.
    bool Navigate() override
    {
        if (mPane.GetItemHeight() <= 0)
            return false;
        if (MimicsWord()) {
            if (Shift())
                mPane.ExtendSelectionTo(Target());
            else
                mPane.SelectScene(Target());
        }
        mPane.ScrollBy(ScrollDelta());
        return true;
    }
    virtual std::int32_t Target() const = 0;
    virtual std::int32_t ScrollDelta() const = 0;

protected:
    // Whole rows in view, at least one.
    std::int32_t P() const
    {
        const std::int32_t height = mPane.GetItemHeight();
        // Integer division drops a row that is only partly in view: 250 / 100 = 2. A view 80 high
        // gives 0, raised to 1 below so that paging still moves.
        const std::int32_t rows = height > 0 ? mPane.GetVisibleRect().size.height / height : 0;
        return rows == 0 ? 1 : rows;
    }
};

class MQScenePanePageUpNavigator : public MQScenePanePageNavigator {
public:
    using MQScenePanePageNavigator::MQScenePanePageNavigator;
    // With 2 rows of 3 columns in view a page is 6 scenes, so from scene 4 the result -2 is
    // clamped to 0.
    std::int32_t Target() const override { return std::max(S() - P() * Columns(), 0); }
    std::int32_t ScrollDelta() const override { return -(P() * mPane.GetItemHeight()); }
};

class MQScenePanePageDownNavigator : public MQScenePanePageNavigator {
public:
    using MQScenePanePageNavigator::MQScenePanePageNavigator;
    // Clamped to the last scene, which can change the column: with 10 scenes and a page of 6,
    // scene 5 gives 11, which becomes 9.
    std::int32_t Target() const override
    {
        const std::int32_t target = S() + P() * Columns();
        return target < N() ? target : N() - 1;
    }
    std::int32_t ScrollDelta() const override { return P() * mPane.GetItemHeight(); }
};

class MQScenePaneSceneNavigator : public MQScenePaneNavigator {
public:
    using MQScenePaneNavigator::MQScenePaneNavigator;
    // Command jumps to the row's edge only without the Word preference, and Shift is then ignored.
    // At the first or last scene CanMove() stops the move, yet the pane still scrolls to the
    // selected scene.
    bool Navigate() override
    {
        if (!MimicsWord() && Command()) {
            mPane.SelectScene(RowEdge());
        } else if (CanMove()) {
            if (Shift())
                mPane.ExtendSelectionTo(Target());
            else
                mPane.SelectScene(Target());
        }
        mPane.ScrollToScene(S());
        return true;
    }
    virtual std::int32_t Target() const = 0;
    virtual std::int32_t RowEdge() const = 0;
    virtual bool CanMove() const = 0;
};

class MQScenePaneSceneLeftNavigator : public MQScenePaneSceneNavigator {
public:
    using MQScenePaneSceneNavigator::MQScenePaneSceneNavigator;
    std::int32_t Target() const override { return S() - 1; }
    std::int32_t RowEdge() const override { return RowStart(); }
    bool CanMove() const override { return S() > 0; }
};

class MQScenePaneSceneRightNavigator : public MQScenePaneSceneNavigator {
public:
    using MQScenePaneSceneNavigator::MQScenePaneSceneNavigator;
    std::int32_t Target() const override { return S() + 1; }
    std::int32_t RowEdge() const override { return RowEnd(); }
    bool CanMove() const override { return S() < N() - 1; }
};

class MQScenePaneRowNavigator : public MQScenePaneNavigator {
public:
    using MQScenePaneNavigator::MQScenePaneNavigator;
    bool Navigate() override
    {
        if (!MimicsWord() && Command()) {
            mPane.SelectScene(DocumentEdge());
            mPane.ScrollToScene(DocumentEdge());
        } else if (CanMove()) {
            // Target() depends on S(), so it is read once, before the pane is changed; scrolling
            // and selecting then use the same scene.
            const std::int32_t target = Target();
            mPane.ScrollToScene(target);
            if (Shift())
                mPane.ExtendSelectionTo(target);
            else
                mPane.SelectScene(target);
        } else if (Shift()) {
            // No scene lies straight above or below, so Shift extends to the document's edge: with
            // 7 scenes in 3 columns, Shift-Down from scene 4 reaches 6 and Shift-Up from scene 1
            // reaches 0. Without Shift nothing moves.
            mPane.ExtendSelectionTo(DocumentEdge());
        }
        return true;
    }
    virtual std::int32_t Target() const = 0;
    virtual bool CanMove() const = 0;
    virtual std::int32_t DocumentEdge() const = 0;
};

class MQScenePaneRowUpNavigator : public MQScenePaneRowNavigator {
public:
    using MQScenePaneRowNavigator::MQScenePaneRowNavigator;
    std::int32_t Target() const override { return S() - Columns(); }
    bool CanMove() const override { return S() >= Columns(); }
    std::int32_t DocumentEdge() const override { return 0; }
};

class MQScenePaneRowDownNavigator : public MQScenePaneRowNavigator {
public:
    using MQScenePaneRowNavigator::MQScenePaneRowNavigator;
    std::int32_t Target() const override { return S() + Columns(); }
    // A scene must exist directly below: with 7 scenes in 3 columns the limit is 4, so scene 3 may
    // go down to 6, while scene 4 may not, as 7 is past the end.
    bool CanMove() const override { return S() < N() - Columns(); }
    std::int32_t DocumentEdge() const override { return N() - 1; }
};

} // namespace

// Keys without a navigator get a null-object handler, so the caller receives a handler to call in
// every case.
std::unique_ptr<MQKeyHandler> MakeScenePaneKeyHandler(MQScenePane& pane, const MQKeyEvent& event)
{
    switch (event.GetKey().GetCode()) {
    case MQKey::kUpArrow: return std::make_unique<MQScenePaneRowUpNavigator>(pane, event);
    case MQKey::kDownArrow: return std::make_unique<MQScenePaneRowDownNavigator>(pane, event);
    case MQKey::kLeftArrow: return std::make_unique<MQScenePaneSceneLeftNavigator>(pane, event);
    case MQKey::kRightArrow: return std::make_unique<MQScenePaneSceneRightNavigator>(pane, event);
    case MQKey::kPageUp: return std::make_unique<MQScenePanePageUpNavigator>(pane, event);
    case MQKey::kPageDown: return std::make_unique<MQScenePanePageDownNavigator>(pane, event);
    case MQKey::kHome: return std::make_unique<MQScenePaneHomeNavigator>(pane, event);
    case MQKey::kEnd: return std::make_unique<MQScenePaneEndNavigator>(pane, event);
    default: return std::make_unique<MQNullKeyHandler>();
    }
}
