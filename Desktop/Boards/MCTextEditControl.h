// The one-line field of an item box: it shows one attribute of a board
// list item as text (a beat's title, or a read-only label such as the page
// goal), writes the edit back when editing ends as one undoable step, and
// follows changes of the value made elsewhere at once.
#pragma once

#include "Common/Boards/MQAttributeValueChangeNotificationHandler.h"
#include "Common/Boards/MQItem.h"

#include <QLineEdit>

#include <memory>
#include <string>

class MCItemBox;
class MQUndoable;
class MQNotification;
class MQValueBase;

class MCTextEditControl : public QLineEdit {
    Q_OBJECT

public:
    // The name of the font that means the field's own.
    static constexpr const char* kDefaultGuiFont = "DefaultGuiFont";

    MCTextEditControl(const MQAttributeControlSpec& spec, const std::string& keyName,
                      const std::weak_ptr<MQValueBase>& value, const std::weak_ptr<MQItem>& item,
                      QWidget* parent = nullptr);
    ~MCTextEditControl() override;

    bool isEditable() const { return mControlSpec.mType != 0; }
    bool isIdle() const { return mIsIdle; }
    const std::string& keyName() const { return mAttributeKeyName; }
    bool wantsFirstFocus() const { return mControlSpec.mWantsFirstFocus; }
    std::uint32_t editControlID() const { return mControlSpec.mTabOrder; }
    const MQAttributeControlSpec& controlSpec() const { return mControlSpec; }
    // The value changed: shown at once, the box's image outdated.
    void updateDisplay();
    std::string itemControlValue() const;
    void setItemControlValue(const std::string& text);
    // Shows the value: elided at the tail while idle when its control spec asks.
    void retrieveValue();
    // Stores the edited text; a change is one undo step of typing.
    void applyValue();
    void prepareUndoForItemControl(MQUndoable* undoable);
    void setSelectionToEnd();
    // The full value, as it is stored (the field may show it elided).
    const QString& fullText() const { return mFullText; }
    bool acceptsFirstResponder() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MCItemBox* box() const;
    void applyBackground();
    void endEditing();

    MQAttributeControlSpec mControlSpec;
    std::string mAttributeKeyName;
    std::weak_ptr<MQValueBase> mAttributeValue;
    std::weak_ptr<MQItem> mItem;
    bool mIsIdle = true;
    bool mEditing = false;
    QString mFullText;
    std::unique_ptr<MQAttributeValueChangeNotificationHandler<MCTextEditControl>> mObserver;
};

// A change of the observed value redraws the field (defined with it).
template <>
void MQAttributeValueChangeNotificationHandler<MCTextEditControl>::Notify(const MQNotification& notification);
