#include "Common/ScriptModel/MQScriptPageBreaks.h"

#include "Common/ScriptModel/MQLockedPageMgr.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Layout/TeLayoutProcs.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Layout/TeLineState.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr std::uint16_t kParStartsPage = 0x0004;

using W = MQBreakWindow;

bool IsSpeech(std::int32_t type)
{
    return type == W::kDialogue || type == W::kParenthetical;
}

bool IsVisible(std::uint8_t c)
{
    return c > 0x20 && c != 0x7F && c != 0xCA;
}

bool IsWhite(std::uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xCA;
}

bool IsSentenceMark(std::uint8_t c)
{
    return c == '.' || c == '!' || c == '?' || c == ';';
}

TeTextBlock& BlockAt(TeMemRef record, std::int32_t index)
{
    return *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, index);
}

std::int32_t BlockCount(TeMemRef record)
{
    return TeBlockCount(TeRecordOf(record).text_blocks);
}

const TeLineRecord* LinesOf(const TeTextBlock& block)
{
    return TeBlockPtr<TeLineRecord>(block.lines);
}

// The index of the block's terminator: its last record, as every block's
// lines end with one; a walk when the records are being written.
std::int32_t TerminatorOf(const TeTextBlock& block)
{
    const TeLineRecord* lines = LinesOf(block);
    const std::int32_t n = TeBlockCount(block.lines);
    if (n > 0 && lines[n - 1].flags == kTeLineTerminator)
        return n - 1;
    std::int32_t i = 0;
    while (i < n && lines[i].flags != kTeLineTerminator)
        ++i;
    return i;
}

// The record of the line holding the block offset at (its first segment),
// or of the block's first line when at lies before it; -1 without lines.
std::int32_t LineRecordAt(const TeTextBlock& block, std::int32_t at)
{
    return TeLineRecordOf(block, at, true);
}

// The first segment of the line after (or before) the one at record i;
// -1 past the block's ends.
std::int32_t NextLineRecord(const TeLineRecord* lines, std::int32_t term, std::int32_t i)
{
    for (++i; i < term; ++i) {
        if ((lines[i].flags & kTeLineFirst) != 0)
            return i;
    }
    return -1;
}

std::int32_t PreviousLineRecord(const TeLineRecord* lines, std::int32_t i)
{
    for (--i; i >= 0; --i) {
        if ((lines[i].flags & kTeLineFirst) != 0)
            return i;
    }
    return -1;
}

// Whether the engine built only the lines from first to end of the block
// again and left the rest where it was, with no page break near enough to
// the paragraphs those lines belong to for the rules to read them: the
// rules would then decide every break of the block as they did (a key
// typed mid-page). Every break keeps the window it was decided on (the
// lines outside the edited paragraphs are the records they were, moved
// with the text), and the same window, text and page starts give the same
// decision, so no break below moves back onto the edited paragraphs.
bool FarFromEveryBreak(TeMemRef record, const MQPageBreakText& text, std::int32_t blockIndex, std::int32_t first,
                       std::int32_t end, std::int16_t result)
{
    const TeTextBlock& block = BlockAt(record, blockIndex);
    if (result != kTeLayoutPartial || first < block.start || end >= block.end
        || (block.flags & kTeBlockLinesValid) == 0)
        return false;
    const TeLineRecord* lines = LinesOf(block);
    const std::int32_t term = TerminatorOf(block);
    std::int32_t low = LineRecordAt(block, first - block.start);
    std::int32_t high = LineRecordAt(block, std::max(first, end - 1) - block.start);
    if (low < 0 || high < 0)
        return false;
    // Out to the paragraphs' first and last lines.
    while ((lines[low].flags & kTeLineParagraphStart) == 0) {
        const std::int32_t before = PreviousLineRecord(lines, low);
        if (before < 0)
            break;
        low = before;
    }
    for (std::int32_t next = NextLineRecord(lines, term, high);
         next >= 0 && (lines[next].flags & kTeLineParagraphStart) == 0; next = NextLineRecord(lines, term, high))
        high = next;
    // The rules of the break above read the kinds of its page's first two
    // lines (entries 5 and 6) and the text of the paragraphs of its lines
    // up to the first, back from them; two lines of the page above the
    // paragraphs keep them out of its reach.
    for (int k = 0; k < 2; ++k) {
        low = PreviousLineRecord(lines, low);
        if (low < 0)
            return false;
    }
    const std::uint32_t area = lines[low].area_index;
    for (std::int32_t i = NextLineRecord(lines, term, low); i >= 0 && i <= high; i = NextLineRecord(lines, term, i)) {
        if (lines[i].area_index != area)
            return false;
    }
    // The break below reads the page's last five lines and the text of
    // their paragraphs back from them, which begin after the edited ones
    // when five lines of the page follow those (the next block's lines
    // are the next block's to read).
    const std::int32_t after = NextLineRecord(lines, term, high);
    std::int32_t last = high;
    for (int k = 0; k < MQBreakWindow::kSize / 2; ++k) {
        last = NextLineRecord(lines, term, last);
        if (last < 0 || lines[last].area_index != area)
            return false;
    }
    // A sentence end is looked for back from a line's start over blanks,
    // which may cross paragraph ends: a visible character in the first line
    // after the edited paragraphs, above the second of those five, stops
    // the look there.
    const std::int32_t from = block.start + lines[after].offset;
    const std::int32_t to = block.start + lines[NextLineRecord(lines, term, after)].offset;
    for (std::int32_t i = from; i < to; ++i) {
        if (IsVisible(text.GetCharAt(i)))
            return true;
    }
    return false;
}

void InsertSorted(std::vector<std::int32_t>& list, std::int32_t value)
{
    const auto at = std::lower_bound(list.begin(), list.end(), value);
    if (at == list.end() || *at != value)
        list.insert(at, value);
}

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value)
{
    return std::binary_search(list.begin(), list.end(), value);
}

// An offset kept beside the text follows an edit: an insertion at o moves
// the offsets above o, a deletion collapses the ones inside it onto o. The
// list is sorted and stays so; only a deletion can make two alike, at o.
void ShiftOffsets(std::vector<std::int32_t>& list, std::int32_t o, std::int32_t delta)
{
    const auto above = std::upper_bound(list.begin(), list.end(), o);
    for (auto x = above; x != list.end(); ++x)
        *x = delta < 0 && *x <= o - delta ? o : *x + delta;
    if (delta < 0)
        list.erase(std::unique(above == list.begin() ? above : above - 1, list.end()), list.end());
}

// The text with the bytes of one block read straight from the engine's
// block: the splitter reads a few dozen characters a page break, each a
// look-up of its block through the text otherwise. Held only while the
// block's lines stay as they are.
class BlockBytes : public MQPageBreakText {
public:
    BlockBytes(const MQPageBreakText& text, TeMemRef record, const TeTextBlock& block)
        : mText(text), mStart(block.start), mEnd(block.end)
    {
        std::int32_t count = 0;
        mBytes = block.end > block.start ? TeGetTextPointer(record, block.start, mHandle, &count) : nullptr;
        if (mBytes != nullptr)
            mEnd = block.start + std::min(count, block.end - block.start);
    }
    ~BlockBytes() override { Release(); }
    BlockBytes(const BlockBytes&) = delete;
    BlockBytes& operator=(const BlockBytes&) = delete;
    void Release() const
    {
        if (mBytes != nullptr)
            TeUnlockBlock(mHandle);
        mBytes = nullptr;
    }

    TeMemRef GetEngineRef() const override { return mText.GetEngineRef(); }
    std::int32_t GetPaginateAsTypeAt(std::int32_t offset) const override { return mText.GetPaginateAsTypeAt(offset); }
    std::int32_t GetParagraphStart(std::int32_t offset) const override { return mText.GetParagraphStart(offset); }
    std::uint8_t GetCharAt(std::int32_t offset) const override
    {
        return mBytes != nullptr && offset >= mStart && offset < mEnd ? mBytes[offset - mStart]
                                                                      : mText.GetCharAt(offset);
    }
    std::int32_t GetTextLength() const override { return mText.GetTextLength(); }
    bool GetBreakDialogueAndActionAtSentences() const override
    {
        return mText.GetBreakDialogueAndActionAtSentences();
    }
    const MQLockedPageMgr& GetLockedPageMgr() const override { return mText.GetLockedPageMgr(); }
    // Only read through.
    void PostPaginated() override {}

private:
    const MQPageBreakText& mText;
    std::int32_t mStart;
    std::int32_t mEnd;
    mutable const std::uint8_t* mBytes = nullptr;
    TeMemRef mHandle = kTeNoBlock;
};

std::vector<std::pair<TeMemRef, MQScriptPageBreaks*>>& Registry()
{
    static std::vector<std::pair<TeMemRef, MQScriptPageBreaks*>> registry;
    return registry;
}

} // namespace

// ---- The window

void MQBreakWindow::Reset(const MQPageBreakText* text)
{
    mText = text;
    Clear();
}

void MQBreakWindow::Clear()
{
    mHead = 0;
    for (Slot& slot : mSlots)
        slot = Slot{};
    mAboveHead = 0;
    mAboveCount = 0;
}

const MQBreakWindow::Slot& MQBreakWindow::Entry(int k) const
{
    if (k >= 0)
        return mSlots[static_cast<std::size_t>((mHead + k) % kSize)];
    static const Slot empty;
    const Slot& first = Entry(0);
    if (k < kFirst || -k > mAboveCount || first.line.start < 0)
        return empty;
    const Slot& slot = mAbove[static_cast<std::size_t>((mAboveHead + k + kAbove) % kAbove)];
    return slot.line.start >= 0 && slot.line.page == first.line.page ? slot : empty;
}

void MQBreakWindow::Push(const Line* line)
{
    Slot& slot = mSlots[static_cast<std::size_t>(mHead)];
    if (slot.line.start >= 0) {
        mAbove[static_cast<std::size_t>(mAboveHead)] = slot;
        mAboveHead = (mAboveHead + 1) % kAbove;
        mAboveCount = std::min(mAboveCount + 1, kAbove);
    }
    slot = Slot{};
    if (line != nullptr)
        slot.line = *line;
    mHead = (mHead + 1) % kSize;
}

std::int32_t MQBreakWindow::GetType(int k) const
{
    const Slot& slot = Entry(k);
    if (slot.line.start < 0)
        return 0;
    if (slot.type == 0)
        slot.type = mText != nullptr ? mText->GetPaginateAsTypeAt(slot.line.start) : 0;
    return slot.type;
}

bool MQBreakWindow::BeginsParagraph(int k) const
{
    const Slot& slot = Entry(k);
    return slot.line.start >= 0 && (slot.line.flags & kParagraphStartFlag) != 0;
}

std::int32_t MQBreakWindow::ParagraphStartOf(int k) const
{
    const Slot& slot = Entry(k);
    if (slot.line.start < 0)
        return -1;
    if (BeginsParagraph(k) || mText == nullptr)
        return slot.line.start;
    if (slot.line.paragraph >= 0)
        return slot.line.paragraph;
    return mText->GetParagraphStart(slot.line.start);
}

void MQBreakWindow::SetEntry(int k, const Line& line, std::int32_t type)
{
    if (k < 0)
        mAboveCount = std::max(mAboveCount, -k);
    Slot& slot = k < 0 ? mAbove[static_cast<std::size_t>((mAboveHead + k + kAbove) % kAbove)]
                       : mSlots[static_cast<std::size_t>((mHead + k) % kSize)];
    slot.line = line;
    slot.type = type;
}

// ---- The rules

MQBetterBreak SceneHeadingRule(const MQBreakWindow& w)
{
    if (w.GetType(4) == W::kSceneHeading && !(w.BeginsParagraph(5) && w.GetType(5) == W::kSceneHeading))
        return {w.ParagraphStartOf(4), -1};
    return {};
}

MQBetterBreak ActionRule(const MQBreakWindow& w)
{
    int k = -1;
    if (w.GetType(5) == W::kAction && !w.BeginsParagraph(5) && w.BeginsParagraph(6)) {
        // Exactly one line of the paragraph went over.
        if (w.GetType(4) == W::kAction && w.BeginsParagraph(4))
            k = 3;
        else if (w.GetType(3) == W::kAction && w.BeginsParagraph(3))
            k = 2;
        else
            return {w.GetStart(4), 4};
    } else if (w.GetType(4) == W::kAction && w.BeginsParagraph(4) && !w.BeginsParagraph(5)) {
        // One line of the paragraph stayed behind.
        k = 3;
    } else {
        return {};
    }
    if (w.GetType(k) == W::kSceneHeading)
        return {w.ParagraphStartOf(k), -1};
    return {w.GetStart(k + 1), k + 1};
}

MQBetterBreak CharacterRule(const MQBreakWindow& w)
{
    if (w.GetType(4) != W::kCharacter)
        return {};
    if (w.BeginsParagraph(5) && !IsSpeech(w.GetType(5)))
        return {};
    return {w.ParagraphStartOf(w.GetType(3) == W::kSceneHeading ? 3 : 4), -1};
}

namespace {

// The entry of the cue among entries newest down to oldest, or of the
// heading right before it; -1 without a cue.
int CueEntry(const MQBreakWindow& w, int newest, int oldest)
{
    for (int k = newest; k >= oldest; --k) {
        if (w.GetType(k) == W::kCharacter)
            return k > W::kFirst && w.GetType(k - 1) == W::kSceneHeading ? k - 1 : k;
    }
    return -1;
}

// The start of the cue at entry k, or of the heading right before it: the
// lines that go to the next page with the speech.
std::int32_t CueStart(const MQBreakWindow& w, int k)
{
    return w.ParagraphStartOf(k > W::kFirst && w.GetType(k - 1) == W::kSceneHeading ? k - 1 : k);
}

// Whether a line of dialogue of the speech comes at or after entry k.
bool DialogueFrom(const MQBreakWindow& w, int k)
{
    for (; k < MQBreakWindow::kSize && IsSpeech(w.GetType(k)); ++k) {
        if (w.GetType(k) == W::kDialogue)
            return true;
    }
    // The window ends inside the speech: more may follow.
    return k == MQBreakWindow::kSize;
}

// Where the page must end when it would end after entry last and the speech
// goes on after it: a cue never ends a page, nor does a parenthetical,
// which is never split; a cue keeps at least one line of its dialogue
// under it, two when the speech has them. -1 when the page may end there.
std::int32_t SpeechBreakAfter(const MQBreakWindow& w, int last)
{
    if (last < W::kFirst || w.IsEmpty(last))
        return -1;
    const std::int32_t type = w.GetType(last);
    if (type == W::kCharacter)
        return CueStart(w, last);
    if (type == W::kParenthetical) {
        int first = last;
        while (first >= W::kFirst && !w.IsEmpty(first) && !w.BeginsParagraph(first))
            --first;
        // Its start lies beyond the window: a parenthetical longer than a
        // page is left where the engine broke it.
        if (first < W::kFirst || w.IsEmpty(first))
            return -1;
        const std::int32_t before = SpeechBreakAfter(w, first - 1);
        return before >= 0 ? before : w.GetStart(first);
    }
    if (type != W::kDialogue)
        return -1;
    int lines = 0;
    int k = last;
    for (; k >= W::kFirst && IsSpeech(w.GetType(k)); --k)
        lines += w.GetType(k) == W::kDialogue ? 1 : 0;
    if (k < W::kFirst || w.GetType(k) != W::kCharacter)
        return -1;
    return lines < (DialogueFrom(w, last + 1) ? 2 : 1) ? CueStart(w, k) : -1;
}

// The lines from entry first on go to the next page inside a speech, with
// a split tried at that entry: a parenthetical goes whole, and the lines
// left above may take the cue along.
MQBetterBreak SendSpeechOver(const MQBreakWindow& w, int first, int split)
{
    if (w.GetType(first) == W::kParenthetical) {
        split = -1;
        while (first > W::kFirst && !w.BeginsParagraph(first) && w.GetType(first - 1) == W::kParenthetical)
            --first;
    }
    const std::int32_t before = SpeechBreakAfter(w, first - 1);
    if (before >= 0)
        return {before, -1};
    return {w.GetStart(first), w.GetType(first) == W::kDialogue ? split : -1};
}

} // namespace

MQBetterBreak DialogueRule(const MQBreakWindow& w)
{
    int k = -1;
    if (IsSpeech(w.GetType(5)) && !IsSpeech(w.GetType(6))) {
        // One line of the speech went over.
        k = CueEntry(w, 4, 2);
        if (k < 0)
            return SendSpeechOver(w, 4, 4);
    } else if (w.GetType(3) == W::kCharacter && IsSpeech(w.GetType(4)) && IsSpeech(w.GetType(5))) {
        k = w.GetType(2) == W::kSceneHeading ? 2 : 3;
    } else if (IsSpeech(w.GetType(4)) && IsSpeech(w.GetType(5))) {
        // The page ends inside a speech that goes on.
        return {SpeechBreakAfter(w, 4), -1};
    } else {
        return {};
    }
    return {w.ParagraphStartOf(k), -1};
}

MQBetterBreak TransitionRule(const MQBreakWindow& w)
{
    if (w.GetType(5) != W::kTransition)
        return {};
    int k = -1;
    if (w.GetType(4) == W::kAction) {
        if (w.BeginsParagraph(4))
            k = 3;
        else if (w.BeginsParagraph(3))
            k = 2;
        else if (w.BeginsParagraph(2))
            k = 1;
        else
            return {w.GetStart(3), 3};
        if (w.GetType(k) == W::kSceneHeading)
            return {w.ParagraphStartOf(k), -1};
        return {w.GetStart(k + 1), k + 1};
    }
    if (!IsSpeech(w.GetType(4)))
        return {w.GetStart(4), 4};
    // A speech comes before: it goes along with its cue.
    k = CueEntry(w, 3, 1);
    if (k < 0)
        return SendSpeechOver(w, 3, 3);
    return {w.ParagraphStartOf(k), -1};
}

MQBetterBreak FindBetterBreak(const MQBreakWindow& w)
{
    for (auto rule : {SceneHeadingRule, ActionRule, CharacterRule, DialogueRule, TransitionRule}) {
        const MQBetterBreak answer = rule(w);
        if (answer.offset >= 0)
            return answer;
    }
    return {};
}

bool IsSentenceEnd(const MQPageBreakText& text, std::int32_t i)
{
    std::int32_t j = std::min(i, text.GetTextLength() - 1);
    while (j >= 0 && !IsVisible(text.GetCharAt(j)))
        --j;
    if (j < 0 || !IsSentenceMark(text.GetCharAt(j)))
        return false;
    if (j + 1 < text.GetTextLength() && !IsWhite(text.GetCharAt(j + 1)))
        return false;
    if (j < 2)
        return true;
    // "Mr." and its kind end no sentence when they stand as a word.
    static const char* const kAbbreviations[] = {"DR", "MR", "MS", "ST", "MRS", "AVE", "BLVD"};
    for (const char* abbreviation : kAbbreviations) {
        const auto n = static_cast<std::int32_t>(std::strlen(abbreviation));
        const std::int32_t from = j - n;
        if (from < 0)
            continue;
        bool same = true;
        for (std::int32_t k = 0; k < n && same; ++k) {
            const std::uint8_t c = text.GetCharAt(from + k);
            same = c < 0x80 && std::toupper(c) == abbreviation[k];
        }
        if (same && (from == 0 || IsWhite(text.GetCharAt(from - 1))))
            return false;
    }
    return true;
}

// ---- The pass

// The state of one running pass: the window and the breaks it forced.
struct MQScriptPageBreaks::Frame {
    MQBreakWindow window;
    std::vector<std::int32_t> lockedBreaks;
    std::vector<std::int32_t> ruleBreaks;
    std::vector<std::int32_t> sentenceBreaks;
    // Whether the pass forced any break.
    bool forced = false;
    // The first offset whose lines the pass built again, or -1.
    std::int32_t changedFrom = -1;
    // The paragraph the engine built lines in after an edit, when the
    // lines below it moved; -1: none.
    std::int32_t editedFrom = -1;
    std::int32_t editedTo = -1;
    // The start of that paragraph when the splitter reads its sentences;
    // -1: none.
    std::int32_t sentencesFrom = -1;
    // Lines placed again by the pass from a forced break or a split taken
    // back come back to their places at a page start, past which the pages
    // are as before the pass. Every line from placedBack on is where it was
    // and belongs to a paragraph that starts there or later, so no window
    // of a break after it reads a line the pass moved. Unknown once a
    // placing found no such page start, or ended where it was not looked
    // for.
    std::int32_t placedBack = -1;
    // The block the pass decides.
    std::int32_t block = -1;
    // Whether the rules may stop at a page start where the lines placed
    // again are back in their places; without, where they come back is
    // not looked for.
    bool mayStop = false;
    bool placing = false;
    bool placedUnknown = false;
    // Whether the windows of the breaks after the page opened at from hold
    // only lines the pass left where they were.
    bool PlacedAsBeforeFrom(std::int32_t from) const
    {
        return !placing && !placedUnknown && placedBack >= 0 && from >= placedBack;
    }
    // A break forced at offset in the block, or a split taken back there,
    // builds the lines again from the line holding it, as the engine does;
    // the lines above keep their places.
    void Forced(TeMemRef record, std::int32_t blockIndex, std::int32_t offset)
    {
        forced = true;
        if (placing)
            placedUnknown = true;
        placing = true;
        std::int32_t from = offset;
        if (blockIndex >= 0 && blockIndex < BlockCount(record)) {
            const TeTextBlock& block = BlockAt(record, blockIndex);
            from = block.start;
            if ((block.flags & kTeBlockLinesValid) != 0 && (block.flags & kTeBlockMoved) == 0) {
                const TeLineRecord* lines = LinesOf(block);
                for (std::int32_t i = 0, n = TeBlockCount(block.lines);
                     i < n && lines[i].flags != kTeLineTerminator && block.start + lines[i].offset <= offset; ++i) {
                    if ((lines[i].flags & kTeLineFirst) != 0)
                        from = block.start + lines[i].offset;
                }
            }
            from = std::min(from, offset);
        }
        changedFrom = changedFrom < 0 ? from : std::min(changedFrom, from);
    }
};

namespace {

// The pass running now; a nested one puts the outer one back when it ends.
MQScriptPageBreaks::Frame* gCurrent = nullptr;

class FrameScope {
public:
    explicit FrameScope(MQScriptPageBreaks::Frame& frame) : mOuter(gCurrent) { gCurrent = &frame; }
    ~FrameScope() { gCurrent = mOuter; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    MQScriptPageBreaks::Frame* mOuter;
};

// Whether a pass of the text is deciding its breaks, for the builds it
// makes meanwhile.
class DecidingScope {
public:
    explicit DecidingScope(bool& deciding) : mDeciding(deciding), mOuter(deciding) { mDeciding = true; }
    ~DecidingScope() { mDeciding = mOuter; }
    DecidingScope(const DecidingScope&) = delete;
    DecidingScope& operator=(const DecidingScope&) = delete;

private:
    bool& mDeciding;
    bool mOuter;
};

} // namespace

MQScriptPageBreaks::MQScriptPageBreaks(std::unique_ptr<MQPageBreakText> text) : mText(std::move(text)) {}

MQScriptPageBreaks::~MQScriptPageBreaks()
{
    auto& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [this](const auto& entry) { return entry.second == this; }),
                   registry.end());
}

void MQScriptPageBreaks::Install()
{
    mRecord = mText->GetEngineRef();
    auto& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [this](const auto& entry) { return entry.first == mRecord || entry.second == this; }),
                   registry.end());
    registry.emplace_back(mRecord, this);
    TeHookSet hooks{};
    TeGetHooks(mRecord, hooks);
    hooks.procs[kTeHookLineNotify] = TeProcTable::Register<TeLineNotifyHook>(LineHook);
    hooks.procs[kTeHookPageBreak] = TeProcTable::Register<TePageBreakHook>(BlockLaidOutHook);
    TeSetHooks(mRecord, hooks, false);
}

MQScriptPageBreaks* MQScriptPageBreaks::Find(TeMemRef record)
{
    for (const auto& [ref, pass] : Registry()) {
        if (ref == record)
            return pass;
    }
    return nullptr;
}

void MQScriptPageBreaks::TextChangedAt(std::int32_t offset, std::int32_t delta)
{
    if (delta == 0)
        return;
    ShiftOffsets(mSplits, offset, delta);
    ShiftOffsets(mChosen, offset, delta);
}

// ---- Lines end at locked breaks and sentence splits

void MQScriptPageBreaks::LineHook(TeMemRef record, TeLineState* state, std::int16_t verb)
{
    MQScriptPageBreaks* pass = Find(record);
    if (pass == nullptr || !pass->mEnabled || state == nullptr || state->block == nullptr)
        return;
    if (verb == 0) {
        const auto index = static_cast<std::int32_t>(state->block - TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks));
        pass->ForgetDecisionsOfNewLines(index);
        pass->CollectLockedBreaks(index);
    } else if (verb == 1) {
        pass->LimitLine(*state);
    }
}

void MQScriptPageBreaks::ForgetDecisionsOfNewLines(std::int32_t blockIndex)
{
    // Lines built from scratch (the paragraphs' formats changed, or the
    // text is laid out again) get their breaks decided as a fresh layout
    // decides them: a split kept from the old lines would still end a
    // line, and a page start chosen on them would stand, where the rules
    // of the new lines break elsewhere (a speech made action). The pass's
    // own builds keep what it is deciding.
    if (mDeciding && mHookEnabled)
        return;
    if (blockIndex < 0 || blockIndex >= BlockCount(mRecord))
        return;
    const TeTextBlock& block = BlockAt(mRecord, blockIndex);
    if ((block.flags & kTeBlockLinesValid) != 0)
        return;
    const auto inBlock = [&](std::int32_t x) { return x >= block.start && x < block.end; };
    mSplits.erase(std::remove_if(mSplits.begin(), mSplits.end(), inBlock), mSplits.end());
    mChosen.erase(std::remove_if(mChosen.begin(), mChosen.end(), inBlock), mChosen.end());
}

void MQScriptPageBreaks::CollectLockedBreaks(std::int32_t blockIndex)
{
    mBlockLocks.clear();
    const MQLockedPageMgr& locks = mText->GetLockedPageMgr();
    if (!locks.HasLockedPages() || blockIndex < 0 || blockIndex >= BlockCount(mRecord))
        return;
    const TeTextBlock& block = BlockAt(mRecord, blockIndex);
    for (std::int32_t p = block.start - 1;;) {
        p = locks.NextLockedBreak(p, MQRange(block.start, block.end + 1));
        if (p < 0)
            break;
        mBlockLocks.push_back(p);
    }
}

void MQScriptPageBreaks::LimitLine(TeLineState& st) const
{
    const std::int32_t n = st.chars_left;
    if (n <= 0)
        return;
    const std::int32_t d = st.block->start + st.line_offset;
    std::int32_t result = n;
    auto limitBy = [&](const std::vector<std::int32_t>& offsets) {
        const auto at = std::upper_bound(offsets.begin(), offsets.end(), d);
        if (at != offsets.end() && *at - d < result)
            result = *at - d;
    };
    limitBy(mBlockLocks);
    limitBy(mSplits);
    st.chars_left = result;
}

// ---- After a block was laid out

void MQScriptPageBreaks::BlockLaidOutHook(TeMemRef record, TeTextBlock* block, TeLayoutChange* change,
                                          std::int32_t first, std::int32_t end, std::int16_t result)
{
    // The engine's own rules (keeping together, widows, orphans) and its
    // overflow count come first.
    const TeLayoutChange reported = change != nullptr ? *change : TeLayoutChange{};
    TeDefaultPageBreak(record, block, change, first, end, result);
    // Lines the engine's rules moved are the script rules' to look at.
    const bool engineMoved = change == nullptr || change->first != reported.first || change->last != reported.last
                             || change->lines != reported.lines;
    const TeDocRecord& r = TeRecordOf(record);
    if (r.page_break_offset != 0 || (r.doc_info.flags & kTeInfoRepeatVertical) == 0
        || (block->flags & kTeBlockHidden) != 0)
        return;
    MQScriptPageBreaks* pass = Find(record);
    if (pass == nullptr || !pass->mEnabled || pass->mOwnRebuild)
        return;
    const auto index = static_cast<std::int32_t>(block - TeBlockPtr<TeTextBlock>(r.text_blocks));
    if (!pass->mHookEnabled) {
        // Laid out while a pass reads ahead (or by someone who heard of it
        // meanwhile): the rules see it when the engine builds it again,
        // which a block only waiting to move would not be.
        block->flags |= kTeBlockRebuild;
    } else if (!engineMoved && FarFromEveryBreak(record, *pass->mText, index, first, end, result)) {
        // The pass looked and has nothing to decide again.
        ++pass->mPasses;
    } else if (const std::int32_t from = pass->HandleBlock(
                   index, result == kTeLayoutPartial ? first : -1,
                   result == kTeLayoutPartial && !engineMoved ? std::min(end, block->end) : -1);
               from >= 0 && change != nullptr) {
        // Everything from the first line the pass built again on may have
        // moved; the lines above it are as the engine reported them.
        change->first = std::min(change->first, from);
        change->last = TeRecordOf(record).text_size;
        change->lines = -1;
        change->segments = -1;
    }
    pass->mText->PostPaginated();
}

std::int32_t MQScriptPageBreaks::HandleBlock(std::int32_t blockIndex, std::int32_t edited, std::int32_t settled)
{
    Frame frame;
    const FrameScope scope(frame);
    const DecidingScope deciding(mDeciding);
    frame.block = blockIndex;
    ++mPasses;
    // What the rules chose before and no longer opens a page is forgotten;
    // what still does was decided already. But a line the engine placed
    // again went where it fits, and a page it opens the engine opened, as in
    // a fresh layout: the rules look at that break anew. A build from the
    // block's first line placed that line again; a build of the whole block
    // or a move of its lines placed the first line of its second page again
    // too, as placing goes on until a line that opened a page comes out
    // where it was.
    const TeTextBlock& block = BlockAt(mRecord, blockIndex);
    const std::int32_t start = block.start;
    const std::int32_t stop = block.end;
    frame.mayStop = edited >= start && edited < stop && settled > edited && settled < stop;
    const std::int32_t placedTo = edited < 0 ? SecondPageStart(blockIndex) : edited <= start ? start : -1;
    std::vector<std::int32_t> stale;
    for (auto x = std::lower_bound(mChosen.begin(), mChosen.end(), start); x != mChosen.end() && *x < stop; ++x) {
        if (*x <= placedTo || !IsPageStartAt(blockIndex, *x))
            stale.push_back(*x);
    }
    for (std::int32_t x : stale)
        mChosen.erase(std::find(mChosen.begin(), mChosen.end(), x));
    // A split whose line no longer opens a page is laid out as plain text;
    // one in an edited paragraph is decided again, as its sentences and
    // their lines may have changed, and so is one that a paragraph's end
    // now meets (a Return typed or redone at it), which no longer parts
    // a paragraph after a sentence.
    std::int32_t editedFrom = -1;
    std::int32_t editedTo = -1;
    if (edited >= start && edited < stop) {
        editedFrom = ParagraphStartAt(blockIndex, edited);
        editedTo = ParagraphEndAfter(blockIndex, edited) - 1;
        // Lines below the paragraph that stand where they were leave every
        // window with lines of the same kinds in the same places, and the
        // starts chosen on them stand; moved ones may not.
        if (settled < 0 || settled > editedTo + 1) {
            frame.editedFrom = editedFrom;
            frame.editedTo = editedTo;
        }
        // Nor may a start the splitter chose on the sentences of a
        // paragraph opening its page (it moved whole, as no sentence ended
        // before the page did, and its cue went along), which the edit
        // may have changed.
        const std::int32_t type = mText->GetPaginateAsTypeAt(editedFrom);
        if (mText->GetBreakDialogueAndActionAtSentences() && (type == W::kDialogue || type == W::kAction))
            frame.sentencesFrom = editedFrom;
    }
    std::vector<std::int32_t> loose;
    {
        const BlockBytes bytes(*mText, mRecord, block);
        for (auto g = std::lower_bound(mSplits.begin(), mSplits.end(), start); g != mSplits.end() && *g < stop; ++g) {
            if ((*g >= editedFrom && *g <= editedTo) || !IsPageStartAt(blockIndex, *g) || bytes.GetCharAt(*g) == '\r'
                || bytes.GetCharAt(*g - 1) == '\r')
                loose.push_back(*g);
        }
    }
    for (std::int32_t g : loose)
        TakeBackSplit(blockIndex, g);
    ApplyLockedBreaks(blockIndex);
    // The lines above edited kept their places, and so did the decisions
    // of the breaks whose windows end above its paragraph: the rules look
    // from the page before that paragraph's on. When the lines from settled
    // on are where they were too, so are the decisions of every break
    // whose page holds none of the paragraphs the engine built lines in:
    // the rules stop at the first page start past those paragraphs.
    std::int32_t from = -1;
    std::int32_t stopAt = -1;
    if (editedFrom >= 0 && settled > edited) {
        from = PageStartBefore(blockIndex, editedFrom);
        if (settled < stop)
            stopAt = ParagraphEndAfter(blockIndex, settled - 1);
    }
    ApplyBreakRules(blockIndex, from, stopAt);
    // A break the rules moved re-places the lines below it: a split made
    // before that no longer opens a page is taken back, and the rules look
    // again, as a layout from scratch never makes it.
    for (int round = 0; round < 4; ++round) {
        std::vector<std::int32_t> stranded;
        for (std::int32_t g : mSplits) {
            const TeTextBlock& now = BlockAt(mRecord, blockIndex);
            if (g >= now.start && g < now.end && !IsPageStartAt(blockIndex, g))
                stranded.push_back(g);
        }
        if (stranded.empty())
            break;
        for (std::int32_t g : stranded) {
            TakeBackSplit(blockIndex, g);
            loose.push_back(g);
        }
        ApplyBreakRules(blockIndex);
    }
    // A split found loose was taken back even where its lines had gone.
    for (std::int32_t g : loose)
        frame.Forced(mRecord, blockIndex, g);
    return frame.forced ? frame.changedFrom : -1;
}

void MQScriptPageBreaks::ApplyLockedBreaks(std::int32_t blockIndex)
{
    gCurrent->lockedBreaks.clear();
    if (!mText->GetLockedPageMgr().HasLockedPages())
        return;
    CollectLockedBreaks(blockIndex);
    gCurrent->lockedBreaks = mBlockLocks;
    const TeTextBlock& block = BlockAt(mRecord, blockIndex);
    for (std::int32_t p : gCurrent->lockedBreaks) {
        if (p < block.end)
            ForcePageBreakAt(blockIndex, p);
    }
}

void MQScriptPageBreaks::ReapplyLockedBreaks(std::int32_t blockIndex, std::int32_t after)
{
    const std::vector<std::int32_t> locked = gCurrent->lockedBreaks;
    const TeTextBlock& block = BlockAt(mRecord, blockIndex);
    for (std::int32_t p : locked) {
        if (p > after && p < block.end)
            ForcePageBreakAt(blockIndex, p);
    }
}

bool MQScriptPageBreaks::IsPageStartAt(std::int32_t blockIndex, std::int32_t offset) const
{
    const TeTextBlock& block = BlockAt(mRecord, blockIndex);
    if (offset <= 0 || offset < block.start || offset >= block.end)
        return false;
    const TeLineRecord* lines = LinesOf(block);
    const std::int32_t i = LineRecordAt(block, offset - block.start);
    if (i < 0 || block.start + lines[i].offset != offset)
        return false;
    const std::int32_t before = PreviousLineRecord(lines, i);
    const std::int32_t previousPage = before >= 0 ? static_cast<std::int32_t>(lines[before].area_index)
                                      : blockIndex > 0 ? TeLastLinePage(BlockAt(mRecord, blockIndex - 1))
                                                       : -1;
    return previousPage >= 0 && static_cast<std::int32_t>(lines[i].area_index) != previousPage;
}

bool MQScriptPageBreaks::EditReachesWindow(std::int32_t blockIndex, std::int32_t offset) const
{
    const Frame& frame = *gCurrent;
    const TeTextBlock& block = BlockAt(mRecord, blockIndex);
    if ((frame.editedFrom < 0 && frame.sentencesFrom < 0) || offset < block.start || offset >= block.end
        || (block.flags & kTeBlockLinesValid) == 0 || (block.flags & kTeBlockMoved) != 0)
        return false;
    const TeLineRecord* lines = LinesOf(block);
    const std::int32_t term = TerminatorOf(block);
    const std::int32_t at = LineRecordAt(block, offset - block.start);
    if (at < 0)
        return false;
    // The last lines of the page before, with the ones above them the
    // rules read back to a speech's cue, and the first of the page.
    std::int32_t low = at;
    for (int k = 0; k < MQBreakWindow::kSize / 2 + MQBreakWindow::kAbove; ++k) {
        const std::int32_t before = PreviousLineRecord(lines, low);
        if (before < 0)
            break;
        low = before;
    }
    std::int32_t high = at;
    for (int k = 0; k < MQBreakWindow::kSize / 2 && high >= 0; ++k)
        high = NextLineRecord(lines, term, high);
    const std::int32_t end = high >= 0 ? block.start + lines[high].offset : block.end;
    if (frame.sentencesFrom >= offset && frame.sentencesFrom < end)
        return true;
    return frame.editedFrom >= 0 && frame.editedFrom < end && frame.editedTo >= block.start + lines[low].offset;
}

void MQScriptPageBreaks::ForceBreak(std::int32_t blockIndex, std::int32_t offset)
{
    ++mForced;
    TeForcePageBreak(mRecord, blockIndex, offset, nullptr);
}

bool MQScriptPageBreaks::ForcePageBreakAt(std::int32_t blockIndex, std::int32_t offset)
{
    if (IsPageStartAt(blockIndex, offset))
        return false;
    gCurrent->Forced(mRecord, blockIndex, offset);
    ForceBreak(blockIndex, offset);
    return true;
}

bool MQScriptPageBreaks::MoveBreakTo(std::int32_t blockIndex, std::int32_t offset)
{
    const TeTextBlock& block = BlockAt(mRecord, blockIndex);
    if (offset <= 0 || offset < block.start || offset >= block.end)
        return false;
    gCurrent->ruleBreaks.push_back(offset);
    gCurrent->Forced(mRecord, blockIndex, offset);
    const std::vector<PageStart> before = PageStartsBeforeForcing(blockIndex, offset);
    ForceBreak(blockIndex, offset);
    PlacedBackAt(blockIndex, ForgetChosenAfter(blockIndex, offset, before));
    InsertSorted(mChosen, offset);
    ReapplyLockedBreaks(blockIndex, offset);
    return true;
}

std::vector<MQScriptPageBreaks::PageStart> MQScriptPageBreaks::PageStartsBeforeForcing(std::int32_t blockIndex,
                                                                                      std::int32_t offset) const
{
    // They tell which chosen starts past the break stand and where the
    // lines come back to their places: neither matters to a pass that never
    // stops early when no start past the break was chosen.
    const TeTextBlock& block = BlockAt(mRecord, blockIndex);
    const auto chosen = std::upper_bound(mChosen.begin(), mChosen.end(), offset);
    if (!gCurrent->mayStop && (chosen == mChosen.end() || *chosen >= block.end))
        return {};
    return PageStartsAfter(blockIndex, offset);
}

std::vector<MQScriptPageBreaks::PageStart> MQScriptPageBreaks::PageStartsAfter(std::int32_t blockIndex,
                                                                              std::int32_t offset) const
{
    std::vector<PageStart> starts;
    const TeTextBlock& block = BlockAt(mRecord, blockIndex);
    if ((block.flags & kTeBlockLinesValid) == 0 || (block.flags & kTeBlockMoved) != 0)
        return starts;
    const TeLineRecord* lines = LinesOf(block);
    const std::int32_t term = TerminatorOf(block);
    std::int32_t i = LineRecordAt(block, offset - block.start);
    if (i < 0)
        return starts;
    for (std::int32_t next = NextLineRecord(lines, term, i); next >= 0; next = NextLineRecord(lines, term, next)) {
        if (lines[next].area_index != lines[i].area_index)
            starts.push_back({block.start + lines[next].offset, lines[next].area_index});
        i = next;
    }
    return starts;
}

std::int32_t MQScriptPageBreaks::ForgetChosenAfter(std::int32_t blockIndex, std::int32_t offset,
                                                   const std::vector<PageStart>& before)
{
    // The lines after a forced break were placed again as they fit, up to
    // the first page that opens where it did: from there on the pages are
    // as they were, and so are the decisions of their breaks.
    const std::int32_t stop = BlockAt(mRecord, blockIndex).end;
    std::vector<std::int32_t> kept;
    std::int32_t back = -1;
    const std::vector<PageStart> now = before.empty() ? before : PageStartsAfter(blockIndex, offset);
    for (auto n = now.begin(); n != now.end(); ++n) {
        auto b = std::find(before.begin(), before.end(), *n);
        if (b == before.end())
            continue;
        // That page's own break was decided on the page before, which
        // changed; the ones after it stand while every page start between
        // is as it was.
        const std::int32_t match = n->offset;
        for (++n, ++b; n != now.end() && b != before.end() && *n == *b; ++n, ++b)
            kept.push_back(n->offset);
        if (n == now.end() && b == before.end())
            back = match;
        break;
    }
    mChosen.erase(std::remove_if(mChosen.begin(), mChosen.end(),
                                 [&](std::int32_t x) {
                                     return x > offset && x < stop
                                            && std::find(kept.begin(), kept.end(), x) == kept.end();
                                 }),
                  mChosen.end());
    return back;
}

void MQScriptPageBreaks::PlacedBackAt(std::int32_t blockIndex, std::int32_t pageStart)
{
    Frame& frame = *gCurrent;
    frame.placing = false;
    // Lines of the block before placed again move this block's.
    if (pageStart < 0 || blockIndex != frame.block) {
        frame.placedUnknown = true;
        return;
    }
    frame.placedBack = std::max(frame.placedBack, ParagraphEndAfter(blockIndex, pageStart - 1));
}

// ---- The window around a page break

bool MQScriptPageBreaks::Fill(std::int32_t blockIndex, std::int32_t after)
{
    MQBreakWindow& window = gCurrent->window;
    const std::int32_t blocks = BlockCount(mRecord);
    // The lines of the block the cursor is in, looked up once a block.
    std::int32_t b = blockIndex;
    const TeLineRecord* lines = nullptr;
    std::int32_t count = 0;
    std::int32_t blockStart = 0;
    auto enter = [&](std::int32_t index) {
        const TeTextBlock& block = BlockAt(mRecord, index);
        lines = LinesOf(block);
        count = TeBlockCount(block.lines);
        blockStart = block.start;
    };
    auto isEnd = [&](std::int32_t k) { return k >= count || lines[k].flags == kTeLineTerminator; };
    auto skipToLineStart = [&](std::int32_t& k) {
        while (!isEnd(k) && (lines[k].flags & kTeLineFirst) == 0)
            ++k;
    };
    // A pass may start in the block before, which is laid out already.
    if (blockIndex > 0 && after >= 0 && after < BlockAt(mRecord, blockIndex).start)
        b = blockIndex - 1;
    enter(b);
    std::int32_t i = 0;
    // Moves on to the next line start, into the following block once.
    bool crossed = false;
    bool reached = false;
    int onNext = 0;
    auto advance = [&]() -> bool {
        ++i;
        skipToLineStart(i);
        if (!isEnd(i))
            return true;
        if (b + 1 >= blocks || (crossed && b >= blockIndex))
            return false;
        if (b >= blockIndex)
            crossed = true;
        TeTextBlock& next = BlockAt(mRecord, b + 1);
        // Lines placed after this block as it ended before it was built
        // again stand where they were: the build moves them after this pass.
        if ((next.flags & kTeBlockLinesValid) != 0 && (next.flags & (kTeBlockRebuild | kTeBlockMoved)) == 0
            && !TeFollowsBlockBefore(mRecord, b + 1))
            next.flags |= kTeBlockMoved;
        if ((next.flags & kTeBlockLinesValid) == 0 || (next.flags & (kTeBlockRebuild | kTeBlockMoved)) != 0) {
            // A break not found yet lies in the following block: its own
            // pass looks back for it once the engine laid it out.
            if (!reached || onNext >= 2)
                return false;
            // The following block is laid out first, without the rules; the
            // engine lays it out again with them.
            TeTextBlock& own = BlockAt(mRecord, b);
            const std::uint16_t ownFlags = own.flags;
            own.flags = static_cast<std::uint16_t>(own.flags & ~(kTeBlockRebuild | kTeBlockMoved | kTeBlockFromScratch));
            mHookEnabled = false;
            try {
                TeRebuildBlockLines(mRecord, b + 1, nullptr, true);
            } catch (...) {
                mHookEnabled = true;
                BlockAt(mRecord, b).flags = ownFlags;
                throw;
            }
            mHookEnabled = true;
            BlockAt(mRecord, b).flags = ownFlags;
        }
        ++b;
        enter(b);
        i = 0;
        skipToLineStart(i);
        return !isEnd(i);
    };
    skipToLineStart(i);
    if (isEnd(i))
        return false;
    if (after >= blockStart && after < BlockAt(mRecord, b).end) {
        // The line holding after, which must not be the block's last: the
        // next break lies in a later block. In the block before, a look-back
        // from its last line goes on into this one (a break moved back onto
        // that line left the rest of this block without the rules).
        const TeTextBlock& block = BlockAt(mRecord, b);
        const std::int32_t found = LineRecordAt(block, after - blockStart);
        if (found < 0 || (b >= blockIndex && NextLineRecord(lines, TerminatorOf(block), found) < 0))
            return false;
        i = std::max(i, found);
    }
    const auto c = static_cast<std::int32_t>(lines[i].area_index);
    // The window keeps the page's last five lines and the ones above them:
    // when the page ends in this block, the lines above those are passed
    // over, not pushed.
    {
        constexpr int kKept = MQBreakWindow::kSize / 2 + MQBreakWindow::kAbove;
        // A page's worth of records for every break: one test a record.
        std::int32_t kept[kKept];
        int seen = 0;
        std::int32_t k = i;
        for (; k < count && lines[k].flags != kTeLineTerminator; ++k) {
            if ((lines[k].flags & kTeLineFirst) == 0)
                continue;
            if (static_cast<std::int32_t>(lines[k].area_index) != c)
                break;
            kept[seen % kKept] = k;
            ++seen;
        }
        if (!isEnd(k) && seen > kKept)
            i = kept[seen % kKept];
    }
    // The paragraph of the first line, from the line records before it.
    std::int32_t paragraph = -1;
    for (std::int32_t k = i; k >= 0; --k) {
        if ((lines[k].flags & (kTeLineFirst | kTeLineParagraphStart)) == (kTeLineFirst | kTeLineParagraphStart)) {
            paragraph = blockStart + lines[k].offset;
            break;
        }
    }
    while (true) {
        const TeLineRecord& record = lines[i];
        const auto page = static_cast<std::int32_t>(record.area_index);
        if (page > c + 1)
            break;
        const std::int32_t start = blockStart + record.offset;
        if ((record.flags & kTeLineParagraphStart) != 0)
            paragraph = start;
        const MQBreakWindow::Line line{start, record.flags, page, paragraph};
        window.Push(&line);
        if (page == c + 1) {
            reached = true;
            if (++onNext == 5)
                break;
        }
        if (!advance())
            break;
    }
    if (!reached)
        return false;
    while (onNext < 5) {
        window.Push(nullptr);
        ++onNext;
    }
    return true;
}

// ---- The rules pass

std::int32_t MQScriptPageBreaks::ParagraphEndAfter(std::int32_t blockIndex, std::int32_t offset) const
{
    // The next paragraph's first line, from the line records: reading the
    // text a character at a time costs far more.
    const TeTextBlock& block = BlockAt(mRecord, blockIndex);
    if ((block.flags & kTeBlockMixedLines) == 0 && (block.flags & kTeBlockLinesValid) != 0) {
        const TeLineRecord* lines = LinesOf(block);
        const std::int32_t term = TerminatorOf(block);
        for (std::int32_t i = LineRecordAt(block, offset - block.start); i >= 0; i = NextLineRecord(lines, term, i)) {
            const std::int32_t at = block.start + lines[i].offset;
            if (at > offset && (lines[i].flags & kTeLineParagraphStart) != 0)
                return at;
        }
    }
    std::int32_t end = offset;
    while (end < block.end && mText->GetCharAt(end) != '\r')
        ++end;
    return end + 1;
}

std::int32_t MQScriptPageBreaks::ParagraphStartAt(std::int32_t blockIndex, std::int32_t offset) const
{
    // From the line records, as ParagraphEndAfter reads them.
    const TeTextBlock& block = BlockAt(mRecord, blockIndex);
    if ((block.flags & kTeBlockMixedLines) == 0 && (block.flags & kTeBlockLinesValid) != 0 && offset >= block.start
        && offset < block.end) {
        const TeLineRecord* lines = LinesOf(block);
        for (std::int32_t i = LineRecordAt(block, offset - block.start); i >= 0; i = PreviousLineRecord(lines, i)) {
            if (block.start + lines[i].offset <= offset && (lines[i].flags & kTeLineParagraphStart) != 0)
                return block.start + lines[i].offset;
        }
    }
    return mText->GetParagraphStart(offset);
}

std::int32_t MQScriptPageBreaks::SecondPageStart(std::int32_t blockIndex) const
{
    const TeTextBlock& block = BlockAt(mRecord, blockIndex);
    if ((block.flags & kTeBlockLinesValid) == 0)
        return block.start;
    const TeLineRecord* lines = LinesOf(block);
    const std::int32_t term = TerminatorOf(block);
    const std::int32_t first = NextLineRecord(lines, term, -1);
    if (first < 0)
        return block.start;
    for (std::int32_t i = NextLineRecord(lines, term, first); i >= 0; i = NextLineRecord(lines, term, i)) {
        if (lines[i].area_index != lines[first].area_index)
            return block.start + lines[i].offset;
    }
    return block.end;
}

std::int32_t MQScriptPageBreaks::PageStartBefore(std::int32_t blockIndex, std::int32_t offset) const
{
    const TeTextBlock& block = BlockAt(mRecord, blockIndex);
    if ((block.flags & kTeBlockMixedLines) != 0 || (block.flags & kTeBlockLinesValid) == 0)
        return -1;
    const TeLineRecord* lines = LinesOf(block);
    std::int32_t i = LineRecordAt(block, offset - block.start);
    if (i < 0)
        return -1;
    const auto page = static_cast<std::int64_t>(lines[i].area_index);
    for (std::int32_t k = PreviousLineRecord(lines, i); k >= 0 && static_cast<std::int64_t>(lines[k].area_index) >= page - 1;
         k = PreviousLineRecord(lines, k))
        i = k;
    // That page opens in the block before or at its first line: the
    // look-back decides.
    if (PreviousLineRecord(lines, i) < 0)
        return -1;
    return block.start + lines[i].offset;
}

void MQScriptPageBreaks::ApplyBreakRules(std::int32_t blockIndex, std::int32_t start, std::int32_t stopAt)
{
    Frame& frame = *gCurrent;
    frame.ruleBreaks.clear();
    frame.sentenceBreaks.clear();
    frame.window.Reset(mText.get());
    // Every break is looked at a few times at most: a split is tried, and
    // taken back when a rule still asks for a move.
    const std::int32_t guard = 8 * std::max<std::int32_t>(1, TeBlockCount(BlockAt(mRecord, blockIndex).lines)) + 16;
    std::int32_t steps = 0;
    const std::int32_t lookBack = LookBackStart(blockIndex);
    std::int32_t previous = start >= 0 ? start : lookBack; // where the window was filled from for this break
    std::int32_t from = previous;
    std::int32_t lastSplit = -1;
    bool lastWasSplit = false;
    // The last split was made in the block before, for the break opening this one.
    bool splitBack = false;
    bool noSplit = false;
    int movesBack = 0;
    // The states this break was looked at in. Should the engine not start
    // a page where a move or a split forces one, the pass would come back
    // to a state it was in and go round until the guard, laying the rest of
    // the block out each time. The break then stays as it stands.
    std::vector<std::array<std::int32_t, 7>> seen;
    // A page start chosen before whose window the edit reaches is taken
    // back and decided again on the lines as they fit, as a layout from
    // scratch decides it; should the rules choose it again, the pages are
    // as they were and the pass as far on as before.
    struct Retry {
        std::int32_t offset = -1;
        std::int32_t from = -1;
        std::vector<PageStart> pages;
        std::vector<std::int32_t> chosen;
        bool forced = false;
        std::int32_t changedFrom = -1;
    };
    Retry retry;
    std::vector<std::int32_t> retried;
    // The pass lays lines out and never changes a paragraph's format, and
    // the breaks it looks at go mostly forward a page at a time: the run of
    // the last one is walked on from rather than searched for again.
    struct FormatRun {
        std::int32_t index = -1; // none read yet
        std::int32_t start = 0;
        std::int32_t end = -1;
        bool startsPage = false;
        bool StartsPage(TeMemRef record, std::int32_t offset)
        {
            if (offset >= start && offset < end)
                return startsPage;
            const TeDocRecord& r = TeRecordOf(record);
            const TeRunView view(r.par_runs);
            const std::int32_t last = view.Count() - 2; // the run before the terminator
            std::int32_t i = -1;
            if (index >= 0 && offset >= end && index <= last) {
                // A page holds a few dozen paragraphs at most.
                i = index;
                for (int k = 0; k < 64 && i < last && view.Start(i + 1) <= offset; ++k)
                    ++i;
                if (i < last && view.Start(i + 1) <= offset)
                    i = -1;
            }
            if (i < 0)
                i = TeFindRun(r.par_runs, offset);
            index = i;
            start = i == 0 ? 0 : view.Start(i);
            end = i + 1 < view.Count() ? view.Start(i + 1) : start;
            startsPage = (TeBlockPtr<TeParInfo>(r.par_records, view.Index(i))->par_flags & kParStartsPage) != 0;
            return startsPage;
        }
    } formatRun;
    // On to the break after the one opened at.
    const auto goOn = [&](std::int32_t opened) {
        lastWasSplit = false;
        splitBack = false;
        noSplit = false;
        frame.window.Clear();
        previous = opened;
        from = opened;
    };
    // Past stopAt the pages are as the pass found them once the lines it
    // placed again are back where they were too.
    const auto goesOn = [&] {
        return stopAt < 0 || from < stopAt || lastWasSplit || (frame.forced && !frame.PlacedAsBeforeFrom(from));
    };
    while (steps++ < guard && goesOn() && Fill(blockIndex, from)) {
        ++mSteps;
        const TeTextBlock& block = BlockAt(mRecord, blockIndex);
        const std::int32_t c = frame.window.GetStart(5);
        // A split made in the block before is looked at again as it stands.
        if (c < block.start && !splitBack)
            break;
        // A split that a moved break left mid-page still ends its line, so
        // the page's lines are not the ones a fresh layout breaks: it goes
        // before the break after it is looked at.
        const auto stranded = std::upper_bound(mSplits.begin(), mSplits.end(), std::max(from, block.start));
        if (stranded != mSplits.end() && *stranded < std::min(c, block.end) && !IsPageStartAt(blockIndex, *stranded)) {
            TakeBackSplit(blockIndex, *stranded);
            frame.window.Clear();
            continue;
        }
        // A break that opens the following block is this block's last.
        const bool last = c >= block.end;
        const std::array<std::int32_t, 7> state{
            from, c, lastSplit, lastWasSplit ? 1 : 0, noSplit ? 1 : 0, movesBack, splitBack ? 1 : 0};
        if (std::find(seen.begin(), seen.end(), state) != seen.end()) {
            if (last)
                break;
            seen.clear();
            goOn(c);
            continue;
        }
        seen.push_back(state);
        const bool startsPage = formatRun.StartsPage(mRecord, c);
        // A break an earlier pass chose stays; one this pass made is looked
        // at again after a split.
        const bool decided = (Contains(mChosen, c) || Contains(mSplits, c))
                             && std::find(frame.ruleBreaks.begin(), frame.ruleBreaks.end(), c) == frame.ruleBreaks.end();
        const bool locked = startsPage || mText->GetLockedPageMgr().IsLockedPageStart(c);
        if (decided && !locked && !Contains(mSplits, c) && !last
            && std::find(retried.begin(), retried.end(), c) == retried.end() && EditReachesWindow(blockIndex, c)) {
            retried.push_back(c);
            const std::int32_t pagesFrom = std::max(previous, block.start);
            retry = {c, pagesFrom, PageStartsAfter(blockIndex, pagesFrom), mChosen, frame.forced, frame.changedFrom};
            TakeBackChosen(blockIndex, c);
            frame.window.Clear();
            from = previous;
            continue;
        }
        const bool keep = locked || decided;
        std::int32_t opened = c;
        if (!keep) {
            MQBetterBreak better = FindBetterBreak(frame.window);
            // The break opening this block moves back into the one before
            // (after a split, which goes first, below).
            const bool back =
                lookBack >= 0 && better.offset >= lookBack && better.offset < block.start && movesBack < 2;
            if (back && !lastWasSplit) {
                // The line the rule names is split at a sentence first, as
                // it would be were both blocks one.
                std::int32_t at = -1;
                const int split = noSplit || better.splitEntry < 0
                                      ? 0
                                      : SplitAtSentence(blockIndex - 1, better.splitEntry, &at);
                if (split != 0) {
                    FollowBlockBefore(blockIndex, split == 1 ? at : better.offset);
                    lastWasSplit = true;
                    splitBack = true;
                    lastSplit = split == 1 ? at : -1;
                    frame.window.Clear();
                    from = previous;
                    continue;
                }
                // The break opening this block moves back into the one
                // before: that one is laid out again from there, this one
                // after it, and the pass starts over.
                ++movesBack;
                MoveBreakBack(blockIndex, better.offset);
                frame.window.Clear();
                lastWasSplit = false;
                splitBack = false;
                noSplit = false;
                previous = from = LookBackStart(blockIndex);
                continue;
            }
            if (!back && (better.offset < (splitBack ? lookBack : block.start) || better.offset >= block.end))
                better = {};
            // The rules never reach back over a locked page start.
            for (std::int32_t p : frame.lockedBreaks) {
                if (!back && better.offset >= 0 && p >= better.offset && p < c)
                    better = {};
            }
            if (lastWasSplit && better.offset >= 0) {
                // A rule still wants the break moved: the split goes and the
                // break is looked at again as it was.
                lastWasSplit = false;
                // A paragraph the splitter moved whole stays moved: the
                // break now opens it, and is this pass's to look at.
                if (lastSplit >= 0)
                    TakeBackSplit(blockIndex - (splitBack ? 1 : 0), lastSplit);
                if (splitBack && lastSplit >= 0) {
                    FollowBlockBefore(blockIndex);
                    splitBack = false;
                }
                noSplit = true;
                frame.window.Clear();
                from = previous;
                continue;
            }
            // A sentence split: of the last line when no rule moves the
            // break, else of the line the rule names.
            const std::int32_t splitEntry = better.offset < 0 ? 5 : better.splitEntry;
            std::int32_t at = -1;
            const int split = noSplit || splitEntry < 0 ? 0 : SplitAtSentence(blockIndex, splitEntry, &at);
            if (split != 0) {
                lastWasSplit = true;
                lastSplit = split == 1 ? at : -1;
                frame.window.Clear();
                from = previous;
                continue;
            }
            if (better.offset >= 0 && !IsPageStartAt(blockIndex, better.offset) &&
                MoveBreakTo(blockIndex, better.offset)) {
                opened = better.offset;
                if (opened == retry.offset && PageStartsAfter(blockIndex, retry.from) == retry.pages) {
                    mChosen = std::move(retry.chosen);
                    frame.forced = retry.forced;
                    frame.changedFrom = retry.changedFrom;
                }
            }
            retry = {};
        }
        if (last)
            break;
        // Only a pass that went on to a later break starts afresh.
        if (opened != from)
            seen.clear();
        goOn(opened);
    }
}

std::int32_t MQScriptPageBreaks::LookBackStart(std::int32_t blockIndex) const
{
    // The last page start of the block before, when it is laid out: the
    // pass looks at the break that opens this block from there.
    if (blockIndex <= 0)
        return -1;
    const TeTextBlock& before = BlockAt(mRecord, blockIndex - 1);
    if ((before.flags & kTeBlockLinesValid) == 0 || (before.flags & (kTeBlockRebuild | kTeBlockMoved)) != 0)
        return -1;
    // From the last line back to the first of its page.
    const TeLineRecord* lines = LinesOf(before);
    const std::int32_t term = TerminatorOf(before);
    std::int32_t i = PreviousLineRecord(lines, term);
    if (i < 0)
        return before.start;
    const std::uint32_t page = lines[i].area_index;
    for (std::int32_t k = PreviousLineRecord(lines, i); k >= 0 && lines[k].area_index == page;
         k = PreviousLineRecord(lines, k))
        i = k;
    if (PreviousLineRecord(lines, i) >= 0)
        return before.start + lines[i].offset;
    // The block's first line opens a page when the block before it ends on another.
    const std::int32_t earlier = blockIndex > 1 ? TeLastLinePage(BlockAt(mRecord, blockIndex - 2)) : -1;
    return earlier >= 0 && static_cast<std::int32_t>(page) != earlier ? before.start + lines[i].offset : before.start;
}

void MQScriptPageBreaks::MoveBreakBack(std::int32_t blockIndex, std::int32_t offset)
{
    gCurrent->ruleBreaks.push_back(offset);
    gCurrent->Forced(mRecord, blockIndex - 1, offset);
    const std::vector<PageStart> before = PageStartsAfter(blockIndex, offset);
    ForceBreak(blockIndex - 1, offset);
    InsertSorted(mChosen, offset);
    // This block's lines follow the block before; its own breaks go with
    // the layout and are made again.
    FollowBlockBefore(blockIndex, offset, before);
}

void MQScriptPageBreaks::FollowBlockBefore(std::int32_t blockIndex, std::int32_t forgetAfter,
                                           const std::vector<PageStart>& before)
{
    // Where the moved lines come back to their places is not looked for.
    gCurrent->placedUnknown = true;
    BlockAt(mRecord, blockIndex).flags |= kTeBlockMoved;
    RebuildQuietly(blockIndex);
    if (forgetAfter >= 0)
        ForgetChosenAfter(blockIndex, forgetAfter, before);
    ReapplyLockedBreaks(blockIndex, -1);
}

void MQScriptPageBreaks::RebuildQuietly(std::int32_t blockIndex)
{
    // The engine calls the pass again for this block: not now.
    mOwnRebuild = true;
    try {
        TeRebuildBlockLines(mRecord, blockIndex, nullptr, true);
    } catch (...) {
        mOwnRebuild = false;
        throw;
    }
    mOwnRebuild = false;
}

int MQScriptPageBreaks::SplitAtSentence(std::int32_t blockIndex, int entry, std::int32_t* splitAt)
{
    const MQBreakWindow& w = gCurrent->window;
    if (entry < 1 || !mText->GetBreakDialogueAndActionAtSentences() || w.BeginsParagraph(entry))
        return 0;
    const std::int32_t before = w.GetType(entry - 1);
    const std::int32_t here = w.GetType(entry);
    // A parenthetical is never split.
    const bool alike = (before == W::kDialogue && here == W::kDialogue) || (before == W::kAction && here == W::kAction);
    if (!alike)
        return 0;
    const TeTextBlock& block = BlockAt(mRecord, blockIndex);
    const std::int32_t e = w.GetStart(entry);
    if (e <= block.start || e >= block.end)
        return 0;
    const BlockBytes bytes(*mText, mRecord, block);
    if (IsSentenceEnd(bytes, e - 1))
        return 0;
    std::int32_t s = -1;
    std::int32_t m = -1;
    for (std::int32_t p = e - 1; p >= block.start; --p) {
        const std::uint8_t ch = bytes.GetCharAt(p);
        if (ch == '\r') {
            s = p + 1;
            break;
        }
        if (IsSentenceMark(ch) && IsSentenceEnd(bytes, p)) {
            const std::int32_t g = m >= 0 ? m : p + 1;
            if (g <= p || g >= e || IsPageStartAt(blockIndex, g))
                return 0;
            bytes.Release();
            gCurrent->ruleBreaks.push_back(g);
            gCurrent->sentenceBreaks.push_back(g);
            InsertSorted(mSplits, g);
            gCurrent->Forced(mRecord, blockIndex, g);
            const std::vector<PageStart> before = PageStartsBeforeForcing(blockIndex, g);
            ForceBreak(blockIndex, g);
            PlacedBackAt(blockIndex, ForgetChosenAfter(blockIndex, g, before));
            ReapplyLockedBreaks(blockIndex, g);
            *splitAt = g;
            return 1;
        }
        if (IsVisible(ch) && !IsSentenceMark(ch))
            m = p;
    }
    bytes.Release();
    // No sentence ends before the page does: the paragraph moves whole.
    if (s < 0)
        s = block.start;
    if (s != 0 && !IsPageStartAt(blockIndex, s) && MoveBreakTo(blockIndex, s))
        return 2;
    return 0;
}

void MQScriptPageBreaks::TakeBackSplit(std::int32_t blockIndex, std::int32_t offset)
{
    const auto at = std::find(mSplits.begin(), mSplits.end(), offset);
    if (at == mSplits.end())
        return;
    mSplits.erase(at);
    auto drop = [offset](std::vector<std::int32_t>& list) {
        list.erase(std::remove(list.begin(), list.end(), offset), list.end());
    };
    drop(gCurrent->sentenceBreaks);
    drop(gCurrent->ruleBreaks);
    drop(mChosen);
    PlaceAgainAround(blockIndex, offset);
}

void MQScriptPageBreaks::TakeBackChosen(std::int32_t blockIndex, std::int32_t offset)
{
    mChosen.erase(std::remove(mChosen.begin(), mChosen.end(), offset), mChosen.end());
    PlaceAgainAround(blockIndex, offset);
}

void MQScriptPageBreaks::PlaceAgainAround(std::int32_t blockIndex, std::int32_t offset)
{
    // The line that ends at offset and the one after it are built again.
    TeTextBlock& block = BlockAt(mRecord, blockIndex);
    if (offset <= block.start || offset >= block.end || (block.flags & kTeBlockLinesValid) == 0)
        return;
    TeLineRecord* lines = TeBlockPtr<TeLineRecord>(block.lines);
    const std::int32_t n = TeBlockCount(block.lines);
    std::int32_t first = -1;
    for (std::int32_t i = 0; i < n && lines[i].flags != kTeLineTerminator; ++i) {
        if ((lines[i].flags & kTeLineFirst) != 0 && block.start + lines[i].offset < offset)
            first = i;
    }
    if (first < 0)
        return;
    const std::int32_t from = block.start + lines[first].offset;
    const std::vector<PageStart> before = PageStartsBeforeForcing(blockIndex, from);
    for (std::int32_t i = first, ends = 0; i < n && lines[i].flags != kTeLineTerminator && ends < 2; ++i) {
        lines[i].flags = static_cast<std::uint16_t>(lines[i].flags & ~kTeLineValid);
        if ((lines[i].flags & kTeLineEnd) != 0)
            ++ends;
    }
    block.flags |= kTeBlockRebuild;
    gCurrent->Forced(mRecord, blockIndex, from);
    RebuildQuietly(blockIndex);
    PlacedBackAt(blockIndex, ForgetChosenAfter(blockIndex, from, before));
    ReapplyLockedBreaks(blockIndex, from);
}
