// The rich-text field of a board item: an edit view bound to one text
// attribute of one item, inside the item's box. The box makes one per text
// attribute, tabs between them, is told when editing begins and ends, and
// records their undo steps.
#pragma once

#include "Common/Boards/MQAttributeValue.h"
#include "Common/Boards/MQItem.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class MCTelaControl;
class MQTelaText;

// The least of the index card summary editor: a widget over a text that
// it makes active while it edits and gives the keys to.
class MCSceneSummaryEditView : public QWidget {
    Q_OBJECT

public:
    explicit MCSceneSummaryEditView(const QRect& frame, QWidget* parent = nullptr);
    ~MCSceneSummaryEditView() override;

    const std::shared_ptr<MQTelaText>& GetText() const { return mText; }
    // The text edited; only while it binds is the edit its change listener.
    void BindText(std::shared_ptr<MQTelaText> text);
    // The text active, the caret at its end.
    void BeginEditing();
    // The caret at the start, the text inactive.
    void EndEditing();
    bool IsEditing() const { return mEditing; }
    void SetBackgroundColor(const QColor& color) { mBackground = color; }
    const QColor& GetBackgroundColor() const { return mBackground; }

    virtual void keyDown(QKeyEvent* event);
    virtual void rightMouseDown(QMouseEvent* event);
    // Right clicks the editor handled, for tests (its menu lands with it).
    int rightClicksHandled() const { return mRightClicks; }
    virtual void paste();

protected:
    // Tab and Shift+Tab are the field's keys, not the focus chain's.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    virtual void drawContent();

private:
    std::shared_ptr<MQTelaText> mText;
    QColor mBackground = Qt::white;
    bool mEditing = false;
    int mRightClicks = 0;
};

// The box of a board item, as its controls see it. A stand-in until the
// boards land: it records what its controls tell it.
class MCItemBox : public QWidget {
    Q_OBJECT

public:
    explicit MCItemBox(QWidget* parent = nullptr) : QWidget(parent) {}

    virtual void controlBeganEditing(std::uint32_t tabOrder);
    virtual void controlEndedEditing(MCTelaControl* control, bool tabEnter, bool backtab);
    virtual void prepareUndoForItemControl(MCTelaControl* control, MQTelaText* undoTarget);
    // While the box draws its cached image.
    bool isCaching() const { return mCaching; }
    void setCaching(bool caching) { mCaching = caching; }
    bool shouldUseCachedImage() const { return mUseCache; }
    void setShouldUseCachedImage(bool use) { mUseCache = use; }

    struct Ended {
        MCTelaControl* control;
        bool tabEnter;
        bool backtab;
    };
    std::vector<std::uint32_t> began;
    std::vector<Ended> ended;
    int undoPrepared = 0;

private:
    bool mCaching = false;
    bool mUseCache = false;
};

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
    void prepareUndoForItemControl();

    // Only an editable item that still exists takes the focus.
    bool acceptsFirstResponder() const;
    // Paste only with plain text or the engine's scrap on the clipboard.
    bool validatePaste() const;
    void paste() override;
    void cut();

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
