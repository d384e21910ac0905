// The paragraph data manager interface's shared pieces.
#include "TelaText/Common/MQAbstractParagraphDataMgr.h"

#include "TelaText/Common/MQTelaText.h"

MQRange MQAbstractParagraphDataMgr::AdjustedRunRange(const MQRange& run, bool useRunStart, std::int32_t lengthChange,
                                                     std::int32_t offset) const
{
    std::int32_t anchor = offset;
    // With a lengthChange of 3 at the start of a run 10..20, the anchor is 13, so the paragraph is
    // looked up where the run's own text now begins; an empty run stays at 10.
    if (useRunStart)
        anchor = offset == run.start && run.start < run.end ? run.start + lengthChange : run.start;
    if (!mText)
        return run;
    return mText->ParagraphRangeAt(anchor);
}

MQNullParagraphDataMgr& MQNullParagraphDataMgr::Shared()
{
    static MQNullParagraphDataMgr manager;
    return manager;
}
