// The text formatting commands of one action of a text pane.
#include "Common/Editor/MQTextPaneCommandHandler.h"

#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/Editor/MQPaneCommands.h"
#include "Common/Editor/MQStyleCommands.h"
#include "Common/Editor/MQTelaCommandFactory.h"
#include "Common/Editor/MQTextDisplay.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQToggleDualDialogueCommand.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQColorMenus.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQUsageEventSender.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQStringUtils.h"

namespace {

// Line spacing in 16.16 fixed point: 0x18000 / 0x10000 = 1.5 and 0x20000 / 0x10000 = 2. Single
// spacing is passed to UpdateSpacing as 0, not as 0x10000.
constexpr std::int32_t kOneAndHalfLines = 0x18000;
constexpr std::int32_t kTwoLines = 0x20000;

// Tests two ranges with both ends included, so an id added inside either is taken for a style
// before the switches see it.
bool IsStyleTag(MQCommandID tag)
{
    return (tag >= MQCommandIDs::kPlainStyle && tag <= MQCommandIDs::kUnderline)
           || (tag >= MQCommandIDs::kFirstFurtherStyle && tag <= MQCommandIDs::kLastFurtherStyle);
}

// kNoHighlight is left out although PerformCommand treats it alike, because UpdateCommand has a
// different check mark rule for it.
bool IsFixedHighlightTag(MQCommandID tag)
{
    return tag == MQCommandIDs::kDefaultHighlight || tag == MQCommandIDs::kBrightYellowHighlight
           || (tag >= MQCommandIDs::kFirstHighlightColor && tag <= MQCommandIDs::kLastHighlightColor);
}

bool IsNamedTextColor(const MQColor& color)
{
    // A negative index means the color is not among the named ones; the items for other colors are
    // checked in that case.
    return TextColorIndex(color) >= 0;
}

} // namespace

MQTextPaneCommandHandler::~MQTextPaneCommandHandler() = default;

MQFontDesc MQTextPaneCommandHandler::FontAtSelection() const
{
    return SelectionFontDesc();
}

// Holds the same tags that PerformCommand carries out, including those it tests before its switch.
// A command added there needs its entry here too.
bool MQTextPaneCommandHandler::IsOwnCommand(MQCommandID tag)
{
    using namespace MQCommandIDs;
    if (IsStyleTag(tag) || IsFixedHighlightTag(tag))
        return true;
    switch (tag) {
    case kShowInvisibles: case kToggleCase: case kPageBreak:
    case MQCommandIDs::kAlignLeft: case MQCommandIDs::kAlignCenter: case MQCommandIDs::kAlignRight: case kAlignFull:
    case kSingleSpace: case kOneAndHalfSpace: case kDoubleSpace:
    case kLeadingVeryTight: case kLeadingTight: case kLeadingRegular: case kLeadingLoose:
    case kSpaceBeforeLines: case kOtherSpaceBefore:
    case kFontSizeItem: case kFontSizeByText: case kOtherFontSize:
    case kFontByName: case kFontDialog:
    case kTextColorByName: case kOtherTextColor: case kHighlightByName: case kOtherHighlight:
    case kNoHighlight: case kCustomHighlight:
        return true;
    default:
        return false;
    }
}

// Adds to the own commands the tags that UpdateCommand validates but PerformCommand does not run,
// such as the menu titles and kDualDialogue.
bool MQTextPaneCommandHandler::HasOwnRule(MQCommandID tag)
{
    using namespace MQCommandIDs;
    switch (tag) {
    case kFindNextCommand: case kSelectionTextCommand: case kFindSelection: case kDualDialogue:
    case kFontMenu: case kSizeMenu: case kStyleMenu: case kSpacingMenu: case kSpaceBeforeMenu: case kLeadingMenu:
    case kTextColorMenu: case kHighlightMenu:
        return true;
    default:
        return IsOwnCommand(tag);
    }
}

// The title carries the value for items that share one tag: with kSpaceBeforeLines the title "2"
// becomes SetSpaceBefore(2), while font names and sizes are handed on as text. False means either
// that the tag is unknown or that its method refused, for example because the text is read-only.
bool MQTextPaneCommandHandler::PerformCommand(MQCommandID tag, const std::string& title)
{
    using namespace MQCommandIDs;
    if (IsStyleTag(tag))
        return SetStyle(tag);
    if (IsFixedHighlightTag(tag) || tag == kNoHighlight)
        return HighlightText(tag);
    switch (tag) {
    case kShowInvisibles: return ToggleInvisibles();
    case kToggleCase: return ToggleCase();
    case kPageBreak: return TogglePageBreak();
    case MQCommandIDs::kAlignLeft: return AlignLeft();
    case MQCommandIDs::kAlignCenter: return AlignCenter();
    case MQCommandIDs::kAlignRight: return AlignRight();
    case kAlignFull: return AlignFull();
    case kSingleSpace: return SpacingSingle();
    case kOneAndHalfSpace: return SpacingOneAndHalf();
    case kDoubleSpace: return SpacingDouble();
    case kLeadingVeryTight: return LeadingVeryTight();
    case kLeadingTight: return LeadingTight();
    case kLeadingRegular: return LeadingRegular();
    case kLeadingLoose: return LeadingLoose();
    case kSpaceBeforeLines: return SetSpaceBefore(StringToInt(title));
    case kOtherSpaceBefore: return ChooseOtherSpaceBefore();
    case kFontSizeItem:
    case kFontSizeByText: return SetFontSize(title);
    case kOtherFontSize: return ChooseOtherFontSize();
    case kFontByName: return PerformSetFont(title);
    case kFontDialog: return ChooseFont();
    case kTextColorByName: {
        const MQColor color = ColorFromTextColorName(title);
        // A title that yields no valid color ends here, before a usage event is sent.
        return color.IsValid() && SetTextColor(color);
    }
    case kOtherTextColor: return SetCustomTextColor();
    case kHighlightByName: {
        const MQColor color = ColorFromTextColorName(title);
        // The test has to come first because SetHighlightColor stores its argument as the current
        // highlight color before it checks anything.
        return color.IsValid() && SetHighlightColor(color);
    }
    case kOtherHighlight:
    case kCustomHighlight: return SetCustomHighlightColor();
    default: return false;
    }
}

bool MQTextPaneCommandHandler::SetStyle(MQCommandID tag)
{
    // When the toggle fails, the caret's font is left alone as well.
    if (!ToggleStyle(StyleBitForCommand(tag)))
        return false;
    // The next typed character takes the style at a caret.
    if (mDisplay != nullptr) {
        const auto [start, end] = mDisplay->GetCachedSelection();
        // Equal ends mean a caret: (5, 5) refreshes the font for typing, (5, 9) does not.
        if (start == end)
            mDisplay->RefreshSelectionFont();
    }
    return true;
}

bool MQTextPaneCommandHandler::PerformSetFont(const std::string& name)
{
    // Tested before the usage event, so a refused change is not counted as use.
    if (IsTextReadOnly())
        return false;
    SendUsageEvent("Font");
    return ApplyFontName(name);
}

bool MQTextPaneCommandHandler::SetTextColor(const MQColor& color)
{
    if (IsTextReadOnly())
        return false;
    SendUsageEvent("Color");
    return ApplyTextColor(color);
}

// Works in two steps: the color becomes the current highlight color whatever the state of the
// text, and only then is it applied to a writable text. For a read-only text the result is
// therefore false although the current color has changed.
bool MQTextPaneCommandHandler::SetHighlightColor(const MQColor& color)
{
    SetCurrentHighlightColor(color);
    // Posted after the color is stored, so an observer that asks for the current highlight color
    // gets the new one.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kHighlighterColorChanged, nullptr);
    if (IsTextReadOnly())
        return false;
    SendUsageEvent("Highlight");
    return ApplyHighlightColor(color);
}

bool MQTextPaneCommandHandler::HighlightText(MQCommandID id)
{
    // The default item applies the current color again. Other ids, kNoHighlight included, are
    // translated to a color, which SetHighlightColor then makes the current one; the check marks
    // in UpdateCommand compare against it.
    const MQColor color =
        id == MQCommandIDs::kDefaultHighlight ? GetCurrentHighlightColor() : ColorForColorMenuId(id);
    return SetHighlightColor(color);
}

bool MQTextPaneCommandHandler::SetCustomTextColor()
{
    // SetTextColor tests this again, but only here does it keep the user from choosing a color
    // that could not be applied.
    if (IsTextReadOnly())
        return false;
    const std::unique_ptr<MQColorMenuMgr> colors = MQColorMenuMgrFactory::CreateInstalled();
    MQColor chosen;
    // The selection's text color is handed in as the starting value. Without a color manager, or
    // when the choice returns false, nothing has changed yet.
    if (!colors || !colors->RunCustomColor(FontAtSelection().GetTextColor(), chosen))
        return false;
    return SetTextColor(chosen);
}

bool MQTextPaneCommandHandler::SetCustomHighlightColor()
{
    // Leaving here keeps the current highlight color as it was, whereas a fixed highlight item
    // replaces it even for a read-only text.
    if (IsTextReadOnly())
        return false;
    const std::unique_ptr<MQColorMenuMgr> colors = MQColorMenuMgrFactory::CreateInstalled();
    MQColor chosen;
    if (!colors || !colors->RunCustomColor(FontAtSelection().GetBackgroundColor(), chosen))
        return false;
    return SetHighlightColor(chosen);
}

std::string MQTextPaneCommandHandler::GetSelectedText() const
{
    MQTelaText* text = GetText();
    // Without a text the result is an empty string, which a caller can't tell from an empty text.
    return text != nullptr ? text->GetText(MQSelectionRangeSpec(), false, false).str() : std::string();
}

// ---- Validation.

void MQTextPaneCommandHandler::UpdateDualDialogue(const MQCommandUIObject& item) const
{
    // The front script decides, not this view's text.
    MQScript* script = MQGetFrontScript();
    MQSPText* text = script != nullptr ? &script->GetText() : nullptr;
    // The order matters: the command is built on the text only once the pointer is known to be set
    // and the text writable. It is a temporary that only answers whether it would be offered, and
    // it is dropped without being run.
    item.SetEnabled(text != nullptr && !text->IsReadOnly()
                    && MQToggleDualDialogueCommand(text).IsOfferedAtSelection());
}

void MQTextPaneCommandHandler::UpdateStyleItem(const MQCommandUIObject& item, MQCommandID tag)
{
    UpdateStyle(item, StyleBitForCommand(tag));
}

// The result tells whether the tag was answered, not whether the item ended up enabled. The text
// may be null: the check marks that depend on it are then not set here.
bool MQTextPaneCommandHandler::UpdateCommand(const MQCommandUIObject& item)
{
    using namespace MQCommandIDs;
    const MQCommandID tag = item.GetTag();
    MQTelaText* text = GetText();
    if (IsStyleTag(tag)) {
        UpdateStyleItem(item, tag);
        return true;
    }
    if (IsFixedHighlightTag(tag)) {
        // Enabled for a read-only text too, which fits SetHighlightColor: it still changes the
        // current highlight color there.
        EnableAlways(item);
        if (text != nullptr) {
            const MQFontDesc desc = FontAtSelection();
            // The mark follows the current highlight color, not the background of the selection;
            // the selection's font only has to have a valid size.
            item.SetChecked(desc.IsSizeValid() && HighlightColorForMenuId(tag) == GetCurrentHighlightColor());
        }
        return true;
    }
    if (tag == kNoHighlight) {
        EnableAlways(item);
        if (text != nullptr)
            item.SetChecked(ColorForColorMenuId(tag) == GetCurrentHighlightColor());
        return true;
    }
    switch (tag) {
    case kShowInvisibles:
        UpdateInvisibles(item);
        // Only a toolbar item gets its mark here; other items keep what UpdateInvisibles gave
        // them.
        if (text != nullptr && item.IsToolbarItem())
            item.SetChecked(text->IsShowInvisibles());
        return true;
    case kFindNextCommand:
        EnableAlways(item);
        return true;
    case kPageBreak:
        UpdatePageBreak(item);
        return true;
    case kSelectionTextCommand:
        EnableIfWritableRange(item);
        return true;
    case MQCommandIDs::kAlignLeft: UpdateAlignment(item, 0); return true;
    case MQCommandIDs::kAlignCenter: UpdateAlignment(item, 1); return true;
    case MQCommandIDs::kAlignRight: UpdateAlignment(item, 2); return true;
    case kAlignFull: UpdateAlignment(item, 3); return true;
    case kSingleSpace: UpdateSpacing(item, 0); return true;
    case kOneAndHalfSpace: UpdateSpacing(item, kOneAndHalfLines); return true;
    case kDoubleSpace: UpdateSpacing(item, kTwoLines); return true;
    case kOtherSpaceBefore: UpdateOtherSpaceBefore(item); return true;
    // Leading counts in steps around regular: -2 very tight, -1 tight, 0 regular, 1 loose.
    case kLeadingVeryTight: UpdateLeading(item, -2); return true;
    case kLeadingTight: UpdateLeading(item, -1); return true;
    case kLeadingRegular: UpdateLeading(item, 0); return true;
    case kLeadingLoose: UpdateLeading(item, 1); return true;
    case kSpaceBeforeLines:
        // The title is read with the same StringToInt as in PerformCommand, so the value validated
        // is the value that will be set.
        UpdateSpaceBefore(item, StringToInt(item.GetTitle().str()));
        return true;
    case kCustomHighlight:
        EnableAlways(item);
        if (text != nullptr)
            item.SetChecked(IsCustomHighlightColor(GetCurrentHighlightColor()));
        return true;
    case kFontSizeItem:
    case kFontSizeByText:
        UpdateFontSize(item, StringToInt(item.GetTitle().str()));
        return true;
    case kOtherFontSize:
        EnableIfWritable(item);
        return true;
    case kTextColorMenu:
    case kTextColorByName:
        // The color is passed on without an IsValid test, unlike in PerformCommand, so
        // UpdateTextColor also receives the result for a title that names no color.
        UpdateTextColor(item, ColorFromTextColorName(item.GetTitle().str()));
        return true;
    case kHighlightMenu:
    case kHighlightByName:
        UpdateHighlightColor(item, ColorFromTextColorName(item.GetTitle().str()));
        return true;
    case kOtherTextColor:
        EnableAlways(item);
        if (text != nullptr)
            item.SetChecked(!IsNamedTextColor(FontAtSelection().GetTextColor()));
        return true;
    case kOtherHighlight:
        EnableAlways(item);
        // Looks at the selection's background, while kCustomHighlight above looks at the current
        // highlight color, so the two marks can differ.
        if (text != nullptr)
            item.SetChecked(!IsNamedTextColor(FontAtSelection().GetBackgroundColor()));
        return true;
    case kDualDialogue:
        UpdateDualDialogue(item);
        return true;
    case kFindSelection:
        EnableOnRange(item);
        return true;
    case kFontDialog:
        EnableIfWritable(item);
        return true;
    case kFontByName:
        UpdateFontName(item, item.GetTitle().str());
        return true;
    case kFontMenu:
    case kSizeMenu:
    case kStyleMenu:
    case kSpacingMenu:
    case kSpaceBeforeMenu:
    case kLeadingMenu:
        // No responder of a text view answers the beat board's actions.
        item.SetEnabled(true);
        return true;
    default:
        // A tag without a rule here is left to the display. With no display the answer is false
        // and the item stays untouched.
        return mDisplay != nullptr && mDisplay->UpdateCommand(item);
    }
}
