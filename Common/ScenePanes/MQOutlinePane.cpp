/*
 * Keeps the three field switches of the outline and builds rows, menus and edit areas that follow
 * them. Changing a switch goes through RelayoutRows, which measures a sample row and passes its
 * height to the derived pane's SetRowHeight. GetItem then places rows by multiplying the index by
 * that same measured height, so the rows are uniform. Headings and titles can be edited here, and
 * the Tab walk skips the title while it is hidden.
 */
#include "Common/ScenePanes/MQOutlinePane.h"

#include "Common/ScenePanes/MQOutlineRow.h"
#include "Common/ScenePanes/MQScenePaneArea.h"
#include "Common/ScenePanes/MQScenePaneCommands.h"

#include "Common/Foundation/MQStringResource.h"

#include <map>

// The numbers 1, 2 and 3 stand for title, summary and action, as in GetFieldMenuTitle and the
// SetShowField methods. A secure pane is left to the base factory for these ids.
MQCommand MQOutlinePaneCommandFactory::CreateCommand(std::int32_t id, MQScenePane& pane)
{
    if (!pane.IsSecure()) {
        switch (id) {
        case MQScenePaneCommandIDs::kShowHideTitle: return MQCommand(new MQHideShowOutlineFieldCommand(&mPane, 1));
        case MQScenePaneCommandIDs::kShowHideSummary: return MQCommand(new MQHideShowOutlineFieldCommand(&mPane, 2));
        case MQScenePaneCommandIDs::kShowHideAction: return MQCommand(new MQHideShowOutlineFieldCommand(&mPane, 3));
        default: break;
        }
    }
    return MQScenePaneCommandFactory::CreateCommand(id, pane);
}

MQOutlinePane::MQOutlinePane(MQScript* script, bool showTitle, bool showSummary, bool showAction)
    : MQScenePane(kOutline, script), mShowTitle(showTitle), mShowSummary(showSummary), mShowAction(showAction)
{
    SetCommandFactory(std::make_shared<MQOutlinePaneCommandFactory>(*this));
}

MQOutlinePane::~MQOutlinePane() = default;

// The switch is stored before the relayout because GetRowHeight reads it; in the other order the
// rows would keep the height for the old setting. The same holds for the two setters below.
void MQOutlinePane::SetShowField1(bool show)
{
    mShowTitle = show;
    RelayoutRows();
}

void MQOutlinePane::SetShowField2(bool show)
{
    mShowSummary = show;
    RelayoutRows();
}

void MQOutlinePane::SetShowField3(bool show)
{
    mShowAction = show;
    RelayoutRows();
}

// Measures a throwaway row at index 0 with no width. That is enough because the height depends on
// the switches, the font and the margins, not on the scene's text, so it works for a script
// without scenes too.
std::int32_t MQOutlinePane::GetRowHeight()
{
    return MQOutlineRow(0, 0, GetScript(), CreateGraphics(), GetFontSpec(), IsPaneActive(), false, false, mShowTitle,
                        mShowSummary, mShowAction, 0, 0)
        .GetRowHeight();
}

// The title names what the command will do, so a shown field gives the "Hide" text. With the
// summary shown, field 2 gives id 42843 and, if that resource is empty, "Hide Summary".
std::string MQOutlinePane::GetFieldMenuTitle(std::int32_t field) const
{
    struct Titles {
        std::int32_t hidden;
        std::int32_t shown;
        const char* hiddenText;
        const char* shownText;
    };
    static const std::map<std::int32_t, Titles> kTitles = {
        {1, {42840, 42841, "Show Scene Title", "Hide Scene Title"}},
        {2, {42842, 42843, "Show Summary", "Hide Summary"}},
        {3, {42844, 42845, "Show Action", "Hide Action"}},
    };
    const auto it = kTitles.find(field);
    if (it == kTitles.end())
        return std::string();
    // The map lookup has already turned away other field numbers, so the last choice can only be
    // field 3.
    const bool shown = field == 1 ? mShowTitle : field == 2 ? mShowSummary : mShowAction;
    // Each text is looked up once for the life of the process.
    static std::map<std::int32_t, std::string> looked;
    const std::int32_t id = shown ? it->second.shown : it->second.hidden;
    // Show and hide titles have separate ids, so flipping a switch picks another entry and does
    // not return a stale title. An entry is filled only when newly added, and the fallback text is
    // kept there as well.
    auto [entry, added] = looked.emplace(id, std::string());
    if (added) {
        entry->second = MQStringResource(id).GetString();
        if (entry->second.empty())
            entry->second = shown ? it->second.shownText : it->second.hiddenText;
    }
    return entry->second;
}

MQContextMenuItemList MQOutlinePane::GetContextMenuItems()
{
    // Each command is made once just to ask whether it is enabled, so the menu follows the same
    // rules as the commands themselves, including those for a secure pane.
    const auto command = [this](const std::string& title, std::int32_t id) {
        return std::make_shared<MQContextMenuItem>(title, id, MakeCommand(id).IsEnabled(), false,
                                                   MQContextMenuItem::kCommandKind);
    };
    MQContextMenuItemList items = {
        command(GetFieldMenuTitle(3), MQScenePaneCommandIDs::kShowHideAction),
        command(GetFieldMenuTitle(1), MQScenePaneCommandIDs::kShowHideTitle),
        command(GetFieldMenuTitle(2), MQScenePaneCommandIDs::kShowHideSummary),
        std::make_shared<MQContextMenuItem>("-", 0, true, false, MQContextMenuItem::kSeparatorKind),
        command(kInsertNewSceneTitle, MQScenePaneCommandIDs::kInsertNewScene),
        command(kNonSpeakingCharacterTitle, MQScenePaneCommandIDs::kInsertNonSpeakingCharacter),
        std::make_shared<MQContextMenuItem>(std::string(), 0, true, false, ""),
    };
    AppendSceneColorItems(items);
    return items;
}

// Only the width is taken from the item rectangle. The top is computed: with rows 76 high, index 3
// starts at 228.
std::shared_ptr<MQSceneItemImp> MQOutlinePane::GetItem(std::int32_t index)
{
    return std::make_shared<MQOutlineRow>(index, GetItemRect(index).size.width, GetScript(), CreateGraphics(),
                                          GetFontSpec(), IsPaneActive(), IsSceneSelected(index),
                                          index == GetLastSelectedScene(), mShowTitle, mShowSummary, mShowAction,
                                          index * GetRowHeight(), 0);
}

// The row sits at the origin and works out its own height, so just the width of the given size is
// used and the flag is ignored.
std::shared_ptr<MQSceneItemImp> MQOutlinePane::MakeItem(const MQGraphics& graphics, std::int32_t index,
                                                        const MQDimension& size, bool)
{
    return std::make_shared<MQOutlineRow>(index, size.width, GetScript(), graphics, GetFontSpec(), IsPaneActive(),
                                          IsSceneSelected(index), index == GetLastSelectedScene(), mShowTitle,
                                          mShowSummary, mShowAction, 0, 0);
}

// The heading is tried before the title. Summary and action lines have no edit area here, so a
// point on them ends in the inactive area.
std::shared_ptr<MQScenePaneArea> MQOutlinePane::CreateAreaAt(std::int32_t index, const MQPoint& point)
{
    if (index >= 0 && index < GetSceneCount()) {
        if (IsPointInRect(point, GetHeadingRect(index)) && CanEditHeading(index))
            return std::make_shared<MQSceneHeadingEditableArea>(this, index, point);
        if (IsPointInRect(point, GetTitleRect(index)))
            return std::make_shared<MQSceneTitleEditableArea>(this, index, point);
    }
    return std::make_shared<MQInactiveEditableArea>();
}

// The walk ends at the last scene's title, or at its heading while titles are hidden, in step with
// TabForward.
bool MQOutlinePane::IsAtLastArea() const
{
    if (!IsLastSceneSelectedLast())
        return false;
    return GetCurrentAreaKind() == (mShowTitle ? MQScenePaneArea::kTitle : MQScenePaneArea::kHeading);
}

// Heading, then title if shown, then the next row's heading. With titles hidden, heading 2 leads
// straight to heading 3.
void MQOutlinePane::TabForward(std::int32_t areaKind, std::int32_t index)
{
    if (areaKind == MQScenePaneArea::kHeading && mShowTitle) {
        BeginTitleEdit(index, MQPoint(0, 0));
        return;
    }
    SelectScene(index + 1);
    BeginHeadingEdit(index + 1, MQPoint(0, 0));
}

// Leaving a heading backwards lands on the previous row's last stop, so Tab and its reverse visit
// the same areas.
void MQOutlinePane::TabBackward(std::int32_t areaKind, std::int32_t index)
{
    if (areaKind == MQScenePaneArea::kTitle) {
        BeginHeadingEdit(index, MQPoint(0, 0));
        return;
    }
    SelectScene(index - 1);
    if (mShowTitle)
        BeginTitleEdit(index - 1, MQPoint(0, 0));
    else
        BeginHeadingEdit(index - 1, MQPoint(0, 0));
}

// Activate works on the pane's current area, so the new title area must be installed before the
// call.
void MQOutlinePane::BeginTitleEdit(std::int32_t index, const MQPoint& point)
{
    SetCurrentArea(std::make_shared<MQSceneTitleEditableArea>(this, index, point));
    GetCurrentArea().Activate();
}
