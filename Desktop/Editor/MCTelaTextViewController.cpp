/*
 * Surrounds one text view with a ruler, two scroll bars, a page placard and a zoom popup, and
 * keeps them in step with the text. InitWithText has to run first: it makes the view on its first
 * call and connects pane, ruler and observers; before that GetPane is null, which the methods test
 * for. User input goes down through the pane (ScrollAction, ChangeZoomLevel, PerformAction). What
 * the controls show is then read back from pane and text by AdjustScrollers and UpdatePageString,
 * which also run on notifications and, through PaginateRest, at idle time.
 */
#include "Desktop/Editor/MCTelaTextViewController.h"

#include "Desktop/Framework/MCResponderChain.h"

#include "Desktop/Editor/MCRuler.h"
#include "Desktop/Editor/MCRulerView.h"
#include "Desktop/Editor/MCScriptTelaTextView.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Editor/MCTextViewMouse.h"

#include "Common/XMLFormat/MQXMLTextStateNode.h"

#include "Common/ScriptDocuments/MQAltButtons.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaCommand.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUsageEventSender.h"

#include "Common/Foundation/MQIdleHandler.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQPreference.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <string>

const char* const MCTelaTextViewController::kPageSeparator = " of ";
const char* const MCTelaTextViewController::kNoPagesTitle = "";

namespace {

MQNotificationCenter& Center()
{
    return MQNotificationCenter::GetInstance();
}

// The scroll code of a scroll bar's step: a page back 4, on 3, a line back
// 2, on 1; 0 for anything else.
int StepCodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderPageStepSub:
        return 4;
    case QAbstractSlider::SliderPageStepAdd:
        return 3;
    case QAbstractSlider::SliderSingleStepSub:
        return 2;
    case QAbstractSlider::SliderSingleStepAdd:
        return 1;
    default:
        return 0;
    }
}

} // namespace

// Calls PaginateRest whenever the idle handler runs. The controller owns it and hands it a
// reference to itself, so the reference stays good for as long as the idler exists.
class MCTelaTextViewController::PaginationIdler : public MQIdleHandler {
public:
    explicit PaginationIdler(MCTelaTextViewController& controller) : mController(controller) {}
    void DoIdle() override
    {
        MCRunTextGuarded([this] { mController.PaginateRest(); });
    }

private:
    MCTelaTextViewController& mController;
};

// Builds everything but the text view: cell (0, 0) of the grid stays empty until InitWithText
// fills it. The vertical bar stands to its right, and the placards share the row below with the
// horizontal bar.
MCTelaTextViewController::MCTelaTextViewController(QWidget* parent)
    : QWidget(parent), mPaginationIdler(std::make_unique<PaginationIdler>(*this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    mRulerView = new MCRulerView(this);
    outer->addWidget(mRulerView);
    mNonRulerView = new QWidget(this);
    outer->addWidget(mNonRulerView, 1);

    auto* grid = new QGridLayout(mNonRulerView);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    mVertical = new QScrollBar(Qt::Vertical, mNonRulerView);
    mHorizontal = new QScrollBar(Qt::Horizontal, mNonRulerView);
    mPageButton = new QPushButton(mNonRulerView);
    mPageButton->setFlat(true);
    mZoomPopup = new QComboBox(mNonRulerView);
    QFont placard = font();
    placard.setPointSize(9);
    mPageButton->setFont(placard);
    mZoomPopup->setFont(placard);
    auto* bottom = new QHBoxLayout();
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    mPlacards = bottom;
    bottom->addWidget(mPageButton);
    bottom->addWidget(mZoomPopup);
    // Only the horizontal bar stretches, so the placards keep their own widths and the bar takes
    // what is left of the row.
    bottom->addWidget(mHorizontal, 1);
    grid->addWidget(mVertical, 0, 1);
    grid->addLayout(bottom, 1, 0);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);

    // Listens to actionTriggered and not to valueChanged: the values AdjustScrollers sets would
    // otherwise come back as scroll requests.
    for (QScrollBar* bar : {mVertical, mHorizontal})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) { ScrollAction(bar, action); });
    // QComboBox sends activated for a choice of the user only, so UpdateZoomSelection can set the
    // current index without zooming the text again.
    connect(mZoomPopup, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { ChangeZoomLevel(index); });
    connect(mPageButton, &QPushButton::clicked, this, [this] { PerformGotoPageCommand(); });
    mPageButton->setEnabled(CanGotoPage());
}

// The text view is a Qt child and is deleted only after this body, by the QWidget destructor. Its
// pane could still call handlers that capture this controller, so they are taken off here.
MCTelaTextViewController::~MCTelaTextViewController()
{
    Center().RemoveObserver(this, MQString(), nullptr);
    if (MCTelaTextPP* pane = GetPane()) {
        pane->SetScrolledHandler(nullptr);
        pane->SetEndedHandler(nullptr);
    }
}

MCTelaTextView* MCTelaTextViewController::CreateTextView(QWidget* parent)
{
    return new MCTelaTextView(parent);
}

// Takes the placard over as a child and puts it directly left of the page button. Placards added
// one after another therefore stand in the order of the calls, all before the button.
void MCTelaTextViewController::AddPlacard(QWidget* placard)
{
    placard->setParent(mNonRulerView);
    placard->setFont(mPageButton->font());
    mPlacards->insertWidget(mPlacards->indexOf(mPageButton), placard);
}

// May be called again with another text: the view and its mouse handling are made once, while the
// pane's handlers, the ruler's client and the controls are set up anew each time. The text goes in
// before the rest because ruler, zoom popup, page title and scroll bars all read from it.
void MCTelaTextViewController::InitWithText(const std::shared_ptr<MQTextInterface>& text)
{
    if (mTextView == nullptr) {
        mTextView = CreateTextView(mNonRulerView);
        static_cast<QGridLayout*>(mNonRulerView->layout())->addWidget(mTextView, 0, 0);
        new MCTextViewMouse(*mTextView);
    }
    mTextView->SetTheTelaText(text);
    mTextView->UpdateVisibleRect();
    mTextView->SetAfterKey([this] { AfterKey(); });
    if (MCTelaTextPP* pane = GetPane()) {
        mRulerView->SetupWithClient(pane, HasRulerTabStops());
        pane->SetScrolledHandler([this] { ScriptDidScroll(); });
        // The ruler listens to every text by name: it must not outlive its client.
        pane->SetEndedHandler([this] { mRulerView->SetupWithClient(nullptr, HasRulerTabStops()); });
    }
    if (MCRuler* ruler = mRulerView->GetRuler())
        ruler->SetKeyView(mTextView);
    // The ruler shows by default; the stored preference, written by ToggleRuler, overrides this.
    bool shown = true;
    MQPreference().GetBool(MQString(kPrefRulerShown), shown);
    ShowHideRuler(shown);
    InitializeZoomPopup();
    UpdatePageString();
    // Needed although ShowHideRuler adjusts the bars too: that one returns early when the ruler
    // already stands as wanted, and the new text has its own scroll range.
    AdjustScrollers();
    mTextView->setFocus();
    // Registered once for the controller's life, with no subject given. A second registration on
    // the next text is avoided, and Notify sorts out by subject which notices concern the present
    // text.
    if (!mInitialized) {
        Center().AddObserver(this, MQString(MQNotificationNames::kAppearanceChanged), nullptr);
        Center().AddObserver(this, MQString(MQNotificationNames::kSelectionChanged), nullptr);
        Center().AddObserver(this, MQString(MQNotificationNames::kUndoOccurred), nullptr);
        mInitialized = true;
    }
}

// Null before InitWithText and also after the view's EndTelaText, so a text view being there does
// not mean that a pane is.
MCTelaTextPP* MCTelaTextViewController::GetPane() const
{
    return mTextView != nullptr ? mTextView->GetDisplayPane() : nullptr;
}

MQTelaText* MCTelaTextViewController::GetTelaText() const
{
    return mTextView != nullptr ? mTextView->GetTelaText() : nullptr;
}

// ---- Scroll bars.

void MCTelaTextViewController::AdjustScrollers()
{
    // Without a text or a pane the maxima or the position count as 0, which leaves the bars
    // disabled or at the start.
    MQTelaText* text = GetTelaText();
    MCTelaTextPP* pane = GetPane();
    const MQPoint max = text != nullptr ? text->GetScrollMaxima() : MQPoint(0, 0);
    const MQPoint position = pane != nullptr ? pane->GetScrollPosition() : MQPoint(0, 0);
    // ScrollAction returns while this is set, so nothing done to the bars here can scroll the
    // pane.
    mAdjusting = true;
    const auto adjust = [](QScrollBar* bar, std::int32_t maximum, std::int32_t value, int extent) {
        bar->setEnabled(maximum > 0);
        bar->setRange(0, maximum > 0 ? maximum : 0);
        // The knob is extent / (maximum + extent) of the slot.
        bar->setPageStep(extent > 0 ? extent : 1);
        bar->setSingleStep(1);
        // Comes after setRange, since QScrollBar clamps a value to the range it has at that
        // moment: a position of 900 set under an old maximum of 500 would end up as 500.
        bar->setValue(maximum > 0 ? value : 0);
    };
    // The knob's extent is the view's, in the text's units as the values
    // are (the view shows them at its zoom).
    const QSize frame = mTextView != nullptr ? mTextView->size() : QSize();
    // The scale is in thousandths. A view 600 pixels high at scale 1500 shows 600 / 1.5 = 400
    // units of text; with a scroll maximum of 1200 the knob then fills 400 / (1200 + 400), a
    // quarter of the slot. A missing text or a scale of 0 counts as 1.0, which keeps the division
    // valid.
    const double zoom = text != nullptr && text->GetScale() > 0 ? text->GetScale() / 1000.0 : 1.0;
    adjust(mVertical, max.y, position.y, static_cast<int>(std::lround(frame.height() / zoom)));
    adjust(mHorizontal, max.x, position.x, static_cast<int>(std::lround(frame.width() / zoom)));
    mAdjusting = false;
}

// Runs both as the pane's scrolled handler and at the end of ScrollAction. Scrolling can bring
// another page into view, hence the new page title; only a script view has cursor areas to move
// along.
void MCTelaTextViewController::ScriptDidScroll()
{
    AdjustScrollers();
    UpdatePageString();
    if (auto* script = qobject_cast<MCScriptTelaTextView*>(mTextView))
        script->ResetCursorRects();
}

// Turns an action of either bar into a scroll of the pane. Qt sends actionTriggered when the
// slider position has moved but the value has not, so a drag is read from sliderPosition; value
// would still give the place before it.
void MCTelaTextViewController::ScrollAction(QScrollBar* bar, int action)
{
    MCTelaTextPP* pane = GetPane();
    if (mAdjusting || pane == nullptr || GetTelaText() == nullptr)
        return;
    const bool vertical = bar == mVertical;
    // The text may stand at the scroll position of another pane. It has to take this pane's
    // position first, or the step would start from the wrong place.
    mTextView->SyncToDisplay();
    if (const int code = StepCodeOf(action); code != 0) {
        // The code goes into the one direction the bar stands for, with 0 for the other: a page on
        // in the vertical bar is ScrollBy(0, 3), a line back in the horizontal one ScrollBy(2, 0).
        pane->ScrollBy(vertical ? 0 : code, vertical ? code : 0);
    } else if (action == QAbstractSlider::SliderMove) {
        // The knob stands at value / maximum of the way.
        pane->SetScrollComponent(vertical, bar->sliderPosition());
    } else {
        return;
    }
    // Sets the bars to where the pane really went, which need not be where the slider was put. Qt
    // takes over the slider position after this signal, so the pane's answer is the one that
    // stays.
    ScriptDidScroll();
}

// ---- Ruler.

void MCTelaTextViewController::AfterKey()
{
    if (MCRuler* ruler = mRulerView->GetRuler())
        ruler->KeyEnded();
}

// Asks isHidden and not isVisible: the latter is false for every child of a window that is not on
// screen yet, and ShowHideRuler would misread the state when InitWithText runs before the window
// is shown.
bool MCTelaTextViewController::IsRulerShown() const
{
    return !mRulerView->isHidden();
}

void MCTelaTextViewController::ShowHideRuler(bool shown)
{
    if (shown == IsRulerShown())
        return;
    mRulerView->setVisible(shown);
    // Gives out the new heights at once. AdjustScrollers reads the text view's size next and would
    // otherwise compute the knob from the height before the change.
    if (layout() != nullptr)
        layout()->activate();
    AdjustScrollers();
    mRulerView->update();
    mNonRulerView->update();
}

void MCTelaTextViewController::ToggleRuler()
{
    SendUsageEvent(MQString("Ruler"));
    ShowHideRuler(!IsRulerShown());
    // Stored after the change, so this is the new state, and the next InitWithText of any
    // controller starts with it.
    MQPreference().SetBool(MQString(kPrefRulerShown), IsRulerShown());
}

void MCTelaTextViewController::ToggleShowAlts()
{
    // From what the buttons show, so the log says which way it went; the
    // preference is the application's, reached through the buttons' source.
    const bool shown = !GetAltsShown();
    SendUsageEvent(MQString(shown ? "ShowAlts" : "HideAlts"));
    SetAltsShown(shown);
    if (MQTelaText* text = GetTelaText())
        text->InvalidateView();
    // The view paints its pane's backing image, so the pane has to draw that image anew before
    // update() asks Qt to bring it to the screen.
    if (MCTelaTextPP* pane = GetPane())
        pane->Redraw();
    if (mTextView != nullptr)
        mTextView->update();
}

// ---- Placards.

namespace {

// One opener for all controllers, empty until SetGotoPageOpener is called. As a local static it
// exists from the first call on, whatever the order in which other static objects are set up.
MCTelaTextViewController::GotoPageOpener& GotoPageOpenerSlot()
{
    static MCTelaTextViewController::GotoPageOpener opener;
    return opener;
}

} // namespace

// Page buttons that already exist are not touched here; each takes the new state with its
// controller's next UpdatePageString.
void MCTelaTextViewController::SetGotoPageOpener(GotoPageOpener opener)
{
    GotoPageOpenerSlot() = std::move(opener);
}

bool MCTelaTextViewController::CanGotoPage()
{
    return static_cast<bool>(GotoPageOpenerSlot());
}

void MCTelaTextViewController::PerformGotoPageCommand()
{
    if (!CanGotoPage())
        return;
    // A copy runs: the opener may replace itself while it runs.
    const GotoPageOpener opener = GotoPageOpenerSlot();
    MCRunTextGuarded([&] { opener(*this); });
}

void MCTelaTextViewController::UpdatePageString()
{
    mPageButton->setEnabled(CanGotoPage());
    MQTelaText* telaText = GetTelaText();
    MQMultiPageText* text = telaText != nullptr ? telaText->AsMultiPageText() : nullptr;
    MCTelaTextPP* pane = GetPane();
    if (text == nullptr || pane == nullptr || window() == nullptr)
        return;
    // Without pages there is no number to show. The count of -1 matches no real count and the
    // cleared title equals no built one, so the first update back in page view writes the title
    // again.
    if (!text->IsPageView()) {
        mShownPageCount = -1;
        mShownPageTitle.clear();
        SetPageTitle(QString::fromUtf8(kNoPagesTitle));
        return;
    }
    std::int32_t offset = 0;
    if (window()->isActiveWindow() && !pane->DrivenByAnother()) {
        // The selection when it is in view, else the text halfway down the
        // view's left edge.
        const MQRect view = text->GetVisibleRect();
        const MQRange selection = text->SelectionRange();
        // Tests the caret's height only, not its horizontal place. With a view from y 100 to 500,
        // a caret at y 490 and 14 high ends at 504 and does not count as in view; the page is then
        // taken from the text at y 300. PastTheView goes first because a caret beyond the view's
        // last text needs no rectangle.
        const auto caretInView = [&] {
            if (PastTheView(*text, selection.start, view))
                return false;
            const MQRect caret = CaretRectAt(*text, selection.start);
            return caret.origin.y >= view.origin.y
                   && caret.origin.y + caret.size.height <= view.origin.y + view.size.height;
        };
        const bool inView = caretInView();
        offset = inView ? selection.start
                        : text->ResolveRange(MQRectangleRangeSpec(MQRect(view.origin.x, view.origin.y + view.size.height / 2, 0, 0))).start;
    } else {
        // In a background window, or while another pane drives the text, the text's own selection
        // and visible area need not be this pane's, so the pane's cached selection decides. A
        // cached range that ends before it starts, such as 0 to -1, gives offset 1.
        const auto [start, end] = pane->GetCachedSelection();
        offset = end < start ? 1 : start;
    }
    const std::string here = text->FormatPageNumber(text->GetPageIndexAt(MQTextPosition(offset), false));
    mShownPageCount = text->CountPages(false);
    // Page indexes count from 0, so the last of 12 pages is formatted from index 11.
    const std::string last = text->FormatPageNumber(mShownPageCount - 1);
    // Most keys leave the placard as it was: no title to convert.
    std::string title = here + kPageSeparator + last;
    if (title != mShownPageTitle) {
        SetPageTitle(QString::fromStdString(title));
        mShownPageTitle = std::move(title);
    }
}

void MCTelaTextViewController::SetPageTitle(const QString& title)
{
    if (mPageButton->text() == title)
        return;
    mPageButton->setText(title);
    HoldPageButtonAtItsHint();
}

void MCTelaTextViewController::HoldPageButtonAtItsHint()
{
    // Held at its hint it takes the room the layout gave it before (it
    // grows no wider beside the stretching scroll bar, and shrinks no
    // narrower than its hint); only a hint of another size lays out again.
    const QSize hint = mPageButton->sizeHint();
    if (mPageButton->minimumSize() != hint || mPageButton->maximumSize() != hint)
        mPageButton->setFixedSize(hint);
}

// Whether the offset lies behind the last text the view shows; the offset of that end itself does
// not. An empty view gives false, which leaves the decision to the caret's rectangle. During a
// CaretRectPass the end is kept and used again as long as the same view rectangle is asked for.
bool MCTelaTextViewController::PastTheView(const MQTelaText& text, std::int32_t offset, const MQRect& view)
{
    if (view.size.height <= 0 || view.size.width <= 0)
        return false;
    if (mCaretRectPass && mViewEnd && mViewEnd->first == view)
        return offset > mViewEnd->second;
    // The text at the view's bottom right corner comes last of what it shows.
    const MQRect corner(view.origin.x + view.size.width, view.origin.y + view.size.height, 0, 0);
    const std::int32_t end = text.ResolveRange(MQRectangleRangeSpec(corner)).end;
    if (mCaretRectPass)
        mViewEnd.emplace(view, end);
    return offset > end;
}

MQRect MCTelaTextViewController::CaretRectAt(const MQTelaText& text, std::int32_t offset)
{
    if (!mCaretRectPass)
        return text.GetCaretRect(MQTextPosition(offset));
    // The kept rectangle is known by its offset alone, so a pass must stay with one text and one
    // layout. An edit or a scale change within it would bring back the old rectangle.
    if (offset != mCaretRectOffset) {
        mCaretRect = text.GetCaretRect(MQTextPosition(offset));
        mCaretRectOffset = offset;
    }
    return mCaretRect;
}

// While this object lives, CaretRectAt and PastTheView reuse their last results. Both start out
// empty: -1 is no text offset, so the first question always reaches the text.
MCTelaTextViewController::CaretRectPass::CaretRectPass(MCTelaTextViewController& controller)
    : mController(controller)
{
    mController.mCaretRectPass = true;
    mController.mCaretRectOffset = -1;
    mController.mViewEnd.reset();
}

// Clears the flag instead of restoring an earlier value, so passes are not meant to nest: after an
// inner one ends, the outer one gets its answers uncached.
MCTelaTextViewController::CaretRectPass::~CaretRectPass()
{
    mController.mCaretRectPass = false;
    mController.mCaretRectOffset = -1;
    mController.mViewEnd.reset();
}

// Lays out what is left of the text and brings count and scroll range up to date. It runs again
// and again at idle time, so it has to end early when nothing is due: UpdatePageString keeps the
// count it showed, and with no block left to lay out and the same count the next call returns at
// once.
void MCTelaTextViewController::PaginateRest()
{
    MQTelaText* telaText = GetTelaText();
    MQMultiPageText* text = telaText != nullptr ? telaText->AsMultiPageText() : nullptr;
    if (text == nullptr || !isVisible() || !text->IsPageView())
        return;
    // The view lays out only as far as it shows, but the writer reads the
    // placard's count as the script's length; the whole text takes a few
    // milliseconds.
    const bool paginating = text->GetFirstDirtyBlockEnd() >= 0;
    if (paginating)
        text->PaginateTo(MQTextPosition(text->GetTextLength()));
    if (!paginating && text->CountPages(false) == mShownPageCount)
        return;
    // The scroll range follows the layout as well.
    AdjustScrollers();
    UpdatePageString();
}

void MCTelaTextViewController::InitializeZoomPopup()
{
    // InitWithText comes here for every text; without the clearing the steps would pile up in the
    // popup.
    mZoomPopup->clear();
    for (int i = 0; i < kZoomStepCount; ++i)
        mZoomPopup->addItem(QString::fromLatin1(kZoomTitles[i]), kFirstZoomCommand + i);
    UpdateZoomSelection();
}

void MCTelaTextViewController::UpdateZoomSelection()
{
    MQTelaText* text = GetTelaText();
    if (text == nullptr)
        return;
    // The popup is matched by its title, so a level of 150 looks for "150%". When no entry has
    // that title findText gives -1, and the popup shows no choice.
    const QString title = QString::number(ScaleToZoomLevel(text->GetZoom())) + QLatin1Char('%');
    mZoomPopup->setCurrentIndex(mZoomPopup->findText(title));
}

void MCTelaTextViewController::ChangeZoomLevel(int index)
{
    MCTelaTextPP* pane = GetPane();
    if (pane == nullptr || index < 0 || index >= mZoomPopup->count())
        return;
    const QString title = mZoomPopup->itemText(index);
    SendUsageEvent(MQString(("Zoom " + title).toStdString()));
    // Reads the scale back from the title, dropping the percent sign: "150%" becomes 150 and then
    // the scale for it. The entries in kZoomTitles therefore have to be a whole number followed by
    // one character.
    const std::int32_t scale = ZoomLevelToScale(title.left(title.size() - 1).toInt());
    pane->ActivateView();
    MQScalingMenuCommand(pane->GetTextInterface(), static_cast<MQDisplayPane*>(pane), scale).Execute();
}

// Taken from the pane's ruler lock. Without a pane or a text the answer is false, so callers that
// need a text have to test for it themselves.
bool MCTelaTextViewController::IsTextSecure() const
{
    const MCTelaTextPP* pane = GetPane();
    return pane != nullptr && pane->HasText() && pane->IsRulerLocked();
}

// Handles the items of the window's own controls and the zoom levels, and passes other numbers on
// to the text view. False means that nobody here knew the number, which also happens for the
// view's items before InitWithText.
bool MCTelaTextViewController::UpdateCommand(const MQCommandUIObject& item)
{
    const std::int32_t tag = item.GetTag();
    if (tag == kSpeedViewCommand) {
        item.SetEnabled(!IsTextSecure());
        return true;
    }
    if (tag == kToggleRulerCommand) {
        item.SetTitle(MQString(IsRulerShown() ? "Hide Ruler" : "Show Ruler"));
        item.SetEnabled(true);
        item.SetChecked(false);
        return true;
    }
    if (tag == kToggleAltsCommand) {
        // What the alternates buttons follow.
        item.SetTitle(MQString(GetAltsShown() ? "Hide Alts." : "Show Alts."));
        // The cast of a null text is null as well, so the item is disabled without a text as it is
        // for a text of another kind.
        item.SetEnabled(!IsTextSecure() && dynamic_cast<MQSPText*>(GetTelaText()) != nullptr);
        return true;
    }
    // ZoomCommandToScale gives 0 for a number that is no zoom command, which lets the same test
    // both recognise the command and fetch its scale.
    if (const std::int32_t scale = ZoomCommandToScale(tag); scale != 0) {
        MCTelaTextPP* pane = GetPane();
        return MQScalingMenuCommand(pane != nullptr ? pane->GetTextInterface() : nullptr, pane, scale).Update(item);
    }
    // The Format items are the text view's.
    return mTextView != nullptr && mTextView->UpdateCommand(item);
}

bool MCTelaTextViewController::RespondsToAction(const std::string& action) const
{
    return action == "performCommand:";
}

bool MCTelaTextViewController::PerformAction(const std::string& action, MQCommandID tag)
{
    if (!RespondsToAction(action))
        return false;
    // The zoom levels of the toolbar's view switcher.
    if (const std::int32_t scale = ZoomCommandToScale(tag); scale != 0) {
        MCTelaTextPP* pane = GetPane();
        if (pane == nullptr)
            return false;
        pane->ActivateView();
        MQScalingMenuCommand(pane->GetTextInterface(), static_cast<MQDisplayPane*>(pane), scale).Execute();
        return true;
    }
    switch (tag) {
    case kToggleRulerCommand:
        ToggleRuler();
        return true;
    case kToggleAltsCommand:
        ToggleShowAlts();
        return true;
    default:
        return mTextView != nullptr
               && mTextView->PerformCommand(tag, MCResponderChain::CurrentSenderTitle().toStdString());
    }
}

// The observers hear the notices of every text and pane in the application, so each branch
// compares the subject with this controller's own. Appearance changes count from text or pane,
// selection changes from the pane alone, undo from the text alone.
void MCTelaTextViewController::Notify(const MQNotification& notification)
{
    MCTelaTextPP* pane = GetPane();
    if (pane == nullptr)
        return;
    const MQString& name = notification.GetName();
    const MQSubject* subject = notification.GetSubject();
    if (name == MQNotificationNames::kAppearanceChanged) {
        if (subject == pane->GetTextInterface() || subject == static_cast<MQDisplayPane*>(pane)) {
            UpdateZoomSelection();
            // A new zoom makes the text wider or narrower than the view.
            AdjustScrollers();
            // A new display mode shows or hides the pages.
            UpdatePageString();
        }
    } else if (name == MQNotificationNames::kSelectionChanged) {
        if (subject == static_cast<MQDisplayPane*>(pane))
            UpdatePageString();
    } else if (name == MQNotificationNames::kUndoOccurred) {
        // An undo or redo can move a page break past a caret that stays.
        if (subject == pane->GetTextInterface())
            UpdatePageString();
    }
}

// PaginateRest does nothing while the controller is hidden, so a text set before that still has
// its layout and page count due now. With this as the timer's context, the call is dropped if the
// controller is deleted first.
void MCTelaTextViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Not inside the show: the window lays itself out first.
    QTimer::singleShot(0, this, [this] { MCRunTextGuarded([this] { PaginateRest(); }); });
}

void MCTelaTextViewController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new style or font gives the held placard another hint, once the
    // placard itself has taken the change too.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        QTimer::singleShot(0, this, [this] { HoldPageButtonAtItsHint(); });
}

// Only the view with the focus puts its state into the text: the text takes this pane's position
// and cached selection, then the pane reports where it stands. A view without focus would take the
// text away from the pane that drives it. The bars are adjusted either way, as the knob's extent
// depends on the view's size.
void MCTelaTextViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    MCTelaTextPP* pane = GetPane();
    MQTelaText* text = GetTelaText();
    if (pane != nullptr && text != nullptr && mTextView->IsFirstResponder()) {
        mTextView->SyncToDisplay();
        const auto [start, end] = pane->GetCachedSelection();
        text->SetSelectionRange(MQRangeSpec(start, end), 0);
        pane->ReportScrollPosition();
    }
    AdjustScrollers();
}
