/*
 * Joins the core card pane to the Qt grid, and builds the widget that holds the grid and its pane.
 * The core's virtual calls are answered from the grid or from the fields of the card at an index.
 * The state of an edit lies in two places, mEdit and the edit kind, which change together when an
 * edit begins or ends. The scene view owns the pane, and the grid holds a bare pointer to it, so
 * that pointer is changed before a pane is destroyed.
 */
#include "Desktop/ScenePanes/MCIndexCardPane.h"

#include "Desktop/ScenePanes/MCIndexCardCellView.h"
#include "Desktop/ScenePanes/MCIndexCardPaneViewController.h"

#include "Common/ScriptDocuments/MQIndexCardPrefs.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

#include <QFocusEvent>
#include <QVBoxLayout>

namespace {

// A widget's geometry is in its parent's coordinates, so the corner is mapped from the parent, not
// from the field. A field at (8, 3) in a card at (100, 50) of the window gives the origin (108,
// 53). A null or parentless field gives a default rectangle.
MQRect FrameInWindow(const QWidget* field)
{
    if (field == nullptr || field->parentWidget() == nullptr)
        return MQRect();
    const QPoint origin = field->parentWidget()->mapTo(field->window(), field->geometry().topLeft());
    return MQRect(origin.x(), origin.y(), field->width(), field->height());
}

} // namespace

// ---- Index card pane

MCIndexCardPane::MCIndexCardPane(GVCollectionView* grid, MQScript* script) : MQIndexCardPane(script)
{
    SetCorePane(this);
    SetViewController(std::make_unique<MCIndexCardPaneViewController>(grid, script, this));
    Subscribe(script);
    SyncWithScript();
    GetViewController()->RebuildCells();
    if (script != nullptr) {
        const MQIndexCardPrefs& prefs = script->GetText().GetTextData().GetIndexCardPrefs();
        SetFont(prefs.GetFontSpec());
        // A stored count below 1 is taken as one card across.
        SetCardsAcrossInView(std::max(prefs.GetCardsAcross(), 1));
    }
}

MCIndexCardPane::MCIndexCardPane() : MQIndexCardPane(nullptr)
{
    SetCorePane(this);
}

namespace {

// One runner serves all card panes. It is made at the first call, so it can be installed before a
// pane exists.
MCIndexCardPane::PrintCardsRunner& IndexCardPrintCardsRunner()
{
    static MCIndexCardPane::PrintCardsRunner runner;
    return runner;
}

} // namespace

void MCIndexCardPane::SetPrintCardsRunner(PrintCardsRunner runner)
{
    IndexCardPrintCardsRunner() = std::move(runner);
}

// Does nothing without a runner or a script. A pane without a grid still prints, with a null
// window, so the runner has to accept one.
void MCIndexCardPane::Print()
{
    const PrintCardsRunner& runner = IndexCardPrintCardsRunner();
    MQScript* script = GetScript();
    if (!runner || script == nullptr)
        return;
    GVCollectionView* grid = GetCollectionView();
    runner(grid != nullptr ? grid->window() : nullptr, *script, GetSelectedSceneList());
}

// The fields store their text when they lose the keyboard, so editing ends while controller and
// cards still stand. The controller keeps a bare pointer to this pane and is dropped here, before
// the pane's members go.
MCIndexCardPane::~MCIndexCardPane()
{
    if (GetViewController() != nullptr)
        GetViewController()->EndEditing();
    mEdit.End();
    SetEditKind(kNoEdit);
    DropViewController();
}

// The cast is unchecked and relies on the kind of controller the constructor installs. A pane made
// without a grid gives null.
MCIndexCardPaneViewController* MCIndexCardPane::GetCardController() const
{
    return static_cast<MCIndexCardPaneViewController*>(GetViewController());
}

// The edit ends first, while its card is still selected.
void MCIndexCardPane::ClearSelection()
{
    EndEditing();
    MCScenePane::ClearSelection();
}

void MCIndexCardPane::Relayout()
{
    // A new font or mode: the cards are made again with it.
    if (GetViewController() != nullptr)
        GetViewController()->RebuildCells();
}

// The point is not used. The kind is set before the edit begins, because GetCurrentAreaKind
// answers from it.
void MCIndexCardPane::BeginHeadingEdit(std::int32_t index, const MQPoint&)
{
    SetEditKind(kHeadingEdit);
    mEdit.Begin(this, index);
}

void MCIndexCardPane::BeginSummaryEdit(std::int32_t index, const MQPoint&)
{
    SetEditKind(kSummaryEdit);
    mEdit.Begin(this, index);
}

void MCIndexCardPane::EndEditing()
{
    if (GetViewController() != nullptr)
        GetViewController()->EndEditing();
    mEdit.End();
    SetEditKind(kNoEdit);
}

// The index is tested before the cast, since -1 would become 4294967295. Without a card at the
// index the rectangle is a default one, otherwise it is in window coordinates.
MQRect MCIndexCardPane::GetHeadingRect(std::int32_t index)
{
    const MCIndexCardCellView* card =
        GetViewController() != nullptr && index >= 0
            ? dynamic_cast<MCIndexCardCellView*>(GetViewController()->CellAtIndex(static_cast<std::uint32_t>(index)))
            : nullptr;
    return card != nullptr ? FrameInWindow(card->GetSceneHeading()) : MQRect();
}

MQRect MCIndexCardPane::GetBodyRect(std::int32_t index)
{
    const MCIndexCardCellView* card =
        GetViewController() != nullptr && index >= 0
            ? dynamic_cast<MCIndexCardCellView*>(GetViewController()->CellAtIndex(static_cast<std::uint32_t>(index)))
            : nullptr;
    return card != nullptr ? FrameInWindow(card->GetSummaryView()) : MQRect();
}

// The right edge moves in by 7: (100, 50) with 200 × 20 becomes (105, 54) with 188 × 21.
void MCIndexCardPane::AdjustHeadingRect(MQRect& rect)
{
    rect = MQRect(rect.origin.x + 5, rect.origin.y + 4, rect.size.width - 12, rect.size.height + 1);
}

void MCIndexCardPane::AdjustSummaryRect(MQRect& rect)
{
    rect = MQRect(rect.origin.x + 5, rect.origin.y + 5, rect.size.width - 10, rect.size.height - 10);
}

// Fractions are cut, not rounded: a cell of 213.75 × 128.25 gives 213 × 128.
MQDimension MCIndexCardPane::GetCardSize() const
{
    const GVCollectionView* grid = GetCollectionView();
    if (grid == nullptr)
        return MQDimension();
    return MQDimension(static_cast<int>(grid->GetCellSize().width()), static_cast<int>(grid->GetCellSize().height()));
}

// ---- Grid of a scene view

MCCollectionView::MCCollectionView(QWidget* parent) : GVCollectionView(parent) {}

MCCollectionView::~MCCollectionView() = default;

void MCCollectionView::focusInEvent(QFocusEvent* event)
{
    GVCollectionView::focusInEvent(event);
    // The window coming back or a menu closing activates nothing.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // Posted after the grid has handled the focus itself. A grid without a pane posts nothing.
    if (mScenePane != nullptr)
        MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kPaneActivated, mScenePane);
}

// ---- Scene view

MCSceneViewController::MCSceneViewController(QWidget* parent)
    : QWidget(parent), mCollectionView(new MCCollectionView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mCollectionView);
    // Focus given to the scene view lands on the grid, whose focusInEvent announces the pane.
    setFocusProxy(mCollectionView);
}

// The grid forgets the pane first, so a focus change during the pane's destruction cannot post a
// half-destroyed pane. The grid is a child widget and is deleted later, by QWidget's destructor.
MCSceneViewController::~MCSceneViewController()
{
    mCollectionView->SetScenePane(nullptr);
    mPane.reset();
}

// The assignment destroys the former pane, and by then the grid already points to the new one. The
// bare pointer also has to be read before the move empties the argument.
void MCSceneViewController::SetDisplayPane(std::unique_ptr<MQScenePane> pane)
{
    mCollectionView->SetScenePane(pane.get());
    mPane = std::move(pane);
}

MCScenePane* MCSceneViewController::GetScenePane() const
{
    return dynamic_cast<MCScenePane*>(mPane.get());
}

// The view has no parent, so the caller has to take ownership of it. A mode other than the
// outline's gives a card pane.
MCSceneViewController* MCSceneViewController::MakeForScript(MQScript* script, std::int32_t viewMode, bool secure)
{
    auto* view = new MCSceneViewController();
    view->resize(600, 400);
    std::unique_ptr<MQScenePane> pane;
    if (viewMode == MQScenePane::kOutline)
        pane = std::make_unique<MCOutlinePane>(view->GetCollectionView(), script);
    else
        pane = std::make_unique<MCIndexCardPane>(view->GetCollectionView(), script);
    if (auto* half = dynamic_cast<MCScenePane*>(pane.get()))
        half->SetSecure(secure);
    // Only script text needs a switch; in other modes the pane keeps the mode it starts with.
    if (viewMode == MQScenePane::kCardsWithScriptText)
        pane->SetViewMode(viewMode);
    view->SetDisplayPane(std::move(pane));
    return view;
}
