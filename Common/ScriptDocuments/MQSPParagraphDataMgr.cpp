// Streaming the script text's paragraph runs.
#include "Common/ScriptDocuments/MQSPParagraphDataMgr.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObjectVector.h"

MQSPParagraphDataMgr::~MQSPParagraphDataMgr() = default;

void MQSPParagraphDataMgr::AdjustRunsForEdit(std::int32_t lengthChange, const MQTextPosition& position)
{
    // The listener must be told before the base class adjusts the runs, while the removed ones can
    // still be found. A change of -5 is reported as length 5; insertions are not reported.
    if (lengthChange < 0 && mRemovalListener && !mRuns.empty() && GetText())
        mRemovalListener(GetText()->ResolvePositionOf(position), -lengthChange);
    MQParagraphDataMgr<MQSPParagraphRun>::AdjustRunsForEdit(lengthChange, position);
}

void MQSPParagraphDataMgr::Read(MQIStream& stream)
{
    // The view works on the manager's own vector, so reading fills the runs directly.
    MQStreamObjectVector<MQSPParagraphRun> view(&GetRuns());
    stream.ReadObject(view);
}

void MQSPParagraphDataMgr::Write(MQOStream& stream) const
{
    std::vector<MQSPParagraphRun> stored;
    for (const MQSPParagraphRun& run : mRuns) {
        if (!run.IsEmpty())
            stored.push_back(run);
    }
    const MQStreamObjectVector<MQSPParagraphRun> view(&stored);
    stream.WriteObject(view);
}
