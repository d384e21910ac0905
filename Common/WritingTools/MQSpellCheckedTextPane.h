// The spelling and thesaurus parts of a text pane: the pane's
// check-as-you-type checker, the spelling items of its context menu for the
// finding at the caret, and the synonyms of the word at the caret.
#pragma once

#include "Common/WritingTools/MQSpellCheckEngine.h"

#include "Common/Framework/MQContextMenuItem.h"
#include "Common/Foundation/MQString.h"

#include <memory>
#include <utility>

class MQAutoSpellChecker;
class MQIgnoreUncapPolicy;
class MQTextInterface;

// Command ids of the spelling and thesaurus items.
namespace MQSpellingCommandIDs {
inline constexpr std::int32_t kFirstGuess = 1250;
inline constexpr std::int32_t kMaxGuesses = 9;
inline constexpr std::int32_t kLastGuess = 1259;
inline constexpr std::int32_t kFirstSynonym = 1260;
inline constexpr std::int32_t kMaxSynonyms = 10;
inline constexpr std::int32_t kLastSynonym = 1269;
inline constexpr std::int32_t kIgnoreWord = 10000;
inline constexpr std::int32_t kLearn = 10001;
inline constexpr std::int32_t kDeleteRepeatedWord = 10002;
inline constexpr std::int32_t kIgnoreAll = 10003;
inline constexpr std::int32_t kCapitalizeWord = 10004;
} // namespace MQSpellingCommandIDs

// Titles of the spelling items.
namespace MQSpellingStrings {
inline constexpr std::int32_t kNothingFound = 6;
inline constexpr std::int32_t kLearn = 61557;
inline constexpr std::int32_t kIgnore = 61558;
inline constexpr std::int32_t kIgnoreAll = 61559;
inline constexpr std::int32_t kDeleteRepeatedWord = 61560;
inline constexpr std::int32_t kCapitalize = 61561;
} // namespace MQSpellingStrings

class MQSpellCheckedTextPane {
public:
    MQSpellCheckedTextPane() = default;
    MQSpellCheckedTextPane(const MQSpellCheckedTextPane&) = delete;
    MQSpellCheckedTextPane& operator=(const MQSpellCheckedTextPane&) = delete;
    virtual ~MQSpellCheckedTextPane();

    // The plain policy, owned by the caller (the spelling dialog's walker).
    virtual std::unique_ptr<MQIgnoreUncapPolicy> CreateIgnoreUncapPolicy() const;

    void SetAutoSpellChecker(std::shared_ptr<MQAutoSpellChecker> checker);
    const std::shared_ptr<MQAutoSpellChecker>& GetAutoSpellChecker() const { return mChecker; }

    // Remembers the finding's range for the commands the items make.
    MQContextMenuItemList GetSpellingMenuItems(MQTextInterface* text);
    MQSpellResult FindFindingAtSelection(MQTextInterface* text);
    MQGenericRange<int> GetFindingRange() const { return mFindingRange; }

    void Ignore(const MQGenericRange<int>& range);
    void IgnoreAll(const MQGenericRange<int>& range);
    void Learn(const MQGenericRange<int>& range);
    void RecheckRange(const MQGenericRange<int>& range);
    void SetSpellCheckingEnabled(bool enabled);
    bool IsSpellCheckingEnabled() const;

private:
    MQGenericRange<int> mFindingRange{0, 0};
    std::shared_ptr<MQAutoSpellChecker> mChecker;
};

// The thesaurus section of a pane's context menu.
namespace MQThesaurusTextPane {
// The word around the selection without what follows its last letter
// ("happy." is happy), with its range.
std::pair<MQGenericRange<int>, MQString> GetWordAtSelection(MQTextInterface* text);
// A separator and at most ten synonyms, each once, 1260 on.
MQContextMenuItemList GetMenuItems(MQTextInterface* text);
} // namespace MQThesaurusTextPane
