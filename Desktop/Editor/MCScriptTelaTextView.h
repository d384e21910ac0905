// The text view of a script pane: its pane is a script display, and its
// paragraphs show their controls.
#pragma once

#include "Desktop/Editor/MCTelaTextView.h"

class MCParagraphControls;
class MCScriptDisplay;

class MCScriptTelaTextView : public MCTelaTextView {
    Q_OBJECT

public:
    explicit MCScriptTelaTextView(QWidget* parent = nullptr);
    ~MCScriptTelaTextView() override;

    // Null after EndTelaText.
    MCScriptDisplay* GetScriptDisplay() const;
    MCParagraphControls& GetParagraphControls() const { return *mControls; }
    // The paragraph controls of what is visible now (after a scroll, a
    // resize, a zoom or an edit).
    void ResetCursorRects();

protected:
    std::unique_ptr<MCTelaTextPP> CreateDisplayPaneImp() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MCParagraphControls* mControls;
};
