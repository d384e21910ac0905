// The script pane of a script window: the script text view, whose display
// pane is a script display, in a pane view of type 1.
#pragma once

#include "Common/Editor/MQScriptDisplay.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Shell/MCPaneView.h"

#include <memory>

class MQSPText;

// The platform pane that shows a script: element-aware display modes and
// the scene notices.
using MCScriptDisplay = MQScriptDisplayOn<MCTelaTextPP>;

// The text view of a script: its pane is a script display.
class MCScriptTextView : public MCTelaTextView {
public:
    explicit MCScriptTextView(QWidget* parent = nullptr);
    MCScriptDisplay* GetScriptDisplay() const;

protected:
    std::unique_ptr<MCTelaTextPP> CreateDisplayPaneImp() override;
};

class MCScriptView : public MCPaneView {
public:
    // Shows the text in a new script text view, in the mode given.
    MCScriptView(const std::shared_ptr<MQSPText>& text, std::int32_t mode);
    ~MCScriptView() override;

    MCScriptTextView* GetTextView() const;
};
