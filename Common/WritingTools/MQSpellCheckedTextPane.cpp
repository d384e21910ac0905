/*
 * Builds the spelling and thesaurus items of a text pane's context menu and passes spelling
 * commands on to the auto spell checker. For the spelling menu it finds the finding at the start
 * of the selection, keeps its range in mFindingRange and picks the items by the kind of finding.
 * The spelling methods do nothing or answer with nothing until SetAutoSpellChecker has given them
 * a checker. The thesaurus pane needs no checker: it takes the word at the selection and asks the
 * engine's free functions for synonyms.
 */
#include "Common/WritingTools/MQSpellCheckedTextPane.h"

#include "Common/WritingTools/MQAutoSpellChecker.h"
#include "Common/WritingTools/MQSpellWalker.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQSpellCheck.h"
#include "TelaText/Common/MQSpellCheckDocData.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQStringResource.h"

#include <algorithm>

namespace {

// How far before the selection the search for a finding begins, in text positions.
constexpr std::int32_t kLookBack = 100;

std::shared_ptr<MQContextMenuItem> Item(std::string title, std::int32_t id, bool enabled, const char* kind)
{
    return std::make_shared<MQContextMenuItem>(std::move(title), id, enabled, false, kind);
}

std::shared_ptr<MQContextMenuItem> Separator()
{
    return Item("-", 0, true, MQContextMenuItem::kSeparatorKind);
}

std::shared_ptr<MQContextMenuItem> CommandItem(std::int32_t id, std::int32_t title)
{
    return Item(MQStringResource(title).GetString(), id, true, MQContextMenuItem::kCommandKind);
}

// Looks at the whole menu built so far, so a guess that equals a command's title is left out as
// well.
bool HasTitle(const MQContextMenuItemList& items, const std::string& title)
{
    return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item->GetTitle() == title; });
}

// Both ends count: a finding from 5 to 9 contains 5 and 9, so a caret right behind the last letter
// still hits the word.
bool Contains(const MQSpellResult& finding, std::int32_t position)
{
    return finding.IsFinding() && finding.range.start <= position && position <= finding.range.end;
}

} // namespace

MQSpellCheckedTextPane::~MQSpellCheckedTextPane() = default;

std::unique_ptr<MQIgnoreUncapPolicy> MQSpellCheckedTextPane::CreateIgnoreUncapPolicy() const
{
    return std::make_unique<MQIgnoreUncapPolicy>();
}

void MQSpellCheckedTextPane::SetAutoSpellChecker(std::shared_ptr<MQAutoSpellChecker> checker)
{
    mChecker = std::move(checker);
}

MQSpellResult MQSpellCheckedTextPane::FindFindingAtSelection(MQTextInterface* text)
{
    if (!mChecker || text == nullptr)
        return MQSpellResult::None();
    mChecker->SetInteractive0();
    const std::int32_t a = text->ResolveRange(MQSelectionRangeSpec()).start;
    // Goes back to the start of a word, so the search does not begin in the middle of one. A
    // selection at 250 looks from the word at 150; one at 30 is clamped to 0.
    const std::int32_t from = text->ResolveRange(MQWordRangeSpec(MQRangeSpec(std::max(a - kLookBack, 0)), false)).start;
    const std::int32_t to = text->ResolveRange(MQWordRangeSpec(MQRangeSpec(a), false)).end;
    // Keeps the start at or before the selection even if the word range resolves to a later place.
    std::int32_t start = std::min(from, a);
    while (start < to) {
        const MQSpellResult finding = mChecker->FindNextInRange(MQRange{start, to});
        if (!finding.IsFinding())
            break;
        if (Contains(finding, a))
            return finding;
        // Goes on behind a finding that misses the selection, from 150 to 165 for one that ends at
        // 165. The step of at least one position keeps an empty finding from looping forever.
        start = std::max(finding.range.end, start + 1);
    }
    // Repeats and capitals come only from the check of the whole sentence.
    auto* tela = dynamic_cast<MQTelaText*>(mChecker->GetText());
    // The sentence is resolved in the checker's own text while the offset comes from the argument,
    // so callers need to pass the text the checker works on.
    if (tela == nullptr)
        return MQSpellResult::None();
    const MQRange sentence = tela->ResolveRange(MQSentenceRangeSpec(MQRangeSpec(a)));
    for (const MQSpellResult& finding : mChecker->CheckRange(MQRangeSpec(sentence.start, sentence.end), 0))
        if (Contains(finding, a))
            return finding;
    return MQSpellResult::None();
}

MQContextMenuItemList MQSpellCheckedTextPane::GetSpellingMenuItems(MQTextInterface* text)
{
    MQContextMenuItemList items;
    if (!mChecker)
        return items;
    // A null text gives no finding, so the switch takes its default branch and text is not
    // dereferenced.
    const MQSpellResult finding = FindFindingAtSelection(text);
    // Overwritten on every menu, also without a finding; the range is then the default one, whose
    // start of 2147483647 lies behind its end of 0.
    mFindingRange = finding.range;
    items.push_back(Separator());
    using namespace MQSpellingCommandIDs;
    switch (finding.kind) {
    case MQSpellResult::kMisspelled: {
        items.push_back(CommandItem(kIgnoreWord, MQSpellingStrings::kIgnore));
        items.push_back(CommandItem(kLearn, MQSpellingStrings::kLearn));
        items.push_back(CommandItem(kIgnoreAll, MQSpellingStrings::kIgnoreAll));
        items.push_back(Separator());
        const std::string word = text->GetText(MQRangeSpec(finding.range.start, finding.range.end), false, true).str();
        auto* tela = dynamic_cast<MQTelaText*>(text);
        // Only an MQTelaText carries a document tag; 0 is never handed out by NewSpellDocumentTag,
        // so it matches no document.
        const std::int32_t tag = tela ? tela->GetSpellCheckDocData().GetTag() : 0;
        std::int32_t added = 0;
        // The count goes up only for guesses that enter the menu, so limit and ids ignore
        // duplicates: "a", "b", "a", "c" get kFirstGuess plus 0, 1 and 2.
        for (const std::string& guess : GetSpellingGuesses(word, tag)) {
            if (added == kMaxGuesses)
                break;
            if (HasTitle(items, guess))
                continue;
            items.push_back(Item(guess, kFirstGuess + added, true, MQContextMenuItem::kSpellingKind));
            ++added;
        }
        break;
    }
    case MQSpellResult::kRepeated:
        items.push_back(CommandItem(kIgnoreWord, MQSpellingStrings::kIgnore));
        items.push_back(CommandItem(kDeleteRepeatedWord, MQSpellingStrings::kDeleteRepeatedWord));
        break;
    case MQSpellResult::kCapitalization:
        items.push_back(CommandItem(kIgnoreWord, MQSpellingStrings::kIgnore));
        items.push_back(CommandItem(kCapitalizeWord, MQSpellingStrings::kCapitalize));
        break;
    default:
        // A disabled line tells the user that nothing was found, so the separator above is not
        // left alone.
        items.push_back(Item(MQStringResource(MQSpellingStrings::kNothingFound).GetString(), 0, false,
                             MQContextMenuItem::kPlainKind));
        break;
    }
    return items;
}

void MQSpellCheckedTextPane::Ignore(const MQGenericRange<int>& range)
{
    if (mChecker)
        mChecker->IgnoreRange(range);
}

void MQSpellCheckedTextPane::IgnoreAll(const MQGenericRange<int>& range)
{
    if (mChecker)
        mChecker->IgnoreAllInRange(range);
}

void MQSpellCheckedTextPane::Learn(const MQGenericRange<int>& range)
{
    if (mChecker)
        mChecker->LearnRange(range);
}

void MQSpellCheckedTextPane::RecheckRange(const MQGenericRange<int>& range)
{
    if (mChecker)
        mChecker->AddRange(range, false);
}

void MQSpellCheckedTextPane::SetSpellCheckingEnabled(bool enabled)
{
    if (mChecker)
        mChecker->SetEnabled(enabled);
}

bool MQSpellCheckedTextPane::IsSpellCheckingEnabled() const
{
    return mChecker && mChecker->IsEnabled();
}

// Widens the selection to whole words at both ends, so a selection across several words gives all
// of them as one text. The returned range covers the trimmed text, and is empty at the start when
// no word remains.
std::pair<MQGenericRange<int>, MQString> MQThesaurusTextPane::GetWordAtSelection(MQTextInterface* text)
{
    if (text == nullptr)
        return {MQGenericRange<int>{0, 0}, MQString()};
    const MQRange selection = text->ResolveRange(MQSelectionRangeSpec());
    const std::int32_t start = text->ResolveRange(MQWordRangeSpec(MQRangeSpec(selection.start), false)).start;
    const std::int32_t end = text->ResolveRange(MQWordRangeSpec(MQRangeSpec(selection.end), false)).end;
    if (end <= start)
        return {MQGenericRange<int>{start, start}, MQString()};
    std::string word = text->GetText(MQRangeSpec(start, end), true, true).str();
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Only the tail is trimmed: "house, " from 10 to 17 becomes "house" from 10 to 15. Text
    // without a letter ends up empty.
    while (!word.empty() && !isLetter(word.back()))
        word.pop_back();
    return {MQGenericRange<int>{start, start + static_cast<int>(word.size())}, MQString(word)};
}

MQContextMenuItemList MQThesaurusTextPane::GetMenuItems(MQTextInterface* text)
{
    MQContextMenuItemList items;
    const std::string word = GetWordAtSelection(text).second.str();
    if (word.empty())
        return items;
    const MQThesaurusEntries entries = GetThesaurusEntries(word);
    if (entries.empty())
        return items;
    // Added only once there are entries, so a word unknown to the thesaurus leaves the menu
    // without a stray separator.
    items.push_back(Separator());
    std::int32_t added = 0;
    for (const MQThesaurusEntry& entry : entries) {
        for (const std::string& synonym : entry.wordSet1) {
            // The limit holds for the whole menu and not for each meaning, so early meanings can
            // use it up.
            if (added == MQSpellingCommandIDs::kMaxSynonyms)
                return items;
            // Meanings often share a synonym; it is listed once, at its first meaning, and uses up
            // no id.
            if (HasTitle(items, synonym))
                continue;
            items.push_back(Item(synonym, MQSpellingCommandIDs::kFirstSynonym + added, true,
                                 MQContextMenuItem::kThesaurusKind));
            ++added;
        }
    }
    return items;
}
