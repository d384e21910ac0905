/*
 * Searches a text for spelling findings through its manager: FindNext stops at the first
 * misspelled word, while CheckRange collects findings sentence by sentence. Both pass what the
 * engine reports through IsIgnored, which weighs the user's options, the document's ignored ranges
 * and the characters before the finding. Ignored words live in the document's data and in the
 * engine under the document's tag, and the checks pass that same tag.
 */
#include "Common/WritingTools/MQSpellWalker.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQSpellCheck.h"
#include "TelaText/Common/MQSpellCheckDocData.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQTextHelpers.h"

#include <algorithm>

namespace {

bool IsTrailingMark(char c)
{
    return c == '!' || c == '.' || c == '?' || c == '\r' || c == ',' || c == ';';
}

} // namespace

// Texts without spelling data all share tag 0.
std::int32_t MQSpellWalker::GetTag() const
{
    const MQSpellCheckDocData* data = mManager.GetDocData();
    return data ? data->GetTag() : 0;
}

unsigned char MQSpellWalker::CharAt(std::int32_t position) const
{
    const MQTelaText* text = mManager.GetText();
    if (text == nullptr || position < 0 || position >= text->GetTextLength())
        return ' ';
    // Unsigned, so that a byte such as 0xC9 equals the constant it is compared with; as a signed
    // char it would be negative.
    return static_cast<unsigned char>(text->GetCharAt(position));
}

MQSpellResult MQSpellWalker::FindNext(const MQRangeSpec& rangeSpec, std::int32_t mode) const
{
    if (!StartSpellCheckEngine().engine || !IsSpellCheckEngineAvailable())
        return MQSpellResult::None();
    const MQRange range = mManager.ResolveRange(rangeSpec);
    std::int32_t start = range.start;
    if (start == 0)
        BeginSpellCheck(true, mode);
    while (start < range.end) {
        const MQWordBreaker::Word word = mManager.NextWord(start);
        if (!word.found)
            break;
        const std::string& text = word.word.str();
        if (!text.empty() && CheckWordSpelling(text, mode, GetTag()) != MQSpellResult::kNoFinding) {
            std::string copy = text;
            // Punctuation left on the word must not be part of the range: "teh." at 10 gives {10,
            // 13}. At least one character stays, so the range is never empty.
            while (copy.size() >= 2 && IsTrailingMark(copy.back()))
                copy.pop_back();
            const MQSpellResult finding{MQSpellResult::kMisspelled,
                                        {word.start, word.start + static_cast<int>(copy.size())}};
            if (!IsIgnored(finding))
                return finding;
        }
        // A word breaker that did not move on must not hold the walk.
        start = std::max(word.end, start + 1);
    }
    return MQSpellResult::None();
}

std::vector<MQSpellResult> MQSpellWalker::CheckRange(const MQRangeSpec& rangeSpec, std::int32_t mode) const
{
    std::vector<MQSpellResult> kept;
    const MQRange range = mManager.ResolveRange(rangeSpec);
    if (!StartSpellCheckEngine().engine || !IsSpellCheckEngineAvailable())
        return kept;
    std::int32_t i = range.start;
    while (i < range.end) {
        MQRange sentence{2147483647, 0};
        const MQString text = mManager.GetSentence(i, sentence);
        if (sentence.start < sentence.end) {
            std::string checked = text.str();
            // A blank replaces the newline one for one, so the engine's offsets still fit the
            // text.
            std::replace(checked.begin(), checked.end(), '\n', ' ');
            for (MQSpellResult finding : CheckTextSpelling(checked, mode, GetTag())) {
                // IsIgnored compares with stored ranges and reads the text before the finding, so
                // the shift to text positions must come first. In a sentence that starts at 40,
                // {3, 7} becomes {43, 47}.
                finding.range.start += sentence.start;
                finding.range.end += sentence.start;
                if (finding.range.start <= range.end && finding.range.end <= range.end && !IsIgnored(finding))
                    kept.push_back(finding);
            }
            i = std::max(i, sentence.end);
        }
        ++i;
    }
    return kept;
}

// An ignored range counts only when it equals the finding's range exactly. The look-behind tests
// run last and never drop a plain misspelling.
bool MQSpellWalker::IsIgnored(const MQSpellResult& finding) const
{
    if (finding.kind == MQSpellResult::kRepeated && !GetSpellCheckOption(MQSpellCheckOption::kCheckRepeat))
        return true;
    if (finding.kind == MQSpellResult::kCapitalization && !GetSpellCheckOption(MQSpellCheckOption::kCheckCap))
        return true;
    if (const MQSpellCheckDocData* data = mManager.GetDocData()) {
        const auto& ranges = data->GetIgnoredRanges();
        if (std::find(ranges.begin(), ranges.end(), finding.range) != ranges.end())
            return true;
    }
    if (finding.kind == MQSpellResult::kCapitalization)
        return CapitalizationLookBehind(finding);
    if (finding.kind == MQSpellResult::kRepeated)
        return RepeatLookBehind(finding);
    return false;
}

bool MQSpellWalker::CapitalizationLookBehind(const MQSpellResult& finding) const
{
    const std::int32_t s = finding.range.start;
    if (s > 0) {
        if (CharAt(s - 1) == '(')
            return true;
        // A sentence carried on after an ellipsis.
        int periods = 0;
        // Goes back at most nine characters, past blanks, tabs and returns, and counts periods. In
        // "Wait... then" with s at 8 it counts three and stops at the t, so the finding is
        // ignored; the single period of "End. then" is not enough.
        for (std::int32_t p = s - 1; p >= 0 && p >= s - 9; --p) {
            const unsigned char c = CharAt(p);
            if (c == '.')
                ++periods;
            else if (c != '\t' && c != '\r' && c != ' ')
                break;
        }
        if (periods > 1)
            return true;
        // The ellipsis character.
        if (CharAt(s - 1) == 0xC9 || (CharAt(s - 1) == ' ' && CharAt(s - 2) == 0xC9))
            return true;
    }
    // The policy decides last, and alone at position 0, where nothing precedes the finding.
    const std::shared_ptr<MQIgnoreUncapPolicy>& policy = mManager.GetPolicy();
    return policy != nullptr && policy->ShouldIgnore(s);
}

// The nearest non-blank among the three characters before the finding decides: a letter or digit
// keeps the finding, anything else drops it. With s at 5 in "the, the" the comma drops it; with s
// at 4 in "the the" the e keeps it. Three blanks in a row keep it too.
bool MQSpellWalker::RepeatLookBehind(const MQSpellResult& finding) const
{
    const std::int32_t s = finding.range.start;
    const unsigned char before = CharAt(s - 1);
    if (s > 0 && (before == '\n' || before == '\r'))
        return true;
    if (s <= 0)
        return false;
    for (std::int32_t p = s - 1; p >= 0 && p >= s - 3; --p) {
        const unsigned char c = CharAt(p);
        if (MQMacRoman::IsSpace(c))
            continue;
        return !MQMacRoman::IsAlnum(c);
    }
    return false;
}

void MQSpellWalker::AddIgnoredRange(const MQGenericRange<int>& range) const
{
    if (MQSpellCheckDocData* data = mManager.GetDocData())
        data->AddIgnoredRange(range);
}

void MQSpellWalker::IgnoreAll(const MQString& word) const
{
    if (word.empty())
        return;
    MQString copy = word;
    copy.StraightenQuotes();
    if (!StartSpellCheckEngine().engine || !IsSpellCheckEngineAvailable())
        return;
    // Recorded before the engine is told, because the fallback below hands over the document's
    // stored words and must find this one among them.
    if (MQSpellCheckDocData* data = mManager.GetDocData())
        data->AddIgnoredWord(copy.str());
    const std::int32_t tag = GetTag();
    const bool any = LearnWordInAllCases(
        copy, [tag](const MQString& form) { return IgnoreWordInSpellDocument(form.str(), tag); });
    if (!any)
        ReapplyIgnoredWords();
    mManager.InvalidateRange(MQDocumentRangeSpec(), false);
}

// Unlike IgnoreAll, this stores the word as given, quotes included, and leaves the document's
// ignored words alone.
void MQSpellWalker::Learn(const MQString& word) const
{
    if (word.empty() || !StartSpellCheckEngine().engine || !IsSpellCheckEngineAvailable())
        return;
    if (MQUserDictionary* dictionary = GetUserDictionary())
        dictionary->AddWord(word.str());
    mManager.InvalidateRange(MQDocumentRangeSpec(), false);
}

void MQSpellWalker::ReapplyIgnoredWords() const
{
    const MQSpellCheckDocData* data = mManager.GetDocData();
    if (data == nullptr || !StartSpellCheckEngine().engine || !IsSpellCheckEngineAvailable())
        return;
    mManager.GetNotifications().PostNotification(kUpdateSpellingCache);
    for (const std::string& word : data->GetIgnoredWords())
        IgnoreWordInSpellDocument(word, data->GetTag());
    mManager.InvalidateRange(MQDocumentRangeSpec(), false);
}

// Clearing first makes the list replace what the tag held. Only the engine is told: the document's
// data is not written and the text is not invalidated.
void MQSpellWalker::ApplyIgnoredWords(const std::vector<std::string>& words) const
{
    if (!StartSpellCheckEngine().engine)
        return;
    const std::int32_t tag = GetTag();
    ClearIgnoredWords(tag);
    for (const std::string& word : words)
        IgnoreWordInSpellDocument(word, tag);
}

void MQSpellWalker::AddObserver(MQObserver* observer) const
{
    mManager.GetNotifications().AddObserver(observer, MQString(kUpdateSpellingCache));
}

void MQSpellWalker::RemoveObserver(MQObserver* observer) const
{
    mManager.GetNotifications().RemoveObserverForName(observer, MQString(kUpdateSpellingCache));
}
