// The base of the scene panes' cells on Qt: the scene it shows, the scene
// colour, the drop indicator and the selection frame; which clicks reach
// its fields (only a selected cell's, never a right click); the heading
// line's three fields; and the eight scene-view notifications, signals to
// the controller that made the cell. The fields are code-built widgets.
#pragma once

#include "Desktop/ScenePanes/GVCollectionView.h"

#include "Common/ScriptDocuments/MQSceneRef.h"

#include <QLineEdit>
#include <QValidator>

#include <cstdint>
#include <vector>

class QLabel;

// The notifications, by name; the user info's two keys ride as arguments.
namespace MCSceneViewNotifications {
inline constexpr const char* kHeadingEditBegan = "SceneViewHeadingEditBegan";
inline constexpr const char* kHeadingEditEnded = "SceneViewHeadingEditEnded";
inline constexpr const char* kSummaryEditBegan = "SceneViewSummaryEditBegan";
inline constexpr const char* kSummaryEditEnded = "SceneViewSummaryEditEnded";
inline constexpr const char* kTitleEditBegan = "SceneViewTitleEditBegan";
inline constexpr const char* kTitleEditEnded = "SceneViewTitleEditEnded";
inline constexpr const char* kTab = "SceneViewTab";
inline constexpr const char* kBacktab = "SceneViewBacktab";
} // namespace MCSceneViewNotifications

// Headings in capitals as they are typed, from our own Mac Roman table:
// the caret stays where it was, and a character a script cannot hold is
// refused.
class MCSceneHeadingValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    // The capitals of the text; false when a character has no Mac Roman form.
    static bool ToCapitals(QString& text);
};

class MCSceneCellView;

// An editable one-line field of a cell: it takes the keyboard only on a
// selected cell, shows a background while edited, tells its cell when the
// edit begins, and turns Tab and Shift-Tab into the cell's notifications.
class MCSceneTextField : public QLineEdit {
    Q_OBJECT
public:
    MCSceneTextField(MCSceneCellView* parentCell, const char* beganNotification);
    ~MCSceneTextField() override;
    MCSceneCellView* GetParentCell() const { return mParentCell; }
    void SetDrawsBackground(bool draws);
    bool DrawsBackground() const { return mDrawsBackground; }
    bool IsEditing() const { return mEditing; }

signals:
    // The edit that began when the field took the keyboard is over: the
    // field lost it, or Return gave it back to the grid.
    void EditingEnded();

protected:
    bool event(QEvent* event) override;
    // Return ends the edit here: it does not go on to start another.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    MCSceneCellView* mParentCell;
    const char* mBeganNotification;
    bool mDrawsBackground = false;
    bool mEditing = false;
};

// The grid a widget of a cell stands in, or null.
GVCollectionView* MCGridOf(QWidget* widget);

class MCSceneCellView : public GVCollectionViewCell {
    Q_OBJECT
public:
    // Drop indicator sides.
    enum : int { kNoSide = 0, kTop = 1, kBottom = 2, kLeft = 3, kRight = 4 };

    explicit MCSceneCellView(const QString& reuseIdentifier, QWidget* parent = nullptr);
    ~MCSceneCellView() override;

    const MQSceneRef& GetScene() const { return mScene; }
    // The base only stores it; the subclasses fill their fields.
    virtual void SetScene(const MQSceneRef& scene);
    int GetDropIndicatorSide() const { return mDropIndicatorSide; }
    void SetDropIndicatorSide(int side) { mDropIndicatorSide = side; }
    // Redraws when the side changed.
    virtual void SetDrawDropIndicatorOnSide(int side);
    std::int32_t GetDisplayMode() const { return mDisplayMode; }
    void SetDisplayMode(std::int32_t mode) { mDisplayMode = mode; }

    // The bounds inset by 5.
    QRectF ContentBounds() const override;
    // An unselected cell's fields let the clicks through and take no keyboard.
    void SetSelected(bool selected) override;

    // The heading line: the number as wide as its text and an "M", the page
    // label right-aligned at its right edge, the heading between them.
    static void AdjustPositionsForSceneHeading(QWidget& heading, QLabel& sceneNumber, QLabel& pageNumber);
    // "Doc Modified" on the scene's script text.
    void SetDocumentModified();
    void SendMsg(const char* name, QObject* object);

    // Whether a click with these buttons and modifiers on a field goes to the
    // grid instead: an unselected cell, a right button; the subclasses add.
    virtual bool ClickGoesToGrid(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const;

signals:
    // A scene-view notification: its name, the field concerned, the cell's
    // index ("SceneIndex") and identifier ("CellIdentifier").
    void SceneViewNotification(const QString& name, QObject* object, int sceneIndex, const QString& cellIdentifier);

protected:
    // The fields that take clicks and keys on a selected cell.
    virtual std::vector<QWidget*> GetEditableFields() const { return {}; }
    // Watches the fields so that a click meant for the grid reaches it.
    void WatchField(QWidget* field);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void DrawSceneColor(QPainter& painter, const QRectF& rect) const;
    void DrawDropIndicator(QPainter& painter) const;
    void DrawSelection(QPainter& painter) override;

private:
    MQSceneRef mScene{0, nullptr};
    int mDropIndicatorSide = kNoSide;
    std::int32_t mDisplayMode = 0;
};
