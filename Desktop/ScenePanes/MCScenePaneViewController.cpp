/*
 * Drives a collection grid that shows a script's scenes, standing between the grid, the script,
 * the core MQScenePane and the MCScenePane. The grid calls in as to its data source and delegate:
 * the script gives the number of cells, the core pane takes double clicks and keys, and selection
 * changes go out to the MCScenePane. A drag out names its types first and makes the bytes when
 * they are asked for; a drop reads such bytes back, hands the scenes to the core pane and then
 * rebuilds the script's scene list. While a drag hovers, two indices are kept, the slot to drop
 * into and the cell that draws the indicator, and both go back to kNotFound when it ends.
 */
#include "Desktop/ScenePanes/MCScenePaneViewController.h"

#include "Desktop/ScenePanes/MCScenePane.h"
#include "Desktop/ScenePanes/MCSceneCellView.h"

#include "Common/ScenePanes/MQScenePane.h"
#include "Common/ScriptDocuments/MQSceneCopyScrap.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQMemObject.h"
#include "Desktop/Editor/MCTextViewKeys.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCMemObjectConversion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>
#include <set>

namespace {

// The drag's data, made when the drop target first asks for a type.
class MCSceneDragData : public QMimeData {
public:
    // Only the type names are stored here; the scenes are not read until retrieveData runs, so
    // starting a drag costs little however many are selected.
    MCSceneDragData(const MCScenePaneViewController* controller, QStringList types)
        : mController(controller), mTypes(std::move(types))
    {
    }
    QStringList formats() const override { return mTypes; }
    // Answers from the list of names alone, so a target that only probes for a type does not cause
    // its data to be made.
    bool hasFormat(const QString& type) const override { return mTypes.contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        // The drag can outlive the controller. The QPointer is null by then, and the target gets
        // an empty QVariant instead of a call through a dead pointer.
        if (!mTypes.contains(type) || mController.isNull())
            return QVariant();
        const auto made = mMade.find(type);
        if (made != mMade.end())
            return made->second;
        // The first answer for a type is kept, even an empty one, so a later change of selection
        // does not alter what this drag delivers. The map is mutable because Qt declares
        // retrieveData const.
        const QByteArray bytes = mController->ProvideDataForType(type);
        mMade.emplace(type, bytes);
        return bytes;
    }

private:
    // Not an owner: it only watches the controller and turns null when that is destroyed.
    QPointer<const MCScenePaneViewController> mController;
    QStringList mTypes;
    mutable std::map<QString, QByteArray> mMade;
};

// The ids of the text commands that make no sense in a scene pane.
bool IsDisabledInScenePanes(MQCommandID id)
{
    // Built once, on the first call. Single ids sit in the set and runs of ids in the tests below,
    // whose bounds are inclusive: 1203 and 1206 are disabled, 1202 is not. UpdateCommand reaches
    // this only after the core pane has declined the command, so the pane can still answer one of
    // these ids itself.
    static const std::set<MQCommandID> ids = {1005, 1103, 1201, 1301, 1302, 1304, 1306, 1308, 1313, 1414, 1415,
                                              1421, 1423, 1800, 2301, 2400, 2402, 2607, 2700, 2701};
    return ids.count(id) != 0 || (id >= 1203 && id <= 1206) || (id >= 1410 && id <= 1412) ||
           (id >= 2200 && id <= 2204) || (id >= 2500 && id <= 2507) || (id >= 2600 && id <= 2605) ||
           (id >= 7500 && id <= 7502);
}

// Shift, Control, Option and Command: a double click with any is ignored.
constexpr std::uint32_t kDoubleClickModifierMask = 0x1E0000;

} // namespace

namespace MCScenePaneMimeTypes {

const QString& SceneIndex()
{
    // Taken from the grid class rather than spelled again, so the type a drag offers and the type
    // the grid knows cannot drift apart.
    return GVCollectionView::SceneIndexMimeType();
}

const QString& SceneClipboard()
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const QString type = QStringLiteral("application/x-marrowquill-SCNE");
    return type;
}

const QString& PlainText()
{
    static const QString type = QStringLiteral("text/plain");
    return type;
}

} // namespace MCScenePaneMimeTypes

// The script and both panes are kept as plain pointers and have to outlive the controller; the
// grid is held by a QPointer and may go first, or be null from the start. That is why the methods
// below test mGrid before using it.
MCScenePaneViewController::MCScenePaneViewController(GVCollectionView* grid, MQScript* script, MQScenePane* pane,
                                                     MCScenePane* mcPane)
    : mScript(script), mPane(pane), mMCPane(mcPane), mGrid(grid),
      mCellIdentifier(QString::asprintf("%p", static_cast<void*>(this)))
{
    // The subclass part is not built yet here, so a virtual call coming back from the grid during
    // these lines reaches this class and not the subclass.
    if (mGrid != nullptr) {
        mGrid->SetViewController(this);
        mGrid->SetDataSource(this);
        mGrid->SetDelegate(this);
        mGrid->SetAllowsMultipleSelection(true);
    }
}

MCScenePaneViewController::~MCScenePaneViewController()
{
    // The grid still holds this object in three roles. Without the reset it would go on calling a
    // destroyed controller; a grid that died first has already made mGrid null.
    if (mGrid != nullptr) {
        mGrid->SetViewController(nullptr);
        mGrid->SetDataSource(nullptr);
        mGrid->SetDelegate(nullptr);
    }
}

// ---- The grid

QSizeF MCScenePaneViewController::GetCellSize() const
{
    // Without a grid the size is the invalid QSizeF, -1 by -1, not a size of zero.
    return mGrid != nullptr ? mGrid->GetCellSize() : QSizeF();
}

MCSceneCellView* MCScenePaneViewController::CellAtIndex(std::uint32_t index) const
{
    // Null when the grid gives no cell for the index or gives one of another class, so callers
    // have to test the result.
    return mGrid != nullptr ? dynamic_cast<MCSceneCellView*>(mGrid->CellAtIndex(index)) : nullptr;
}

std::uint32_t MCScenePaneViewController::FirstVisibleSceneIndex() const
{
    return mGrid != nullptr ? mGrid->VisibleRange().location : 0;
}

void MCScenePaneViewController::RebuildCells()
{
    if (mGrid != nullptr)
        mGrid->ReloadData();
}

void MCScenePaneViewController::RefreshCells()
{
    if (mGrid != nullptr)
        mGrid->RefreshData();
}

std::uint32_t MCScenePaneViewController::CardsAcross() const
{
    // Reads the columns the grid has, while SetCardsAcross sets the number it should aim for, so
    // the value read back need not be the one that was set.
    return mGrid != nullptr ? mGrid->GetNumberOfColumns() : 0;
}

void MCScenePaneViewController::SetCardsAcross(std::uint32_t count)
{
    if (mGrid == nullptr)
        return;
    mGrid->SetDesiredNumberOfColumns(count);
    mGrid->ReloadData();
}

std::uint32_t MCScenePaneViewController::RowCount() const
{
    return mGrid != nullptr ? mGrid->GetNumberOfRows() : 0;
}

std::vector<std::int32_t> MCScenePaneViewController::SelectedSceneList() const
{
    // Scenes and cells share one numbering, so an index passes through unchanged but for its sign
    // type. The order is that of the grid's own list.
    std::vector<std::int32_t> out;
    if (mGrid != nullptr)
        for (const std::uint32_t index : mGrid->GetSelectionList())
            out.push_back(static_cast<std::int32_t>(index));
    return out;
}

std::uint32_t MCScenePaneViewController::CurrentSelectedScene() const
{
    return mGrid != nullptr ? mGrid->GetCurrentIndex() : kNotFound;
}

bool MCScenePaneViewController::IsCellSelectedAtIndex(std::uint32_t index) const
{
    return mGrid != nullptr && mGrid->IsCellSelectedAtIndex(index);
}

void MCScenePaneViewController::SelectScene(std::uint32_t index)
{
    // The flag is all that separates this from AddSceneToSelection, which passes false.
    if (mGrid != nullptr)
        mGrid->SelectCellAtIndex(index, true);
}

void MCScenePaneViewController::AddSceneToSelection(std::uint32_t index)
{
    if (mGrid != nullptr)
        mGrid->SelectCellAtIndex(index, false);
}

void MCScenePaneViewController::RemoveSceneFromSelection(std::uint32_t index)
{
    if (mGrid != nullptr)
        mGrid->DeselectCellAtIndex(index);
}

void MCScenePaneViewController::ExtendSelectionWithIndex(std::uint32_t index)
{
    if (mGrid != nullptr)
        mGrid->ExtendSelectionWithCellAtIndex(index);
}

void MCScenePaneViewController::SelectSceneRange(std::uint32_t first, std::uint32_t last)
{
    // The ends may come in either order: a call with 7 and 3 reaches the grid as 3 and 7.
    if (mGrid != nullptr)
        mGrid->SelectCellsInRange(std::min(first, last), std::max(first, last), true);
}

void MCScenePaneViewController::UnselectAllScenes()
{
    if (mGrid != nullptr)
        mGrid->DeselectAllCells();
}

double MCScenePaneViewController::ScrollValue() const
{
    return mGrid != nullptr ? mGrid->GetScrollPosition() : 0.0;
}

void MCScenePaneViewController::SetScrollValue(double value)
{
    // The cast drops the fraction, so 12.9 scrolls to 12.
    if (mGrid != nullptr)
        mGrid->ScrollToPosition(static_cast<int>(value));
}

void MCScenePaneViewController::AdjustCellsForView(GVCollectionView& grid)
{
    // With no fixed number of columns there is nothing to divide the width by, and the cell size
    // stays as it is.
    const std::uint32_t columns = grid.GetDesiredNumberOfColumns();
    if (columns == 0 || columns == GVCollectionView::kAutomatic)
        return;
    // The columns share the frame's width evenly and the height is kept: a frame of 900 with 4
    // columns gives cells 225 wide. The size is set only when the width differs, so a repeated
    // call for the same frame leaves the grid alone.
    const double width = grid.GetFrameWidth() / static_cast<double>(columns);
    if (width != grid.GetCellSize().width())
        grid.SetCellSize(QSizeF(width, grid.GetCellSize().height()));
}

// ---- Scene-view notifications

void MCScenePaneViewController::Adopt(MCSceneCellView* cell)
{
    // Call this once for each cell made, not each time a cell is reused: a second connection would
    // deliver every notification twice. With the controller as context, the connection ends when
    // either side is destroyed.
    connect(cell, &MCSceneCellView::SceneViewNotification, this,
            [this](const QString& name, QObject* object, int index, const QString& identifier) {
                HandleSceneViewNotification(name, object, index, identifier);
            });
}

bool MCScenePaneViewController::ShouldRespondToSceneViewNotification(const QString& name,
                                                                      const QString& cellIdentifier) const
{
    namespace N = MCSceneViewNotifications;
    // These eight names are the ones HandleSceneViewNotification acts on, and they count only when
    // they carry this controller's identifier. Another name passes here, but matches no branch
    // there.
    static const QStringList names = {N::kHeadingEditBegan, N::kHeadingEditEnded, N::kSummaryEditBegan,
                                      N::kSummaryEditEnded, N::kTitleEditBegan,   N::kTitleEditEnded,
                                      N::kTab,              N::kBacktab};
    if (!names.contains(name))
        return true;
    return cellIdentifier == mCellIdentifier;
}

void MCScenePaneViewController::HandleSceneViewNotification(const QString& name, QObject*, int sceneIndex,
                                                             const QString& cellIdentifier)
{
    namespace N = MCSceneViewNotifications;
    // Two filters in turn: the notification must come from a cell of this controller, and the
    // subclass must want that name.
    if (!ShouldRespondToSceneViewNotification(name, cellIdentifier) || !Observes(name))
        return;
    MQTelaText::RunGuarded([&] {
        // A negative scene index becomes kNotFound. SceneViewEditBegan then still records the kind
        // of edit but leaves selection and scrolling alone.
        if (name == N::kHeadingEditBegan || name == N::kSummaryEditBegan || name == N::kTitleEditBegan)
            SceneViewEditBegan(name, sceneIndex < 0 ? kNotFound : static_cast<std::uint32_t>(sceneIndex));
        else if (name == N::kHeadingEditEnded || name == N::kSummaryEditEnded || name == N::kTitleEditEnded)
            SceneViewEditEnded(name);
        else if (name == N::kTab)
            SceneViewEditNextField();
        else if (name == N::kBacktab)
            SceneViewEditPreviousField();
    });
}

void MCScenePaneViewController::SceneViewEditBegan(const QString& name, std::uint32_t index)
{
    namespace N = MCSceneViewNotifications;
    // The kind is recorded before the selection moves, so a selection change reported on the way
    // already finds the new kind in place.
    if (mMCPane != nullptr) {
        if (name == N::kHeadingEditBegan)
            mMCPane->SetEditKind(MCScenePane::kHeadingEdit);
        else if (name == N::kSummaryEditBegan)
            mMCPane->SetEditKind(MCScenePane::kSummaryEdit);
        else if (name == N::kTitleEditBegan)
            mMCPane->SetEditKind(MCScenePane::kTitleEdit);
    }
    if (mGrid != nullptr && index != kNotFound) {
        mGrid->SelectCellAtIndex(index, true);
        mGrid->ScrollToCellAtIndex(index);
    }
}

void MCScenePaneViewController::SceneViewEditEnded(const QString& name)
{
    namespace N = MCSceneViewNotifications;
    if (mMCPane == nullptr)
        return;
    // Clears the kind only if it is still the one that ended. When focus goes from a title to a
    // summary and the summary's began comes first, the kind is already kSummaryEdit; the title's
    // late ended then does not match and the new edit stands.
    const std::int32_t kind = mMCPane->GetEditKind();
    if ((name == N::kHeadingEditEnded && kind == MCScenePane::kHeadingEdit) ||
        (name == N::kSummaryEditEnded && kind == MCScenePane::kSummaryEdit) ||
        (name == N::kTitleEditEnded && kind == MCScenePane::kTitleEdit))
        mMCPane->SetEditKind(MCScenePane::kNoEdit);
}

void MCScenePaneViewController::EndEditing()
{
    // Does nothing, not even to the focus, unless an edit is on record.
    if (mMCPane == nullptr || mMCPane->GetEditKind() == MCScenePane::kNoEdit)
        return;
    if (mGrid != nullptr)
        mGrid->setFocus(Qt::OtherFocusReason);
    // Set here outright, so the result does not depend on whether the field sends its ended
    // notification when it loses the focus.
    mMCPane->SetEditKind(MCScenePane::kNoEdit);
}

void MCScenePaneViewController::EndFieldEditing()
{
    if (mGrid == nullptr)
        return;
    // Looks at the real keyboard focus rather than the recorded edit kind, which it leaves
    // untouched. Focus held by the grid itself or by a widget outside it is not moved.
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus != mGrid && mGrid->isAncestorOf(focus))
        mGrid->setFocus(Qt::OtherFocusReason);
}

void MCScenePaneViewController::GiveFocus(QWidget* field)
{
    if (field == nullptr)
        return;
    // The window comes first, because a widget receives keys only while its window is active.
    if (QWidget* window = field->window())
        window->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
}

// ---- Data source

std::uint32_t MCScenePaneViewController::NumberOfCells(GVCollectionView&)
{
    // The count is clamped before the cast: a count of -1 would otherwise turn into more than four
    // billion cells.
    return mScript != nullptr ? static_cast<std::uint32_t>(std::max(mScript->GetSceneCount(), 0)) : 0;
}

QStringList MCScenePaneViewController::PasteboardTypes(GVCollectionView&)
{
    // An empty list is what stops a drag from a secure pane, since StartDrag returns null on it.
    if (mPane == nullptr || mScript == nullptr || mPane->IsSecure())
        return {};
    return {MCScenePaneMimeTypes::SceneIndex(), MCScenePaneMimeTypes::PlainText()};
}

QMimeData* MCScenePaneViewController::StartDrag(GVCollectionView& view)
{
    // Editing ends before the selection is looked at, so an open field does not keep the keyboard
    // during the drag.
    EndEditing();
    const QStringList types = PasteboardTypes(view);
    if (types.isEmpty() || SelectedSceneList().empty())
        return nullptr;
    // Ownership goes to the caller; no pointer to the object is kept here.
    return new MCSceneDragData(this, types);
}

QByteArray MCScenePaneViewController::ProvideDataForType(const QString& type) const
{
    if (mPane == nullptr || mScript == nullptr)
        return {};
    // Read at the moment of asking and from the core pane, whereas StartDrag tested the grid's
    // selection.
    const MQScript::SceneList refs = mPane->GetSelectedScenes();
    if (type == MCScenePaneMimeTypes::PlainText()) {
        // Each scene's text gets a closing newline, and carriage returns inside it become newlines
        // too: scenes "A\rB" and "C" come out as "A\nB\nC\n".
        std::string text;
        for (const MQSceneRef& scene : refs)
            text += scene.GetSceneText() + "\n";
        QString plain = StringWithStdString(text);
        plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return plain.toUtf8();
    }
    if (type == MCScenePaneMimeTypes::SceneIndex()) {
        // Declared outside the guarded block so that it stays empty, and is returned so, if the
        // block is left before the assignment. ReceiveDrag reads these same bytes back as an
        // MQSceneCopyScrap.
        QByteArray bytes;
        MQTelaText::RunGuarded([&] {
            const MQSceneCopyScrap scrap(*mScript, refs);
            bytes = ByteArrayFromMemObject(*MQClipboard::ObjectData(scrap));
        });
        return bytes;
    }
    return {};
}

bool MCScenePaneViewController::IsDragFromThisScript(QObject* source) const
{
    // Compares scripts, not controllers, so a drag between two panes on the same script counts as
    // one within it. A null source, or one that is not such a grid, gives false.
    const auto* grid = qobject_cast<GVCollectionView*>(source);
    if (grid == nullptr)
        return false;
    const auto* from = dynamic_cast<const MCScenePaneViewController*>(grid->GetDataSource());
    return from != nullptr && mScript != nullptr && from->GetScript() == mScript;
}

void MCScenePaneViewController::ReceiveDrag(GVCollectionView&, const QMimeData& data, const QString& type,
                                            QObject* source)
{
    // Only the scene-index type is taken in; plain text is offered to others but not accepted as a
    // drop.
    if (type != MCScenePaneMimeTypes::SceneIndex() || mPane == nullptr || mScript == nullptr)
        return;
    const QByteArray bytes = data.data(type);
    const bool sameScript = IsDragFromThisScript(source);
    MQTelaText::RunGuarded([&] {
        // The whole scrap is read and checked before DropScenes is called, so bytes that fail a
        // check leave the script untouched.
        const std::unique_ptr<MQMemObject> block = MemObjectFromByteArray(bytes);
        block->SetPosition(0);
        MQIDataStream stream(*block);
        if (!stream.IsNativeFile())
            MQIStream::ThrowCorruptedFile();
        MQSceneCopyScrap scrap;
        stream.ReadObject(scrap);
        // A drag always carries a scene: none means the bytes were cut short.
        if (scrap.GetSceneCount() == 0)
            MQIStream::ThrowCorruptedFile();
        // The order matters: the scenes move first, then the scene list is rebuilt from the
        // changed script, and only then is the view invalidated. mDropCellIndex still holds the
        // target slot during this call and is cleared after the block.
        mPane->DropScenes(scrap, sameScript);
        mScript->RebuildSceneList();
        // The script's own panes show the new order at once.
        mScript->GetText().InvalidateView();
    });
    ClearDropCellIndicator();
    mDropCellIndex = kNotFound;
}

// ---- Delegate

void MCScenePaneViewController::DidSelectCell(GVCollectionView&, std::uint32_t)
{
    // Selecting, deselecting and the general change all end in this same call. It carries no
    // index, so the receiver has to ask for the selection itself and cope with being told more
    // than once.
    if (mMCPane != nullptr)
        mMCPane->NotifySelectedSceneChanged();
}

void MCScenePaneViewController::DidDeselectCell(GVCollectionView&, std::uint32_t)
{
    if (mMCPane != nullptr)
        mMCPane->NotifySelectedSceneChanged();
}

void MCScenePaneViewController::SelectionChanged(GVCollectionView&)
{
    if (mMCPane != nullptr)
        mMCPane->NotifySelectedSceneChanged();
}

void MCScenePaneViewController::DidDoubleClickCell(GVCollectionView&, std::uint32_t, std::uint32_t modifiers)
{
    // The mask covers bits 17 to 20; a modifier outside them, such as bit 16, does not stop the
    // double click.
    if ((modifiers & kDoubleClickModifierMask) != 0 || mPane == nullptr)
        return;
    MQTelaText::RunGuarded([&] { mPane->HandleDoubleClick(); });
}

int MCScenePaneViewController::KeyEventForCell(GVCollectionView&, const QKeyEvent& event, std::uint32_t)
{
    constexpr int kHandled = 1;
    constexpr int kNotHandled = 2;
    if (mPane == nullptr || event.type() != QEvent::KeyPress)
        return kNotHandled;
    // Masked down to four modifiers because Qt also flags keys of the number pad; without this,
    // Delete on the pad would not count as unmodified.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool deleteKey = event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete;
    // Delete clears the selected scenes only without a modifier.
    if (deleteKey && modifiers != Qt::NoModifier)
        return kNotHandled;
    // Built from the unmasked event, and with 0 in the place of the time. A modified Delete has
    // already left above, so the pane never sees one.
    const MQKeyEvent key((modifiers & Qt::ControlModifier) != 0, (modifiers & Qt::AltModifier) != 0,
                         (modifiers & Qt::ShiftModifier) != 0, 0, MCCoreKeyOf(event));
    bool handled = false;
    MQTelaText::RunGuarded([&] { handled = mPane->HandleKeyDown(key); });
    if (handled)
        return kHandled;
    // The pane has the first say on Delete as well; the command runs only when the pane did not
    // take the key.
    if (deleteKey) {
        mPane->DoCommand(15);
        return kHandled;
    }
    return kNotHandled;
}

void MCScenePaneViewController::DesiredNumberOfColumnsChanged(GVCollectionView& view)
{
    AdjustCellsForView(view);
}

void MCScenePaneViewController::FrameChanged(GVCollectionView& view)
{
    // The cell width depends on both the frame and the column count, so this and the change of
    // columns lead to the same calculation.
    AdjustCellsForView(view);
}

std::uint32_t MCScenePaneViewController::DropCellIndexAtPoint(const QPointF& point) const
{
    if (mGrid == nullptr)
        return kNotFound;
    // The nearer edge decides: in the far half of a cell the slot is the one after it. With
    // several columns the halves are left and right, so for a card at x 100 and 80 wide the slot
    // moves on from 140; with a single column they are top and bottom.
    std::uint32_t index = mGrid->IndexOfCellAtPoint(point);
    const QRectF rect = mGrid->RectForCellAtIndex(index);
    if (mGrid->GetNumberOfColumns() < 2) {
        if (rect.y() + rect.height() / 2 <= point.y())
            ++index;
    } else if (rect.x() + rect.width() / 2 <= point.x()) {
        ++index;
    }
    // One past the last cell is a valid slot and means the end; nothing larger gets out.
    return std::min(index, mGrid->GetNumberOfCells());
}

void MCScenePaneViewController::UpdateDropCellForDragAt(const QPointF& point)
{
    if (mGrid == nullptr)
        return;
    const std::uint32_t columns = mGrid->GetNumberOfColumns();
    const std::uint32_t under = mGrid->IndexOfCellAtPoint(point);
    const std::uint32_t drop = DropCellIndexAtPoint(point);
    // Called for each move of the drag, so an unchanged slot returns at once without redrawing
    // cells.
    if (drop == mDropCellIndex)
        return;
    mDropCellIndex = drop;
    // The old mark has to go before a new cell is recorded, because mDropIndicatorCellIndex is the
    // only record of which cell draws it.
    ClearDropCellIndicator();
    const std::uint32_t count = mGrid->GetNumberOfCells();
    std::uint32_t cell = drop;
    int side = MCSceneCellView::kNoSide;
    if (drop < count) {
        if (columns < 2) {
            // A slot lies between two cells but one cell has to draw it. With 3 columns and the
            // pointer on the right half of card 2, the slot is 3, which starts the next row; the
            // mark goes on the right of card 2, near the pointer. On the left half of card 3 the
            // slot is also 3, but under equals drop, so card 3 draws it on its left.
            side = MCSceneCellView::kTop;
        } else if (drop != under && mGrid->PositionOfCellAtIndex(drop).x == 0) {
            // After the last card of the row above.
            cell = under;
            side = MCSceneCellView::kRight;
        } else {
            side = MCSceneCellView::kLeft;
        }
    } else if (count > 0) {
        // The end slot has no cell of its own, so the last one draws the mark on its far side.
        cell = count - 1;
        side = columns < 2 ? MCSceneCellView::kBottom : MCSceneCellView::kRight;
    } else {
        // An empty grid keeps slot 0 but has no cell to draw on, so no indicator cell is recorded.
        return;
    }
    if (MCSceneCellView* view = CellAtIndex(cell))
        view->SetDrawDropIndicatorOnSide(side);
    mDropIndicatorCellIndex = cell;
}

void MCScenePaneViewController::ClearDropCellIndicator()
{
    // Can be called at any time: with no mark recorded it does nothing, and a cell that the grid
    // no longer has is skipped while the record is still reset.
    if (mDropIndicatorCellIndex == kNotFound)
        return;
    if (MCSceneCellView* view = CellAtIndex(mDropIndicatorCellIndex))
        view->SetDrawDropIndicatorOnSide(MCSceneCellView::kNoSide);
    mDropIndicatorCellIndex = kNotFound;
}

void MCScenePaneViewController::DraggingUpdated(GVCollectionView&, const QPointF& point)
{
    UpdateDropCellForDragAt(point);
}

void MCScenePaneViewController::DraggingEnded(GVCollectionView&, const QPointF&)
{
    ClearDropCellIndicator();
    mDropCellIndex = kNotFound;
    mDropIndicatorCellIndex = kNotFound;
}

void MCScenePaneViewController::DraggingExited(GVCollectionView& view, const QPointF& point)
{
    // An exit reported with the point still inside the content view is not a real one, and the
    // slot and its mark are kept.
    if (QRectF(view.GetContentView()->rect()).contains(point))
        return;
    DraggingEnded(view, point);
}

// ---- Commands

bool MCScenePaneViewController::UpdateCommand(const MQCommandUIObject& item)
{
    // True means the command has been answered here. The core pane comes first, then the disabled
    // ids, then the pane's own, so an earlier answer wins over a later one.
    if (mPane != nullptr && mPane->UpdateCommand(item))
        return true;
    const MQCommandID tag = item.GetTag();
    if (IsDisabledInScenePanes(tag)) {
        item.SetEnabled(false);
        return true;
    }
    // Only the commands a scene pane runs are its to answer; the rest (Save,
    // Undo, the window's views) go on along the chain.
    switch (tag) {
    case MQScenePaneCommandIDs::kCut:
    case MQScenePaneCommandIDs::kCopy:
    case MQScenePaneCommandIDs::kPaste:
    case MQScenePaneCommandIDs::kClear:
    case MQScenePaneCommandIDs::kSelectAll:
    case MQScenePaneCommandIDs::kInsertNewScene:
    case MQScenePaneCommandIDs::kInsertNonSpeakingCharacter:
        item.SetEnabled(true);
        return true;
    default: return false;
    }
}

bool MCScenePaneViewController::RespondsToAction(const std::string& action) const
{
    return action == "cut:" || action == "copy:" || action == "paste:" || action == "delete:" ||
           action == "selectAll:" || action == "performCommand:";
}

bool MCScenePaneViewController::PerformAction(const std::string& action, MQCommandID tag)
{
    // Refused before anything changes, so an unknown action does not disturb the focus or an open
    // field.
    if (mPane == nullptr || !RespondsToAction(action))
        return false;
    EndFieldEditing();
    // The tag counts only for "performCommand:"; a named action replaces it, so "copy:" runs kCopy
    // whatever tag came along.
    MQCommandID id = tag;
    if (action == "cut:")
        id = MQScenePaneCommandIDs::kCut;
    else if (action == "copy:")
        id = MQScenePaneCommandIDs::kCopy;
    else if (action == "paste:")
        id = MQScenePaneCommandIDs::kPaste;
    else if (action == "delete:")
        id = MQScenePaneCommandIDs::kClear;
    else if (action == "selectAll:")
        id = MQScenePaneCommandIDs::kSelectAll;
    bool done = false;
    MQTelaText::RunGuarded([&] {
        // The subclass may run a command before the core pane does, the standard edit commands
        // included.
        if (PerformCommand(id)) {
            done = true;
            return;
        }
        switch (id) {
        case MQScenePaneCommandIDs::kCut:
        case MQScenePaneCommandIDs::kCopy:
        case MQScenePaneCommandIDs::kPaste:
        case MQScenePaneCommandIDs::kClear:
        case MQScenePaneCommandIDs::kSelectAll:
        case MQScenePaneCommandIDs::kInsertNewScene:
        case MQScenePaneCommandIDs::kInsertNonSpeakingCharacter:
            mPane->DoCommand(id);
            // Set after the command returns, so one that throws is not reported as done. An id
            // outside this list also leaves it false.
            done = true;
            break;
        default: break;
        }
    });
    return done;
}
