// The pane of a script text view: the platform text pane joined to the
// script display, so that plugging a script installs the script pane's key
// rules and commands (the secure document's commands for a secure one).
#pragma once

#include "Desktop/Editor/MCTelaTextPP.h"

#include "Common/Editor/MQScriptDisplay.h"

#include <memory>

class MCScriptDisplay : public MQScriptDisplayOn<MCTelaTextPP> {
public:
    explicit MCScriptDisplay(QWidget* view = nullptr);
    ~MCScriptDisplay() override;

    // Connects the text as every pane does, then the script pane's set-up.
    void Plug(const std::shared_ptr<MQTelaText>& text) override;
    // The document's secure flag: the ruler locks and the pane's commands
    // become the secure document's.
    void SetDocumentSecure(bool secure);
    bool IsDocumentSecure() const { return mDocumentSecure; }

private:
    void InstallFactories();

    bool mDocumentSecure = false;
};
