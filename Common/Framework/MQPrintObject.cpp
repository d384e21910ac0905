// The print loop.
#include "Common/Framework/MQPrintObject.h"

#include "Common/Foundation/MQStringResource.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQProgressUpdater.h"

namespace {

// Runs a job from BeginDocument to EndDocument, with the page loop between them. Page failures are
// caught inside the loop, told once and remembered in mFailed, which Run combines with the result
// of closing the document.
constexpr std::int32_t kPrintingText = 65028;

} // namespace

MQPrintObject::MQPrintObject(const MQPrintContext& context, const MQString& jobName)
    : mContext(context), mJobName(jobName)
{
}

MQPrintObject::~MQPrintObject() = default;

bool MQPrintObject::Run()
{
    // Cleared first, so a second run does not inherit an earlier failure.
    mFailed = false;
    // Returns with HasFailed still false, since no alert was shown.
    if (!mContext.BeginDocument(mJobName))
        return false;
    try {
        PrintPages();
    } catch (...) {
        // A failure outside the page loop still closes the job.
        mContext.EndDocument();
        // Passed on after the job is closed, so the caller still learns of it.
        throw;
    }
    const bool ended = mContext.EndDocument();
    return ended && !mFailed;
}

MQGraphics MQPrintObject::GetGraphics() { return mContext.GetGraphics(); }

void MQPrintObject::PrintPages()
{
    MQProgressUpdater progress;
    const std::string message = MQStringResource(kPrintingText).GetString() + " " + GetDocumentName().str();
    // The page count only scales the display; PrintPage alone ends the loop.
    progress.Begin(MQString(message), true, GetPageCount(), false);
    WillPrint();
    try {
        int n = 1;
        bool done = false;
        while (!done) {
            mContext.BeginPage();
            // Indexes start at 0 but progress at 1: three pages call PrintPage with 0, 1 and 2 and
            // report 1, 2 and 3.
            done = PrintPage(n - 1);
            mContext.EndPage();
            progress.SetProgress(n);
            ++n;
        }
    } catch (...) {
        // Whatever went wrong, the job is ended and the document told.
        mFailed = true;
        ShowAlert(MQString("An unknown printing error has occurred."), MQString(), kMQButtonsOK,
                  MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
    }
    // Reached after a caught failure too, so the display ends and DidPrint is told either way.
    progress.End();
    DidPrint();
}
