// The text view of a script pane: its pane is a script display.
#pragma once

#include "Desktop/Editor/MCTelaTextView.h"

class MCScriptDisplay;

class MCScriptTelaTextView : public MCTelaTextView {
    Q_OBJECT

public:
    explicit MCScriptTelaTextView(QWidget* parent = nullptr);
    ~MCScriptTelaTextView() override;

    // Null after EndTelaText.
    MCScriptDisplay* GetScriptDisplay() const;

protected:
    std::unique_ptr<MCTelaTextPP> CreateDisplayPaneImp() override;
};
