/*
 * Handles the card view's commands, context menu, clicks and Tab steps. CreateAreaAt picks the
 * editable area for a point; for a summary area, GetStoredText reads the scene's summary and
 * StoreText writes the edited text back inside an undo group. The view mode steers these paths:
 * with script text on the cards, the body gives no summary area, Tab goes from heading to heading,
 * and Send to Script is disabled. That command copies summaries the other way, into the script's
 * own text. How many cards lie across is applied by a derived pane through SetCardsAcrossInView.
 */
#include "Common/ScenePanes/MQIndexCardPane.h"

#include "Common/ScenePanes/MQIndexCard.h"

#include "Common/Editor/MQPaneCommands.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQIndexCardPrefs.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"

#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringResourceMgr.h"

#include <algorithm>
#include <climits>

namespace N = MQScenePaneNotifications;

// ---- Commands

MQCommand MQIndexCardPaneCommandFactory::CreateCommand(std::int32_t id, MQScenePane& pane)
{
    // A secure pane falls through to the base factory, so the command that writes into the script
    // text is not built here for it.
    if (id == MQScenePaneCommandIDs::kSendToScript && !pane.IsSecure())
        return MQCommand(new MQSendSummaryToSceneCommand(mPane));
    return MQScenePaneCommandFactory::CreateCommand(id, pane);
}

// Returns true without a script too, having changed nothing. The undo group is opened before the
// first insertion and lives until the function returns, so the insertions for the whole selection
// and the scene list update all happen inside it.
bool MQSendSummaryToSceneCommand::Execute()
{
    MQScript* script = mPane.GetScript();
    if (script == nullptr)
        return true;
    const MQUndoGroup group(&script->GetText(), kMQUndoSceneHeadingText, false);
    MQScript::SceneList refs = mPane.GetSelectedScenes();
    // The backward walk below is right only when the scenes are in script order, so the copied
    // selection is sorted first.
    std::sort(refs.begin(), refs.end(), MQSceneRef::Less);
    // From the last scene up, so the earlier scenes' places hold.
    for (auto it = refs.rbegin(); it != refs.rend(); ++it)
        SendSummary(*it);
    // The inserted paragraphs have changed the scenes' extents, so the scene list is brought up to
    // date once the loop has finished with the old references.
    script->UpdateSceneList();
    return true;
}

// Splits the summary at its returns, then inserts the lines one after another from the end of the
// scene's range, giving each new paragraph the Action element if the script has one. A missing
// script, an empty scene or a summary without text leaves the script as it was.
void MQSendSummaryToSceneCommand::SendSummary(const MQSceneRef& scene)
{
    MQScript* script = mPane.GetScript();
    if (scene.IsEmpty() || script == nullptr)
        return;
    std::vector<std::string> lines;
    const std::string summary = scene.GetSummary();
    std::size_t start = 0;
    // Empty lines are dropped: "A\r\rB" gives "A" and "B". For the last piece, end is the
    // summary's size, so start moves one past it and the loop stops.
    while (start <= summary.size()) {
        std::size_t end = summary.find('\r', start);
        if (end == std::string::npos)
            end = summary.size();
        if (end > start)
            lines.push_back(summary.substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty())
        return;
    MQSPText& text = script->GetText();
    const MQElement* action = script->GetElements().GetActionElement();
    std::int32_t p = scene.GetRange().end;
    for (const std::string& line : lines) {
        // Inside the text the line brings its own return after it, which keeps the paragraph that
        // began at p separate. At the end of the text there is nothing to push down, so the return
        // goes in front and the new paragraph starts at p + 1.
        if (p < text.GetTextLength()) {
            text.InsertTextAt(MQString(line + "\r"), MQRangeSpec(p), false, 0);
            if (action != nullptr)
                script->ApplyElement(*action, MQRangeSpec(p), true, true);
        } else {
            text.InsertTextAt(MQString("\r" + line), MQRangeSpec(p), false, 0);
            if (action != nullptr)
                script->ApplyElement(*action, MQRangeSpec(p + 1), true, true);
        }
        // The step covers the line and its one return in both branches. With a text of length 100,
        // "Enter" goes in as "\rEnter", its paragraph starts at 101 and p becomes 106, the new
        // end, so the next line takes the same branch.
        p += static_cast<std::int32_t>(line.size()) + 1;
    }
}

// Enabled when summaries are shown and at least one selected scene has one. In script text mode
// GetShowField2 is false, so the selection is not looked at.
bool MQSendSummaryToSceneCommand::Update(const MQCommandUIObject& item)
{
    bool enabled = false;
    if (mPane.GetShowField2()) {
        for (const MQSceneRef& scene : mPane.GetSelectedScenes())
            enabled = enabled || !scene.GetSummary().empty();
    }
    item.SetEnabled(enabled);
    return true;
}

// ---- Summary area

MQSummaryEditableArea::MQSummaryEditableArea(MQIndexCardPane* pane, std::int32_t sceneIndex,
                                             const MQPoint& clickPoint)
    : MQScenePaneEditableArea(pane, sceneIndex, clickPoint, pane->GetFontSpec()), mCardPane(*pane)
{
}

MQSummaryEditableArea::~MQSummaryEditableArea() = default;

// The edit area is the card's body after the pane has had its chance to change it.
// AdjustSummaryRect does nothing unless a derived pane overrides it.
MQRect MQSummaryEditableArea::GetAreaRect()
{
    MQRect rect = mCardPane.GetBodyRect(mSceneIndex);
    AdjustEditRect(rect);
    return rect;
}

void MQSummaryEditableArea::AdjustEditRect(MQRect& rect)
{
    mCardPane.AdjustSummaryRect(rect);
}

std::string MQSummaryEditableArea::GetStoredText() const
{
    return GetScene().GetSummary();
}

// Does nothing if the script is gone or the scene can no longer be found, so a late store has no
// effect.
void MQSummaryEditableArea::StoreText(const std::string& text)
{
    MQScript* script = mCardPane.GetScript();
    const MQSceneRef scene = GetScene();
    if (script == nullptr || scene.IsEmpty())
        return;
    const MQUndoGroup group(script, kMQUndoSceneSummary, false);
    const MQScript::SceneList refs{scene};
    // Must come before SetSummary, while the scene still holds its old text for the undo record.
    script->RecordInUndoGroup(kMQUndoSceneSummary, &refs);
    scene.SetSummary(text);
    // The change is reported between a lost focus and a gained focus notice; keep the three in
    // this order. The scene is named by its position as decimal text, so position 7 travels as
    // "7".
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.PostNotification(N::kControlLostFocus);
    center.PostNotificationWithParameter(MQString(N::kScenePropertiesChanged), MQString(std::to_string(scene.position)),
                                         script);
    center.PostNotification(N::kControlGainedFocus);
}

void MQSummaryEditableArea::RevealRect(const MQRect& rect)
{
    mCardPane.SummaryAreaHook(rect);
}

// ---- Pane

MQIndexCardPane::MQIndexCardPane(MQScript* script) : MQScenePane(kCardsWithSummaries, script)
{
    SetCommandFactory(std::make_shared<MQIndexCardPaneCommandFactory>(*this));
}

MQIndexCardPane::~MQIndexCardPane() = default;

// The string resource wins when it has text. Otherwise the three known indexes fall back to
// built-in English titles and any other index gives an empty string.
std::string MQIndexCardPane::GetAppString(std::int32_t index)
{
    std::string text = MQStringResourceMgr::LookUp(MQNamedId("Marrowquill", index));
    if (!text.empty())
        return text;
    switch (index) {
    case 539: return "Index Cards - Summary";
    case 541: return "Insert New Scene  ";
    case 542: return "Index Cards - Script Text";
    default: return text;
    }
}

MQContextMenuItemList MQIndexCardPane::GetContextMenuItems()
{
    const auto item = [](const std::string& title, std::int32_t id, bool enabled, bool checked, const char* kind) {
        return std::make_shared<MQContextMenuItem>(title, id, enabled, checked, kind);
    };
    // The two view items work as a pair: exactly one is checked, depending on whether the cards
    // show script text.
    const bool scriptText = GetViewMode() == kCardsWithScriptText;
    const MQCommand nonSpeaking = MakeCommand(MQScenePaneCommandIDs::kInsertNonSpeakingCharacter);
    MQContextMenuItemList items = {
        item(GetAppString(539), MQCommandIDs::kIndexCardsView, true, !scriptText, MQContextMenuItem::kCommandKind),
        item(GetAppString(542), MQCommandIDs::kIndexCardsListView, true, scriptText,
             MQContextMenuItem::kCommandKind),
        item(std::string(), 0, true, false, ""),
        item(GetAppString(541), MQScenePaneCommandIDs::kInsertNewScene, true, false,
             MQContextMenuItem::kCommandKind),
        item(kNonSpeakingCharacterTitle, MQScenePaneCommandIDs::kInsertNonSpeakingCharacter, nonSpeaking.IsEnabled(),
             false, MQContextMenuItem::kCommandKind),
        item(std::string(), 0, true, false, ""),
        item(kSendToScriptTitle, MQScenePaneCommandIDs::kSendToScript, GetShowField2(), false,
             MQContextMenuItem::kCommandKind),
        item(std::string(), 0, true, false, ""),
    };
    AppendSceneColorItems(items);
    return items;
}

// Builds the card at its place in the pane. The card counts as current only if it is the current
// scene, whereas MakeItem marks every selected scene that way.
std::shared_ptr<MQSceneItemImp> MQIndexCardPane::GetItem(std::int32_t index)
{
    return std::make_shared<MQIndexCard>(index, GetItemRect(index), GetScript(), CreateGraphics(), GetFontSpec(),
                                         IsPaneActive(), index == GetCurrentSceneIndex(),
                                         index == GetLastSelectedScene(), GetViewMode() == kCardsWithScriptText,
                                         false);
}

// Builds the card at the origin in the caller's size and graphics, so it can be drawn apart from
// its place in the grid. The flag becomes the card's outline setting.
std::shared_ptr<MQSceneItemImp> MQIndexCardPane::MakeItem(const MQGraphics& graphics, std::int32_t index,
                                                          const MQDimension& size, bool flag)
{
    return std::make_shared<MQIndexCard>(index, MQRect(0, 0, size.width, size.height), GetScript(), graphics,
                                         GetFontSpec(), IsPaneActive(), IsSceneSelected(index),
                                         index == GetLastSelectedScene(), GetViewMode() == kCardsWithScriptText,
                                         flag);
}

// The body is tested before the heading. A click on the body in script text mode, on a heading
// that may not be edited, or outside the scenes yields an inactive area, so the caller gets an
// object and not null.
std::shared_ptr<MQScenePaneArea> MQIndexCardPane::CreateAreaAt(std::int32_t index, const MQPoint& point)
{
    if (index >= 0 && index < GetSceneCount()) {
        if (IsPointInRect(point, GetBodyRect(index)) && GetViewMode() != kCardsWithScriptText)
            return std::make_shared<MQSummaryEditableArea>(this, index, point);
        if (IsPointInRect(point, GetHeadingRect(index)) && CanEditHeading(index))
            return std::make_shared<MQSceneHeadingEditableArea>(this, index, point);
    }
    return std::make_shared<MQInactiveEditableArea>();
}

// The last stop of the Tab walk is the summary of the last scene, or its heading when the cards
// show script text. This must agree with the order used by TabForward.
bool MQIndexCardPane::IsAtLastArea() const
{
    if (!IsLastSceneSelectedLast())
        return false;
    const std::int32_t kind = GetCurrentAreaKind();
    return GetViewMode() == kCardsWithScriptText ? kind == MQScenePaneArea::kHeading
                                                 : kind == MQScenePaneArea::kSummary;
}

// From a heading the walk goes to the same card's summary if summaries are shown, otherwise to the
// next card's heading. The next scene is selected before its edit begins.
void MQIndexCardPane::TabForward(std::int32_t areaKind, std::int32_t index)
{
    if (areaKind == MQScenePaneArea::kHeading && GetViewMode() == kCardsWithSummaries) {
        BeginSummaryEdit(index, MQPoint(0, 0));
        return;
    }
    SelectScene(index + 1);
    BeginHeadingEdit(index + 1, MQPoint(0, 0));
}

// Mirrors TabForward: from a summary back to its own heading, from a heading to the last area of
// the card before. From heading 4 that is summary 3, or heading 3 in script text mode.
void MQIndexCardPane::TabBackward(std::int32_t areaKind, std::int32_t index)
{
    if (areaKind != MQScenePaneArea::kHeading) {
        BeginHeadingEdit(index, MQPoint(0, 0));
        return;
    }
    SelectScene(index - 1);
    if (GetViewMode() == kCardsWithScriptText)
        BeginHeadingEdit(index - 1, MQPoint(0, 0));
    else
        BeginSummaryEdit(index - 1, MQPoint(0, 0));
}

// The area has to be made current first, since Activate is called on whatever the pane holds as
// its current area.
void MQIndexCardPane::BeginSummaryEdit(std::int32_t index, const MQPoint& point)
{
    SetCurrentArea(std::make_shared<MQSummaryEditableArea>(this, index, point));
    GetCurrentArea().Activate();
}

// Without a script the setting cannot be stored, but the view still takes the new count.
void MQIndexCardPane::SetCardsAcross(std::int32_t count)
{
    SendUsageEvent(MQString("Cards Across"));
    if (MQScript* script = GetScript())
        script->GetText().GetTextData().GetIndexCardPrefs().SetCardsAcross(count);
    SetCardsAcrossInView(count);
    MarkModified();
}

// Measures the scene number in bold plus a gap of two spaces, not the heading's own text. An empty
// scene or one without a number gives 0, so no gap is reserved.
std::int32_t MQIndexCardPane::GetHeadingWidth(std::int32_t index)
{
    const MQSceneRef scene = GetSceneHeading(index);
    if (scene.IsEmpty())
        return 0;
    const std::string number =
        scene.text->GetSceneNumberMgr().GetSceneNumberText(MQSceneNumberMgr::kNumber, scene.position);
    if (number.empty())
        return 0;
    MQFontSpec bold = GetFontSpec();
    bold.SetStyle(1);
    MQGraphics graphics = CreateGraphics();
    return graphics.MeasureText(number, bold).width + graphics.MeasureText("  ", bold).width;
}

// The extra 5 matches the room MQSceneItemImp::GetPageLabelRect adds to the same "p." label.
std::int32_t MQIndexCardPane::GetPageTextWidth(std::int32_t index)
{
    MQFontSpec bold = GetFontSpec();
    bold.SetStyle(1);
    return CreateGraphics().MeasureText("p." + GetSceneHeading(index).GetPageLabel(), bold).width + 5;
}

std::string MQIndexCardPane::GetSummary(std::int32_t index) const
{
    return GetSceneHeading(index).GetSummary();
}

// Writes straight to the scene with no undo record of its own, unlike
// MQSummaryEditableArea::StoreText. The notice is posted after the write, so observers read the
// new text.
void MQIndexCardPane::SetSummary(std::int32_t index, const std::string& text)
{
    GetSceneHeading(index).SetSummary(text);
    if (MQScript* script = GetScript())
        MQNotificationCenter::GetInstance().PostNotification(N::kScriptChanged, script);
}

// An index past the last scene gives an empty range at INT_MAX, which lies beyond any real text
// position. Negative indexes are not caught here.
MQRange MQIndexCardPane::GetSceneRange(std::int32_t index) const
{
    if (index >= GetSceneCount())
        return MQRange{INT_MAX, INT_MAX};
    return GetSceneHeading(index).GetRange();
}
