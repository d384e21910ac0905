/*
 * Searches a script text in both directions for revision marks, which are either runs with a
 * non-zero custom style or deletion markers kept by the text's deletion manager. The two-way
 * searches look for both kinds separately, take the nearer hit and then widen it over adjoining
 * runs with a matching ID. A deletion alone comes back as an empty range at its offset, and
 * kMQNoRevisionMark means nothing was found. The last search looks at runs only and also hands
 * back the ID.
 */
#include "Common/ScriptDocuments/MQRevisionMarks.h"

#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQDeletionMgr.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaRunIterator.h"

#include <algorithm>
#include <optional>

namespace {

bool Matches(std::int32_t runID, std::int32_t wanted)
{
    // Custom style 0 means unrevised text, so the wildcard accepts every other ID, while a given
    // ID must match exactly: wanted 3 takes 3 and passes over 4.
    return wanted == kMQAnyRevisionMark ? runID != 0 : runID == wanted;
}

MQRange NextRun(MQSPText& text, std::int32_t position, std::int32_t id)
{
    const std::int32_t length = text.GetTextLength();
    position = std::max(position, 0);
    if (position >= length)
        return kMQNoRevisionMark;
    MQTelaRunIterator runs(text, MQRangeSpec(position, length), 0);
    for (MQTelaRun run = runs.Next(); run; run = runs.Next()) {
        if (run.GetLength() > 0 && Matches(run.GetCustomStyle(), id))
            return run.GetRange();
    }
    return kMQNoRevisionMark;
}

// The runs before the position, nearest first; what lies at or after the
// position is cut off.
MQRange PreviousRun(MQSPText& text, std::int32_t position, std::int32_t id)
{
    const std::int32_t end = std::min(position, text.GetTextLength());
    if (end <= 0)
        return kMQNoRevisionMark;
    MQTelaRunIterator runs(text, MQRangeSpec(0, end), 0);
    for (MQTelaRun run = runs.Previous(); run; run = runs.Previous()) {
        if (run.GetLength() > 0 && Matches(run.GetCustomStyle(), id))
            return run.GetRange();
    }
    return kMQNoRevisionMark;
}

MQRange NextDeletion(MQSPText& text, std::int32_t position, std::int32_t id)
{
    // The range reaches one past the text length so that a marker standing at the very end is
    // covered: with 10 characters it ends at 11 and takes in offset 10.
    const std::optional<MQDeletionRun> found =
        text.GetDeletionMgr().FindDeletionInRange(id, MQRange{std::max(position, 0), text.GetTextLength() + 1});
    return found ? MQRange{found->GetOffset(), found->GetOffset()} : kMQNoRevisionMark;
}

// A marker at offset 0 is never found backwards.
MQRange PreviousDeletion(MQSPText& text, std::int32_t position, std::int32_t id)
{
    const MQDeletionMgr& deletions = text.GetDeletionMgr();
    MQRange last = kMQNoRevisionMark;
    // Each hit is remembered and the search resumes one past it, so the loop always advances and
    // the last hit before the position wins. With hits at 4 and 9 and position 12, it resumes from
    // 5, then from 10, and answers 9.
    for (std::int32_t from = 1; from < position;) {
        const std::optional<MQDeletionRun> found = deletions.FindDeletionInRange(id, MQRange{from, position});
        if (!found)
            break;
        last = MQRange{found->GetOffset(), found->GetOffset()};
        from = found->GetOffset() + 1;
    }
    return last;
}

// A tie goes to the deletion marker both ways.
MQRange NearerForward(const MQRange& run, const MQRange& deletion)
{
    if (!IsRevisionMark(run))
        return deletion;
    if (!IsRevisionMark(deletion))
        return run;
    return deletion.start <= run.start ? deletion : run;
}

MQRange NearerBackward(const MQRange& run, const MQRange& deletion)
{
    if (!IsRevisionMark(run))
        return deletion;
    if (!IsRevisionMark(deletion))
        return run;
    // Looking backwards, the nearer mark is the one that ends later: a run 5 to 8 loses to a
    // marker at 8 but wins over one at 7.
    return deletion.end >= run.end ? deletion : run;
}

} // namespace

// The widening also starts from a deletion marker: a marker at 5 in front of a run 5 to 8 gives
// the range 5 to 8. With the wildcard, touching runs of different IDs join as well. Every round
// must push the end further, which is what ends the loop.
MQRange FindNextRevisionMark(MQSPText& text, std::int32_t position, std::int32_t revisionID)
{
    MQRange mark = NearerForward(NextRun(text, position, revisionID), NextDeletion(text, position, revisionID));
    if (!IsRevisionMark(mark))
        return mark;
    // Runs split by other formatting are one revised stretch to the writer.
    for (MQRange next = NextRun(text, mark.end, revisionID);
         IsRevisionMark(next) && next.start <= mark.end && next.end > mark.end;
         next = NextRun(text, mark.end, revisionID))
        mark.end = next.end;
    return mark;
}

// Only the start is widened. The end never passes the position, because the runs are cut off there
// and markers are looked for before it.
MQRange FindPreviousRevisionMark(MQSPText& text, std::int32_t position, std::int32_t revisionID)
{
    MQRange mark =
        NearerBackward(PreviousRun(text, position, revisionID), PreviousDeletion(text, position, revisionID));
    if (!IsRevisionMark(mark))
        return mark;
    // A run that ends where the stretch starts joins it.
    for (MQRange before = PreviousRun(text, mark.start, revisionID);
         IsRevisionMark(before) && before.end >= mark.start && before.end != 0 && before.start < mark.start;
         before = PreviousRun(text, mark.start, revisionID))
        mark.start = before.start;
    return mark;
}

MQRange FindNextRevisedRun(MQSPText& text, std::int32_t position, std::int32_t& revisionID)
{
    const std::int32_t length = text.GetTextLength();
    position = std::max(position, 0);
    if (position >= length)
        return kMQNoRevisionMark;
    MQTelaRunIterator runs(text, MQRangeSpec(position, length), 0);
    for (MQTelaRun run = runs.Next(); run; run = runs.Next()) {
        // Unlike the searches above, this one stops at the first revised run and does not join it
        // with its neighbours. When there is none, revisionID keeps the value the caller passed
        // in.
        if (run.GetCustomStyle() == 0)
            continue;
        if (run.GetEnd() > position)
            revisionID = run.GetCustomStyle();
        return run.GetRange();
    }
    return kMQNoRevisionMark;
}
