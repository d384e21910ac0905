// Where the pages of a script break. The engine breaks pages where lines
// stop fitting; screenplay pages never end with a scene heading or a cue,
// never leave one line of action or speech alone at either side of a
// break, never open with a transition, end exactly where pages were
// locked, and may split dialogue and action after a full sentence. The
// pass runs after the engine laid out each block of a script text, looks
// at a window of ten lines around each page break and moves the break by
// forcing a new page earlier (TeForcePageBreak).
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>
#include <memory>
#include <vector>

class MQLockedPageMgr;
struct TeLayoutChange;
struct TeLineState;
struct TeTextBlock;

// What the pass asks of the script text it lays out.
class MQPageBreakText {
public:
    virtual ~MQPageBreakText() = default;
    virtual TeMemRef GetEngineRef() const = 0;
    // The paginate-as element type of the paragraph holding the offset;
    // 2 (General) when no element governs it.
    virtual std::int32_t GetPaginateAsTypeAt(std::int32_t offset) const = 0;
    virtual std::int32_t GetParagraphStart(std::int32_t offset) const = 0;
    // A blank at and past the end.
    virtual std::uint8_t GetCharAt(std::int32_t offset) const = 0;
    virtual std::int32_t GetTextLength() const = 0;
    virtual bool GetBreakDialogueAndActionAtSentences() const = 0;
    virtual const MQLockedPageMgr& GetLockedPageMgr() const = 0;
    // "Document was Paginated", after every block the pass saw.
    virtual void PostPaginated() = 0;
};

// The ten lines around one page break: entries 0 to 4 are the last five
// lines of a page (oldest first), 5 to 9 the first five of the next; an
// entry a page lacks is empty. Entries -1 to kFirst are the lines before
// entry 0 on the same page, as far as the window was filled past them,
// else empty: a speech's cue above its parentheticals, or the heading above
// such a cue.
class MQBreakWindow {
public:
    static constexpr int kSize = 10;
    static constexpr int kAbove = 8;
    static constexpr int kFirst = -kAbove;
    // Element types the rules use.
    static constexpr std::int32_t kSceneHeading = 3;
    static constexpr std::int32_t kAction = 4;
    static constexpr std::int32_t kCharacter = 5;
    static constexpr std::int32_t kParenthetical = 6;
    static constexpr std::int32_t kDialogue = 7;
    static constexpr std::int32_t kTransition = 8;
    // The line flag of a paragraph's first line.
    static constexpr std::int32_t kParagraphStartFlag = 0x0200;

    struct Line {
        std::int32_t start = -1; // text offset
        std::int32_t flags = -1; // the line record's
        std::int32_t page = -1;
        std::int32_t paragraph = -1; // its paragraph's start; -1: ask the text
    };

    // Empties the window and binds it to a text (null: types read as 0).
    void Reset(const MQPageBreakText* text);
    void Clear();
    // Writes the line into entry "head" and advances the head; without a
    // line, an empty entry.
    void Push(const Line* line);
    std::int32_t GetType(int k) const;
    std::int32_t GetStart(int k) const { return Entry(k).line.start; }
    std::int32_t GetFlags(int k) const { return Entry(k).line.flags; }
    std::int32_t GetPage(int k) const { return Entry(k).line.page; }
    bool IsEmpty(int k) const { return Entry(k).line.start < 0; }
    // Entry k's line begins its paragraph.
    bool BeginsParagraph(int k) const;
    // The start of the paragraph that holds entry k's start; -1 when empty.
    std::int32_t ParagraphStartOf(int k) const;

    // For tests: the window as given, entry types set (k from kFirst).
    void SetEntry(int k, const Line& line, std::int32_t type);

private:
    struct Slot {
        Line line;
        mutable std::int32_t type = 0; // 0: not yet computed
    };
    const Slot& Entry(int k) const;

    const MQPageBreakText* mText = nullptr;
    int mHead = 0;
    Slot mSlots[kSize];
    // The last lines pushed out of the ring, the latest at mAboveHead - 1.
    Slot mAbove[kAbove];
    int mAboveHead = 0;
    int mAboveCount = 0;
};

// The break a rule asks for, and the entry a sentence split is tried at
// first (-1 for none). A break of -1 is none.
struct MQBetterBreak {
    std::int32_t offset = -1;
    int splitEntry = -1;
};

// The rules in their order; the first answer wins.
MQBetterBreak FindBetterBreak(const MQBreakWindow& window);
MQBetterBreak SceneHeadingRule(const MQBreakWindow& window);
MQBetterBreak ActionRule(const MQBreakWindow& window);
MQBetterBreak CharacterRule(const MQBreakWindow& window);
MQBetterBreak DialogueRule(const MQBreakWindow& window);
MQBetterBreak TransitionRule(const MQBreakWindow& window);

// Whether the text just before offset i + 1 ends a sentence: the last
// visible character at or before i is ".", "!", "?" or ";" followed by
// white space, and not the end of "Mr.", "Dr.", "Ms.", "St.", "Mrs.",
// "Ave." or "Blvd." standing as a word.
bool IsSentenceEnd(const MQPageBreakText& text, std::int32_t i);

// The pass of one script text: installed on its engine record when the
// text is made, taken off when it goes. The window and the lists of breaks
// of a running pass are the process's (main thread only); a layout of
// another text inside a pass runs with its own and gives the outer pass
// its own back.
class MQScriptPageBreaks {
public:
    explicit MQScriptPageBreaks(std::unique_ptr<MQPageBreakText> text);
    ~MQScriptPageBreaks();
    MQScriptPageBreaks(const MQScriptPageBreaks&) = delete;
    MQScriptPageBreaks& operator=(const MQScriptPageBreaks&) = delete;

    // Puts the pass's hooks into the text's engine record.
    void Install();
    MQPageBreakText& GetText() { return *mText; }
    // Off, the engine breaks the pages alone (for comparisons); on by
    // default. Either way the text must be laid out again.
    void SetEnabled(bool on) { mEnabled = on; }

    // Kept break offsets follow the text's edits.
    void TextChangedAt(std::int32_t offset, std::int32_t delta);

    // The sentence splits in force, and the page starts the rules chose.
    const std::vector<std::int32_t>& GetSentenceSplits() const { return mSplits; }
    const std::vector<std::int32_t>& GetRuleBreaks() const { return mChosen; }
    // Rules passes run, breaks re-examined and page breaks forced since the
    // text was made.
    std::int64_t GetPassCount() const { return mPasses; }
    std::int64_t GetStepCount() const { return mSteps; }
    std::int64_t GetForcedCount() const { return mForced; }

    // The engine's hooks.
    static void LineHook(TeMemRef record, TeLineState* state, std::int16_t verb);
    static void BlockLaidOutHook(TeMemRef record, TeTextBlock* block, TeLayoutChange* change, std::int32_t first,
                                 std::int32_t end, std::int16_t result);

    // The state of one running pass.
    struct Frame;

private:
    static MQScriptPageBreaks* Find(TeMemRef record);

    void LimitLine(TeLineState& state) const;
    // Before the engine builds a block's lines from scratch.
    void ForgetDecisionsOfNewLines(std::int32_t blockIndex);
    void CollectLockedBreaks(std::int32_t blockIndex);
    // The first offset whose lines the pass built again, or -1 when it
    // changed none. Sentence splits of the paragraph holding edited (an
    // offset the engine built lines at after an edit, -1 for none) are
    // decided again. settled: the engine built the lines from edited to
    // settled and left the ones above edited, and below settled unless it
    // is the block's end, where they were; -1 when not known. Then only the
    // breaks the edit reaches are looked at.
    std::int32_t HandleBlock(std::int32_t blockIndex, std::int32_t edited = -1, std::int32_t settled = -1);
    void ApplyLockedBreaks(std::int32_t blockIndex);
    void ReapplyLockedBreaks(std::int32_t blockIndex, std::int32_t after);
    // Over the block's breaks from the page start "start" (-1: the look-back
    // start) on; with stopAt, ends at a page start at or past it while the
    // pass changed no line, as the rest was decided before.
    void ApplyBreakRules(std::int32_t blockIndex, std::int32_t start = -1, std::int32_t stopAt = -1);
    // Just past the end of the paragraph holding offset (its '\r').
    std::int32_t ParagraphEndAfter(std::int32_t blockIndex, std::int32_t offset) const;
    // The start of the paragraph holding offset.
    std::int32_t ParagraphStartAt(std::int32_t blockIndex, std::int32_t offset) const;
    // The first line of the block's second page, or its end.
    std::int32_t SecondPageStart(std::int32_t blockIndex) const;
    // The first line of the page before the one holding offset; -1 when
    // that page does not open in the block.
    std::int32_t PageStartBefore(std::int32_t blockIndex, std::int32_t offset) const;
    bool Fill(std::int32_t blockIndex, std::int32_t after);
    std::int32_t LookBackStart(std::int32_t blockIndex) const;
    void MoveBreakBack(std::int32_t blockIndex, std::int32_t offset);
    // Lays the block out again without the pass looking at it.
    void RebuildQuietly(std::int32_t blockIndex);
    bool IsPageStartAt(std::int32_t blockIndex, std::int32_t offset) const;
    // TeForcePageBreak, counted.
    void ForceBreak(std::int32_t blockIndex, std::int32_t offset);
    bool ForcePageBreakAt(std::int32_t blockIndex, std::int32_t offset);
    bool MoveBreakTo(std::int32_t blockIndex, std::int32_t offset);
    // 1: split at an offset; 2: the paragraph moved whole; 0: no split.
    int SplitAtSentence(std::int32_t blockIndex, int entry, std::int32_t* splitAt);
    void TakeBackSplit(std::int32_t blockIndex, std::int32_t offset);
    // Takes back a page start the rules chose: its lines go where they fit.
    void TakeBackChosen(std::int32_t blockIndex, std::int32_t offset);
    // Builds the line ending at offset and the one after it again, and
    // re-places the lines below.
    void PlaceAgainAround(std::int32_t blockIndex, std::int32_t offset);
    // Whether the window of the break at offset holds a line of the
    // paragraph the engine built lines in after an edit that moved the
    // lines below it.
    bool EditReachesWindow(std::int32_t blockIndex, std::int32_t offset) const;
    // A line of the block that opens a page, and the page.
    struct PageStart {
        std::int32_t offset;
        std::uint32_t page;
        bool operator==(const PageStart&) const = default;
    };
    // The page starts of the block's lines after the one holding offset.
    std::vector<PageStart> PageStartsAfter(std::int32_t blockIndex, std::int32_t offset) const;
    // The same before a break is forced at offset, for ForgetChosenAfter;
    // none when the pass has no use for them.
    std::vector<PageStart> PageStartsBeforeForcing(std::int32_t blockIndex, std::int32_t offset) const;
    // Forgets the starts the rules chose in the block after offset, whose
    // lines were placed again since the page starts were "before" (from
    // PageStartsAfter), but those past the first page that opens where it
    // did while every page start between does too; without them, all.
    // Returns that first page start when every page start after it is as it
    // was, else -1.
    std::int32_t ForgetChosenAfter(std::int32_t blockIndex, std::int32_t offset,
                                   const std::vector<PageStart>& before = {});
    // The lines placed again after a forced break are back in their places
    // from the page start (-1: not known), for the pass's frame.
    void PlacedBackAt(std::int32_t blockIndex, std::int32_t pageStart);
    // The block's lines follow the block before once its lines changed;
    // with forgetAfter, the starts chosen past it are forgotten as above,
    // measured against the lines laid out again.
    void FollowBlockBefore(std::int32_t blockIndex, std::int32_t forgetAfter = -1,
                           const std::vector<PageStart>& before = {});

    std::unique_ptr<MQPageBreakText> mText;
    TeMemRef mRecord = kTeNoBlock;
    // Cleared while the pass lays out a following block itself.
    bool mHookEnabled = true;
    // Set while the pass lays its own block out again.
    bool mOwnRebuild = false;
    // Set while a pass of this text decides the breaks of a block.
    bool mDeciding = false;
    bool mEnabled = true;
    // Kept sorted.
    std::vector<std::int32_t> mSplits;
    std::vector<std::int32_t> mChosen;
    // The locked breaks of the block being built, for the line hook.
    std::vector<std::int32_t> mBlockLocks;
    std::int64_t mPasses = 0;
    std::int64_t mSteps = 0;
    std::int64_t mForced = 0;
};
