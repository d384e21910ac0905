/*
 * Runs the shared half of a scene pane: commands come in through a factory, the edit field's
 * messages through a small handler, and the script's notifications through Notify, and they end up
 * changing the selection, the current edit or the script. The platform half supplies geometry,
 * selection storage, scrolling and redrawing through virtual calls. One area object stands for the
 * part of a scene being edited, and an inactive one takes its place between edits, so the pointer
 * can be used without a null test. Subscribe must run before notifications or field messages
 * arrive, and the script may be null, which most operations treat as having no scenes.
 */
#include "Common/ScenePanes/MQScenePane.h"

#include "Common/Navigator/MQInsertNonSpeakingCharacterCommand.h"

#include "Common/ScenePanes/MQSceneItemImp.h"
#include "Common/ScenePanes/MQScenePaneArea.h"
#include "Common/ScenePanes/MQScenePaneCommands.h"
#include "Common/ScenePanes/MQScenePaneNavigators.h"

#include "Common/Editor/MQKeyHandler.h"
#include "Common/Editor/MQTelaTextEdit.h"
#include "Common/ScriptDocuments/MQIndexCardPrefs.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSceneCopyScrap.h"
#include "Common/ScriptDocuments/MQScriptCmdHandler.h"
#include "Common/ScriptModel/MQNavigationMessages.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQContextMenu.h"
#include "Common/Framework/MQDisabledCommand.h"
#include "Common/Framework/MQNamedColor.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"

#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQMessage.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"

#include <algorithm>
#include <array>
#include <set>

namespace N = MQScenePaneNotifications;
namespace Ids = MQScenePaneCommandIDs;

MQColorContextMenuItem::~MQColorContextMenuItem() = default;

// ---- Command factory

MQScenePaneCommandFactory::~MQScenePaneCommandFactory() = default;

// The set is built on the first call and shared by later ones. None of the ids handled in
// CreateCommand is in it; adding one here would disable that command, because this test comes
// first there.
bool MQScenePaneCommandFactory::IsDisabledId(std::int32_t id)
{
    static const std::set<std::int32_t> kDisabled = {
        1400,     1406,     1405,     1101,     13121,    13122,    13123,    13124,    13125,    13126,
        13127,    13128,    13129,    1102,     2402,     1300,     2702,     1204,     412,      413,
        414,      415,      2000,     2001,     2003,     2615,     2616,     2617,     2618,     -10682369,
        -10682370, -10682371, -10682372, 2101,   1413,     1205,     1301,     1206,     1313,     1302,
        1304,     1306,     32931,    2403,     2300,     -99,      1308,     2700,     2701,     1410,
        1411,     1421,     1423,     1450,     1412,     1414,     1415,     2600,     2604,     2603,
        2605,     2602,     2601,     2607,     1201,     1203,     2203,     2204,     2202,     2200,
        2201,     2500,     2501,     2502,     2503,     2504,     2507,     2505,     2506,     402,
        403,      404,      1903,     5012,     1501,     -9371649, -9371650, -9371651, -9371652, -9371653,
        -9371654, 1500,     1401,     2302,     2303,     2205,     1503,     1103};
    return kDisabled.count(id) != 0;
}

MQCommand MQScenePaneCommandFactory::CreateCommand(std::int32_t id, MQScenePane& pane)
{
    // Tested before the switch, so a secure pane gets the disabled command even for ids the
    // factory knows, such as copy or select all.
    if (IsDisabledId(id) || pane.IsSecure())
        return MQCommand(new MQDisabledCommand());
    switch (id) {
    case Ids::kCut: return MQCommand(new MQScenePaneCutCommand(pane));
    case Ids::kCopy: return MQCommand(new MQScenePaneCopyCommand(pane));
    case Ids::kClear: return MQCommand(new MQScenePaneClearCommand(pane));
    case Ids::kPaste: return MQCommand(new MQScenePanePasteCommand(pane));
    case Ids::kFont: return MQCommand(new MQScenePaneFontCommand(pane));
    case Ids::kInsertNewScene: return MQCommand(new MQScenePaneInsertNewSceneCommand(pane));
    case Ids::kSelectAll: return MQCommand(new MQScenePaneSelectAllCommand(pane));
    default: break;
    }
    // The colour ids form one unbroken run, 1424 to 1431, and a single command class takes the id
    // itself to tell them apart.
    if (id >= Ids::kColorNone && id <= Ids::kColorGrey)
        return MQCommand(new MQSceneColorCommand(pane, id));
    if (id == MQScenePaneCommandIDs::kInsertNonSpeakingCharacter)
        return MQCommand(new MQInsertScenePaneNonSpeakingCharacterCommand(pane));
    // An id nobody claimed, such as 1702 for sending to the script, gives an empty command rather
    // than a disabled one, so that another handler can still take it.
    return MQCommand();
}

// ---- Editor messages

MQScenePaneEditorMessageHandler::MQScenePaneEditorMessageHandler(MQScenePane& pane) : mPane(pane)
{
    // These are the same four names HandleMessage branches on; a new branch there needs its name
    // here too.
    mMessageNames = {MQString(MQTelaTextEdit::kEditLoseFocus), MQString(MQTelaTextEdit::kEditEscapeKeyPressed),
                     MQString(MQTabKeyMessage::kName), MQString(MQTelaTextEdit::kEditModified)};
}

MQScenePaneEditorMessageHandler::~MQScenePaneEditorMessageHandler() = default;

void MQScenePaneEditorMessageHandler::HandleMessage(const MQMessage& message)
{
    const std::string& name = message.GetName().str();
    if (name == MQTelaTextEdit::kEditLoseFocus || name == MQTelaTextEdit::kEditEscapeKeyPressed) {
        // Escape takes the same path as losing focus, so it commits the edit instead of discarding
        // it.
        mPane.EndEditing();
    } else if (name == MQTelaTextEdit::kEditModified) {
        mPane.MarkModified();
    } else if (name == MQTabKeyMessage::kName) {
        // Should the cast fail, the tab counts as a forward one.
        const auto* tab = dynamic_cast<const MQTabKeyMessage*>(&message);
        if (tab != nullptr && tab->GetFlag())
            mPane.TabToPreviousArea();
        else
            mPane.TabToNextArea();
        // Tabbing may have moved to another scene, so the view follows afterwards. An index of -1,
        // for no current scene, is ignored by ScrollToScene.
        mPane.ScrollToScene(mPane.GetCurrentSceneIndex());
    }
}

// ---- Pane

MQScenePane::MQScenePane(std::int32_t viewMode, MQScript* script)
    : mFont("Verdana", 11, 0, MQColor::kBlack, MQColor::kWhite, 0, 0),
      mCurrentArea(std::make_shared<MQInactiveEditableArea>()), mViewMode(viewMode), mScript(script),
      mEditorHandler(*this)
{
}

// Undoes what Subscribe set up: the notification center was given this pane as an observer, and
// the editor handler keeps a reference to it, so both ties are cut before the members go.
MQScenePane::~MQScenePane()
{
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
    mEditorHandler.SetDispatcher(nullptr);
}

void MQScenePane::SetViewMode(std::int32_t mode)
{
    // The edit is closed while the old mode still applies; the new layout is computed only after
    // the mode has changed.
    EndEditing();
    mViewMode = mode;
    Relayout();
}

// The carets follow the order of selection, not the order of the script, so the last one belongs
// to the most recently selected scene. SetSelectionRanges relies on that order when it restores
// them.
std::vector<MQRange> MQScenePane::GetSelectionRanges() const
{
    std::vector<MQRange> ranges;
    for (const MQSceneRef& scene : GetSelectedScenes()) {
        const std::int32_t start = scene.GetRange().start;
        ranges.push_back(MQRange{start, start});
    }
    return ranges;
}

void MQScenePane::SetSelectionRanges(const std::vector<MQRange>& ranges)
{
    // Clearing comes before the empty test, so an empty list deselects everything.
    ClearSelection();
    if (ranges.empty() || mScript == nullptr)
        return;
    std::vector<std::int32_t> indexes;
    for (const MQRange& range : ranges) {
        // A caret (as GetSelectionRanges gives) names the scene holding it.
        if (range.end <= range.start) {
            // The test above also catches a reversed range, which is then reduced to its start.
            indexes.push_back(mScript->GetSceneIndexAt(range.start));
            continue;
        }
        for (const MQSceneRef& scene : mScript->BuildSceneList(MQRangeSpec(range)))
            indexes.push_back(mScript->FindSceneIndex(scene));
    }
    // Adding in the order of the ranges makes the last range's final scene the most recently
    // selected one, which GetCurrentScene and GetLastSelectedScene then report.
    for (const std::int32_t index : indexes)
        AddSceneToSelection(index);
    ScrollToScene(mScript->GetSceneIndexAt(ranges.back().start));
}

MQScript::SceneList MQScenePane::GetSelectedScenes() const
{
    MQScript::SceneList scenes;
    for (const std::int32_t index : GetSelectedSceneList())
        scenes.push_back(GetSceneHeading(index));
    return scenes;
}

std::unique_ptr<MQPaneNavigator> MQScenePane::NewPaneNavigator()
{
    return std::make_unique<MQScenePaneNavigator>(this);
}

MQSceneRef MQScenePane::GetCurrentScene() const
{
    // Taken from the end of the selection list, whereas GetCurrentSceneIndex asks the view for its
    // own current scene.
    const MQScript::SceneList scenes = GetSelectedScenes();
    return scenes.empty() ? MQSceneRef() : scenes.back();
}

void MQScenePane::RefreshScene(const MQSceneRef& scene)
{
    if (mScript == nullptr)
        return;
    const std::int32_t index = mScript->FindSceneIndex(scene);
    // Covers a scene the script no longer has as well as an index beyond the pane's own count,
    // since GetSceneCount can be overridden.
    if (index < 0 || index >= GetSceneCount())
        return;
    const MQRect rect = GetItemRect(index);
    DrawSceneItem(CreateGraphics(), index, rect.size, false);
}

std::int32_t MQScenePane::GetSceneCount() const
{
    return mScript != nullptr ? mScript->GetSceneCount() : 0;
}

// Item 0 stands for the rest here, and its rectangle is asked for even when there are no scenes.
std::int32_t MQScenePane::GetItemHeight()
{
    return GetItemRect(0).size.height;
}

void MQScenePane::MarkModified()
{
    // The flag is what makes EndEditing report a change; without it an edit closes silently.
    mModified = true;
    if (mScript != nullptr)
        MQNotificationCenter::GetInstance().PostNotification(N::kDocModified, &mScript->GetText());
}

std::int32_t MQScenePane::GetScrollTop() const
{
    return GetVisibleRect().origin.y;
}

void MQScenePane::ScrollToScene(std::int32_t index)
{
    if (index == -1)
        return;
    const MQRect item = GetItemRect(index);
    const MQRect view = GetVisibleRect();
    // The whole item must lie within the view, with touching edges counted as inside. An item that
    // sticks out on any side is scrolled to.
    const bool inside = item.origin.x >= view.origin.x && item.origin.y >= view.origin.y &&
                        item.origin.x + item.size.width <= view.origin.x + view.size.width &&
                        item.origin.y + item.size.height <= view.origin.y + view.size.height;
    if (inside)
        return;
    // An item reaching below the view is aligned to the bottom with the margin under it: with a
    // view height of 500, an item bottom of 900 and a margin of 10, the new top is 410. Otherwise
    // the item's top becomes the view's top.
    const std::int32_t bottom = item.origin.y + item.size.height;
    if (bottom > view.origin.y + view.size.height)
        ScrollTo(GetScrollMargin() + bottom - view.size.height);
    else
        ScrollTo(item.origin.y);
}

void MQScenePane::ScrollSceneToTop(std::int32_t index)
{
    ScrollTo(GetItemRect(index).origin.y);
}

// Goes through RevealTop, which does nothing in the base class, so this has an effect only in
// panes that override it. ScrollSceneToTop moves the view in any case.
void MQScenePane::RevealScene(std::int32_t index)
{
    RevealTop(GetItemRect(index).origin.y);
}

bool MQScenePane::UpdateCommand(const MQCommandUIObject& item)
{
    // The menu item's tag is the command id. A new command is made for each query and each
    // execution, so commands keep no state between the two.
    return MakeCommand(static_cast<std::int32_t>(item.GetTag())).Update(item);
}

bool MQScenePane::DoCommand(std::int32_t id)
{
    // The usage event goes out before the command runs and regardless of its result, also for ids
    // the factory leaves to others.
    static const std::array<std::pair<std::int32_t, const char*>, 5> kUsage = {{
        {Ids::kShowHideAction, "ShowHide Action"},
        {Ids::kShowHideTitle, "ShowHide SceneTitle"},
        {Ids::kShowHideSummary, "ShowHide Summary"},
        {Ids::kInsertNewScene, "New Scene"},
        {Ids::kSendToScript, "Send to Script"},
    }};
    for (const auto& [usageId, name] : kUsage) {
        if (usageId == id)
            SendUsageEvent(MQString(name));
    }
    return MakeCommand(id).Execute();
}

MQRect MQScenePane::GetHeadingRect(std::int32_t index)
{
    // The item computes the rectangle, and the pane may then alter its copy through
    // AdjustHeadingRect, which by default leaves it alone.
    MQRect rect = GetItem(index)->GetHeadingTextRect();
    AdjustHeadingRect(rect);
    return rect;
}

MQRect MQScenePane::GetBodyRect(std::int32_t index)
{
    return GetItem(index)->GetBodyRect();
}

MQRect MQScenePane::GetTitleRect(std::int32_t index)
{
    return GetItem(index)->GetTitleRect();
}

MQRect MQScenePane::GetTextRect(std::int32_t index)
{
    return GetItem(index)->GetSummaryRect();
}

bool MQScenePane::IsEditing() const
{
    return GetCurrentAreaKind() != MQScenePaneArea::kNone;
}

std::int32_t MQScenePane::GetCurrentAreaKind() const
{
    return mCurrentArea->GetKind();
}

// Replaces the area without closing the old one. Closing and reporting are the work of EndEditing.
void MQScenePane::SetCurrentArea(std::shared_ptr<MQScenePaneArea> area)
{
    mCurrentArea = std::move(area);
}

void MQScenePane::EndEditing()
{
    // The area may end the pane's last reference to itself: keep it alive.
    const std::shared_ptr<MQScenePaneArea> closing = mCurrentArea;
    closing->Close();
    // The inactive area is in place before anything is posted, so a notification that comes back
    // to this pane finds no edit running and HandleScriptChanged can refresh the items.
    mCurrentArea = std::make_shared<MQInactiveEditableArea>();
    const std::vector<std::int32_t> selected = GetSelectedSceneList();
    // Needs a selected scene to name in the report. Without one, or without a script, the change
    // is dropped silently and the flag is still cleared below.
    if (mModified && !selected.empty() && mScript != nullptr) {
        MQNotificationCenter& center = MQNotificationCenter::GetInstance();
        center.PostNotification(N::kControlLostFocus);
        // The last selected scene is identified by its paragraph position, sent as decimal text:
        // position 42 travels as "42".
        const std::int32_t paragraph = GetSceneHeading(selected.back()).position;
        center.PostNotificationWithParameter(MQString(N::kScenePropertiesChanged),
                                             MQString(std::to_string(paragraph)), mScript);
        center.PostNotification(N::kControlGainedFocus);
    }
    mModified = false;
}

// Ends the field itself instead of closing the area, and posts nothing. This is for an edit whose
// scene has gone, where storing would write to the wrong place.
void MQScenePane::DropEdit()
{
    if (MQTelaTextEdit* edit = GetEdit())
        edit->EndEditing();
    mCurrentArea = std::make_shared<MQInactiveEditableArea>();
}

void MQScenePane::BeginHeadingEdit(std::int32_t index, const MQPoint& point)
{
    // The area is installed before it is activated, so calls made back to the pane during
    // activation already see a heading edit.
    SetCurrentArea(std::make_shared<MQSceneHeadingEditableArea>(this, index, point));
    mCurrentArea->Activate();
}

void MQScenePane::Notify(const MQNotification& notification)
{
    const std::string& name = notification.GetName().str();
    // Both changes share one handler, which gets the name because only a changed script restores
    // the selection.
    if (name == N::kScriptChanged || name == N::kScenePropertiesChanged)
        HandleScriptChanged(name);
    else if (name == N::kScriptDestroyed)
        EndEditing();
    else if (name == N::kBuildSceneList && mScript != nullptr)
        mScript->UpdateSceneList();
}

// Does not set mScript; SetScript or the constructor does that. The editor handler is tied to the
// field GetEdit returns at this moment, so the field should exist by then.
void MQScenePane::Subscribe(MQScript* script)
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    for (const char* name : {N::kScriptChanged, N::kScriptDestroyed, N::kSceneColorChanged,
                             N::kScenePropertiesChanged, N::kBuildSceneList})
        center.AddObserver(this, MQString(name), script);
    mEditorHandler.SetDispatcher(GetEdit());
}

// The base pane has no editable parts; derived panes choose an area from the scene and the point.
std::shared_ptr<MQScenePaneArea> MQScenePane::CreateAreaAt(std::int32_t, const MQPoint&)
{
    return std::make_shared<MQInactiveEditableArea>();
}

bool MQScenePane::IsAtFirstArea() const
{
    return GetLastSelectedScene() == 0 && GetCurrentAreaKind() == MQScenePaneArea::kHeading;
}

void MQScenePane::HandleScriptChanged(const std::string& name)
{
    // While an edit is open the items are left alone, so the field is not disturbed. The edit is
    // dropped only when its scene index has fallen off the end: editing scene 4 survives with 5
    // scenes left but not with 4.
    if (!IsEditing()) {
        // Saved before the refresh, which may rebuild the items and lose the selection.
        const std::vector<std::int32_t> previous = GetSelectedSceneList();
        RefreshItems();
        if (name == N::kScriptChanged)
            ReselectScenes(previous);
        return;
    }
    // The edited scene is gone: its edit goes without being stored.
    if (GetSceneCount() < GetCurrentSceneIndex() + 1)
        DropEdit();
}

// ---- Shared operations

void MQScenePane::SetFont(const MQFontSpec& font)
{
    mFont = font;
    Relayout();
}

void MQScenePane::SetFontAndStore(const MQFontSpec& font)
{
    SetFont(font);
    if (mScript != nullptr)
        mScript->GetText().GetTextData().GetIndexCardPrefs().GetFontSpec() = font;
}

MQSceneRef MQScenePane::GetSceneHeading(std::int32_t index) const
{
    return mScript != nullptr ? mScript->GetSceneHeading(index) : MQSceneRef();
}

std::string MQScenePane::GetSceneHeadingText(std::int32_t index) const
{
    return GetSceneHeading(index).GetHeadingText();
}

std::string MQScenePane::GetCurrentEditText()
{
    MQTelaTextEdit* edit = GetEdit();
    return edit != nullptr ? edit->GetString() : std::string();
}

// Returns -1 with nothing selected, a value callers test for or do arithmetic with.
std::int32_t MQScenePane::GetLastSelectedScene() const
{
    const std::vector<std::int32_t> selected = GetSelectedSceneList();
    return selected.empty() ? -1 : selected.back();
}

bool MQScenePane::IsSceneSelected(std::int32_t index) const
{
    const std::vector<std::int32_t> selected = GetSelectedSceneList();
    return std::find(selected.begin(), selected.end(), index) != selected.end();
}

bool MQScenePane::CanEditHeading(std::int32_t index) const
{
    return !GetSceneHeading(index).IsOmitted();
}

bool MQScenePane::IsLastSceneSelectedLast() const
{
    // With 5 scenes this holds when index 4 was selected last. It also holds for an empty pane,
    // where 0 equals -1 + 1.
    return GetSceneCount() == GetLastSelectedScene() + 1;
}

std::int32_t MQScenePane::GetRowCount() const
{
    // Rounds up so that a partly filled row counts: 7 scenes in 3 columns give 9 / 3 = 3 rows, and
    // no scenes give 0. The lower limit of 1 prevents a division by zero.
    const std::int32_t columns = std::max(GetColumnCount(), 1);
    return (GetSceneCount() + columns - 1) / columns;
}

void MQScenePane::DrawSceneItem(const MQGraphics& graphics, std::int32_t index, const MQDimension& size, bool flag)
{
    MakeItem(graphics, index, size, flag)->Draw();
}

bool MQScenePane::HandleKeyDown(const MQKeyEvent& event)
{
    if (GetSelectedSceneList().empty())
        return false;
    // The key handler has the first say; the keys below act only if it declines them.
    const std::unique_ptr<MQKeyHandler> handler = MakeScenePaneKeyHandler(*this, event);
    if (handler->Handle())
        return true;
    switch (event.GetKey().GetCode()) {
    case MQKey::kDelete:
    case MQKey::kFwdDelete:
        MQScenePaneClearCommand(*this).Execute();
        return true;
    case MQKey::kEnter:
        BeginHeadingEdit(GetLastSelectedScene(), MQPoint(0, 0));
        return true;
    default:
        return false;
    }
}

void MQScenePane::HandleDoubleClick()
{
    // Posted before the edit is ended, so observers are told while the area is still open.
    MQNotificationCenter::GetInstance().PostNotification(N::kSceneDoubleClick, this);
    EndEditing();
}

void MQScenePane::DropScenes(MQSceneCopyScrap& scrap, bool sameScript)
{
    if (mScript == nullptr)
        return;
    std::int32_t d = GetDropIndex();
    // The negative test must come first, because the index is then cast to unsigned and -1 would
    // turn into a huge position.
    if (d < 0 || !scrap.CanPasteAt(*mScript, GetSceneCount(), static_cast<std::uint32_t>(d), sameScript))
        return;
    // The group lives until the function returns, so deleting the sources and pasting the copies
    // belong to one undo step.
    const MQUndoGroup group(&mScript->GetText(), kMQUndoDropScenes, false);
    if (sameScript && scrap.IsFromScript(*mScript)) {
        // Sources are deleted from the highest index down, so the lower ones stay valid.
        const std::set<std::int32_t> sources = scrap.GetSourceSceneIndexes();
        for (auto it = sources.rbegin(); it != sources.rend(); ++it)
            mScript->DeleteScene(*it);
        // Deleting scenes ahead of the drop point shifts it up by their number. With sources 1 and
        // 3 and a drop at 5, both lie before it and d becomes 3; with a drop at 2, only scene 1
        // does and d becomes 1.
        d -= static_cast<std::int32_t>(std::count_if(sources.begin(), sources.end(),
                                                     [d](std::int32_t index) { return index < d; }));
        // The scene list must reflect the deletions before the paste uses the adjusted index.
        mScript->UpdateSceneList();
    }
    mScript->PasteScenes(scrap, d);
    mScript->UpdateSceneList();
    // The pasted scenes take over the selection: 2 scenes dropped at 3 leave 3 and 4 selected,
    // with 4 as the last.
    ClearSelection();
    for (std::int32_t i = d; i < d + scrap.GetSceneCount(); ++i)
        AddSceneToSelection(i);
    MQNotificationCenter::GetInstance().PostNotification(N::kDragAndDropScene, this);
}

MQContextMenuItem MQScenePane::RunContextMenu(const MQPoint& point)
{
    const MQContextMenuItemList items = GetContextMenuItems();
    MQContextMenu menu;
    const MQContextMenuItem chosen = menu.PopUp(items, point, false);
    const std::int32_t id = chosen.GetCommandID();
    // Returned to say that nothing is left for the caller to do; its id is 0.
    const MQContextMenuItem none(std::string(), 0, true, false, std::string());
    if (id >= Ids::kColorNone && id <= Ids::kColorGrey) {
        MQSceneColorCommand(*this, id).Execute();
        return none;
    }
    // A command that reports failure, or one the factory does not know, leads to the chosen item
    // being handed back.
    if (DoCommand(id))
        return none;
    return chosen;
}

void MQScenePane::AppendSceneColorItems(MQContextMenuItemList& items) const
{
    // The first string is the menu title, the second the swatch key, which differs from the title
    // for purple and grey. Position matters: entry i gets id kColorNone + i, so blue at 5 is 1429,
    // and the last entry must land on kColorGrey.
    static const std::array<std::pair<const char*, const char*>, 8> kColors = {{
        {"None", ""},
        {" Red", "red"},
        {" Orange", "orange"},
        {" Yellow", "yellow"},
        {" Green", "green"},
        {" Blue", "blue"},
        {" Purple", "violet"},
        {" Grey", "granite"},
    }};
    // Compared with the name of the scene's colour, so these lack the titles' leading space. The
    // order must match kColors, since the index found here marks the item to check.
    static const std::array<const char*, 8> kNames = {"None", "Red", "Orange", "Yellow",
                                                      "Green", "Blue", "Purple", "Grey"};
    // Stays -1, with no item checked, when nothing is selected, the document has no named colours
    // or the name is not in the table.
    std::int32_t checked = -1;
    const std::int32_t last = GetLastSelectedScene();
    if (last >= 0) {
        const MQSceneRef scene = GetSceneHeading(last);
        if (!scene.IsEmpty() && !scene.text->GetTextData().GetNamedColors().empty()) {
            const std::string name = scene.GetColor().GetName();
            for (std::size_t i = 0; i < kNames.size(); ++i) {
                if (name == kNames[i]) {
                    checked = static_cast<std::int32_t>(i);
                    break;
                }
            }
        }
    }
    for (std::size_t i = 0; i < kColors.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        // The colour items carry their swatch's key; "None" is a plain item.
        if (i == 0) {
            items.push_back(std::make_shared<MQContextMenuItem>(kColors[i].first, Ids::kColorNone, true,
                                                                checked == 0, std::string()));
            // "None" stands apart from the colours.
            items.push_back(std::make_shared<MQContextMenuItem>(std::string(), 0, true, false, std::string()));
        } else
            items.push_back(std::make_shared<MQColorContextMenuItem>(kColors[i].first, Ids::kColorNone + index,
                                                                     checked == index, kColors[i].second));
    }
}

void MQScenePane::InsertNewScene()
{
    if (mScript == nullptr)
        return;
    const MQUndoGroup group(&mScript->GetText(), kMQUndoInsertNewScene, false);
    MQTitleOpenUndoGroup(mScript->GetText(), "New Scene");
    // The open edit is closed before the selection and scene count are read, since closing it may
    // change the script.
    if (IsEditing())
        EndEditing();
    const std::int32_t f = GetLastSelectedScene();
    const std::int32_t n = GetSceneCount();
    // Appends when nothing is selected or the last scene is: with 5 scenes, a last selection of 4
    // selects the new scene 5, while a last selection of 2 inserts and selects 3.
    if (f < 0 || f >= n - 1) {
        mScript->AppendScene();
        SelectScene(GetSceneCount() - 1);
        ScrollToScene(GetSceneCount() - 1);
    } else {
        mScript->InsertSceneAfter(f + 1);
        SelectScene(f + 1);
        ScrollToScene(f + 1);
    }
    RefreshItems();
}

void MQScenePane::SelectRange(const MQRangeSpec& range)
{
    if (mScript == nullptr)
        return;
    // Cleared first, so a range without scenes leaves nothing selected.
    ClearSelection();
    const MQScript::SceneList headings = mScript->BuildSceneList(range);
    if (headings.empty())
        return;
    // Only the first and last scenes are looked up; the selection fills everything between them.
    const std::int32_t first = mScript->GetSceneIndexAt(headings.front().position);
    const std::int32_t last = mScript->GetSceneIndexAt(headings.back().position);
    SelectSceneRange(first, last);
}

void MQScenePane::SelectAll()
{
    SelectRange(MQDocumentRangeSpec());
    Relayout();
}

void MQScenePane::SelectFromTextSelection()
{
    if (mScript != nullptr)
        SelectRange(MQRangeSpec(mScript->GetText().SelectionRange()));
}

void MQScenePane::ReselectScenes(const std::vector<std::int32_t>& previous)
{
    const std::int32_t n = GetSceneCount();
    if (n <= 0)
        return;
    ClearSelection();
    // Indexes past the new end fall back to the last scene: with 4 scenes left, a previous 2 and 5
    // become 2 and 3. Several may end up on the same scene.
    for (const std::int32_t index : previous)
        AddSceneToSelection(std::min(index, n - 1));
}

void MQScenePane::TabToNextArea()
{
    if (IsAtLastArea())
        return;
    // Kind and scene are read before EndEditing, which installs the inactive area and would make
    // the kind read as none. At the last area the function has already returned, leaving the edit
    // open.
    const std::int32_t kind = GetCurrentAreaKind();
    const std::int32_t scene = GetLastSelectedScene();
    EndEditing();
    TabForward(kind, scene);
}

void MQScenePane::TabToPreviousArea()
{
    if (IsAtFirstArea())
        return;
    // As in TabToNextArea, the starting point must be saved before the edit closes.
    const std::int32_t kind = GetCurrentAreaKind();
    const std::int32_t scene = GetLastSelectedScene();
    EndEditing();
    TabBackward(kind, scene);
}

void MQScenePane::BeginEditingAt(std::int32_t index, const MQPoint& point)
{
    // A running edit is ended through its field before the new area is created and replaces the
    // old one.
    if (IsEditing()) {
        if (MQTelaTextEdit* edit = GetEdit())
            edit->EndEditing();
    }
    SetCurrentArea(CreateAreaAt(index, point));
    mCurrentArea->Arm();
}
