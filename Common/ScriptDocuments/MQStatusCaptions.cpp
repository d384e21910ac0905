// Status captions and key hints.
#include "Common/ScriptDocuments/MQStatusCaptions.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

namespace {

// Numbers passed to AdditionalString: 115 is a complete hint, 116 and 117 open the Tab and Return
// halves, and 118 completes a Return half that names no element.
constexpr std::int32_t kNeutralHintEntry = 115;
constexpr std::int32_t kTabLabelEntry = 116;
constexpr std::int32_t kReturnLabelEntry = 117;
constexpr std::int32_t kEmptyReturnEntry = 118;

// SmartType list kinds.
constexpr int kCharacterList = 0;
// The kinds 0 to 4 must stay equal to the listKind codes of MQSmartTypeHintState, since Offers
// compares them directly; -1 matches none of them.
constexpr int kExtensionList = 1;
constexpr int kSceneIntroList = 2;
constexpr int kLocationList = 3;
constexpr int kTimeOfDayList = 4;

// Holds references only, so it must not outlive the BuildKeyHint call that fills it. The brace
// initialization there depends on the field order.
struct HintContext {
    const MQSPText& text;
    const MQElement& element;
    const MQSmartTypeHintState& smartType;
    bool empty;

    // Kept apart from Offers because listKind can name a list while sessionState is not 1; the
    // scene heading rules tell those two cases apart.
    bool Running() const { return smartType.sessionState == 1; }
    bool Offers(int kind) const { return smartType.listKind == kind; }
    bool CharacterSettings() const { return smartType.guessCharacters || smartType.tabToCharacterExtension; }
    std::string NextElementName() const
    {
        const MQElement* next = FindElementByName(text.GetElementVector(), element.GetNextElement());
        return next ? next->GetLocalizedName() : std::string();
    }
};

// The texts of a cue's Tab or Return hint.
struct CharacterTexts {
    // Filled by position from three literals of the same type, so a changed order still compiles
    // and shows the wrong text.
    const char* selectCharacter;
    const char* selectExtension;
    const char* empty;
};

std::string CharacterHint(const HintContext& c, const CharacterTexts& texts, const char* other)
{
    // An empty cue without a running character list counts as a character choice as soon as
    // characterSessionText holds something, and this wins even over a running extension list. If
    // that text is empty, control falls through to the extension and empty tests below.
    if ((!c.Running() || !c.Offers(kCharacterList)) && c.empty) {
        if (!c.smartType.characterSessionText.empty())
            return texts.selectCharacter;
    } else if (c.Offers(kCharacterList) && c.Running()) {
        return texts.selectCharacter;
    }
    if (c.Running() && c.Offers(kExtensionList))
        return texts.selectExtension;
    if (c.empty)
        return texts.empty;
    return other;
}

std::string CharacterTab(const HintContext& c)
{
    // The kind is tested without Running. With tabToCharacterExtension set and listKind -1, a cue
    // with a name answers "Extensions List"; with listKind 1 and no running session it answers
    // "Parenthetical".
    const bool list = !c.Offers(kExtensionList) && c.smartType.tabToCharacterExtension;
    return CharacterHint(c, {"Select Character", "Select Extension", "Transition"},
                         list ? "Extensions List" : "Parenthetical");
}

// The rules a running session decides; "" when none applies.
std::string SceneHeadingSession(const HintContext& c, const char* intro, const char* location, const char* time)
{
    if (c.Running() && c.Offers(kSceneIntroList))
        return intro;
    // An empty heading is left out here, so a running location list on it yields "": Tab then says
    // "Action" and Return names the next element.
    if (c.Running() && c.Offers(kLocationList) && !c.empty)
        return location;
    if (c.Running() && c.Offers(kTimeOfDayList))
        return time;
    return std::string();
}

std::string SceneHeadingTab(const HintContext& c)
{
    const std::string session = SceneHeadingSession(c, "Select Scene Intro", "Select Location", "Select Time of Day");
    if (!session.empty())
        return session;
    // A running session with either of these lists has already returned above, so these two tests
    // see only a list kind without a running session. They name the list that follows: kind 3 on a
    // filled heading gives "Time of Day List", kind 2 gives "Location List", anything else
    // "Action".
    if (c.Offers(kLocationList) && !c.empty)
        return "Time of Day List";
    if (c.Offers(kSceneIntroList) && !c.empty)
        return "Location List";
    return "Action";
}

std::string TabHint(const HintContext& c)
{
    // Appended piece by piece: GCC 12 misreads a literal plus a temporary.
    std::string hint(" ");
    hint.append(AdditionalString(kTabLabelEntry)).append(" ");
    const std::int32_t type = c.element.GetType();
    // Cues and scene headings come before the general Running test because they word their own
    // session hints; after it, elementHint would replace them. A cue with neither character
    // setting on takes the general path.
    if (type == MQElement::kCharacterType && c.CharacterSettings())
        return hint + CharacterTab(c);
    if (type == MQElement::kSceneHeadingType)
        return hint + SceneHeadingTab(c);
    if (c.Running())
        return hint + c.smartType.elementHint;
    // Without a session the element is looked up by type, and the choice may depend on whether the
    // paragraph is empty. If the table has no such type, the hint ends after the label.
    const MQElement* next = FindElementByType(c.text.GetElementVector(), c.element.GetFollowingType(false, c.empty));
    return next ? hint + next->GetLocalizedName() : hint;
}

std::string CharacterReturn(const HintContext& c)
{
    return CharacterHint(c, {"Select Character, Dialogue", "Select Extension, Dialogue", "Select Element"},
                         "Dialogue");
}

std::string SceneHeadingReturn(const HintContext& c)
{
    const std::string session = SceneHeadingSession(c, "Select Scene Intro, Action", "Select Location, Action",
                                                    "Select Time of Day, Action");
    return session.empty() ? c.NextElementName() : session;
}

std::string ReturnHint(const HintContext& c)
{
    // The answer is joined directly to this label, so a space between them has to come from the
    // entry itself.
    const std::string hint = AdditionalString(kReturnLabelEntry);
    const std::int32_t type = c.element.GetType();
    if (type == MQElement::kCharacterType && c.CharacterSettings())
        return hint + CharacterReturn(c);
    if (type == MQElement::kSceneHeadingType)
        return hint + SceneHeadingReturn(c);
    if (c.Running())
        return hint + c.smartType.elementHint;
    // Only a filled paragraph that is no parenthetical names its next element; an empty one, or a
    // parenthetical of whatever length, ends with entry 118.
    if (!c.empty && type != MQElement::kParentheticalType)
        return hint + c.NextElementName();
    return hint + AdditionalString(kEmptyReturnEntry);
}

} // namespace

std::string BuildStatusAreaCaption(const MQScript& script)
{
    std::string caption;
    for (const MQElement& element : script.GetElements().GetItems())
        caption.append("[").append(element.GetShortcut()).append("] ").append(element.GetLocalizedName()).append(" ");
    return caption;
}

std::string BuildMacroCaption(const MQSPText& text, bool shift, bool control, bool option)
{
    std::string caption;
    // Macros keep their list order and each adds a trailing space; if none matches, the caption is
    // empty.
    for (const MQMacroObject& macro : text.GetMacroList()) {
        if (macro.MatchesModifiers(shift, control, option))
            caption.append("[").append(macro.GetShortcutKey()).append("] ").append(macro.GetName()).append(" ");
    }
    return caption;
}

std::string BuildKeyHint(const MQSPText& text, const MQSmartTypeHintState& smartType, bool* keptByTyping)
{
    // Set before the first return, so each neutral answer given early reports false.
    if (keptByTyping != nullptr)
        *keptByTyping = false;
    // Looked up only when it is the answer: the caption asks on every tick.
    const auto neutral = [] { return AdditionalString(kNeutralHintEntry); };
    const MQRange selection = text.SelectionRange();
    if (selection.start != selection.end)
        return neutral();
    // The paragraph found once: the caret's element is its start's sheet's,
    // as an element look-up at the caret finds the paragraph again.
    const MQRange paragraph = text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(selection.start)));
    const MQScript& script = *text.GetScript();
    const MQElement* found = script.GetElementOfParagraphSheet(ParagraphSheetOfStart(text, paragraph.start));
    if (!found)
        found = script.GetElements().GetFallbackElement();
    if (!found)
        return neutral();
    // The script's own element, unchanged while the hint is built: no copy.
    const MQElement& element = *found;
    // Equal ends mean there is no text in the paragraph. The flag steers both halves of the hint.
    const bool empty = paragraph.start == paragraph.end;
    // A character typed keeps the caret where it stood against its
    // paragraph's end and the element; it fills an empty paragraph and
    // may close a parenthetical's "()".
    if (keptByTyping != nullptr)
        *keptByTyping = !empty && element.GetType() != MQElement::kParentheticalType;
    // Only a caret ending its paragraph is hinted, and one inside "()".
    const bool atEnd = selection.start == paragraph.end;
    // Length 2 stands for a bare "()"; the characters themselves are not compared. For a paragraph
    // from 40 to 42 with the caret at 41, atEnd is false but 42 - 40 == 2, so the hint is still
    // built.
    const bool emptyParenthetical =
        element.GetType() == MQElement::kParentheticalType && paragraph.end - paragraph.start == 2;
    if (!atEnd && !emptyParenthetical)
        return neutral();
    const HintContext context{text, element, smartType, empty};
    return TabHint(context) + ", " + ReturnHint(context);
}
