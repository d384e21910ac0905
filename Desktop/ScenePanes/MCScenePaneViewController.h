// What the index card and outline panes share on Qt: the grid's data source
// and delegate over a script and its core pane, the mapping between the
// grid's selection and the pane's, scenes dragged out (a lazy MIME object)
// and dropped in, the cells' scene-view notifications, and the menu
// actions of a scene pane. The subclasses make and fill the cells.
#pragma once

#include "Desktop/ScenePanes/GVCollectionView.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

class MCScenePane;
class MCSceneCellView;
class MQCommandUIObject;
class MQScenePane;
class MQScript;

// The MIME names of the scene scraps, in one place: the drag's scene-index
// type and the clipboard's "SCNE".
namespace MCScenePaneMimeTypes {
const QString& SceneIndex();
const QString& SceneClipboard();
const QString& PlainText();
} // namespace MCScenePaneMimeTypes

class MCScenePaneViewController : public QObject,
                                  public MCResponder,
                                  public GVCollectionViewDataSource,
                                  public GVCollectionViewDelegate {
    Q_OBJECT
public:
    static constexpr std::uint32_t kNotFound = GVCollectionView::kNotFound;

    // Becomes the grid's view controller, data source and delegate.
    MCScenePaneViewController(GVCollectionView* grid, MQScript* script, MQScenePane* pane, MCScenePane* mcPane);
    ~MCScenePaneViewController() override;

    MQScript* GetScript() const { return mScript; }
    MQScenePane* GetPane() const { return mPane; }
    MCScenePane* GetMCPane() const { return mMCPane; }
    GVCollectionView* GetCollectionView() const { return mGrid; }
    std::uint32_t GetDropCellIndex() const { return mDropCellIndex; }
    void SetDropCellIndex(std::uint32_t index) { mDropCellIndex = index; }
    std::uint32_t GetDropIndicatorCellIndex() const { return mDropIndicatorCellIndex; }
    // Our own address as "%p": our cells' reuse queue and the notifications' filter.
    const QString& GetCellIdentifier() const { return mCellIdentifier; }

    // ---- The grid, as the panes ask it
    QSizeF GetCellSize() const;
    MCSceneCellView* CellAtIndex(std::uint32_t index) const;
    std::uint32_t FirstVisibleSceneIndex() const;
    void RebuildCells();
    void RefreshCells();
    std::uint32_t CardsAcross() const;
    void SetCardsAcross(std::uint32_t count);
    std::uint32_t RowCount() const;
    std::vector<std::int32_t> SelectedSceneList() const;
    std::uint32_t CurrentSelectedScene() const;
    bool IsCellSelectedAtIndex(std::uint32_t index) const;
    void SelectScene(std::uint32_t index);
    void AddSceneToSelection(std::uint32_t index);
    void RemoveSceneFromSelection(std::uint32_t index);
    void ExtendSelectionWithIndex(std::uint32_t index);
    void SelectSceneRange(std::uint32_t first, std::uint32_t last);
    void UnselectAllScenes();
    // The vertical scroll in pixels.
    double ScrollValue() const;
    void SetScrollValue(double value);

    // The cells' size for the grid's width; the subclasses replace it.
    virtual void AdjustCellsForView(GVCollectionView& grid);
    // Only our own cells' notifications count.
    bool ShouldRespondToSceneViewNotification(const QString& name, const QString& cellIdentifier) const;
    void SceneViewEditBegan(const QString& name, std::uint32_t index);
    void SceneViewEditEnded(const QString& name);
    // The grid takes the keyboard back from a field being edited.
    void EndEditing();
    // The window makes the field its focus.
    static void GiveFocus(QWidget* field);

    // ---- Data source
    std::uint32_t NumberOfCells(GVCollectionView& view) override;
    QStringList PasteboardTypes(GVCollectionView& view) override;
    QMimeData* StartDrag(GVCollectionView& view) override;
    void ReceiveDrag(GVCollectionView& view, const QMimeData& data, const QString& type, QObject* source) override;
    // The drag's data for a type, made when the drop target asks.
    QByteArray ProvideDataForType(const QString& type) const;

    // ---- Delegate
    void DidSelectCell(GVCollectionView& view, std::uint32_t index) override;
    void DidDeselectCell(GVCollectionView& view, std::uint32_t index) override;
    void SelectionChanged(GVCollectionView& view) override;
    void DidDoubleClickCell(GVCollectionView& view, std::uint32_t index, std::uint32_t modifiers) override;
    // The pane's own keys first (1), then Delete without modifiers runs
    // Clear (1), else 2: the grid's bindings.
    int KeyEventForCell(GVCollectionView& view, const QKeyEvent& event, std::uint32_t index) override;
    void DesiredNumberOfColumnsChanged(GVCollectionView& view) override;
    void FrameChanged(GVCollectionView& view) override;
    void DraggingUpdated(GVCollectionView& view, const QPointF& point) override;
    void DraggingEnded(GVCollectionView& view, const QPointF& point) override;
    void DraggingExited(GVCollectionView& view, const QPointF& point) override;
    // Each pane runs its own menu.
    void HandleContextMenu(GVCollectionView& view, const QPoint& point) override = 0;
    std::uint32_t DropCellIndexAtPoint(const QPointF& point) const;
    void UpdateDropCellForDragAt(const QPointF& point);
    void ClearDropCellIndicator();
    // Whether a drag's source is a scene grid of ours on this script.
    bool IsDragFromThisScript(QObject* source) const;

    // ---- Commands
    // The core pane's answer, else the ids that make no sense over scenes
    // are disabled and the pane's own enabled; false for another's command.
    virtual bool UpdateCommand(const MQCommandUIObject& item);
    bool RespondsToAction(const std::string& action) const override;
    bool PerformAction(const std::string& action, MQCommandID tag) override;

protected:
    // Connects a cell made here to this controller.
    void Adopt(MCSceneCellView* cell);
    // A notification the subclass observes beside began and ended.
    virtual void SceneViewEditNextField() {}
    virtual void SceneViewEditPreviousField() {}
    // The notification names the subclass observes.
    virtual bool Observes(const QString& name) const = 0;
    // "performCommand:" tags the subclass runs; true when run.
    virtual bool PerformCommand(MQCommandID) { return false; }
    // Ends any field's editing before a menu command runs.
    void EndFieldEditing();

private:
    void HandleSceneViewNotification(const QString& name, QObject* object, int sceneIndex,
                                     const QString& cellIdentifier);

    MQScript* mScript;
    MQScenePane* mPane;
    MCScenePane* mMCPane;
    QPointer<GVCollectionView> mGrid;
    std::uint32_t mDropCellIndex = kNotFound;
    std::uint32_t mDropIndicatorCellIndex = kNotFound;
    QString mCellIdentifier;
};
