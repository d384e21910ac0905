// The screenplay rules a script text applies while the user types: element
// shortcuts, Return, the deletion keys, the "." and ":" conversions and the
// continued cue of a speech that an inserted paragraph splits.
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextRange.h"

#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQMacroParser.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSmartTypeOffer.h"
#include "Common/ScriptDocuments/MQTextKeyEvent.h"

#include "Common/ScriptModel/MQMoreContinued.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQStyleSheetID.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeGlobals.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUserLiason.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace {

// Undo group kinds of the typing rules.
constexpr std::int32_t kUndoShiftReturn = 1;
constexpr std::int32_t kUndoBackspaceRule = 11;
constexpr std::int32_t kUndoTransitionRule = 16;
constexpr std::int32_t kUndoElementKey = 1008;
constexpr std::int32_t kUndoRestyle = 0;
// "Marrowquill" entry: a deletion refused at a locked page break.
constexpr std::int32_t kLockedPageDeletionAlert = 12;

// The paragraph at the offset without its return.
MQRange ParagraphTextAt(const MQSPText& text, std::int32_t offset)
{
    return text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(offset)));
}

std::string TextOf(const MQSPText& text, const MQRange& range)
{
    std::string out;
    for (std::int32_t i = range.start; i < range.end; ++i)
        out.push_back(static_cast<char>(text.CharAt(i)));
    return out;
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const std::string s(suffix);
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

std::int32_t TypeOf(const MQElement* element)
{
    return element ? element->GetType() : MQElement::kInvalidType;
}

// The keys whose rules below read the caret paragraph's element: Return,
// the deletion keys and the punctuation that may change the element. Any
// other key (every typed letter) leaves the paragraph unlooked-up.
bool ReadsElement(const MQKey& key)
{
    const std::uint32_t code = key.GetCode();
    if (code == MQKey::kEnter || code == MQKey::kDelete || code == MQKey::kFwdDelete)
        return true;
    return key.IsCharacterKey() && (key.GetCharacter() == '.' || key.GetCharacter() == ':');
}

std::function<bool()>& AutoCapitalsSetting()
{
    static std::function<bool()> setting;
    return setting;
}

char LineBreakChar(const MQSPText& text)
{
    return static_cast<char>(TeGlobalsOfRecord(text.GetEngineRef()).machine.chars[kTeCharLineBreak]);
}

// Whether a selection adjusted for a delete differs from what it was.
bool Narrows(const MQSPTextRange& range, const MQRange& before)
{
    const MQRange after = range.GetRange();
    return !range.GetExtraDeletions().empty() || after.start != before.start || after.end != before.end;
}

// Deletes what an adjusted selection takes beyond itself and selects it.
void ApplySmartDelete(MQSPText& text, const MQSPTextRange& range)
{
    const std::vector<MQRange>& extra = range.GetExtraDeletions();
    // Last first: each lies after the kept range and after the ones before it.
    for (auto it = extra.rbegin(); it != extra.rend(); ++it)
        text.DeleteRange(MQRangeSpec(it->start, it->end));
    const MQRange after = range.GetRange();
    text.SetSelection(MQRangeSpec(after.start, after.end), 0);
}

// The keys the script panes' key handlers offer SmartType themselves: Tab,
// the arrows but Left, the page keys, and a space in an empty paragraph.
bool PaneOffersToSmartType(const MQSPText& text, const MQKey& key)
{
    const std::uint32_t code = key.GetCode();
    if (code == MQKey::kTab || (key.IsArrowKey() && code != MQKey::kLeftArrow) || key.IsPageKey())
        return true;
    return key.IsCharacterKey() && key.GetCharacter() == ' ' && text.IsEmptyParenthetical();
}

} // namespace

void MQSPText::InsertAtCaret(const std::string& text)
{
    const std::int32_t at = SelectionRange().start;
    InsertTextAt(MQString(text), MQRangeSpec(at), true, 1);
    SetSelection(MQRangeSpec(at + static_cast<std::int32_t>(text.size())), 0);
}

void MQSPText::SetAutoCapitalsSetting(std::function<bool()> setting)
{
    AutoCapitalsSetting() = std::move(setting);
}

bool MQSPText::IsAutoCapitalizeOn() const
{
    const std::function<bool()>& setting = AutoCapitalsSetting();
    return setting && setting();
}

// ---- The chain.

void MQSPText::HandleNavigationKey(MQKeyEvent& event)
{
    PreprocessKey(event);
}

bool MQSPText::PreprocessKey(MQKeyEvent& event)
{
    mDeletionElement.reset();
    const MQElement* element =
        ReadsElement(event.GetKey()) ? FindElementAt(MQRangeSpec(SelectionRange().start)) : nullptr;
    MQTextKeyEvent keyEvent(event, element, this);
    // No key changes a locked script.
    bool handled = IsReadOnly();
    handled = handled || OfferKeyToSmartType(event);
    handled = handled || HandleElementShortcut(keyEvent) || HandleMacroKey(keyEvent) || HandleReturn(keyEvent)
              || HandleDeleteKeys(keyEvent) || HandlePunctuation(keyEvent);
    if (!handled) {
        MQTelaText::HandleNavigationKey(event);
        handled = event.WasHandled() || HandleTypedCharacter(keyEvent);
    }
    if (handled)
        event.SetHandled();
    return handled;
}

bool MQSPText::OfferKeyToSmartType(MQKeyEvent& event)
{
    MQSmartTypeOffer* offer = MQSmartTypeOffer::GetInstance();
    if (offer == nullptr || PaneOffersToSmartType(*this, event.GetKey()))
        return false;
    MQTextKeyEvent keyEvent(event, FindElementAt(MQRangeSpec(SelectionRange().start)), this);
    return offer->HandleKey(keyEvent);
}

void MQSPText::SmartTypeAfterKey(MQKeyEvent& event)
{
    MQSmartTypeOffer* offer = MQSmartTypeOffer::GetInstance();
    if (offer == nullptr || IsReadOnly())
        return;
    // The element list takes its keys itself.
    if (offer->GetMode() == 2 && offer->IsWindowVisible())
        return;
    const MQElement* element = FindElementAt(MQRangeSpec(SelectionRange().start));
    if (element == nullptr || !offer->IsEnabledFor(element->GetType()))
        return;
    MQTextKeyEvent keyEvent(event, element, this);
    offer->KeyTyped(keyEvent);
}

void MQSPText::AfterKey(MQKeyEvent& event)
{
    KeyProcessed(event);
}

void MQSPText::KeyProcessed(MQKeyEvent&)
{
    if (!mDeletionElement)
        return;
    const MQElement before = *mDeletionElement;
    mDeletionElement.reset();
    // After a join the text that came from the second paragraph takes the
    // element of the paragraph it joined.
    const std::int32_t caret = SelectionRange().start;
    const MQRange paragraph = ParagraphRangeAt(caret);
    const MQStyleSheetID sheet = GetStyleSheetID(MQRangeSpec(paragraph.start));
    const MQElement* now = FindElementByStyleSheet(GetElementVector(), sheet);
    if (!now || now->Equals(before))
        return;
    // A paragraph that carries the sheet throughout is left alone: the
    // engine's restyle walks every run of the text.
    const MQStyleSheetID whole = GetStyleSheetID(MQRangeSpec(paragraph));
    if (whole.IsConsistent() && whole.Matches(sheet))
        return;
    MQUndoGroup group(this, kUndoRestyle, false);
    mScript->ApplyElement(*now, MQRangeSpec(paragraph), true, false);
}

// ---- Element shortcuts.

bool MQSPText::IsEmptyParenthetical() const
{
    const MQRange paragraph = ResolveRange(SelectionParagraphTextSpec);
    if (paragraph.start == paragraph.end)
        return true;
    if (GetElementTypeAt(MQRangeSpec(paragraph.start)) != MQElement::kParentheticalType)
        return false;
    const std::string content = TextOf(*this, paragraph);
    return content == "()" || content == "(";
}

std::int32_t MQSPText::OpenParagraphAt(const MQRangeSpec& range)
{
    const std::int32_t p = ResolveRange(range).start;
    const MQRange paragraph = ParagraphTextAt(*this, p);
    if (paragraph.start == paragraph.end)
        return p;
    SetSelection(MQRangeSpec(p), 0);
    InsertAtCaret("\r");
    if (p == paragraph.start)
        return p;
    if (p < paragraph.end)
        InsertAtCaret("\r");
    return p + 1;
}

bool MQSPText::HandleElementShortcut(MQTextKeyEvent& event)
{
    const MQKey key = event.GetKey();
    if (!event.IsCommandDown() && !key.IsFunctionKey())
        return false;
    const MQElement* found = FindElementByShortcut(GetElementVector(), key.GetName().str());
    if (!found)
        return false;
    // The table may change while the rule runs.
    const MQElement element = *found;
    {
        MQTextUpdateGuard batch(this, true);
        MQUndoGroup group(this, kUndoElementKey, false);
        if (!event.IsOptionDown() && !IsEmptyParenthetical()) {
            const std::int32_t d = OpenParagraphAt(MQRangeSpec(SelectionRange().start));
            SetSelection(MQRangeSpec(d), 0);
            const std::int32_t type = element.GetType();
            const bool speechPart = IsSpeechPart(type);
            if (d < GetTextLength() && d > 0 && !speechPart
                && GetElementTypeAt(MQRangeSpec(d - 1)) == MQElement::kDialogueType
                && GetElementTypeAt(MQRangeSpec(d + 1)) == MQElement::kDialogueType) {
                // The rest of the speech goes on under a repeated cue.
                InsertAtCaret("\r");
                SetSelection(MQRangeSpec(d), 0);
                // With nobody to repeat, the paragraph opened for the cue goes.
                if (!InsertContinuedCue(d))
                    DeleteRange(MQRangeSpec(d, d + 1));
                SetSelection(MQRangeSpec(d), 0);
            }
        }
        ChangeElement(element, SelectionSpec, false, true);
        mScript->RebuildSceneList();
    }
    ScrollSelectionIntoView();
    return true;
}

bool MQSPText::InsertContinuedCue(std::int32_t position)
{
    const std::int32_t ps = ParagraphTextAt(*this, position).start;
    std::string speaker;
    if (GetElementTypeAt(MQRangeSpec(ps)) == MQElement::kCharacterType) {
        speaker = TextOf(*this, ParagraphTextAt(*this, ps));
    } else {
        // Back over paragraphs of every other element to the nearest cue.
        bool found = false;
        for (std::int32_t at = ps - 1; at >= 0 && !found;) {
            const MQRange paragraph = ParagraphTextAt(*this, at);
            if (GetElementTypeAt(MQRangeSpec(paragraph.start)) == MQElement::kCharacterType) {
                speaker = GetCueName(TextOf(*this, paragraph));
                found = true;
            }
            at = paragraph.start - 1;
        }
        if (!found)
            return false;
    }
    // An empty cue names nobody to repeat.
    if (speaker.find_first_not_of(" \t\r") == std::string::npos)
        return false;
    const std::int32_t cueStart = position + 1;
    InsertTextAt(MQString(speaker), MQRangeSpec(cueStart), true, 1);
    if (const MQElement* character = mScript->GetElements().GetCharacterElement())
        ChangeElement(*character, MQRangeSpec(cueStart), false, true);

    const MQMoreContinued& settings = mScript->GetMoreContinued();
    if (settings.AutomaticCharacterContinueds) {
        const std::string continued = " " + settings.GetText(MQMoreContinued::kDialogueTop);
        const std::int32_t end = ParagraphTextAt(*this, cueStart).end;
        InsertTextAt(MQString(continued), MQRangeSpec(end), true, 1);
        const bool allCaps = (GetFontDesc(MQRangeSpec(cueStart, end)).GetStyle() & MQFontSpec::kAllCaps) != 0;
        const bool hasLower = std::any_of(continued.begin(), continued.end(), [](char c) {
            return MQMacRoman::IsLetter(static_cast<unsigned char>(c))
                   && !MQMacRoman::IsUpper(static_cast<unsigned char>(c));
        });
        // The continued text shows as the settings write it.
        if (allCaps && hasLower) {
            const std::int32_t length = static_cast<std::int32_t>(continued.size());
            SetFontDesc(MQFontDesc::ClearStyleMask(MQFontSpec::kAllCaps), MQRangeSpec(end, end + length), true);
        }
    }
    return true;
}

void MQSPText::StartNextParagraph(const MQElement* element)
{
    if (!element)
        return;
    const MQElement* next = FindElementByName(GetElementVector(), element->GetNextElement());
    if (!next) {
        InsertAtCaret(std::string(1, LineBreakChar(*this)));
        return;
    }
    const MQElement follow = *next;
    if (mScript != nullptr) {
        // Laid out and drawn once: the lines below move instead of the
        // whole view being drawn again.
        mScript->TypeParagraphWithElement(follow);
    } else {
        MQTextUpdateGuard batch(this, true);
        InsertAtCaret("\r");
        ApplyElement(follow, SelectionSpec, false, true);
    }
    ScrollSelectionIntoView();
}

// ---- Return.

bool MQSPText::HandleReturn(MQTextKeyEvent& event)
{
    if (event.GetKey().GetCode() != MQKey::kEnter)
        return false;
    // A confirmation whose alias no longer stands before the caret lets
    // Return do its own work.
    if (IsAliasConfirmationPending() && ConfirmAlias())
        return true;
    if (event.IsShiftDown()) {
        MQUndoGroup group(this, kUndoShiftReturn, false);
        InsertAtCaret(std::string(1, LineBreakChar(*this)));
        MQNotificationCenter::GetInstance().PostNotification(MQString(MQNotificationNames::kTextChanged),
                                                             static_cast<MQTextInterface*>(this));
        ScrollSelectionIntoView();
        return true;
    }
    const MQRange selection = SelectionRange();
    const MQRange paragraph = ResolveRange(SelectionParagraphTextSpec);
    if (selection.start == paragraph.start && selection.end == paragraph.end) {
        MQBeep();
        return true;
    }
    bool textFollows = false;
    if (selection.start == selection.end && selection.start < paragraph.end) {
        for (std::int32_t i = selection.start; i < paragraph.end && !textFollows; ++i)
            textFollows = !MQMacRoman::IsSpace(static_cast<unsigned char>(CharAt(i)));
        const std::int32_t type = TypeOf(event.GetElement());
        const bool closing = (type == MQElement::kParentheticalType || type == MQElement::kCharacterType)
                             && selection.start + 1 == paragraph.end && CharAt(selection.start) == ')';
        if (closing)
            textFollows = false;
    }
    if (textFollows)
        return false;
    SetSelection(SelectionParagraphTextEndSpec, 0);
    if (!event.GetElement())
        return false;
    const MQElement element = *event.GetElement();
    {
        MQUndoGroup group(this, kUndoElementKey, false);
        StartNextParagraph(&element);
        ScrollSelectionIntoView();
    }
    // A Return into an empty cue offers the next speaker.
    if (GetElementTypeAt(MQRangeSpec(SelectionRange().start)) == MQElement::kCharacterType)
        OfferSmartTypeAfterElementChange();
    return true;
}

// ---- Deletion keys.

bool MQSPText::HandleDeleteKeys(MQTextKeyEvent& event)
{
    const MQKey key = event.GetKey();
    if (key.GetCode() != MQKey::kDelete && key.GetCode() != MQKey::kFwdDelete)
        return false;
    if (RefusesParagraphJoin(key)) {
        MQBeep();
        return true;
    }
    // The break before a locked page stays: the pages after it keep their numbers.
    if (GetLockedPageMgr().BlocksDeletionKey(key.GetCode())) {
        ShowAlert(MQString(MarrowquillString(kLockedPageDeletionAlert)), MQString(), kMQButtonsOK,
                  MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
        return true;
    }
    mDeletionElement = GetElementAt(MQRangeSpec(SelectionRange().start));
    if (SelectionRange().start < SelectionRange().end) {
        MQSPTextRange range(*this);
        const MQRange before = range.GetRange();
        range.SmartAdjustForDelete();
        if (!Narrows(range, before))
            return false;
        MQUndoGroup group(this, kUndoBackspaceRule, false);
        ApplySmartDelete(*this, range);
        DeleteRange(SelectionSpec);
        return true;
    }
    if (key.GetCode() == MQKey::kFwdDelete)
        return false;
    return HandleBackspace(TypeOf(event.GetElement()), event.IsShiftDown(), event.IsCommandDown());
}

bool MQSPText::PrepareSmartDelete()
{
    MQSPTextRange range(*this);
    const MQRange before = range.GetRange();
    range.SmartAdjustForDelete();
    if (!Narrows(range, before))
        return false;
    ApplySmartDelete(*this, range);
    return true;
}

bool MQSPText::RefusesParagraphJoin(const MQKey& key)
{
    const MQRange selection = SelectionRange();
    if (selection.start != selection.end)
        return false;
    const std::int32_t caret = selection.start;
    const MQRange paragraph = ParagraphTextAt(*this, caret);
    if (paragraph.start == paragraph.end) {
        // An empty paragraph may always go, unless it holds alternates.
        const MQSPParagraphRun* run = GetSPParagraphDataMgr().FindRun(MQTextPosition(paragraph.start));
        if (!run || run->GetAlts().empty())
            return false;
    }
    const MQStyleSheetID own = GetStyleSheetID(MQRangeSpec(paragraph.start));
    if (key.GetCode() == MQKey::kDelete && caret == paragraph.start && paragraph.start > 0) {
        const MQRange previous = ParagraphTextAt(*this, paragraph.start - 1);
        if (previous.start != previous.end)
            return GetStyleSheetID(MQRangeSpec(previous.start)).DiffersFrom(own);
    }
    if (key.GetCode() == MQKey::kFwdDelete && caret == paragraph.end && paragraph.end < GetTextLength()) {
        const MQRange next = ParagraphTextAt(*this, paragraph.end + 1);
        if (next.start != next.end)
            return GetStyleSheetID(MQRangeSpec(next.start)).DiffersFrom(own);
    }
    return false;
}

bool MQSPText::HandleBackspace(std::int32_t elementType, bool shift, bool command)
{
    if (shift && command) {
        MQUndoGroup group(this, kUndoBackspaceRule, false);
        DeleteRange(SelectionParagraphTextSpec);
        return true;
    }
    const MQRange selection = SelectionRange();
    const MQRange paragraph = ResolveRange(SelectionParagraphTextSpec);
    if (elementType == MQElement::kParentheticalType && selection.start == selection.end
        && selection.start == paragraph.start + 1 && TextOf(*this, paragraph) == "()") {
        // The empty parenthetical goes with the break before it.
        MQUndoGroup group(this, kUndoBackspaceRule, false);
        DeleteRange(MQRangeSpec(std::max(paragraph.start - 1, 0), paragraph.end));
        return true;
    }
    return false;
}

// ---- Punctuation.

bool MQSPText::HandlePunctuation(MQTextKeyEvent& event)
{
    const MQKey key = event.GetKey();
    if (!key.IsCharacterKey() || event.IsCommandDown())
        return false;
    const std::int32_t type = TypeOf(event.GetElement());
    if (key.GetCharacter() == '.') {
        PromoteToSceneHeading(type);
        return false;
    }
    if (key.GetCharacter() == ':') {
        if (PromoteToSceneHeading(type))
            return false;
        return DetectTransition(type, ':');
    }
    return false;
}

bool MQSPText::PromoteToSceneHeading(std::int32_t elementType)
{
    if (elementType != MQElement::kActionType)
        return false;
    const MQRange paragraph = ResolveRange(SelectionParagraphTextSpec);
    if (paragraph.end - paragraph.start != 3)
        return false;
    const std::string word = UpperCopy(TextOf(*this, paragraph));
    if (word != "INT" && word != "I/E" && word != "EXT")
        return false;
    MQUndoGroup group(this, kUndoElementKey, false);
    mScript->ApplyElementType(MQElement::kSceneHeadingType, SelectionSpec, false, true);
    return true;
}

bool MQSPText::DetectTransition(std::int32_t elementType, char typed)
{
    if (elementType != MQElement::kSceneHeadingType && elementType != MQElement::kActionType)
        return false;
    const MQRange paragraph = ResolveRange(SelectionParagraphTextSpec);
    // Only a line typed to its end is a transition: a colon inside one is text.
    const MQRange selection = SelectionRange();
    if (selection.start != selection.end || selection.end != paragraph.end)
        return false;
    const std::int32_t length = paragraph.end - paragraph.start;
    if (length < 6 || length > 16)
        return false;
    const std::string line = UpperCopy(TextOf(*this, paragraph));
    const bool fadeIn = line == "FADE IN";
    const bool transition = EndsWith(line, " TO") || EndsWith(line, " IN") || EndsWith(line, " OUT")
                            || EndsWith(line, " BLACK");
    if (!fadeIn && !transition)
        return false;
    MQUndoGroup group(this, kUndoTransitionRule, false);
    InsertAtCaret(std::string(1, typed));
    const MQElementList& table = mScript->GetElements();
    const MQElement* transitionElement = table.GetTransitionElement();
    const MQRangeSpec whole(ParagraphRangeAt(paragraph.start));
    if (fadeIn) {
        // An Action line in the Transition's style, then the paragraph that
        // follows a Transition.
        mScript->ApplyElementType(MQElement::kActionType, whole, false, true);
        if (transitionElement)
            SetFontDesc(MQFontDesc::FromStyle(transitionElement->GetFontSpec().GetStyle()), whole, true);
        if (const MQElement* action = table.GetActionElement()) {
            const MQElement copy = *action;
            ChangeElement(copy, whole, false, true);
        }
    } else {
        mScript->ApplyElementType(MQElement::kTransitionType, whole, false, true);
    }
    if (transitionElement) {
        const MQElement copy = *transitionElement;
        StartNextParagraph(&copy);
    }
    return true;
}

// ---- Typed characters and replaced selections.

bool MQSPText::HandleTypedCharacter(MQTextKeyEvent& event)
{
    const MQKey key = event.GetKey();
    if (event.IsCommandDown())
        return false;
    char typed = 0;
    if (key.IsCharacterKey())
        typed = static_cast<char>(key.GetCharacter());
    else if (key.GetCode() == MQKey::kEnter)
        typed = '\r';
    else if (key.GetCode() == MQKey::kTab)
        typed = '\t';
    else
        return false;
    return MQMacroParser(*this).ProcessTypedCharacter(typed);
}

void MQSPText::BeforeReplaceSelection()
{
    mReplacedParagraphSheet.reset();
    const MQRange selection = SelectionRange();
    const MQRange first = ParagraphRangeAt(selection.start);
    const MQRange last = selection.start == selection.end ? first : ParagraphRangeAt(selection.end - 1);
    const bool spans = first.start != last.start;
    if ((spans && selection.start != first.start) || (selection.end == first.end && selection.start > first.start))
        mReplacedParagraphSheet = GetStyleSheetID(MQRangeSpec(first.start));
}

void MQSPText::AfterReplaceSelection()
{
    if (!mReplacedParagraphSheet)
        return;
    const MQStyleSheetID sheet = *mReplacedParagraphSheet;
    mReplacedParagraphSheet.reset();
    // The first paragraph of the replaced selection keeps its element.
    if (const MQElement* element = FindElementByStyleSheet(GetElementVector(), sheet)) {
        const MQElement copy = *element;
        mScript->ApplyElement(copy, MQRangeSpec(ParagraphRangeAt(SelectionRange().start)), true, false);
    }
}
