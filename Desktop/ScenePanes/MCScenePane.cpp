/*
 * Passes a scene pane's requests on to its view controller and grid, and gives cell fields the
 * keyboard for editing. The core counts scenes in signed numbers with -1 for none, the controller
 * in unsigned ones with kNotFound, so the conversion and the test for negatives happen here. Until
 * a controller is set, and after it is dropped, requests do nothing or answer zero, -1, false or
 * empty. An edit runs in a fixed order: the pane's edit kind is set, the edit object's Begin reads
 * it and picks the field, and ending the edit puts the kind back to kNoEdit.
 */
#include "Desktop/ScenePanes/MCScenePane.h"

#include "Desktop/ScenePanes/GVCollectionView.h"
#include "Desktop/ScenePanes/MCIndexCardCellView.h"
#include "Desktop/ScenePanes/MCOutlineCellView.h"
#include "Desktop/ScenePanes/MCOutlinePaneViewController.h"

#include "Common/ScenePanes/MQScenePane.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCGraphicsImp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <cmath>

namespace {

MQRect Truncated(const QRectF& rect)
{
    return MQRect(static_cast<int>(rect.x()), static_cast<int>(rect.y()), static_cast<int>(rect.width()),
                  static_cast<int>(rect.height()));
}

// A field's frame in its window.
MQRect FrameInWindow(const QWidget* field)
{
    if (field == nullptr || field->parentWidget() == nullptr)
        return MQRect();
    // geometry() is in the parent's coordinates, so the parent does the mapping; mapping from the
    // field itself would add its offset twice. A field at (5, 8) in a cell at (0, 100) of the
    // window gives (5, 108).
    const QRect frame = field->geometry();
    const QPoint origin = field->parentWidget()->mapTo(field->window(), frame.topLeft());
    return MQRect(origin.x(), origin.y(), frame.width(), frame.height());
}

} // namespace

// ---- Pane

MCScenePane::~MCScenePane() = default;

// The pane owns the controller; setting another one deletes the one before.
void MCScenePane::SetViewController(std::unique_ptr<MCScenePaneViewController> controller)
{
    mViewController = std::move(controller);
}

// reset() empties the pointer before it deletes the controller, so a call back into the pane
// during that deletion finds no controller.
void MCScenePane::DropViewController()
{
    mViewController.reset();
}

GVCollectionView* MCScenePane::GetCollectionView() const
{
    // A grid that is not null therefore means there is a controller too; methods here that tested
    // only the grid rely on that.
    return mViewController != nullptr ? mViewController->GetCollectionView() : nullptr;
}

bool MCScenePane::TakeFocus()
{
    GVCollectionView* grid = GetCollectionView();
    if (grid == nullptr)
        return false;
    grid->setFocus(Qt::OtherFocusReason);
    // Qt can withhold the focus, for instance from a hidden or disabled widget or in an inactive
    // window, so the answer is read back.
    return grid->hasFocus();
}

bool MCScenePane::HasFocus() const
{
    const GVCollectionView* grid = GetCollectionView();
    const QWidget* focus = QApplication::focusWidget();
    // isAncestorOf() is false for the widget itself, so the grid is compared separately.
    return grid != nullptr && focus != nullptr && (focus == grid || grid->isAncestorOf(focus));
}

void MCScenePane::NotifySelectedSceneChanged()
{
    if (mCorePane != nullptr)
        mCorePane->NotifySelectedSceneChanged();
}

std::int32_t MCScenePane::GetColumnCount() const
{
    return mViewController != nullptr ? static_cast<std::int32_t>(mViewController->CardsAcross()) : 0;
}

void MCScenePane::Refresh()
{
    if (mViewController == nullptr)
        return;
    // The field that had the keyboard gets it back when it is still there.
    const QPointer<QWidget> focus = HasFocus() ? QApplication::focusWidget() : nullptr;
    if (IsEditing())
        mViewController->RefreshCells();
    else
        mViewController->RebuildCells();
    // The QPointer turns null if the rebuild deleted the field, so a dead widget is not touched
    // here; a field that is now hidden is left alone as well.
    if (focus != nullptr && focus->isVisible() && !focus->hasFocus())
        focus->setFocus(Qt::OtherFocusReason);
}

void MCScenePane::SelectSceneRange(std::int32_t first, std::int32_t last)
{
    // The test must come before the casts: -1 as an unsigned number would be 4294967295.
    if (mViewController != nullptr && first >= 0 && last >= 0)
        mViewController->SelectSceneRange(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last));
}

void MCScenePane::ClearSelection()
{
    if (mViewController != nullptr)
        mViewController->UnselectAllScenes();
}

std::int32_t MCScenePane::GetCurrentScene() const
{
    if (mViewController == nullptr)
        return -1;
    const std::uint32_t current = mViewController->CurrentSelectedScene();
    return current == MCScenePaneViewController::kNotFound ? -1 : static_cast<std::int32_t>(current);
}

std::vector<std::int32_t> MCScenePane::GetSelectedSceneList() const
{
    return mViewController != nullptr ? mViewController->SelectedSceneList() : std::vector<std::int32_t>();
}

MQRect MCScenePane::GetVisibleRect() const
{
    const GVCollectionView* grid = GetCollectionView();
    return grid != nullptr ? Truncated(QRectF(grid->VisibleRect())) : MQRect();
}

MQRect MCScenePane::GetItemRect(std::int32_t index) const
{
    const GVCollectionView* grid = GetCollectionView();
    if (grid == nullptr || index < 0)
        return MQRect();
    if (const GVCollectionViewCell* cell = grid->CellAtIndex(static_cast<std::uint32_t>(index)))
        return Truncated(QRectF(cell->geometry()));
    // No live cell: the place is worked out from the index, filling rows from left to right. With
    // 3 columns and cells of 200 by 100, index 7 is column 1 of row 2, so its corner is at (200,
    // 200).
    const QSizeF size = mViewController->GetCellSize();
    // At least one column, since the count divides the index below.
    const std::uint32_t columns = std::max<std::uint32_t>(grid->GetNumberOfColumns(), 1);
    const auto i = static_cast<std::uint32_t>(index);
    return Truncated(QRectF(static_cast<double>(i % columns) * size.width(),
                            static_cast<double>(i / columns) * size.height(), size.width(), size.height()));
}

void MCScenePane::ScrollTo(std::int32_t top)
{
    if (GVCollectionView* grid = GetCollectionView())
        grid->ScrollToPosition(top);
}

// The present position loses its fraction before the delta is added: from 340.7, a delta of 50
// scrolls to 390.
void MCScenePane::ScrollBy(std::int32_t delta)
{
    // The scroll is in pixels: a page key moves by a view from where it is.
    ScrollTo(static_cast<std::int32_t>(GetScrollValue()) + delta);
}

double MCScenePane::GetScrollValue() const
{
    return mViewController != nullptr ? mViewController->ScrollValue() : 0.0;
}

void MCScenePane::SetCardsAcross(std::int32_t count)
{
    if (mViewController == nullptr || count <= 0)
        return;
    mViewController->SetCardsAcross(static_cast<std::uint32_t>(count));
    // Another column count moves the scenes to other rows, so the current one is brought back into
    // view; with none selected the index is -1 and nothing scrolls.
    ScrollToScene(GetCurrentScene());
}

std::int32_t MCScenePane::GetCardsAcross() const
{
    return GetColumnCount();
}

std::int32_t MCScenePane::GetRowCount() const
{
    return mViewController != nullptr ? static_cast<std::int32_t>(mViewController->RowCount()) : 0;
}

// The row count comes back twice, as the result and in rows; both counts are 0 without a
// controller.
std::int32_t MCScenePane::GetGridSize(std::int32_t& rows, std::int32_t& columns) const
{
    columns = GetColumnCount();
    rows = GetRowCount();
    return rows;
}

void MCScenePane::AddSceneToSelection(std::int32_t index)
{
    if (mViewController != nullptr && index >= 0)
        mViewController->AddSceneToSelection(static_cast<std::uint32_t>(index));
}

void MCScenePane::RemoveSceneFromSelection(std::int32_t index)
{
    if (mViewController != nullptr && index >= 0)
        mViewController->RemoveSceneFromSelection(static_cast<std::uint32_t>(index));
}

void MCScenePane::SelectScene(std::int32_t index)
{
    if (mViewController != nullptr && index >= 0)
        mViewController->SelectScene(static_cast<std::uint32_t>(index));
}

void MCScenePane::ExtendSelectionTo(std::int32_t index)
{
    if (mViewController != nullptr && index >= 0)
        mViewController->ExtendSelectionWithIndex(static_cast<std::uint32_t>(index));
}

std::int32_t MCScenePane::GetDropIndex() const
{
    if (mViewController == nullptr)
        return -1;
    const std::uint32_t drop = mViewController->GetDropCellIndex();
    return drop == MCScenePaneViewController::kNotFound ? -1 : static_cast<std::int32_t>(drop);
}

// A negative index clears the drop position.
void MCScenePane::SetDropIndex(std::int32_t index)
{
    if (mViewController != nullptr)
        mViewController->SetDropCellIndex(index < 0 ? MCScenePaneViewController::kNotFound
                                                    : static_cast<std::uint32_t>(index));
}

MQGraphics MCScenePane::MakeGraphics() const
{
    return MQGraphics(new MCGraphicsImp());
}

// A negative index is ignored, so the result of GetCurrentScene() can be passed in untested.
void MCScenePane::ScrollToScene(std::int32_t index)
{
    if (GVCollectionView* grid = GetCollectionView(); grid != nullptr && index >= 0)
        grid->ScrollToCellAtIndex(static_cast<std::uint32_t>(index));
}

void MCScenePane::ScrollSceneToTop(std::int32_t index)
{
    if (GVCollectionView* grid = GetCollectionView(); grid != nullptr && index >= 0)
        grid->ScrollCellToTop(static_cast<std::uint32_t>(index));
}

std::int32_t MCScenePane::GetItemHeight() const
{
    const GVCollectionView* grid = GetCollectionView();
    return grid != nullptr ? static_cast<std::int32_t>(grid->GetCellSize().height()) : 0;
}

// The scene list is rebuilt before the selection is taken from the text, because the selection is
// made by scene and needs the current list. The secure flag is kept in the pane and handed over
// again here, so one set before there was a core pane still reaches it.
void MCScenePane::SyncWithScript()
{
    if (mCorePane == nullptr)
        return;
    mCorePane->SetSecure(mSecure);
    if (MQScript* script = mCorePane->GetScript())
        script->RebuildSceneList();
    mCorePane->SelectFromTextSelection();
}

void MCScenePane::SetSecure(bool secure)
{
    mSecure = secure;
    if (mCorePane != nullptr)
        mCorePane->SetSecure(secure);
    // The grid registers its drop types again only after both flags hold the new value.
    if (GVCollectionView* grid = GetCollectionView())
        grid->RegisterDropTypes();
}

void MCScenePane::HandleScriptChanged(const std::string& name)
{
    if (mViewController == nullptr || mCorePane == nullptr)
        return;
    // Read before the cells are rebuilt, since the rebuild may lose the selection.
    const std::vector<std::int32_t> selected = GetSelectedSceneList();
    // One reading serves both tests below, so they agree even if the refresh changes the edit
    // state.
    const bool editing = IsEditing();
    if (editing || name == MQScenePaneNotifications::kScenePropertiesChanged)
        mViewController->RefreshCells();
    else
        mViewController->RebuildCells();
    // Selecting again would take the keyboard from the field being edited.
    if (name == MQScenePaneNotifications::kScriptChanged && !editing)
        mCorePane->ReselectScenes(selected);
}

bool MCScenePane::IsCellSelected(std::int32_t index) const
{
    return mViewController != nullptr && index >= 0 &&
           mViewController->IsCellSelectedAtIndex(static_cast<std::uint32_t>(index));
}

void MCScenePane::ActivateWindow()
{
    GVCollectionView* grid = GetCollectionView();
    if (grid == nullptr)
        return;
    if (QWidget* window = grid->window()) {
        window->raise();
        window->activateWindow();
    }
    // hasFocus() is about the grid itself, so a field inside a cell gives up the keyboard to the
    // grid here.
    if (!grid->hasFocus())
        grid->setFocus(Qt::OtherFocusReason);
}

// ---- Edit objects

MCScenePaneEdit::MCScenePaneEdit() : MQTelaTextEdit(1) {}

MCScenePaneEdit::~MCScenePaneEdit() = default;

// The cell is looked up at each call and not kept, because a rebuild can replace it. The result
// may be null, and callers must test it.
QWidget* MCScenePaneEdit::GetCell() const
{
    if (mPane == nullptr || mPane->GetViewController() == nullptr || mSceneIndex < 0)
        return nullptr;
    return mPane->GetViewController()->CellAtIndex(static_cast<std::uint32_t>(mSceneIndex));
}

// The pane's edit kind must be set before this call. Scrolling and selecting come before the field
// is looked up, as a field takes the keyboard only on a selected cell. Only the heading is handled
// here; the subclasses give the keyboard to their summary or title after calling this.
std::int32_t MCScenePaneEdit::Begin(MCScenePane* pane, std::int32_t index)
{
    mPane = pane;
    mSceneIndex = index;
    if (pane == nullptr)
        return MCScenePane::kNoEdit;
    pane->ScrollToScene(index);
    pane->SelectScene(index);
    mEditedKind = pane->GetEditKind();
    // End() resets mEditedKind but leaves this one, so the text can still be read or set once the
    // edit is over.
    mTextKind = mEditedKind;
    if (mEditedKind == MCScenePane::kHeadingEdit)
        MCScenePaneViewController::GiveFocus(GetHeadingField());
    return mEditedKind;
}

void MCScenePaneEdit::End()
{
    // An edit object that never began has index -1 and so no cell, and then the keyboard stays
    // where it is.
    if (GetCell() != nullptr && mPane != nullptr)
        if (GVCollectionView* grid = mPane->GetCollectionView())
            grid->setFocus(Qt::OtherFocusReason);
    mEditedKind = MCScenePane::kNoEdit;
}

std::string MCIndexCardPaneEdit::GetEditText() const
{
    // The cast of a null cell is null too, so one test covers both a missing cell and one of
    // another type.
    const auto* card = dynamic_cast<MCIndexCardCellView*>(GetCell());
    if (card == nullptr)
        return {};
    if (mTextKind == MCScenePane::kSummaryEdit)
        return StdString(card->GetSummaryView()->toPlainText());
    if (mTextKind == MCScenePane::kHeadingEdit)
        return StdString(card->GetSceneHeading()->text());
    return {};
}

void MCIndexCardPaneEdit::SetEditText(const std::string& text)
{
    auto* card = dynamic_cast<MCIndexCardCellView*>(GetCell());
    if (card == nullptr)
        return;
    // Committing the text may end the edit and change the edited kind; it is put back below, so
    // setting text does not alter the state of the edit.
    const std::int32_t kept = mEditedKind;
    if (mTextKind == MCScenePane::kSummaryEdit) {
        card->GetSummaryView()->setPlainText(StringWithStdString(text));
        // Setting the text from code does not end an edit by itself, so the commit is called
        // explicitly; the heading below does the same.
        card->TextDidEndEditing();
    } else if (mTextKind == MCScenePane::kHeadingEdit) {
        card->GetSceneHeading()->setText(StringWithStdString(text));
        card->ChangeSceneHeading();
    }
    mEditedKind = kept;
}

std::int32_t MCIndexCardPaneEdit::Begin(MCScenePane* pane, std::int32_t index)
{
    const std::int32_t kind = MCScenePaneEdit::Begin(pane, index);
    // The base has already scrolled to and selected the scene, so the summary can take the
    // keyboard.
    if (kind == MCScenePane::kSummaryEdit)
        if (auto* card = dynamic_cast<MCIndexCardCellView*>(GetCell()))
            MCScenePaneViewController::GiveFocus(card->GetSummaryView());
    return kind;
}

QLineEdit* MCIndexCardPaneEdit::GetHeadingField() const
{
    auto* card = dynamic_cast<MCIndexCardCellView*>(GetCell());
    return card != nullptr ? card->GetSceneHeading() : nullptr;
}

std::string MCOutlinePaneEdit::GetEditText() const
{
    const auto* row = dynamic_cast<MCOutlineCellView*>(GetCell());
    if (row == nullptr)
        return {};
    // An outline row answers for its title and heading; the summary kind falls through to the
    // empty text.
    if (mTextKind == MCScenePane::kTitleEdit)
        return StdString(row->GetTitleText()->text());
    if (mTextKind == MCScenePane::kHeadingEdit)
        return StdString(row->GetSceneHeading()->text());
    return {};
}

void MCOutlinePaneEdit::SetEditText(const std::string& text)
{
    auto* row = dynamic_cast<MCOutlineCellView*>(GetCell());
    if (row == nullptr)
        return;
    const std::int32_t kept = mEditedKind;
    if (mTextKind == MCScenePane::kTitleEdit) {
        row->GetTitleText()->setText(StringWithStdString(text));
        // As on the card, the commit must follow the new text, and the edited kind is restored
        // after it.
        row->ChangeTitle();
    } else if (mTextKind == MCScenePane::kHeadingEdit) {
        row->GetSceneHeading()->setText(StringWithStdString(text));
        row->ChangeSceneHeading();
    }
    mEditedKind = kept;
}

std::int32_t MCOutlinePaneEdit::Begin(MCScenePane* pane, std::int32_t index)
{
    const std::int32_t kind = MCScenePaneEdit::Begin(pane, index);
    if (kind == MCScenePane::kTitleEdit)
        if (auto* row = dynamic_cast<MCOutlineCellView*>(GetCell()))
            MCScenePaneViewController::GiveFocus(row->GetTitleText());
    return kind;
}

QLineEdit* MCOutlinePaneEdit::GetHeadingField() const
{
    auto* row = dynamic_cast<MCOutlineCellView*>(GetCell());
    return row != nullptr ? row->GetSceneHeading() : nullptr;
}

// ---- Outline pane

MCOutlinePane::MCOutlinePane(GVCollectionView* grid, MQScript* script) : MQOutlinePane(script, true, true, true)
{
    // The core pane comes first because SyncWithScript() does nothing without it. The sync then
    // brings the scene list up to date before the cells are built from it.
    SetCorePane(this);
    SetViewController(std::make_unique<MCOutlinePaneViewController>(grid, script, this, this));
    Subscribe(script);
    SyncWithScript();
    GetViewController()->RebuildCells();
    MCScenePane::SetCardsAcross(1);
}

MCOutlinePane::MCOutlinePane() : MQOutlinePane(nullptr, true, true, true)
{
    SetCorePane(this);
}

// The edit ends while the controller still stands, as mEdit needs it to find the cell and the
// grid. The controller must be dropped here: the core base is destroyed before the MCScenePane
// base that owns the controller, which would otherwise outlive it.
MCOutlinePane::~MCOutlinePane()
{
    if (GetViewController() != nullptr)
        GetViewController()->EndEditing();
    mEdit.End();
    SetEditKind(kNoEdit);
    DropViewController();
}

void MCOutlinePane::SetPaneScript(MQScript* script)
{
    // Comes first, because SyncWithScript() takes the script from the core pane. With a null
    // script the sync skips the scene list.
    SetScript(script);
    RelayoutRows();
    SyncWithScript();
    Subscribe(script);
}

void MCOutlinePane::Print()
{
    // Outline printing comes with the outline printer; nothing prints yet.
}

void MCOutlinePane::ClearSelection()
{
    // The edit ends while its cell is still selected, since only a selected cell's fields take the
    // keyboard.
    EndEditing();
    MCScenePane::ClearSelection();
}

void MCOutlinePane::Relayout()
{
    if (GVCollectionView* grid = GetCollectionView())
        grid->RefreshData();
}

std::int32_t MCOutlinePane::GetFirstVisibleScene() const
{
    return GetViewController() != nullptr ? static_cast<std::int32_t>(GetViewController()->FirstVisibleSceneIndex())
                                          : -1;
}

void MCOutlinePane::RelayoutRows()
{
    GVCollectionView* grid = GetCollectionView();
    if (grid == nullptr)
        return;
    // The rows take the height of the fields now shown before they are made.
    GetViewController()->AdjustCellsForView(*grid);
    grid->Restart();
}

// The frame is in window coordinates, unlike GetItemRect(), and is empty when the scene has no
// live row.
MQRect MCOutlinePane::GetHeadingRect(std::int32_t index)
{
    const auto* row = GetViewController() != nullptr && index >= 0
                          ? dynamic_cast<MCOutlineCellView*>(GetViewController()->CellAtIndex(index))
                          : nullptr;
    return row != nullptr ? FrameInWindow(row->GetSceneHeading()) : MQRect();
}

MQRect MCOutlinePane::GetTitleRect(std::int32_t index)
{
    const auto* row = GetViewController() != nullptr && index >= 0
                          ? dynamic_cast<MCOutlineCellView*>(GetViewController()->CellAtIndex(index))
                          : nullptr;
    return row != nullptr ? FrameInWindow(row->GetTitleText()) : MQRect();
}

void MCOutlinePane::BeginHeadingEdit(std::int32_t index, const MQPoint&)
{
    // Must come before Begin(), which reads the kind back to choose the field. IsEditing() is then
    // already true while Begin() scrolls and selects, so a Refresh() in between keeps the cells.
    // The point is not used.
    SetEditKind(kHeadingEdit);
    mEdit.Begin(this, index);
}

void MCOutlinePane::BeginTitleEdit(std::int32_t index, const MQPoint&)
{
    SetEditKind(kTitleEdit);
    mEdit.Begin(this, index);
}

// The controller ends the field's edit first, then the grid takes the keyboard. The kind is
// cleared here only after both, so that a script change sent while the text is stored can still be
// treated as one during an edit.
void MCOutlinePane::EndEditing()
{
    if (GetViewController() != nullptr)
        GetViewController()->EndEditing();
    mEdit.End();
    SetEditKind(kNoEdit);
}
