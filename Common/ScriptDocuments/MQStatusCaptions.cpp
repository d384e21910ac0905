// Status captions and key hints.
#include "Common/ScriptDocuments/MQStatusCaptions.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQStringResourceMgr.h"

namespace {

constexpr const char* kAdditionalStrings = "Additional Strings";
constexpr std::int32_t kNeutralHintEntry = 115;
constexpr std::int32_t kTabLabelEntry = 116;
constexpr std::int32_t kReturnLabelEntry = 117;
constexpr std::int32_t kEmptyReturnEntry = 118;

// SmartType list kinds.
constexpr int kCharacterList = 0;
constexpr int kExtensionList = 1;
constexpr int kSceneIntroList = 2;
constexpr int kLocationList = 3;
constexpr int kTimeOfDayList = 4;

std::string Entry(std::int32_t entry)
{
    return MQStringResourceMgr::LookUp(MQNamedId(kAdditionalStrings, entry));
}

struct HintContext {
    const MQSPText& text;
    const MQElement& element;
    const MQSmartTypeHintState& smartType;
    bool empty;

    bool Running() const { return smartType.sessionState == 1; }
    bool Offers(int kind) const { return smartType.listKind == kind; }
    bool CharacterSettings() const { return smartType.guessCharacters || smartType.tabToCharacterExtension; }
    std::string NextElementName() const
    {
        const MQElement* next = FindElementByName(text.GetElementVector(), element.GetNextElement());
        return next ? next->GetLocalizedName() : std::string();
    }
};

std::string CharacterTab(const HintContext& c)
{
    if ((!c.Running() || !c.Offers(kCharacterList)) && c.empty) {
        if (!c.smartType.characterSessionText.empty())
            return "Select Character";
    } else if (c.Offers(kCharacterList) && c.Running()) {
        return "Select Character";
    }
    if (c.Running() && c.Offers(kExtensionList))
        return "Select Extension";
    if (c.empty)
        return "Transition";
    if (c.Offers(kExtensionList) || !c.smartType.tabToCharacterExtension)
        return "Parenthetical";
    return "Extensions List";
}

std::string SceneHeadingTab(const HintContext& c)
{
    if (c.Running() && c.Offers(kSceneIntroList))
        return "Select Scene Intro";
    if (c.Running() && c.Offers(kLocationList) && !c.empty)
        return "Select Location";
    if (c.Running() && c.Offers(kTimeOfDayList))
        return "Select Time of Day";
    if (c.Offers(kLocationList) && !c.empty)
        return "Time of Day List";
    if (c.Offers(kSceneIntroList) && !c.empty)
        return "Location List";
    return "Action";
}

std::string TabHint(const HintContext& c)
{
    std::string hint = " " + Entry(kTabLabelEntry) + " ";
    const std::int32_t type = c.element.GetType();
    if (type == MQElement::kCharacterType && c.CharacterSettings())
        return hint + CharacterTab(c);
    if (type == MQElement::kSceneHeadingType)
        return hint + SceneHeadingTab(c);
    if (c.Running())
        return hint + c.smartType.elementHint;
    const MQElement* next = FindElementByType(c.text.GetElementVector(), c.element.GetFollowingType(false, c.empty));
    return next ? hint + next->GetLocalizedName() : hint;
}

std::string CharacterReturn(const HintContext& c)
{
    if ((!c.Running() || !c.Offers(kCharacterList)) && c.empty) {
        if (!c.smartType.characterSessionText.empty())
            return "Select Character, Dialogue";
    } else if (c.Offers(kCharacterList) && c.Running()) {
        return "Select Character, Dialogue";
    }
    if (c.Running() && c.Offers(kExtensionList))
        return "Select Extension, Dialogue";
    if (c.empty)
        return "Select Element";
    return "Dialogue";
}

std::string SceneHeadingReturn(const HintContext& c)
{
    if (c.Running() && c.Offers(kSceneIntroList))
        return "Select Scene Intro, Action";
    if (c.Running() && c.Offers(kLocationList) && !c.empty)
        return "Select Location, Action";
    if (c.Running() && c.Offers(kTimeOfDayList))
        return "Select Time of Day, Action";
    return c.NextElementName();
}

std::string ReturnHint(const HintContext& c)
{
    const std::string hint = Entry(kReturnLabelEntry);
    const std::int32_t type = c.element.GetType();
    if (type == MQElement::kCharacterType && c.CharacterSettings())
        return hint + CharacterReturn(c);
    if (type == MQElement::kSceneHeadingType)
        return hint + SceneHeadingReturn(c);
    if (c.Running())
        return hint + c.smartType.elementHint;
    if (!c.empty && type != MQElement::kParentheticalType)
        return hint + c.NextElementName();
    return hint + Entry(kEmptyReturnEntry);
}

} // namespace

std::string BuildStatusAreaCaption(const MQScript& script)
{
    std::string caption;
    for (const MQElement& element : script.GetElements().GetItems())
        caption += "[" + element.GetShortcut() + "] " + element.GetLocalizedName() + " ";
    return caption;
}

std::string BuildMacroCaption(const MQSPText& text, bool shift, bool control, bool option)
{
    std::string caption;
    for (const MQMacroObject& macro : text.GetMacroList()) {
        if (macro.MatchesModifiers(shift, control, option))
            caption += "[" + macro.GetShortcutKey() + "] " + macro.GetName() + " ";
    }
    return caption;
}

std::string BuildKeyHint(const MQSPText& text, const MQSmartTypeHintState& smartType)
{
    const std::string neutral = Entry(kNeutralHintEntry);
    const MQRange selection = text.SelectionRange();
    if (selection.start != selection.end)
        return neutral;
    const MQElement* found = text.FindElementAt(MQRangeSpec(selection.start));
    if (!found)
        found = text.GetScript()->GetElements().GetFallbackElement();
    if (!found)
        return neutral;
    const MQElement element = *found;
    const MQRange paragraph = text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(selection.start)));
    const bool empty = paragraph.start == paragraph.end;
    // Only a caret ending its paragraph is hinted, and one inside "()".
    const bool atEnd = selection.start == paragraph.end;
    const bool emptyParenthetical =
        element.GetType() == MQElement::kParentheticalType && paragraph.end - paragraph.start == 2;
    if (!atEnd && !emptyParenthetical)
        return neutral;
    const HintContext context{text, element, smartType, empty};
    return TabHint(context) + ", " + ReturnHint(context);
}
