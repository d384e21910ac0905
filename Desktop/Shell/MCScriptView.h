// The script pane of a script window: the script view controller, whose
// text view's display pane is a script display, in a pane view of type 1.
#pragma once

#include "Desktop/Editor/MCScriptDisplay.h"
#include "Desktop/Editor/MCScriptTelaTextView.h"
#include "Desktop/Shell/MCPaneView.h"
#include "Desktop/Shell/MCScriptViewController.h"

#include <memory>

class MQSPText;

class MCScriptView : public MCPaneView {
public:
    // Shows the text in a new script view controller, in the mode given.
    MCScriptView(const std::shared_ptr<MQSPText>& text, std::int32_t mode);
    ~MCScriptView() override;

    MCScriptViewController* GetController() const;
    MCScriptTelaTextView* GetTextView() const;
};
