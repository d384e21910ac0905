/*
 * Shows one scene as a card: number, heading and page label in a top line, and below it an
 * editable summary or the read-only script text, depending on the display mode. SetScene copies
 * the model into the fields and lays them out, leaving alone a field the user is typing in. Edits
 * go back when a field's editing ends: the commit compares the typed text with the model, writes
 * it inside an undo group only if it differs, and posts a notification; the edit-ended message
 * follows. Selection and display mode decide whether a field may take the keyboard.
 */
#include "Desktop/ScenePanes/MCIndexCardCellView.h"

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

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Sets both text roles because QLabel paints with WindowText while the line edit and the text view
// paint with Text; the other palette roles stay as they were.
void SetFieldFont(QWidget& field, const MQFontSpec& spec)
{
    field.setFont(MCFont::FontWithFontSpec(spec, 1.0));
    QPalette palette = field.palette();
    palette.setColor(QPalette::Text, ToQColor(spec.GetTextColor()));
    palette.setColor(QPalette::WindowText, ToQColor(spec.GetTextColor()));
    field.setPalette(palette);
}

// Summaries hold returns; the text view holds line feeds.
QString ShownSummary(const std::string& summary)
{
    QString shown = StringWithStdString(summary);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// The inverse of ShownSummary: "A\rB" is shown as "A\nB" and comes back as "A\rB". Without it
// CommitSummary would take an untouched summary of several paragraphs for a changed one.
std::string StoredSummary(const QString& shown)
{
    std::string stored = StdString(shown);
    std::replace(stored.begin(), stored.end(), '\n', '\r');
    return stored;
}

} // namespace

// ---- Fields

MCIndexSceneHeadingTextField::MCIndexSceneHeadingTextField(MCSceneCellView* parentCell)
    : MCSceneTextField(parentCell, MCSceneViewNotifications::kHeadingEditBegan)
{
    setValidator(new MCSceneHeadingValidator(this));
}

MCIndexSummaryTextView::MCIndexSummaryTextView(MCIndexCardCellView* parentCell)
    : QPlainTextEdit(parentCell), mParentCell(parentCell)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAcceptDrops(false);
    setTabChangesFocus(false);
    SetDrawsBackground(false);
}

MCIndexSummaryTextView::~MCIndexSummaryTextView() = default;

// The viewport's own fill is switched along with the Base colour, so that while no edit is open
// the scene colour drawn by the card shows through the text.
void MCIndexSummaryTextView::SetDrawsBackground(bool draws)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, draws ? QColor(Qt::white) : QColor(Qt::transparent));
    setPalette(palette);
    viewport()->setAutoFillBackground(draws);
}

bool MCIndexSummaryTextView::event(QEvent* event)
{
    // Tab never walks the widgets.
    if (event->type() == QEvent::KeyPress) {
        // Qt's default event handling may use Tab to move the focus before keyPressEvent sees it,
        // so both Tab keys are delivered by hand and reported as handled.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void MCIndexSummaryTextView::keyPressEvent(QKeyEvent* event)
{
    // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift. Both are tested before the
    // plain Tab below, which would otherwise take the second form for a step forward.
    const bool backtab =
        event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
    if (backtab) {
        mParentCell->GetSceneHeading()->setFocus(Qt::BacktabFocusReason);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Tab) {
        mParentCell->SendMsg(MCSceneViewNotifications::kTab, this);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MCIndexSummaryTextView::focusInEvent(QFocusEvent* event)
{
    // An unselected card, or one showing script text, gives the focus straight back. The base
    // handler still runs first so that Qt's focus handling is complete; no edit begins and no
    // message goes out.
    if (!mParentCell->IsSelected() || mParentCell->GetDisplayMode() == MQScenePane::kCardsWithScriptText) {
        QPlainTextEdit::focusInEvent(event);
        clearFocus();
        return;
    }
    SetDrawsBackground(true);
    QPlainTextEdit::focusInEvent(event);
    // The focus also returns here after a popup closes, with the edit still open from before; the
    // began message must not go out twice for one edit.
    if (mEditing)
        return;
    mEditing = true;
    mParentCell->SendMsg(MCSceneViewNotifications::kSummaryEditBegan, this);
}

void MCIndexSummaryTextView::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A popup such as the context menu takes the focus only for a while, so the edit stays open
    // and nothing is stored.
    if (event->reason() == Qt::PopupFocusReason || !mEditing)
        return;
    // Cleared before the commit, so that a SetScene caused by the store may fill the view again
    // from the model.
    mEditing = false;
    SetDrawsBackground(false);
    // Back to the start, so that a long summary shows its first lines on the card once the edit is
    // over.
    QTextCursor start = textCursor();
    start.setPosition(0);
    setTextCursor(start);
    ensureCursorVisible();
    // A focus change is an event: what the store raises is reported here.
    MQTelaText::RunGuarded([this] { mParentCell->TextDidEndEditing(); });
    mParentCell->SendMsg(MCSceneViewNotifications::kSummaryEditEnded, this);
}

void MCIndexSummaryTextView::wheelEvent(QWheelEvent* event)
{
    // Without the keyboard the wheel scrolls the cards.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

// ---- Card

MCIndexCardCellView::MCIndexCardCellView(const QString& reuseIdentifier, const MQFontSpec& paneFont)
    : MCSceneCellView(reuseIdentifier), mSceneNumber(new QLabel(this)),
      mSceneHeading(new MCIndexSceneHeadingTextField(this)), mPageNumber(new QLabel(this)),
      mSummaryView(new MCIndexSummaryTextView(this))
{
    SetFieldFont(*mSummaryView, GetSceneSummaryFont(paneFont, false));
    SetFieldFont(*mSceneHeading, GetSceneHeadingFont(paneFont, false));
    SetFieldFont(*mPageNumber, GetScenePageFont(paneFont));
    SetFieldFont(*mSceneNumber, GetSceneNumberFont(paneFont));
    for (QLabel* label : {mSceneNumber, mPageNumber}) {
        // Clicks on the labels fall through to the card.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setTextFormat(Qt::PlainText);
    }
    WatchField(mSceneHeading);
    WatchField(mSummaryView);
    // textEdited fires for the user's typing only, so the setText in SetScene does not mark the
    // document modified.
    connect(mSceneHeading, &QLineEdit::textEdited, this,
            [this] { MQTelaText::RunGuarded([this] { SetDocumentModified(); }); });
    connect(mSceneHeading, &MCSceneTextField::EditingEnded, this,
            [this] { MQTelaText::RunGuarded([this] { ChangeSceneHeading(); }); });
    // textChanged also fires for setPlainText, unlike the heading's signal, hence the test for an
    // open edit.
    connect(mSummaryView, &QPlainTextEdit::textChanged, this, [this] {
        if (mSummaryView->IsEditing())
            MQTelaText::RunGuarded([this] { SetDocumentModified(); });
    });
    // These two come last because they reach into all the fields made and styled above.
    AdjustViewSizesForFont(paneFont);
    SetSelected(false);
}

MCIndexCardCellView::~MCIndexCardCellView() = default;

void MCIndexCardCellView::AdjustViewSizesForFont(const MQFontSpec& paneFont)
{
    // A heading font of size 12 gives a line of 21 pixels; size 13 gives 22.75, which LayOut
    // rounds to 23.
    mHeadingHeight = 1.75 * GetSceneHeadingFont(paneFont, false).GetSize();
    LayOut();
}

// Places the top line first and gives the summary what height remains. Safe to repeat: it runs on
// every resize, font change and SetScene, and starts again from the card's current size.
void MCIndexCardCellView::LayOut()
{
    const int heading = static_cast<int>(std::lround(mHeadingHeight));
    const int right = width() - kSideInset;
    mSceneNumber->setGeometry(kSideInset, kHeadingTop, mSceneNumber->width(), heading);
    mSceneHeading->setGeometry(mSceneHeading->x(), kHeadingTop, mSceneHeading->width(), heading);
    // The page label keeps its right edge; its width follows its text.
    mPageNumber->setGeometry(right - 1, kHeadingTop, 1, heading);
    AdjustPositionsForSceneHeading(*mSceneHeading, *mSceneNumber, *mPageNumber);
    // The heading line shows when the card holds it.
    const bool headingFits = kHeadingTop + heading <= height() - 1;
    for (QWidget* field : std::initializer_list<QWidget*>{mSceneNumber, mSceneHeading, mPageNumber})
        field->setVisible(headingFits);
    const int top = kHeadingTop + heading + kSummaryGap;
    const int room = height() - kBottomInset - top;
    if (room < kLeastSummaryRoom) {
        // Too little room hides the summary rather than squeezing it; a later layout with more
        // room shows it again.
        mSummaryView->hide();
        return;
    }
    mSummaryView->setGeometry(kSideInset, top, std::max(0, right - kSideInset), room);
    mSummaryView->show();
}

bool MCIndexCardCellView::IsSummaryShown() const
{
    // Asks for the explicit hide made by LayOut. isVisible would also be false whenever the card
    // itself is not on screen.
    return !mSummaryView->isHidden();
}

void MCIndexCardCellView::resizeEvent(QResizeEvent* event)
{
    MCSceneCellView::resizeEvent(event);
    LayOut();
}

// Heading first, then summary. An omitted scene loses the heading and script text mode loses the
// summary, so the list may be empty.
std::vector<QWidget*> MCIndexCardCellView::GetEditableFields() const
{
    std::vector<QWidget*> fields;
    if (!mOmitted)
        fields.push_back(mSceneHeading);
    if (GetDisplayMode() != MQScenePane::kCardsWithScriptText)
        fields.push_back(mSummaryView);
    return fields;
}

void MCIndexCardCellView::SetSelected(bool selected)
{
    // The base class goes first, so that the restrictions below have the last word on the fields
    // that are not editable.
    MCSceneCellView::SetSelected(selected);
    // What is not editable takes no click and no keyboard, selected or not.
    if (mOmitted) {
        mSceneHeading->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        mSceneHeading->setFocusPolicy(Qt::NoFocus);
    }
    if (GetDisplayMode() == MQScenePane::kCardsWithScriptText) {
        mSummaryView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        mSummaryView->setFocusPolicy(Qt::NoFocus);
    }
}

bool MCIndexCardCellView::ClickGoesToGrid(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const
{
    // The first click on a card therefore only selects it, and a click on a field of the selected
    // card edits. Qt's ControlModifier is the Command key on macOS.
    return !IsSelected() || (modifiers & Qt::ControlModifier) != 0 || buttons == Qt::RightButton;
}

void MCIndexCardCellView::SetScene(const MQSceneRef& scene)
{
    MCSceneCellView::SetScene(scene);
    // Needed by SetSelected at the end, which locks the heading of an omitted scene.
    mOmitted = scene.IsValid() && scene.IsOmitted();
    // A heading that has the keyboard keeps what the user has typed so far.
    if (!mSceneHeading->hasFocus())
        mSceneHeading->setText(StringWithStdString(scene.IsValid() ? scene.GetHeadingText() : std::string()));
    mSceneHeading->setReadOnly(mOmitted);
    std::string number;
    if (scene.IsValid())
        number = scene.text->GetSceneNumberMgr().GetSceneNumberText(MQSceneNumberMgr::kNumber, scene.position);
    mSceneNumber->setText(StringWithStdString(number));
    mPageNumber->setText(QStringLiteral("p.") +
                         StringWithStdString(scene.IsValid() ? scene.GetPageLabel() : std::string()));
    // After the texts are set, since the page label's width follows its text.
    LayOut();
    if (GetDisplayMode() == MQScenePane::kCardsWithScriptText) {
        mSummaryView->setReadOnly(true);
        mSummaryView->setTextInteractionFlags(Qt::NoTextInteraction);
        mSummaryView->setPlainText(StringWithStdString(ScriptText(scene)));
        mSummaryView->verticalScrollBar()->setValue(0);
    } else if (GetDisplayMode() == MQScenePane::kCardsWithSummaries) {
        mSummaryView->setReadOnly(false);
        mSummaryView->setTextInteractionFlags(Qt::TextEditorInteraction);
        // As with the heading, a refresh during an edit must not overwrite the typed summary.
        if (!mSummaryView->IsEditing())
            mSummaryView->setPlainText(ShownSummary(scene.IsValid() ? scene.GetSummary() : std::string()));
    }
    // Applies the unchanged selection again, because the new scene may differ in being omitted and
    // the cell may be a reused one.
    SetSelected(IsSelected());
}

// Joins the scene's paragraphs except its headings, each followed by an empty line: "He runs." and
// "Stop." become "He runs.\n\nStop.\n\n". The walk ends at the range's end or at a negative
// paragraph start.
std::string MCIndexCardCellView::ScriptText(const MQSceneRef& scene)
{
    if (!scene.IsValid())
        return {};
    const MQSPText& text = *scene.text;
    const MQRange range = scene.GetRange();
    std::string out;
    for (std::int32_t at = range.start; at >= 0 && at < range.end; at = text.NextParagraphStart(at)) {
        const MQElement* element = text.FindElementAt(MQRangeSpec(at));
        if (element != nullptr && element->GetType() == MQElement::kSceneHeadingType)
            continue;
        std::string paragraph = text.GetText(MQRangeSpec(text.ParagraphTextRangeAt(at)), false, false).str();
        // The plain text view has no all-caps style, so the capitals are made in this copy; the
        // script's own text keeps its case.
        if (element != nullptr && element->GetFontSpec().HasStyle(MQFontSpec::kAllCaps))
            ToUpperRange(paragraph.begin(), paragraph.end());
        out += paragraph + "\n\n";
    }
    return out;
}

// Does nothing without a valid scene and script, or when the text is unchanged, so merely leaving
// the field makes no undo step.
void MCIndexCardCellView::CommitHeading()
{
    const MQSceneRef scene = GetScene();
    MQScript* script = scene.IsValid() ? scene.GetScript() : nullptr;
    const std::string typed = StdString(mSceneHeading->text());
    if (script == nullptr || typed == scene.GetHeadingText())
        return;
    // Open until the function returns, so it spans both the heading change and the rebuilding of
    // the scene list.
    const MQUndoGroup group(&script->GetText(), kMQUndoSceneHeadingText, false);
    scene.SetHeadingText(typed);
    // Before the notification, so that its observers find the scene list already rebuilt.
    script->RebuildSceneList();
    MQNotificationCenter::GetInstance().PostNotification(MQScenePaneNotifications::kScenePropertiesChanged);
}

void MCIndexCardCellView::CommitSummary()
{
    const MQSceneRef scene = GetScene();
    MQScript* script = scene.IsValid() ? scene.GetScript() : nullptr;
    const std::string typed = StoredSummary(mSummaryView->toPlainText());
    if (script == nullptr || typed == scene.GetSummary())
        return;
    const MQUndoGroup group(script, kMQUndoSceneSummary, false);
    const MQScript::SceneList refs{scene};
    // The scene is recorded while it still has its old summary; SetSummary must stay after this.
    script->RecordInUndoGroup(kMQUndoSceneSummary, &refs);
    scene.SetSummary(typed);
    // The parameter is the scene's position as decimal text, "4" for position 4, and the script is
    // the sender. A summary leaves the scene list as it is, so there is no rebuild here.
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(
        MQString(MQScenePaneNotifications::kScenePropertiesChanged), MQString(std::to_string(scene.position)), script);
}

// Runs when the heading field reports the end of editing. The commit comes before the message, so
// its receivers find the new heading stored.
void MCIndexCardCellView::ChangeSceneHeading()
{
    mSceneHeading->SetDrawsBackground(false);
    CommitHeading();
    SendMsg(MCSceneViewNotifications::kHeadingEditEnded, mSceneHeading);
}

void MCIndexCardCellView::TextDidEndEditing()
{
    CommitSummary();
}

// Paints from the back to the front: scene colour, frame, rule, drop indicator, and the base
// class's drawing on top. A card without a valid scene gets the last alone.
void MCIndexCardCellView::DrawRect(QPainter& painter)
{
    if (GetScene().IsValid()) {
        const QRectF content = ContentBounds();
        DrawSceneColor(painter, content);
        painter.setPen(QPen(Qt::gray, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(content);
        // The rule under the heading line.
        if (mSceneNumber->isVisible()) {
            // QRect::bottom() is the last row inside the label, so one more is the first row below
            // it: top 4 and height 21 give bottom 24 and a rule at 25.
            const qreal y = mSceneNumber->geometry().bottom() + 1;
            painter.setPen(QPen(Qt::red, 1));
            painter.drawLine(QPointF(mSceneNumber->x(), y), QPointF(mPageNumber->geometry().right(), y));
        }
        if (GetDropIndicatorSide() != kNoSide)
            DrawDropIndicator(painter);
    }
    MCSceneCellView::DrawRect(painter);
}
