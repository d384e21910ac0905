/*
 * Carries out the spelling and thesaurus items of a context menu on a text display.
 * MakeSpellingCommand turns a menu number into a command object, whose base constructor looks up
 * the display's spelling part and text once. Execute then asks the pane for its finding range, or
 * the thesaurus for the word at the selection, and changes the text or passes the range back to
 * the pane. Replacements share the Replace helper, which handles undo and the caret.
 */
#include "Common/Editor/MQSpellingCommands.h"

#include "Common/Editor/MQTextDisplay.h"

#include "Common/WritingTools/MQSpellCheckedTextPane.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQSpellCheckDocData.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQString.h"

namespace {

MQString TextOf(MQTextInterface* text, const MQGenericRange<int>& range)
{
    return text->GetText(MQRangeSpec(range.start, range.end), false, true);
}

// Passed along with the word when guesses are looked up; a text that is not an MQTelaText uses 0.
std::int32_t TagOf(MQTextInterface* text)
{
    auto* tela = dynamic_cast<MQTelaText*>(text);
    return tela ? tela->GetSpellCheckDocData().GetTag() : 0;
}

// The range's text replaced in one undo step; the caret after it.
void Replace(MQTextDisplay& display, MQTextInterface* text, const MQGenericRange<int>& range, const MQString& by,
             std::int32_t undoType)
{
    auto* tela = dynamic_cast<MQTelaText*>(text);
    {
        // The inner block closes the undo group before the caret is moved, so the group spans only
        // the insertion.
        MQUndoGroup group(tela, undoType, false);
        text->InsertTextAt(by, MQRangeSpec(range.start, range.end), true, 1);
    }
    // The caret position comes from the new text's length: replacing 10 to 14 with six characters
    // puts it at 16.
    display.SetSelection(MQRangeSpec(range.start + static_cast<std::int32_t>(by.str().size())), true);
}

} // namespace

// The display is held by reference and the text pointer is taken only here, so a command must not
// outlive either of them.
MQSpellingCommand::MQSpellingCommand(MQTextDisplay& display)
    : mDisplay(display), mPane(dynamic_cast<MQSpellCheckedTextPane*>(&display)),
      mText(display.GetTextInterface())
{
}

bool MQSpellingSuggestionCommand::Execute()
{
    if (mPane == nullptr || mText == nullptr)
        return false;
    const MQGenericRange<int> range = mPane->GetFindingRange();
    // The guesses are fetched again rather than kept from the menu, so the number is checked
    // against the new list: number 3 with three guesses returns false and leaves the text alone.
    const std::vector<std::string> guesses = GetSpellingGuesses(TextOf(mText, range).str(), TagOf(mText));
    if (mNumber < 0 || static_cast<std::size_t>(mNumber) >= guesses.size())
        return false;
    Replace(mDisplay, mText, range, MQString(guesses[static_cast<std::size_t>(mNumber)]), kMQUndoSpellingReplace);
    return true;
}

bool MQLearnCommand::Execute()
{
    SendUsageEvent(MQString("Learn Word"));
    if (mPane != nullptr)
        mPane->Learn(mPane->GetFindingRange());
    // Posted even when the pane has no spelling part and nothing was learned.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kAdditionToUserDictionary);
    return true;
}

// Reports true whether or not there was a pane to pass the range to.
bool MQIgnoreAllCommand::Execute()
{
    SendUsageEvent(MQString("Ignore All"));
    if (mPane != nullptr)
        mPane->IgnoreAll(mPane->GetFindingRange());
    return true;
}

bool MQIgnoreWordCommand::Execute()
{
    SendUsageEvent(MQString("Ignore Word"));
    if (mPane != nullptr)
        mPane->Ignore(mPane->GetFindingRange());
    return true;
}

bool MQDeleteRepeatedWordCommand::Execute()
{
    if (mPane == nullptr || mText == nullptr)
        return true;
    const MQGenericRange<int> range = mPane->GetFindingRange();
    // The group stays open until the method returns and so covers the deletion.
    MQUndoGroup group(dynamic_cast<MQTelaText*>(mText), kMQUndoDeleteRepeatedWord, false);
    mText->DeleteRange(MQSmartExtendRangeSpec(MQRangeSpec(range.start, range.end), false));
    return true;
}

bool MQCapitalizeWordCommand::Execute()
{
    if (mPane == nullptr || mText == nullptr)
        return true;
    const MQGenericRange<int> range = mPane->GetFindingRange();
    std::string word = TextOf(mText, range).str();
    // The first byte is changed next, so an empty word has to stop here.
    if (word.empty())
        return true;
    // Only the first byte changes: "the" becomes "The". The cast to unsigned char keeps Mac Roman
    // letters above 127 from becoming negative numbers.
    word[0] = static_cast<char>(MQMacRoman::ToUpper(static_cast<unsigned char>(word[0])));
    Replace(mDisplay, mText, range, MQString(word), kMQUndoCapitalize);
    return true;
}

bool MQThesaurusSuggestionCommand::Execute()
{
    if (mText == nullptr)
        return true;
    SendUsageEvent(MQString("Thesaurus Synonym"));
    const auto [range, word] = MQThesaurusTextPane::GetWordAtSelection(mText);
    // Built anew from the current selection, so the index has to be checked against this list and
    // not the one the menu showed.
    const MQContextMenuItemList items = MQThesaurusTextPane::GetMenuItems(mText);
    // The separator comes first.
    const std::size_t at = static_cast<std::size_t>(mIndex) + 1;
    if (word.empty() || mIndex < 0 || at >= items.size())
        return true;
    Replace(mDisplay, mText, range, MQString(items[at]->GetTitle()), kMQUndoSpellingReplace);
    return true;
}

MQCommand MakeSpellingCommand(std::int32_t number, MQTextDisplay& display)
{
    using namespace MQSpellingCommandIDs;
    // Tested before the pane's type, because the next test turns away every display without a
    // spelling part. The offset from the first id becomes the index, so 1262 asks for synonym 2.
    if (number >= kFirstSynonym && number <= kLastSynonym)
        return MQCommand(new MQThesaurusSuggestionCommand(display, number - kFirstSynonym));
    if (dynamic_cast<MQSpellCheckedTextPane*>(&display) == nullptr)
        return MQCommand();
    // Guesses are numbered from 0 in the same way: 1253 is guess 3.
    if (number >= kFirstGuess && number <= kLastGuess)
        return MQCommand(new MQSpellingSuggestionCommand(display, number - kFirstGuess));
    switch (number) {
    case kIgnoreWord:
        return MQCommand(new MQIgnoreWordCommand(display));
    case kLearn:
        return MQCommand(new MQLearnCommand(display));
    case kDeleteRepeatedWord:
        return MQCommand(new MQDeleteRepeatedWordCommand(display));
    case kIgnoreAll:
        return MQCommand(new MQIgnoreAllCommand(display));
    case kCapitalizeWord:
        return MQCommand(new MQCapitalizeWordCommand(display));
    default:
        return MQCommand();
    }
}
