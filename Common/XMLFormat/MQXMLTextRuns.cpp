/*
 * Gathers a paragraph's style runs as plain values, and uses such a list to move user data offsets
 * between counting embedded objects and leaving them out. The direction in which the list is
 * walked depends on the sign, so the runs have to be in text order.
 */
#include "Common/XMLFormat/MQXMLTextRuns.h"

#include "Common/ScriptDocuments/MQAbstractParagraphRun.h"
#include "Common/XMLFormat/MQXMLUserDataCollection.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaRunIterator.h"
#include "TelaText/Common/MQTelaText.h"

#include <algorithm>

std::vector<MQXMLTextRun> CollectTextRuns(const MQTelaText& text, const MQRange& range)
{
    std::vector<MQXMLTextRun> runs;
    if (range.start >= range.end)
        return runs;
    MQTelaRunIterator iterator(text, MQRangeSpec(range), 0);
    for (MQTelaRun run = iterator.Next(); run; run = iterator.Next()) {
        // A run may reach past the range: 5 to 20 against 10 to 15 is kept as 10 to 15.
        const MQRange cut{std::max(run.GetStart(), range.start), std::min(run.GetEnd(), range.end)};
        if (cut.start < cut.end)
            runs.push_back({cut, run.GetEmbedRef()});
    }
    return runs;
}

void ShiftUserDataOffsets(MQXML& fragment, const std::vector<MQXMLTextRun>& runs, int sign,
                          const MQAbstractParagraphRun& paragraphRun)
{
    const MQRange& paragraph = paragraphRun.GetRange();
    const int limit = paragraph.end - paragraph.start;
    // Removal goes from the last object back, so that each position is
    // still where the object stands; restoring goes forward.
    const auto shift = [&](const MQXMLTextRun& run) {
        if (run.embed == kTeNoBlock)
            return;
        // An object at 12 to 13 in a paragraph starting at 10 is passed as position 2, with -1 on
        // removal.
        const int length = run.range.end - run.range.start;
        MQXMLUserDataCollection::AdjustOffsets(fragment, sign * length, run.range.start - paragraph.start, limit);
    };
    if (sign < 0)
        std::for_each(runs.rbegin(), runs.rend(), shift);
    else
        std::for_each(runs.begin(), runs.end(), shift);
}
