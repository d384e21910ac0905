// Keyboard macros and typing aliases in the script text: the element
// changes around the macro text, the case rules of SmartReplace and the
// confirmation of an alias by Return.
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptDocuments/MQMacroParser.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQTextKeyEvent.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQPaintSurface.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUserLiason.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>

namespace {

constexpr std::int32_t kUndoMacro = 1007;

bool IsLowerByte(char c)
{
    return MQMacRoman::IsLower(static_cast<unsigned char>(c));
}

// The macro text as SmartReplace adapts it to the typed word and the caret.
std::string SmartReplaced(std::string text, const std::string& typedWord, bool leadingBlank, char before,
                          bool allCaps)
{
    // Text such as " INT." set after a typed blank would give two blanks, so its own is dropped.
    if (leadingBlank && before == ' ')
        text.erase(0, 1);
    const bool hasCapitals = std::any_of(text.begin(), text.end(), [](char c) {
        return MQMacRoman::IsLetter(static_cast<unsigned char>(c)) && !IsLowerByte(c);
    });
    const auto firstLower = std::find_if(typedWord.begin(), typedWord.end(), IsLowerByte);
    // A distance of 1 means a single character before the first small letter: "Int" gives 1, "int"
    // 0 and "INt" 2. Text with capitals of its own keeps its case here.
    if (firstLower - typedWord.begin() == 1 && !hasCapitals && !text.empty())
        text[0] = static_cast<char>(MQMacRoman::ToUpper(static_cast<unsigned char>(text[0])));
    // A word without small letters, such as "INT", puts the whole text in capitals. An empty word
    // also has firstLower at its end, hence the separate test.
    if ((!typedWord.empty() && firstLower == typedWord.end()) || allCaps)
        ToUpperRange(text.begin(), text.end());
    return text;
}

} // namespace

void MQSPText::SetMacroList(const MQMacroList& macros)
{
    // The pending alias is held as a pointer that may lead into the old list, so it is dropped
    // before the list is replaced.
    CancelAliasConfirmation();
    mMacros = macros;
}

void MQSPText::RenameElementInMacros(const std::string& oldName, const std::string& newName)
{
    if (oldName == newName)
        return;
    // RunMacro finds elements by name and skips a name it cannot find, so both names have to
    // follow the rename.
    for (MQMacroObject& macro : mMacros) {
        if (macro.GetElement() == oldName)
            macro.SetElement(newName);
        if (macro.GetTransition() == oldName)
            macro.SetTransition(newName);
    }
}

bool MQSPText::HandleMacroKey(MQTextKeyEvent& event)
{
    const MQKey key = event.GetKey();
    // Shift alone does not make a macro key, so ordinary typing leaves here before the list is
    // searched.
    if (!key.IsFunctionKey() && !event.IsCommandDown() && !event.IsOptionDown())
        return false;
    const char character = static_cast<char>(key.GetCharacter());
    const auto macro = std::find_if(mMacros.begin(), mMacros.end(), [&](const MQMacroObject& m) {
        return m.MatchesKey(character, event.IsShiftDown(), event.IsCommandDown(), event.IsOptionDown());
    });
    if (macro == mMacros.end())
        return false;
    // The list may change while the macro runs.
    const MQMacroObject copy = *macro;
    RunMacro(copy, std::string());
    // The key counts as handled even when the macro has no text and RunMacro did nothing.
    return true;
}

void MQSPText::RunMacro(const MQMacroObject& macro, const std::string& typedWord)
{
    std::string text = macro.GetText();
    if (text.empty())
        return;
    {
        // Both objects end with this block, the undo group first, so the scrolling below runs once
        // the batch is over.
        MQTextUpdateGuard batch(this, true);
        MQUndoGroup group(this, kUndoMacro, false);
        const std::vector<MQElement>& elements = GetElementVector();
        const MQElement* own = FindElementByName(elements, macro.GetElement());
        const MQElement* follow = FindElementByName(elements, macro.GetTransition());
        const MQElement* current = FindElementAt(SelectionSpec);
        bool leadingBlank = text.front() == ' ';
        // When the macro's element name matches none, or the caret is already in that element, the
        // text goes into the current paragraph.
        if (own && (!current || !current->Equals(*own))) {
            const MQElement element = *own;
            // The macro goes into a paragraph of its own element.
            const MQRange paragraph = ResolveRange(SelectionParagraphTextSpec);
            // An empty paragraph is reused. One with text keeps it: the caret goes to its end and
            // a new paragraph is started there.
            if (paragraph.start != paragraph.end) {
                SetSelection(SelectionParagraphTextEndSpec, 0);
                InsertAtCaret("\r");
            }
            ChangeElement(element, SelectionSpec, false, true);
            leadingBlank = false;
        }
        const bool allCaps = (GetFontDesc(SelectionSpec).GetStyle() & MQFontSpec::kAllCaps) != 0;
        if ((macro.GetAliasFlags() & MQMacroObject::kSmartReplace) != 0) {
            const std::int32_t start = SelectionRange().start;
            const char before = start > 0 ? static_cast<char>(CharAt(start - 1)) : '\0';
            text = SmartReplaced(text, typedWord, leadingBlank, before, allCaps);
        }
        // Text that the all-caps style would change goes in as it is, and
        // the typing after it is in capitals again.
        std::string upper = text;
        ToUpperRange(upper.begin(), upper.end());
        // With all caps on, "Int." differs from "INT." and is guarded, while "INT." is not. Text
        // from SmartReplaced is already in capitals then, so it needs no guard.
        const bool guardCase = allCaps && upper != text;
        if (guardCase)
            SetFontDesc(MQFontDesc::ClearStyleMask(MQFontSpec::kAllCaps), SelectionSpec, true);
        InsertAtCaret(text);
        if (guardCase)
            SetFontDesc(MQFontDesc::FromStyle(MQFontSpec::kAllCaps), SelectionSpec, true);
        if (follow) {
            const MQElement element = *follow;
            // Moving to the paragraph's end first keeps any text behind the caret in the macro's
            // paragraph instead of splitting it off.
            SetSelection(SelectionParagraphTextEndSpec, 0);
            InsertAtCaret("\r");
            ChangeElement(element, SelectionSpec, false, true);
        }
    }
    ScrollSelectionIntoView();
}

// Keeps the pointer, not a copy, so the macro has to outlive the pending state. A null macro also
// resets the range.
void MQSPText::SetPendingAlias(const MQMacroObject* macro, const MQRange& range)
{
    mPendingAlias = macro;
    mPendingAliasRange = macro ? range : kUnsetRange;
}

void MQSPText::ShowAliasConfirmation()
{
    MQUserLiason* liaison = MQUserLiason::GetInstance();
    if (!mPendingAlias || !liaison)
        return;
    // At the right end of the caret's line, on the screen.
    const MQRect line = GetLineRect(true, true, SelectionStartPosition);
    MQPoint at(line.origin.x + line.size.width, line.origin.y);
    if (HasPaintSurface())
        at = GetPaintSurface().ViewToScreen(at);
    liaison->ShowPrompt(MQString(mPendingAlias->GetText()), at);
}

void MQSPText::CancelAliasConfirmation()
{
    if (!mPendingAlias)
        return;
    SetPendingAlias(nullptr, kUnsetRange);
    if (MQUserLiason* liaison = MQUserLiason::GetInstance())
        liaison->RemovePrompt();
}

bool MQSPText::ConfirmAlias()
{
    // Callers must have a pending alias set. Macro and range are copied because the cancel below
    // clears both members.
    const MQMacroObject macro = *mPendingAlias;
    const MQRange range = mPendingAliasRange;
    CancelAliasConfirmation();
    // A Backspace, a Delete, a paste or a click since may have put other
    // text there or moved the caret away: only the alias itself, with the
    // word break typed after it, is replaced.
    const MQRange selection = SelectionRange();
    const std::int32_t length = GetTextLength();
    // For an alias from 10 to 13 the break is at 13 and the caret has to be at 14, with nothing
    // selected. The text must be longer than 13 for CharAt to have a break to read.
    if (range.start < 0 || range.start > range.end || range.end >= length || selection.start != selection.end
        || selection.start != range.end + 1
        || !MQMacroParser::IsBreakChar(static_cast<unsigned char>(CharAt(range.end)), true))
        return false;
    std::string typed;
    for (std::int32_t i = range.start; i < range.end; ++i)
        typed.push_back(static_cast<char>(CharAt(i)));
    if (!MQMacroParser::MatchesAliasText(macro, typed))
        return false;
    // The range stops before the typed break, which stays in the text; the caret is then set in
    // front of it.
    DeleteRange(MQRangeSpec(range.start, range.end));
    SetSelection(MQRangeSpec(range.start), 0);
    RunMacro(macro, std::string());
    return true;
}
