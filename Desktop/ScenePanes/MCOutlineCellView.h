// A row of the outline on Qt: the heading line (scene number, heading, page
// label) and, each shown by the pane's switches, the first action line, the
// title and the summary. The heading and the title are edited in place and
// stored with undo; the action and the summary are read-only here.
#pragma once

#include "Desktop/ScenePanes/MCSceneCellView.h"

#include "Common/Framework/MQFontSpec.h"

class QLabel;

class MCOutlineSceneHeadingTextField : public MCSceneTextField {
    Q_OBJECT
public:
    explicit MCOutlineSceneHeadingTextField(MCSceneCellView* parentCell);
};

class MCOutlineTitleTextField : public MCSceneTextField {
    Q_OBJECT
public:
    explicit MCOutlineTitleTextField(MCSceneCellView* parentCell);
};

class MCOutlineCellView : public MCSceneCellView {
    Q_OBJECT
public:
    // The row's margins and the left edge of the optional lines.
    static constexpr int kTopMargin = 10;
    static constexpr int kBottomMargin = 10;
    static constexpr int kSideMargin = 10;
    static constexpr int kOptionalIndent = 30;

    // Fields in the fonts made from the pane font.
    MCOutlineCellView(const QString& reuseIdentifier, const MQFontSpec& paneFont);
    ~MCOutlineCellView() override;

    // The heights of the heading line and of one optional line for a pane font.
    static int HeadingHeightFor(const MQFontSpec& paneFont);
    static int LineHeightFor(const MQFontSpec& paneFont);
    // A row's height with the fields shown.
    static int RowHeightFor(const MQFontSpec& paneFont, bool title, bool action, bool summary);

    void SetScene(const MQSceneRef& scene) override;
    // The first Action paragraph of the scene, in capitals when its
    // element's font is.
    static std::string ActionTextForScene(const MQSceneRef& scene);
    void AdjustOptionalFieldPositions();
    // Stores an edited heading (undo 16) or title (undo 1013) and tells the
    // controller the edit ended, changed or not.
    void ChangeSceneHeading();
    void ChangeTitle();
    QRectF ContentBounds() const override;
    bool ClickGoesToGrid(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const override;

    MCSceneTextField* GetSceneHeading() const { return mSceneHeading; }
    MCSceneTextField* GetTitleText() const { return mTitleText; }
    QLabel* GetSceneNumber() const { return mSceneNumber; }
    QLabel* GetPageNumber() const { return mPageNumber; }
    QLabel* GetActionText() const { return mActionText; }
    QLabel* GetSummaryText() const { return mSummaryText; }
    bool GetTitleVisible() const { return mTitleVisible; }
    void SetTitleVisible(bool visible) { mTitleVisible = visible; }
    bool GetActionVisible() const { return mActionVisible; }
    void SetActionVisible(bool visible) { mActionVisible = visible; }
    bool GetSummaryVisible() const { return mSummaryVisible; }
    void SetSummaryVisible(bool visible) { mSummaryVisible = visible; }

protected:
    std::vector<QWidget*> GetEditableFields() const override;
    void DrawRect(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOutHorizontally();

    QLabel* mSceneNumber;
    MCSceneTextField* mSceneHeading;
    QLabel* mPageNumber;
    QLabel* mActionText;
    MCSceneTextField* mTitleText;
    QLabel* mSummaryText;
    bool mTitleVisible = true;
    bool mActionVisible = true;
    bool mSummaryVisible = true;
    bool mOmitted = false;
};
