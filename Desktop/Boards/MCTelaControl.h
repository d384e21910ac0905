// The rich-text field of a board item: an edit view bound to one text
// attribute of one item, inside the item's box. The box makes one per text
// attribute, tabs between them, is told when editing begins and ends, and
// records their undo steps.
#pragma once

#include "Common/Boards/MQAttributeValue.h"
#include "Common/Boards/MQItem.h"
#include "Desktop/ScenePanes/MCSceneSummaryEditView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class MCItemBox;
class MQTelaText;

class MCTelaControl : public MCSceneSummaryEditView {
    Q_OBJECT

public:
    // The names of the notices a control posts (no subject).
    static constexpr const char* kGainedFocus = "Control Gained Focus";
    static constexpr const char* kLostFocus = "Control Lost Focus";
    static constexpr const char* kBoardEdited = "Beat Board Was Edited";
    // How long a right click that activated the application waits.
    static constexpr int kRightClickDelayMilliseconds = 250;

    MCTelaControl(const MQAttributeControlSpec& spec, const std::string& keyName,
                  const std::shared_ptr<MQTextAttributeValue>& value, const std::shared_ptr<MQItem>& item,
                  QWidget* parent = nullptr);
    ~MCTelaControl() override;

    // "Arial" 12, plain, at the start, the cue banner as placeholder.
    void initializeTelaText();
    bool isTelaTextInitialized() const { return mInitialized; }

    const std::string& keyName() const { return mKeyName; }
    bool wantsFirstFocus() const { return mSpec.mWantsFirstFocus; }
    std::uint32_t editControlID() const { return mSpec.mTabOrder; }
    bool isEditable() const { return mSpec.mType != 0; }
    const QString& placeholder() const { return mPlaceholder; }
    void updateDisplay() { retrieveValue(); }
    // The text object is the value: nothing to fetch.
    void retrieveValue() {}
    // The text's latest undo step ends here.
    void applyValue();
    void prepareUndoForItemControl() override;

    // Only an editable item that still exists takes the focus.
    bool acceptsFirstResponder() const;
    // Paste only with plain text or the engine's scrap on the clipboard.
    bool validatePaste() const;
    void paste() override;
    void cut() override;

    void keyDown(QKeyEvent* event) override;
    void rightMouseDown(QMouseEvent* event) override;
    void finishRightMouseDown();
    // Draws the field unless the box should use its cache or nothing is
    // there to draw; true when it drew. Asked to draw while the box caches
    // and nothing of the control is visible, it logs and draws nothing.
    bool drawRect();

    // Whether the application is active; a test may stand in for the
    // window system.
    using ActiveQuery = std::function<bool()>;
    static void SetApplicationActiveQuery(ActiveQuery query);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    MCItemBox* box() const;
    void becomeFirstResponder();
    void resignFirstResponder();

    MQAttributeControlSpec mSpec;
    std::string mKeyName;
    std::weak_ptr<MQTextAttributeValue> mValue;
    std::weak_ptr<MQItem> mItem;
    bool mInitialized = false;
    bool mFocused = false;
    QString mPlaceholder;
};
