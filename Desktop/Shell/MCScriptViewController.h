// The script pane of a script window: the text view controller's ruler,
// scroll bars and placards around a script text view, with two placards of
// its own: the element pop-up, which shows and changes the element of the
// paragraph at the caret, and the scene button, which shows the scene there.
#pragma once

#include "Desktop/Editor/MCTelaTextViewController.h"
#include "Desktop/Shell/MCCommandValidation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MCScriptTelaTextView;
class MQElement;
class MQSPText;
class MQScript;
class QComboBox;
class QPushButton;

class MCScriptViewController : public MCTelaTextViewController, public MCCommandUpdater {
    Q_OBJECT

public:
    static constexpr std::int32_t kChangeElementCommand = 52000;

    explicit MCScriptViewController(const std::shared_ptr<MQSPText>& text, QWidget* parent = nullptr);
    ~MCScriptViewController() override;

    MCScriptTelaTextView* GetScriptTextView() const;
    QComboBox* elementPopup() const { return mElementPopup; }
    QPushButton* sceneButton() const { return mSceneButton; }
    // Null for a text that is no script text.
    MQSPText* GetScriptText() const;
    MQScript* GetScript() const;

    // The pop-up lists the script's elements in table order.
    void BuildElementTitles();
    // Selects the element of the paragraph at the pane's cached selection.
    void SyncElementSelection();
    // That paragraph's element; null without a script.
    const MQElement* CurrentElement() const;
    // The scene at the caret, or at the top of the view when the caret is
    // out of sight.
    void SyncSceneTitle();
    void UpdatePlacards();
    // The element whose name is the title goes to the caret's paragraph.
    void PerformChangeElement(const QString& title);
    void PerformGotoSceneCommand();

    void ScriptDidScroll() override;
    void AfterKey() override;
    bool HasRulerTabStops() const override { return false; }
    void Notify(const MQNotification& notification) override;
    // The Change Element command and the script text view's own items,
    // then the text view controller's.
    bool UpdateCommand(const MQCommandUIObject& item) override;
    // Dual Dialogue, Select Scene and the bookmark items, then the
    // controller's own.
    bool PerformAction(const std::string& action, MQCommandID tag) override;

protected:
    MCTelaTextView* CreateTextView(QWidget* parent) override;

private:
    // True when the view is handling a key: the placards then follow once,
    // after it, instead of after each of its notices.
    bool SyncAfterKey();
    void SyncPlacardsDue();

    QComboBox* mElementPopup = nullptr;
    bool mPlacardsDue = false;
    QPushButton* mSceneButton = nullptr;
    // The scene heading last found for the scene button, and the offset
    // and text state it was found for.
    struct HeadingKey {
        std::int32_t offset = -1;
        std::int64_t changes = 0;
        std::int32_t length = -1;
        bool operator==(const HeadingKey&) const = default;
    };
    HeadingKey mHeadingKey;
    std::int32_t mHeading = -1;
    // The scene number the button's title was built from.
    std::optional<std::string> mShownNumber;
    // The popup's item last chosen for the element at the offset, and the
    // text and element table it was found in.
    struct ShownElement {
        std::int32_t offset = -1;
        std::int64_t changes = -1;
        std::uint64_t elements = 0;
        int index = -1;
    };
    ShownElement mShownElement;
};
