// An index card on Qt: scene number, heading and page label over the
// summary (view mode 3) or the scene's script text (mode 4, read-only).
// The heading and the summary are edited in place and stored with undo.
#pragma once

#include "Desktop/ScenePanes/MCSceneCellView.h"

#include "Common/Framework/MQFontSpec.h"

#include <QPlainTextEdit>

class MCIndexCardCellView;
class QLabel;

class MCIndexSceneHeadingTextField : public MCSceneTextField {
    Q_OBJECT
public:
    explicit MCIndexSceneHeadingTextField(MCSceneCellView* parentCell);
};

// The summary: Tab goes to the next card, Shift-Tab to the heading; it
// takes the keyboard only on a selected card in summary mode, and the wheel
// scrolls it only while it has the keyboard.
class MCIndexSummaryTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MCIndexSummaryTextView(MCIndexCardCellView* parentCell);
    ~MCIndexSummaryTextView() override;
    MCIndexCardCellView* GetParentCell() const { return mParentCell; }
    void SetDrawsBackground(bool draws);
    bool IsEditing() const { return mEditing; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    MCIndexCardCellView* mParentCell;
    bool mEditing = false;
};

class MCIndexCardCellView : public MCSceneCellView {
    Q_OBJECT
public:
    // The heading line's top, the fields' side inset, and the rule's gap.
    static constexpr int kHeadingTop = 3;
    static constexpr int kSideInset = 8;
    static constexpr int kSummaryGap = 2;
    static constexpr int kBottomInset = 3;
    // Less room than this below the heading line shows no summary.
    static constexpr int kLeastSummaryRoom = 10;

    MCIndexCardCellView(const QString& reuseIdentifier, const MQFontSpec& paneFont);
    ~MCIndexCardCellView() override;

    // The heading line is 1.75 × the heading font's size high.
    void AdjustViewSizesForFont(const MQFontSpec& paneFont);
    double GetHeadingLineHeight() const { return mHeadingHeight; }
    void SetScene(const MQSceneRef& scene) override;
    // The scene's paragraphs but its heading, each followed by a blank line.
    static std::string ScriptText(const MQSceneRef& scene);
    // Changed text only: one undo step each (16, 1014).
    void CommitHeading();
    void CommitSummary();
    void ChangeSceneHeading();
    void TextDidEndEditing();
    void SetSelected(bool selected) override;
    bool ClickGoesToGrid(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const override;
    // Whether the summary area is in the card now.
    bool IsSummaryShown() const;

    MCSceneTextField* GetSceneHeading() const { return mSceneHeading; }
    MCIndexSummaryTextView* GetSummaryView() const { return mSummaryView; }
    QLabel* GetSceneNumber() const { return mSceneNumber; }
    QLabel* GetPageNumber() const { return mPageNumber; }

protected:
    std::vector<QWidget*> GetEditableFields() const override;
    void DrawRect(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();

    QLabel* mSceneNumber;
    MCSceneTextField* mSceneHeading;
    QLabel* mPageNumber;
    MCIndexSummaryTextView* mSummaryView;
    double mHeadingHeight = 0.0;
    bool mOmitted = false;
};
