// The key handler factory of script panes: the screenplay rules (which keys
// are swallowed, Tab, Space, the arrows and the alternates keys) before the
// plain factory's handlers.
#pragma once

#include "Common/Editor/MQKeyHandlerFactory.h"

class MQSPText;
class MQTextKeyEvent;

class MQScriptPaneKeyHandlerFactory : public MQKeyHandlerFactory {
public:
    // The text is not owned and outlives the factory.
    MQScriptPaneKeyHandlerFactory(MQSPText& text, std::unique_ptr<MQNavigationKeyHandlerFactory> navigation);

    std::unique_ptr<MQKeyHandler> CreateHandler(MQTextPane& pane, const MQKeyEvent& event) override;

    // Return inside a Scene Heading, Character, Parenthetical or Transition,
    // and Tab (Shift-Tab in Scene Heading and Action) before the end of a
    // paragraph (before a parenthetical's ")"), unless the paragraph is
    // empty or an empty parenthetical.
    bool ShouldSwallowKey(const MQTextKeyEvent& event) const;

private:
    MQSPText& mText;
};
