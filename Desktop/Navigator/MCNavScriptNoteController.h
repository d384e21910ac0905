// The ScriptNote viewer on the desktop: the name field, the colour and type
// pop-ups and the note text under the ScriptNote list. The name's end of
// editing, a chosen colour or type and the text's end of editing apply at
// once.
#pragma once

#include "Desktop/Navigator/MCNavPanelController.h"

#include "Common/Navigator/MQNavScriptNoteController.h"

#include <functional>
#include <memory>

class MCNavigatorTextField;
class MCNavigatorTextView;
class QComboBox;
class QLineEdit;
class QWidget;

class MCNavScriptNoteController : public MCNavPanelController, public MQNavScriptNoteController {
public:
    // What the "New Type..." dialog answers; tests set it.
    using TypeAsker = std::function<bool(std::string& name)>;
    static void SetTypeAsker(TypeAsker asker);

    MCNavScriptNoteController();
    ~MCNavScriptNoteController() override;

    QWidget* GetView() override;
    void MakeFirstResponderIn(QWidget* window) override;

    void SetNameText(const std::string& text) override;
    std::string GetNameText() const override;
    void SetColorIndex(std::int32_t index) override;
    std::int32_t GetColorIndex() const override;
    void SetNoteText(const std::string& text) override;
    std::string GetNoteText() const override;
    MQRange GetNoteTextSelection() const override;
    void SetNoteTextSelection(const MQRange& range) override;
    void SetTypeText(const std::string& text) override;
    std::string GetTypeText() const override;
    void EnableName(bool on) override;
    void EnableColor(bool on) override;
    void EnableNoteText(bool on) override;
    void EnableType(bool on) override;
    void FocusNoteText() override;
    void RebuildTypePopup() override;
    bool AskNewType(std::string& name) override;

    // The controls, for tests.
    QLineEdit* GetNameField() const;
    QComboBox* GetColorPopup() const { return mColor; }
    QComboBox* GetTypePopup() const { return mType; }
    MCNavigatorTextView* GetNoteView() const { return mText; }

protected:
    void FocusPane(MQDisplayPane* pane) override;

private:
    std::unique_ptr<QWidget> mView;
    MCNavigatorTextField* mName = nullptr;
    QComboBox* mColor = nullptr;
    QComboBox* mType = nullptr;
    MCNavigatorTextView* mText = nullptr;
};
