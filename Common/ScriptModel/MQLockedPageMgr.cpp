// Locked pages and their page runs.
#include "Common/ScriptModel/MQLockedPageMgr.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQLockedPageText.h"
#include "Common/ScriptModel/MQRevisionMgr.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObjectVector.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Past Z the codes simply go on: labels never wrap to two letters.
std::string Letter(std::int32_t index)
{
    return std::string(1, static_cast<char>(65 + index));
}

} // namespace

MQLockedPageMgr::MQLockedPageMgr() = default;

MQLockedPageMgr::~MQLockedPageMgr() = default;

// Labels are brought up to date last, after the unusable runs are gone, so that those take no part
// in the numbering.
void MQLockedPageMgr::Read(MQIStream& stream)
{
    // Into a new list first: a damaged record changes nothing.
    std::vector<MQPageRun> read;
    MQStreamObjectVector<MQPageRun> runs(&read);
    stream.ReadObject(runs);
    mRuns = std::move(read);
    // A run at a negative offset can start no page; besides the terminator
    // only damage writes one, and it would break every position scan.
    std::erase_if(mRuns, [](const MQPageRun& run) { return run.IsTerminator() || run.Position < 0; });
    UpdatePageNumbers();
}

void MQLockedPageMgr::Write(MQOStream& stream) const
{
    // The terminator goes onto a copy, so the runs in memory stay without one. An empty list is
    // written without a terminator.
    std::vector<MQPageRun> runs = mRuns;
    if (!runs.empty())
        runs.push_back(MQPageRun::Terminator());
    const MQStreamObjectVector<MQPageRun> vector(&runs);
    stream.WriteObject(vector);
}

bool MQLockedPageMgr::HasAPages() const
{
    return std::any_of(mRuns.begin(), mRuns.end(), [](const MQPageRun& run) { return run.LockLevel > 0; });
}

// Unlike Read, this does not filter negative positions in general; UpdatePageNumbers drops just
// the runs at -1, counting them as deleted pages.
void MQLockedPageMgr::SetPageRuns(const std::vector<MQPageRun>& runs)
{
    mRuns = runs;
    UpdatePageNumbers();
}

std::int32_t MQLockedPageMgr::FirstPageNumber() const
{
    return mText ? mText->GetFirstPageNumber() : 1;
}

std::int32_t MQLockedPageMgr::PageOf(std::int32_t offset) const
{
    return mText ? mText->GetPageOfOffset(offset) : 0;
}

std::int32_t MQLockedPageMgr::PageStart(std::int32_t page) const
{
    return mText ? mText->GetPageRange(page).start : 0;
}

// Counts later runs with the same letter at the same level, stopping at the first run of a
// shallower level. With deeper set it looks one level down for the letter A instead. Each match
// becomes an "a" in front of the letter: if a page is inserted between 5 and an existing 5A, it
// also has level 1 and index 0, finds one match and is labelled 5aA, so 5A keeps its name.
std::int32_t MQLockedPageMgr::CountFollowingMatches(std::size_t index, bool deeper) const
{
    const std::int32_t level = mRuns[index].LockLevel + (deeper ? 1 : 0);
    const std::int32_t letter = deeper ? 0 : mRuns[index].LevelIndex;
    std::int32_t count = 0;
    for (std::size_t i = index + 1; i < mRuns.size() && mRuns[i].LockLevel >= level; ++i) {
        if (mRuns[i].LockLevel == level && mRuns[i].LevelIndex == letter)
            ++count;
    }
    return count;
}

std::string MQLockedPageMgr::RunLabel(std::size_t index) const
{
    // A stored label wins over the computed one, so later insertions do not rename a page.
    if (!mRuns[index].PageNumber.empty())
        return mRuns[index].PageNumber;
    std::int32_t wanted = mRuns[index].LockLevel;
    std::string suffix;
    // Walks back from the run through its ancestors, one level shallower each time, putting
    // letters in front of the suffix. With first page 1 and runs of (level, index) (0, 4), (1, 0),
    // (2, 1), the last gives B, then AB, then 5AB.
    for (std::size_t i = index + 1; i-- > 0;) {
        const MQPageRun& run = mRuns[i];
        if (run.LockLevel != wanted)
            continue;
        if (wanted == 0)
            return std::to_string(std::int64_t{FirstPageNumber()} + run.LevelIndex) + suffix;
        suffix = std::string(static_cast<std::size_t>(CountFollowingMatches(i, false)), 'a') +
                 Letter(run.LevelIndex) + suffix;
        wanted = run.LockLevel - 1;
    }
    // A deeper run with no ancestor of level 0 (a hand-edited file): its
    // letters follow the first page.
    return std::to_string(FirstPageNumber()) + suffix;
}

// Finds the label shown for the page at an offset. Run s is the last one starting at or before it,
// 0 if there is none; q is the first one starting behind it, n if there is none. Comparing the
// page of s with the page of the offset tells whether the text is on the locked page itself or has
// run over onto further pages. Pass paginate as false only when the layout is current.
std::string MQLockedPageMgr::GetPageNumberText(std::int32_t offset, bool paginate)
{
    if (mRuns.empty())
        return std::string();
    if (paginate && mText)
        mText->Paginate();
    const std::size_t n = mRuns.size();
    std::size_t s = 0;
    for (std::size_t i = n; i-- > 0;) {
        if (mRuns[i].Position != -1 && mRuns[i].Position <= offset) {
            s = i;
            break;
        }
    }
    std::size_t q = n;
    for (std::size_t i = 0; i < n; ++i) {
        if (mRuns[i].Position > offset) {
            q = i;
            break;
        }
    }
    const std::int32_t c = PageOf(mRuns[s].Position);
    const std::int32_t a = PageOf(offset);
    // Labels of pages added after the lock may pass the largest int32.
    const std::int64_t first = FirstPageNumber();
    if (a == c) {
        if (c != 0 || s == 0) {
            std::string label = RunLabel(s);
            // Runs marked -1 between s and q extend the label to a range: if s is labelled 5 and
            // the last of them 7, the page shows 5-7.
            if (q != s + 1) {
                std::size_t t = q;
                if (!(q == 0 || (q != n && mRuns[q].Position == -1)))
                    t = q - 1;
                if (t < n) {
                    label += '-';
                    label += RunLabel(t);
                }
            }
            return label;
        }
        // More than one run starts at or before an offset on page 0. As q then counts those runs,
        // three of them with first page number 1 give 1-3.
        return std::to_string(first) + "-" + std::to_string(first - 1 + static_cast<std::int64_t>(q));
    }
    // Text that overflowed after the lock, on pages behind run s.
    if (q == n)
        return std::to_string(first + mRuns[s].LevelIndex + (a - c));
    std::size_t t = q;
    if (!(mRuns[q].Position == -1 || q == 0))
        t = q - 1;
    // Between two locked pages the overflow gets letters under the run before q, A for the first
    // extra page. If 5A is already locked, the page between 5 and 5A shows 5aA, the same label
    // LockPages would give it.
    return RunLabel(t) + std::string(static_cast<std::size_t>(CountFollowingMatches(t, true)), 'a') +
           Letter(a - c - 1);
}

void MQLockedPageMgr::UpdatePageNumbers()
{
    // Labels are frozen once computed: without the text's pages they would
    // be frozen wrong.
    // Laying a whole script out is only needed for a run still without a
    // label: a script read with its labels (or without locked pages) opens
    // without it.
    const bool unlabelled =
        std::any_of(mRuns.begin(), mRuns.end(), [](const MQPageRun& run) { return run.PageNumber.empty(); });
    if (!mText || !unlabelled) {
        RemoveDeletedRuns();
        return;
    }
    // Laid out once here; the loop passes false so that each run does not start another layout.
    mText->Paginate();
    for (MQPageRun& run : mRuns) {
        if (run.PageNumber.empty())
            run.PageNumber = GetPageNumberText(run.Position, false);
    }
    RemoveDeletedRuns();
}

// Gives the start offset of the page with this label, or of the last page before the numbers pass
// the wanted one: asking for 7 among pages 5, 6 and 8 gives the start of 6. The result 0 may mean
// the first page or that no text is set.
std::int32_t MQLockedPageMgr::FindPageByNumberText(const std::string& label)
{
    if (!mText)
        return 0;
    mText->Paginate();
    const std::int32_t wanted = StringToInt(label);
    std::int32_t last = 0;
    // Bounded by the page count: a script whose pages have run out (an
    // empty one) must not be walked without end.
    const std::int32_t pages = mText->GetPageCount();
    for (std::int32_t i = 0; i < pages; ++i) {
        const std::int32_t s = PageStart(i);
        // A start that repeats means the pages no longer advance, so the search ends there.
        if (s != 0 && s == last)
            return last;
        const std::string shown = GetPageNumberText(s, false);
        if (wanted < StringToInt(shown))
            return last;
        last = s;
        // Checked after the number test, so a page with an equal number but another suffix is
        // passed over and the search goes on.
        if (EqualsIgnoringCase(shown, label))
            return s;
    }
    return last;
}

bool MQLockedPageMgr::HasPageNumberText(const std::string& label) const
{
    // Compares exactly, including case, unlike FindPageByNumberText, and sees stored labels only.
    return std::any_of(mRuns.begin(), mRuns.end(), [&](const MQPageRun& run) { return run.PageNumber == label; });
}

// The pointer leads into the run vector and is valid until runs are added or removed.
MQPageRun* MQLockedPageMgr::FindRunAtPosition(std::int32_t offset)
{
    for (MQPageRun& run : mRuns) {
        if (run.Position == offset)
            return &run;
    }
    return nullptr;
}

bool MQLockedPageMgr::IsLockedPageStart(std::int32_t offset) const
{
    for (const MQPageRun& run : mRuns) {
        if (run.Position == -1)
            continue;
        if (run.Position == offset)
            return true;
        // Relies on ascending positions; runs at -1 are skipped above because they have no place
        // in that order.
        if (run.Position > offset)
            break;
    }
    return false;
}

std::int32_t MQLockedPageMgr::GetRunPageIndex(std::int32_t offset, bool paginate)
{
    if (mRuns.empty())
        return -1;
    if (paginate && mText)
        mText->Paginate();
    // An offset in front of every run is counted to the first run's page.
    const MQPageRun* holder = &mRuns.front();
    for (std::size_t i = mRuns.size(); i-- > 0;) {
        if (mRuns[i].Position != -1 && mRuns[i].Position <= offset) {
            holder = &mRuns[i];
            break;
        }
    }
    return PageOf(holder->Position);
}

std::int32_t MQLockedPageMgr::GetPageRevisionIndex(std::int32_t page)
{
    if (!mText)
        return -1;
    // Pages that overflowed from a locked page are judged together with it: if page 6 overflows
    // from a run on page 4, the range goes from the start of 4 to the end of 6. Without runs the
    // page stands alone.
    std::int32_t lockedPage = GetRunPageIndex(PageStart(page), true);
    if (lockedPage < 0)
        lockedPage = page;
    const MQRange range(mText->GetPageRange(lockedPage).start, mText->GetPageRange(page).end);
    std::int32_t highest = -1;
    if (const MQRevisionMgr* revisions = mText->GetRevisionMgr()) {
        highest = revisions->GetHighestRevisionInRange(mText->GetRevisionRuns(), range);
        // Deleted text has no characters left to carry a revision run, so its marks are asked for
        // separately and the higher index counts.
        if (const MQDeletionMgr* deletions = mText->GetDeletionMgr())
            highest = std::max(highest, deletions->GetHighestRevisionInRange(*revisions, range));
    }
    return highest;
}

// Needs a run exactly at the offset. The answer -1 covers both no such run and no revision
// manager.
std::int32_t MQLockedPageMgr::GetCreationRevisionIndex(std::int32_t offset) const
{
    const MQRevisionMgr* revisions = mText ? mText->GetRevisionMgr() : nullptr;
    for (const MQPageRun& run : mRuns) {
        if (run.Position == offset)
            return revisions ? revisions->GetIndexOfID(run.RevisionIDAtPageCreation) : -1;
    }
    return -1;
}

std::int32_t MQLockedPageMgr::NextLockedBreak(std::int32_t after, const MQRange& range) const
{
    // Starts at the second run, so the first is not reported as a break. With runs at 0, 100 and
    // 200, after 100 and range [0, 250), the answer is 200.
    for (std::size_t i = 1; i < mRuns.size(); ++i) {
        const std::int32_t p = mRuns[i].Position;
        if (p == -1 || p <= after)
            continue;
        if (p >= range.end)
            return -1;
        if (p >= range.start)
            return p;
    }
    return -1;
}

std::int32_t MQLockedPageMgr::CountDeletedPagesInRange(const MQRange& range) const
{
    std::int32_t sum = 0;
    const MQPageRun* last = nullptr;
    for (const MQPageRun& run : mRuns) {
        if (run.Position >= range.start && run.Position < range.end) {
            sum += run.Deleted;
            last = &run;
        }
    }
    if (!last)
        return 0;
    if (!mText)
        return sum;
    // A run's Deleted count stands for pages that followed it. When the range ends on the last
    // run's own page, those lie beyond the range and are taken off again: counts 1 and 2 give 1
    // there, but 3 if the range ends on a later page.
    const MQRange page = mText->GetPageRange(PageOf(last->Position));
    if (range.end < page.start || range.end > page.end)
        return sum;
    return sum - last->Deleted;
}

bool MQLockedPageMgr::BlocksDeletionKey(std::uint32_t keyCode) const
{
    if ((keyCode != MQKey::kDelete && keyCode != MQKey::kFwdDelete) || mRuns.empty() || !mText)
        return false;
    const MQRange selection = mText->GetSelection();
    if (selection.start != selection.end)
        return false;
    // In both cases d is the offset right behind the character the key would remove. With a locked
    // page at 100, the backward key is blocked at caret 100 and the forward key at caret 99, since
    // either would join text across the break.
    const std::int32_t d = keyCode == MQKey::kDelete ? selection.start : selection.start + 1;
    for (std::size_t i = 1; i < mRuns.size(); ++i) {
        if (mRuns[i].Position == d)
            return true;
        if (mRuns[i].Position > d)
            break;
    }
    return false;
}

// Looks at the first end runs only and answers none when no run of level 0 is among them.
std::int32_t MQLockedPageMgr::LargestLevelZeroIndex(std::size_t end, std::int32_t none) const
{
    bool found = false;
    std::int32_t largest = 0;
    for (std::size_t i = 0; i < end && i < mRuns.size(); ++i) {
        if (mRuns[i].LockLevel == 0) {
            largest = found ? std::max(largest, mRuns[i].LevelIndex) : mRuns[i].LevelIndex;
            found = true;
        }
    }
    return found ? largest : none;
}

// The first lock gives every page a run of level 0. A later lock keeps the existing runs and adds
// one for each page start that has none: behind the last run as the next whole number, between two
// runs as a lettered page.
void MQLockedPageMgr::LockPages()
{
    if (!mText)
        return;
    mText->Paginate();
    const std::int32_t n = mText->GetPageCount();
    // A first page number whose pages would count past the largest label
    // is refused.
    if (std::int64_t{FirstPageNumber()} + n - 1 > std::numeric_limits<std::int32_t>::max()) {
        mText->Beep();
        return;
    }
    if (mRuns.empty()) {
        for (std::int32_t i = 0; i < n; ++i)
            mRuns.emplace_back(PageStart(i), i, 0, std::string());
    } else {
        const MQRevisionMgr* revisions = mText->GetRevisionMgr();
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t s = PageStart(i);
            if (std::any_of(mRuns.begin(), mRuns.end(), [&](const MQPageRun& run) { return run.Position == s; }))
                continue;
            auto later = std::find_if(mRuns.begin(), mRuns.end(), [&](const MQPageRun& run) { return run.Position > s; });
            if (later == mRuns.end()) {
                mRuns.emplace_back(s, 1 + LargestLevelZeroIndex(mRuns.size(), 0), 0, std::string());
                continue;
            }
            // Placed by the level pass below.
            MQPageRun added(s, -1, -1, std::string());
            // Asked before the insert. Once the new run exists, the range would begin at this page
            // instead of at the locked page in front of it.
            const std::int32_t revision = GetPageRevisionIndex(PageOf(s));
            added.RevisionIDAtPageCreation = revisions ? revisions->GetIDAtIndex(revision) : -1;
            mRuns.insert(later, added);
        }
        // Gives each group of new runs the level below the run in front of it, indexed from 0. Two
        // new pages behind 5 (level 0) get level 1 and indexes 0 and 1, so 5A and 5B; behind 5A
        // they get level 2, so 5AA and 5AB.
        std::int32_t k = 0;
        std::int32_t m = 0;
        for (MQPageRun& run : mRuns) {
            if (run.LockLevel == -1) {
                run.LevelIndex = k++;
                run.LockLevel = m;
            } else {
                k = 0;
                m = run.LockLevel + 1;
            }
        }
    }
    // Fills in labels for the new runs; those that already have one keep it.
    UpdatePageNumbers();
}

// Drops the runs behind the offset and locks the pages after its page again as whole numbers,
// continuing from the highest index left: if that is 4, the next runs get 5 and 6. Their labels
// stay empty, so RunLabel derives them until UpdatePageNumbers stores them.
void MQLockedPageMgr::RelockPages(std::int32_t offset)
{
    if (!mText)
        return;
    mText->Paginate();
    const std::int32_t n = mText->GetPageCount();
    const std::int32_t page = PageOf(offset);
    auto later = std::find_if(mRuns.begin(), mRuns.end(), [&](const MQPageRun& run) { return run.Position > offset; });
    mRuns.erase(later, mRuns.end());
    mText->InvalidateLayout(MQRange(0, mText->GetTextLength()));
    std::int32_t m = LargestLevelZeroIndex(mRuns.size(), 0);
    for (std::int32_t d = page + 1; d < n; ++d)
        mRuns.emplace_back(PageStart(d), ++m, 0, std::string());
}

void MQLockedPageMgr::AddLockedPage(std::int32_t offset)
{
    std::size_t i = 0;
    // The size of the vector stands for no earlier run; the level is then taken from the following
    // one.
    std::size_t previous = mRuns.size();
    std::int32_t largest = 0;
    for (; i < mRuns.size() && (mRuns[i].Position == -1 || mRuns[i].Position < offset); ++i) {
        if (mRuns[i].Position != -1)
            previous = i;
        if (mRuns[i].LockLevel == 0)
            largest = std::max(largest, mRuns[i].LevelIndex);
    }
    if (i == mRuns.size()) {
        mRuns.emplace_back(offset, largest + 1, 0, std::string());
    } else if (mRuns[i].Position != offset) {
        // The new page takes the level of the run in front and the index of the run behind, whose
        // siblings then move up by one. With level 0 indexes 0, 1, 2 at 0, 100, 200, a page added
        // at 150 gets 2 and the old 2 becomes 3.
        const std::int32_t level = previous < mRuns.size() ? mRuns[previous].LockLevel : mRuns[i].LockLevel;
        const std::int32_t index = mRuns[i].LevelIndex;
        mRuns.insert(mRuns.begin() + static_cast<std::ptrdiff_t>(i), MQPageRun(offset, index, level, std::string()));
        LowerLevelIndexes(i + 1, level, -1);
    }
    UpdatePageNumbers();
    if (mText)
        mText->InvalidateLayout(mText->GetSelection());
}

void MQLockedPageMgr::LowerLevelIndexes(std::size_t from, std::int32_t level, std::int32_t by)
{
    // Changes the siblings only: deeper runs are stepped over, and the first shallower run ends
    // the group. A negative by raises the indexes.
    for (std::size_t i = from; i < mRuns.size() && mRuns[i].LockLevel >= level; ++i) {
        if (mRuns[i].LockLevel == level)
            mRuns[i].LevelIndex -= by;
    }
}

void MQLockedPageMgr::UnlockPage(std::int32_t offset)
{
    if (mRuns.empty())
        return;
    auto later = std::find_if(mRuns.begin(), mRuns.end(), [&](const MQPageRun& run) { return run.Position > offset; });
    const std::size_t holder = later == mRuns.end() ? mRuns.size() - 1
                                                    : static_cast<std::size_t>(later - mRuns.begin()) - 1;
    // An offset before every run (later is the first run) counts as the first page too.
    if (later == mRuns.begin() || holder == 0) {
        if (mText)
            mText->RunCannotUnlockFirstPageAlert();
        return;
    }
    // Later siblings close the gap before the erase, while holder is still a valid index. Labels
    // already stored are not changed.
    LowerLevelIndexes(holder + 1, mRuns[holder].LockLevel, 1);
    mRuns.erase(mRuns.begin() + static_cast<std::ptrdiff_t>(holder));
    if (mText)
        mText->InvalidateLayout(mText->GetSelection());
}

void MQLockedPageMgr::UnlockPages(bool all)
{
    // Takes off one level per call, deepest first: with levels 0, 1 and 2, the first call removes
    // level 2 and the next level 1. With whole pages alone, or with all set, everything goes.
    if (!all && HasAPages()) {
        const std::int32_t top =
            std::max_element(mRuns.begin(), mRuns.end(), [](const MQPageRun& a, const MQPageRun& b) {
                return a.LockLevel < b.LockLevel;
            })->LockLevel;
        std::erase_if(mRuns, [&](const MQPageRun& run) { return run.LockLevel == top; });
        return;
    }
    mRuns.clear();
}

void MQLockedPageMgr::AdjustCurrentLockedPage(std::int32_t offset)
{
    if (mRuns.empty() || !mText)
        return;
    std::size_t p = 0;
    for (std::size_t i = mRuns.size(); i-- > 0;) {
        if (mRuns[i].Position != -1 && mRuns[i].Position <= offset) {
            p = i;
            break;
        }
    }
    std::size_t n = mRuns.size() - 1;
    for (std::size_t i = 0; i < mRuns.size(); ++i) {
        if (mRuns[i].Position != -1 && mRuns[i].Position > offset) {
            n = i;
            break;
        }
    }
    std::vector<std::string> labels;
    // Offers the page at the offset and the one after it; on the last locked page both are the
    // same run and one label is offered.
    for (std::size_t i = p; i <= n; ++i)
        labels.push_back(RunLabel(i));
    const MQLockedPageText::PageChoice choice = mText->RunAdjustPageDialog(labels);
    if (choice.cancelled)
        return;
    if (choice.index >= 0 && static_cast<std::size_t>(choice.index) < labels.size()) {
        // The dialog's index counts from p: with p at 3, choice 1 means run 4.
        const std::size_t chosen = p + static_cast<std::size_t>(choice.index);
        MQPageRun& run = mRuns[chosen];
        const std::int32_t start = mText->GetParagraphStart(mText->GetSelection().start);
        // The runs stay ordered: a break cannot move onto or past a
        // neighbouring locked page.
        const bool ordered = (chosen == 0 || mRuns[chosen - 1].Position < start) &&
                             (chosen + 1 == mRuns.size() || start < mRuns[chosen + 1].Position);
        // The first page must stay at the start of the script, so its run is refused too.
        if ((run.LevelIndex == 0 && run.LockLevel == 0) || !ordered)
            mText->Beep();
        else
            run.Position = start;
    }
    mText->InvalidateLayout(MQRange(0, mText->GetTextLength()));
}

void MQLockedPageMgr::SetPageNumberText(std::int32_t offset, const std::string& label)
{
    MQPageRun* holder = nullptr;
    for (MQPageRun& run : mRuns) {
        if (run.Position > offset)
            break;
        holder = &run;
    }
    // A non-empty label is kept by UpdatePageNumbers from now on; an empty one has it computed
    // again there.
    if (holder)
        holder->PageNumber = label;
}

void MQLockedPageMgr::AdjustPositions(std::int32_t delta, std::int32_t offset)
{
    if (delta == 0)
        return;
    // Widened to 64 bits so that the sum cannot overflow.
    const std::int64_t removedEnd = static_cast<std::int64_t>(offset) + std::llabs(delta);
    auto first = std::find_if(mRuns.begin(), mRuns.end(),
                              [&](const MQPageRun& run) { return run.Position != -1 && run.Position > offset; });
    for (auto run = first; run != mRuns.end(); ++run) {
        if (run->Position == -1)
            continue;
        // Runs at the offset itself stay put. With delta -10 at offset 50, a run at 55 collapses
        // to 50 and one at 70 moves to 60. Collapsed runs now share a position, which the merge
        // below resolves.
        if (delta > 0 || run->Position >= removedEnd)
            run->Position += delta;
        else
            run->Position = offset;
    }
    MergeCollapsedRuns();
}

std::string MQLockedPageMgr::JoinPageNumbers(const std::string& first, const std::string& second)
{
    const std::size_t a = first.find('-');
    const std::size_t b = second.find('-');
    // Keeps the outer ends of both labels: 3-4 and 5 give 3-5, while 3 and 4-6 give 3-6.
    return first.substr(0, a) + "-" + (b == std::string::npos ? second : second.substr(b + 1));
}

void MQLockedPageMgr::MergeCollapsedRuns()
{
    if (mRuns.size() < 2)
        return;
    const std::int32_t length = mText ? mText->GetTextLength() : -1;
    bool labelled = false;
    std::size_t i = 0;
    while (i < mRuns.size() && mRuns.size() >= 2) {
        // A run has no text left when the next one starts at the same offset or when it starts at
        // the end of the text.
        const bool collapsed = (i + 1 < mRuns.size() && mRuns[i].Position == mRuns[i + 1].Position) ||
                               mRuns[i].Position == length;
        if (!collapsed) {
            ++i;
            continue;
        }
        // Every label is fixed before two are joined.
        if (!labelled) {
            UpdatePageNumbers();
            labelled = true;
        }
        // The run in front takes over the label, and i stays where it is because the next run has
        // moved into its place. Runs 1, 2, 3 at 0, 50, 50 become 1-2 at 0 and 3 at 50.
        if (i > 0) {
            mRuns[i - 1].PageNumber = JoinPageNumbers(mRuns[i - 1].PageNumber, mRuns[i].PageNumber);
            mRuns[i].Position = -1;
            RemoveDeletedRuns();
        } else {
            // The first run has none in front of it, so the next one takes over its label. The
            // loop stops at one run, so even an emptied script keeps one.
            mRuns[1].PageNumber = JoinPageNumbers(mRuns[0].PageNumber, mRuns[1].PageNumber);
            mRuns[0].Position = -1;
            RemoveDeletedRuns();
            i = 0;
        }
    }
}

void MQLockedPageMgr::RemoveDeletedRuns()
{
    std::vector<MQPageRun> kept;
    kept.reserve(mRuns.size());
    std::int32_t pending = 0;
    for (const MQPageRun& run : mRuns) {
        if (run.Position == -1) {
            // A removed run counts as one page plus the pages it already stood for: if it had
            // Deleted 2, the run kept in front of it gains 3.
            pending += run.Deleted + 1;
            continue;
        }
        // Pages removed in front of the first kept run have no run to carry them, so they are not
        // counted.
        if (!kept.empty())
            kept.back().Deleted += pending;
        pending = 0;
        kept.push_back(run);
    }
    if (!kept.empty())
        kept.back().Deleted += pending;
    mRuns = std::move(kept);
}
