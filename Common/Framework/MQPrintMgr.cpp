// Print managers.
#include "Common/Framework/MQPrintMgr.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQPrintContext.h"
#include "Common/Framework/MQPrintObject.h"

// Runs a print job in two steps, Setup and DoPrint, with the session open from construction on.
// The session keeps to the specification given here, even after SetPrintSpec.
MQPrintMgr::MQPrintMgr(const MQPrintSpec& spec, MQDocument* document)
    : mSpec(spec), mSession(std::make_unique<MQPrintSession>(spec)), mDocument(document)
{
}

MQPrintMgr::~MQPrintMgr() { mSession.reset(); }

// A cancelled Setup skips DoPrint.
bool MQPrintMgr::Print() { return Setup() && DoPrint(); }

bool MQPrintMgr::FinishJob(MQPrintContext& context, const MQPrintObject& job, bool printed, bool anyPage)
{
    return FinishJob(context, job.HasFailed(), printed, anyPage);
}

bool MQPrintMgr::FinishJob(MQPrintContext& context, bool jobFailed, bool printed, bool anyPage)
{
    // Output is finished even for a failed or empty job, but kept only when pages were printed.
    const bool finished = context.FinishOutput(printed && anyPage);
    // No alert for an empty job or one whose failure was already told. If the document never
    // began, jobFailed and printed are both false, so the alert below appears.
    if (!anyPage || jobFailed || (printed && finished))
        return printed && finished;
    const MQString failure = context.GetFailure();
    ShowAlert(MQString("The document could not be printed."),
              failure.empty() ? MQString("The print job could not be completed.") : failure, kMQButtonsOK,
              MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
    return false;
}
