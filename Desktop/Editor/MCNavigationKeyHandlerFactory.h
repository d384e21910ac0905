// The navigation keys of the desktop text panes: which navigator, selection
// extender or scroller each arrow, Home, End and page key gets with its
// modifiers, in the two layouts the preference "Navigation Keys Mimic Word"
// chooses between (read anew for every key).
#pragma once

#include "Common/Editor/MQKeyHandlerFactory.h"
#include "Common/Editor/MQTextNavigatorImp.h"

#include <cstdint>

// The preference "Navigation Keys Mimic Word": true when on or not stored.
bool MCNavigationKeysMimicWord();

class MCNavigationKeyHandlerFactory : public MQNavigationKeyHandlerFactory {
public:
    // True when the preference is on or not stored.
    virtual bool MimicsWord() const;

protected:
    std::unique_ptr<MQKeyHandler> CreateRightArrowHandler(const MQKeyEvent& event, MQTextPane& pane) override;
    std::unique_ptr<MQKeyHandler> CreateLeftArrowHandler(const MQKeyEvent& event, MQTextPane& pane) override;
    std::unique_ptr<MQKeyHandler> CreateUpArrowHandler(const MQKeyEvent& event, MQTextPane& pane) override;
    std::unique_ptr<MQKeyHandler> CreateDownArrowHandler(const MQKeyEvent& event, MQTextPane& pane) override;
    std::unique_ptr<MQKeyHandler> CreateHomeHandler(const MQKeyEvent& event, MQTextPane& pane) override;
    std::unique_ptr<MQKeyHandler> CreateEndHandler(const MQKeyEvent& event, MQTextPane& pane) override;
    std::unique_ptr<MQKeyHandler> CreatePageUpHandler(const MQKeyEvent& event, MQTextPane& pane) override;
    std::unique_ptr<MQKeyHandler> CreatePageDownHandler(const MQKeyEvent& event, MQTextPane& pane) override;
};

// Scrolls the pane by a scroll code (3 a view down, 4 a view up, 5 to the
// top, 6 to the end); the selection stays.
class MCDocScroller : public MQTextNavigatorImp {
public:
    MCDocScroller(MQTextPane* pane, std::int32_t scrollCode) : MQTextNavigatorImp(pane), mScrollCode(scrollCode) {}
    bool Handle() override;
    std::int32_t GetScrollCode() const { return mScrollCode; }

private:
    std::int32_t mScrollCode;
};
