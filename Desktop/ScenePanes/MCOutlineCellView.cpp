/*
 * Builds one outline row from a scene and writes edits of its heading and title back to the
 * script. The constructor takes fonts and heights from the pane font; SetScene fills the fields,
 * then sets the widths across the row and stacks the visible lines, which fixes the row's height.
 * Edits come back through the fields' EditingEnded signal, are stored with undo when the text
 * differs, and end in a message to the controller.
 */
#include "Desktop/ScenePanes/MCOutlineCellView.h"

#include "Common/ScenePanes/MQScenePane.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/XMLFormat/MQSceneItemFonts.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQUndoGroup.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCColor.h"
#include "Desktop/Framework/MCFont.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

namespace {

void SetFieldFont(QWidget& field, const MQFontSpec& spec, bool withColor)
{
    field.setFont(MCFont::FontWithFontSpec(spec, 1.0));
    if (withColor) {
        QPalette palette = field.palette();
        palette.setColor(QPalette::Text, ToQColor(spec.GetTextColor()));
        palette.setColor(QPalette::WindowText, ToQColor(spec.GetTextColor()));
        field.setPalette(palette);
    }
}

} // namespace

MCOutlineSceneHeadingTextField::MCOutlineSceneHeadingTextField(MCSceneCellView* parentCell)
    : MCSceneTextField(parentCell, MCSceneViewNotifications::kHeadingEditBegan)
{
    setValidator(new MCSceneHeadingValidator(this));
}

MCOutlineTitleTextField::MCOutlineTitleTextField(MCSceneCellView* parentCell)
    : MCSceneTextField(parentCell, MCSceneViewNotifications::kTitleEditBegan)
{
}

MCOutlineCellView::MCOutlineCellView(const QString& reuseIdentifier, const MQFontSpec& paneFont)
    : MCSceneCellView(reuseIdentifier), mSceneNumber(new QLabel(this)),
      mSceneHeading(new MCOutlineSceneHeadingTextField(this)), mPageNumber(new QLabel(this)),
      mActionText(new QLabel(this)), mTitleText(new MCOutlineTitleTextField(this)), mSummaryText(new QLabel(this))
{
    SetFieldFont(*mSceneHeading, GetSceneHeadingFont(paneFont, false), true);
    SetFieldFont(*mPageNumber, GetScenePageFont(paneFont), true);
    SetFieldFont(*mSceneNumber, GetSceneNumberFont(paneFont), true);
    SetFieldFont(*mActionText, GetSceneActionFont(paneFont), true);
    SetFieldFont(*mTitleText, GetSceneTitleFont(paneFont, false), true);
    const MQFontSpec summary = GetSceneSummaryFont(paneFont, false);
    SetFieldFont(*mSummaryText, MQFontSpec(summary.GetName(), summary.GetSize(), 0, MQColor::kBlack,
                                           MQColor::kWhite, 0, 0),
                 false);
    // The heights set here stay, since the layout steps change only x, y and width. Widths start
    // at 0 until LayOutHorizontally knows the row's.
    const int heading = HeadingHeightFor(paneFont);
    const int line = LineHeightFor(paneFont);
    for (QWidget* field : std::initializer_list<QWidget*>{mSceneNumber, mSceneHeading, mPageNumber})
        field->setGeometry(kSideMargin, kTopMargin, 0, heading);
    for (QWidget* field : std::initializer_list<QWidget*>{mActionText, mTitleText, mSummaryText})
        field->setGeometry(kOptionalIndent, 0, 0, line);
    // Clicks on the labels fall through to the cell, and plain text keeps Qt from reading script
    // text with angle brackets as markup.
    for (QLabel* label : {mSceneNumber, mPageNumber, mActionText, mSummaryText}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setTextFormat(Qt::PlainText);
    }
    mSceneNumber->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (MCSceneTextField* field : {mSceneHeading, mTitleText}) {
        WatchField(field);
        // textEdited comes from typing, not from setText, so filling the row in SetScene does not
        // mark the document as modified.
        connect(field, &QLineEdit::textEdited, this,
                [this] { MQTelaText::RunGuarded([this] { SetDocumentModified(); }); });
    }
    connect(mSceneHeading, &MCSceneTextField::EditingEnded, this,
            [this] { MQTelaText::RunGuarded([this] { ChangeSceneHeading(); }); });
    connect(mTitleText, &MCSceneTextField::EditingEnded, this,
            [this] { MQTelaText::RunGuarded([this] { ChangeTitle(); }); });
    // Comes last because it reaches the fields through GetEditableFields; a new row starts with
    // both closed to the mouse and to focus.
    SetSelected(false);
}

MCOutlineCellView::~MCOutlineCellView() = default;

int MCOutlineCellView::HeadingHeightFor(const MQFontSpec& paneFont)
{
    return QFontMetrics(MCFont::FontWithFontSpec(GetSceneHeadingFont(paneFont, false), 1.0)).height() + 6;
}

int MCOutlineCellView::LineHeightFor(const MQFontSpec& paneFont)
{
    return QFontMetrics(MCFont::FontWithFontSpec(paneFont, 1.0)).height() + 4;
}

int MCOutlineCellView::RowHeightFor(const MQFontSpec& paneFont, bool title, bool action, bool summary)
{
    // Must give the same sum as AdjustOptionalFieldPositions, or the grid's cell size and the
    // row's own height would differ. With a heading of 23 and lines of 19, title and summary
    // without action make 10 + 10 + 23 + 19 + 19 = 81.
    const int line = LineHeightFor(paneFont);
    return kTopMargin + kBottomMargin + HeadingHeightFor(paneFont) + (title ? line : 0) + (action ? line : 0) +
           (summary ? line : 0);
}

std::vector<QWidget*> MCOutlineCellView::GetEditableFields() const
{
    std::vector<QWidget*> fields;
    // The heading of an omitted scene is left out, so MCSceneCellView::SetSelected does not open
    // it to clicks or focus.
    if (!mOmitted)
        fields.push_back(mSceneHeading);
    fields.push_back(mTitleText);
    return fields;
}

void MCOutlineCellView::SetScene(const MQSceneRef& scene)
{
    MCSceneCellView::SetScene(scene);
    mOmitted = scene.IsValid() && scene.IsOmitted();
    // The field being edited keeps what is typed.
    if (!mSceneHeading->hasFocus())
        mSceneHeading->setText(StringWithStdString(scene.IsValid() ? scene.GetHeadingText() : std::string()));
    mSceneHeading->setReadOnly(mOmitted);
    // Rows are reused, so both directions matter: SetSelected skips an omitted heading, which has
    // to be closed by hand, and when a normal scene returns SetSelected restores the state that
    // fits the selection. mOmitted must be up to date by then.
    if (mOmitted) {
        mSceneHeading->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        mSceneHeading->setFocusPolicy(Qt::NoFocus);
    } else {
        SetSelected(IsSelected());
    }
    std::string number;
    if (scene.IsValid())
        number = scene.text->GetSceneNumberMgr().GetSceneNumberText(MQSceneNumberMgr::kNumber, scene.position);
    mSceneNumber->setText(StringWithStdString(number));
    mPageNumber->setText(QStringLiteral("p.") +
                         StringWithStdString(scene.IsValid() ? scene.GetPageLabel() : std::string()));
    // Needs the number and page texts set above, since their widths are measured from them.
    LayOutHorizontally();
    mActionText->setVisible(mActionVisible);
    if (mActionVisible)
        mActionText->setText(StringWithStdString(ActionTextForScene(scene)));
    mTitleText->setVisible(mTitleVisible);
    if (mTitleVisible && !mTitleText->hasFocus())
        mTitleText->setText(StringWithStdString(scene.IsValid() ? scene.GetTitle() : std::string()));
    mSummaryText->setVisible(mSummaryVisible);
    if (mSummaryVisible) {
        std::string summary = scene.IsValid() ? scene.GetSummary() : std::string();
        // One line: the summary's first line shows.
        summary = summary.substr(0, summary.find_first_of("\r\n"));
        mSummaryText->setText(StringWithStdString(summary));
    }
    AdjustOptionalFieldPositions();
}

std::string MCOutlineCellView::ActionTextForScene(const MQSceneRef& scene)
{
    if (!scene.IsValid())
        return {};
    const MQSPText& text = *scene.text;
    const MQRange range = scene.GetRange();
    // Goes from paragraph to paragraph until an Action element is found; a negative position or
    // the end of the scene stops the walk and gives an empty text.
    for (std::int32_t at = range.start; at >= 0 && at < range.end; at = text.NextParagraphStart(at)) {
        const MQElement* element = text.FindElementAt(MQRangeSpec(at));
        if (element == nullptr || element->GetType() != MQElement::kActionType)
            continue;
        std::string paragraph = text.GetText(MQRangeSpec(text.ParagraphTextRangeAt(at)), false, false).str();
        if (element->GetFontSpec().HasStyle(MQFontSpec::kAllCaps))
            ToUpperRange(paragraph.begin(), paragraph.end());
        return paragraph;
    }
    return {};
}

void MCOutlineCellView::LayOutHorizontally()
{
    // Puts the page label's right edge at the margin first, as AdjustPositionsForSceneHeading
    // keeps that edge. In a row 400 wide it is at 390; with a label of 30 and a number of 25 the
    // heading runs from 35 to 360.
    const int right = width() - kSideMargin;
    mSceneNumber->move(kSideMargin, mSceneNumber->y());
    mPageNumber->setGeometry(right - std::max(mPageNumber->width(), 1), mPageNumber->y(),
                             std::max(mPageNumber->width(), 1), mPageNumber->height());
    AdjustPositionsForSceneHeading(*mSceneHeading, *mSceneNumber, *mPageNumber);
    for (QWidget* field : std::initializer_list<QWidget*>{mActionText, mTitleText, mSummaryText})
        field->setGeometry(kOptionalIndent, field->y(), std::max(0, width() - kOptionalIndent - kSideMargin),
                           field->height());
}

void MCOutlineCellView::AdjustOptionalFieldPositions()
{
    // isHidden tells whether the field itself was hidden, so the sum is right even while the row
    // is not on screen, when isVisible would be false. With a heading of 23, lines of 19 and no
    // action, the title lands at y 33 and the summary at 52.
    int height = kTopMargin + kBottomMargin + mSceneHeading->height();
    for (QWidget* field : std::initializer_list<QWidget*>{mActionText, mTitleText, mSummaryText})
        if (!field->isHidden())
            height += field->height();
    resize(width(), height);
    // From the top: heading, action, title, summary.
    int y = kTopMargin + mSceneHeading->height();
    for (QWidget* field : std::initializer_list<QWidget*>{mActionText, mTitleText, mSummaryText}) {
        if (field->isHidden())
            continue;
        field->move(field->x(), y);
        y += field->height();
    }
}

void MCOutlineCellView::resizeEvent(QResizeEvent* event)
{
    MCSceneCellView::resizeEvent(event);
    // The horizontal layout leaves the row's height alone, so the resize in
    // AdjustOptionalFieldPositions cannot set off another.
    LayOutHorizontally();
}

void MCOutlineCellView::ChangeSceneHeading()
{
    mSceneHeading->SetDrawsBackground(false);
    const MQSceneRef scene = GetScene();
    MQScript* script = scene.IsValid() ? scene.GetScript() : nullptr;
    const std::string typed = StdString(mSceneHeading->text());
    if (script != nullptr && typed != scene.GetHeadingText()) {
        // Opened before the text changes and alive to the end of the block, so the new heading and
        // the rebuild fall inside one undo group.
        const MQUndoGroup group(&script->GetText(), kMQUndoSceneHeadingText, false);
        scene.SetHeadingText(typed);
        script->RebuildSceneList();
        MQNotificationCenter::GetInstance().PostNotification(MQScenePaneNotifications::kScenePropertiesChanged);
    }
    SendMsg(MCSceneViewNotifications::kHeadingEditEnded, mSceneHeading);
}

void MCOutlineCellView::ChangeTitle()
{
    mTitleText->SetDrawsBackground(false);
    const MQSceneRef scene = GetScene();
    MQScript* script = scene.IsValid() ? scene.GetScript() : nullptr;
    const std::string typed = StdString(mTitleText->text());
    if (script != nullptr && typed != scene.GetTitle()) {
        const MQUndoGroup group(script, kMQUndoSceneTitle, false);
        const MQScript::SceneList refs{scene};
        // The scene is recorded while it still has its old title, so this must stay ahead of
        // SetTitle. The group is on the script here, but on the script's text for a heading.
        script->RecordInUndoGroup(kMQUndoSceneTitle, &refs);
        scene.SetTitle(typed);
        script->RebuildSceneList();
        MQNotificationCenter::GetInstance().PostNotification(MQScenePaneNotifications::kScenePropertiesChanged);
    }
    SendMsg(MCSceneViewNotifications::kTitleEditEnded, mTitleText);
}

QRectF MCOutlineCellView::ContentBounds() const
{
    return QRectF(rect()).adjusted(5, 3, -5, -3);
}

// A plain left click on a selected row reaches the field. The buttons are tested as bits, so the
// right one counts even while the left is held too.
bool MCOutlineCellView::ClickGoesToGrid(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const
{
    // Ctrl plays Command: a Command-click adds or removes the row.
    return !IsSelected() || (modifiers & Qt::ControlModifier) != 0 || (buttons & Qt::RightButton) != 0 ||
           (buttons & Qt::MiddleButton) != 0;
}

void MCOutlineCellView::DrawRect(QPainter& painter)
{
    // Later calls paint over earlier ones: scene colour, grey frame, drop bar, then the base
    // class's drawing. A row without a valid scene gets that last part alone.
    if (GetScene().IsValid()) {
        const QRectF content = ContentBounds();
        DrawSceneColor(painter, content);
        painter.setPen(QPen(Qt::gray, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(content);
        if (GetDropIndicatorSide() != kNoSide)
            DrawDropIndicator(painter);
    }
    MCSceneCellView::DrawRect(painter);
}
