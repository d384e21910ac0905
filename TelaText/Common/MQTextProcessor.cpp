// Text processors and the program-wide list every edit goes through.
#include "TelaText/Common/MQTextProcessor.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextInterface.h"

#include "Common/Foundation/MQPeriodicActionInvoker.h"

#include <algorithm>
#include <limits>

namespace {

// Queues stretches of text that need work and works them off in bounded steps. Registered
// processors sit in one shared list; the static notifiers walk it and pass edits and format
// changes to those bound to the same text. These move the queued ranges along with the text and
// add the changed neighbourhood to the priority region, which ProcessStep empties before the
// normal one. DoPeriodicAction drives the steps unless all processors are paused.
std::vector<MQTextProcessor*>& Processors()
{
    static std::vector<MQTextProcessor*> processors;
    return processors;
}

// Start above end marks "nothing worked yet". No worked range can start at the maximum, so
// ProcessStep recognises its first range by it.
constexpr MQRange kEmpty{std::numeric_limits<std::int32_t>::max(), 0};

} // namespace

MQTextProcessor::MQTextProcessor(MQTextInterface* text, bool registered) : mText(text), mRegistered(registered)
{
    if (registered)
        Processors().push_back(this);
}

MQTextProcessor::~MQTextProcessor()
{
    if (mRegistered) {
        auto& list = Processors();
        const auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end())
            list.erase(it);
    }
    // Reset by hand so the invoker goes before the regions; it is declared ahead of them and would
    // otherwise be destroyed after them.
    mInvoker.reset();
}

void MQTextProcessor::NotifyTextProcessorsOfEdit(MQTextInterface* text, std::int32_t offset, std::int32_t delta)
{
    // Read again after each call: a processor may go meanwhile.
    for (std::size_t i = 0; i < Processors().size(); ++i) {
        MQTextProcessor* processor = Processors()[i];
        if (processor->mText == text)
            processor->OnTextEdited(offset, delta);
    }
}

void MQTextProcessor::NotifyTextProcessorsOfFormats(MQTextInterface* text, const MQRange& range)
{
    for (std::size_t i = 0; i < Processors().size(); ++i) {
        MQTextProcessor* processor = Processors()[i];
        if (processor->mText == text)
            processor->OnFormatsApplied(range);
    }
}

void MQTextProcessor::MarkTextProcessorsDirty(MQTextInterface* text)
{
    for (std::size_t i = 0; i < Processors().size(); ++i) {
        MQTextProcessor* processor = Processors()[i];
        // Queued without priority, so recent edits are still worked first.
        if (processor->mText == text)
            processor->AddRange(processor->GetDocumentRange(), false);
    }
}

namespace {

bool gAllPaused = false;

} // namespace

void MQTextProcessor::SetAllPaused(bool paused)
{
    gAllPaused = paused;
}

bool MQTextProcessor::AreAllPaused()
{
    return gAllPaused;
}

void MQTextProcessor::DoPeriodicAction()
{
    // Checked here and not in ProcessStep, so a direct call of ProcessStep still works while
    // paused.
    if (gAllPaused)
        return;
    // The timer runs on the event loop: nothing may leave.
    MQTelaText::RunGuarded([this] { ProcessStep(GetStepSize()); });
}

MQRange MQTextProcessor::GetDocumentRange() const
{
    return mText->ResolveRange(MQDocumentRangeSpec());
}

MQRange MQTextProcessor::GetVisibleRange() const
{
    return mText->ResolveRange(MQVisibleRangeSpec());
}

MQRange MQTextProcessor::GetSelectionRange() const
{
    return mText->ResolveRange(MQSelectionRangeSpec());
}

MQRangeRegion MQTextProcessor::GetCurrentRegion() const
{
    return mPriorityRegion.empty() ? mRegion : mPriorityRegion;
}

char MQTextProcessor::CharAt(std::int32_t offset) const
{
    if (offset >= mText->GetTextLength())
        return ' ';
    return static_cast<char>(mText->GetCharAt(offset));
}

void MQTextProcessor::AddDirtyRange(const MQRange& range)
{
    // An empty pending range is replaced, not merged: merging {40, 50} with {0, 0} would stretch
    // it to {0, 50}. Otherwise the result spans both ranges and the gap between them.
    if (!(mPending.start < mPending.end))
        mPending = range;
    else
        mPending = MQRange{std::min(mPending.start, range.start), std::max(mPending.end, range.end)};
}

bool MQTextProcessor::HasPendingWork() const
{
    if (!mEnabled)
        return false;
    const MQRangeRegion& region = mPriorityRegion.empty() ? mRegion : mPriorityRegion;
    if (mVisibleOnly)
        return region.Intersects(GetVisibleRange());
    return !region.empty();
}

void MQTextProcessor::AddRange(const MQRange& range, bool priority)
{
    // Requests made while a step runs are dropped, so a processor's own changes do not queue it
    // again; ProcessRange asks for more work through redo.
    if (mProcessing)
        return;
    (priority ? mPriorityRegion : mRegion).AddRange(range);
}

void MQTextProcessor::OnTextEdited(std::int32_t offset, std::int32_t delta)
{
    MQRange r{};
    if (delta >= 1) {
        // Both regions move before the new range is added, and before IsEditOfInterest can end the
        // call, or queued offsets would point at the wrong characters.
        mRegion.AdjustForInsertion(offset, delta);
        mPriorityRegion.AdjustForInsertion(offset, delta);
        r = ExpandRange(MQRange{offset, offset + delta});
    } else {
        // The delta is negative here: offset 10 with -3 removed {10, 13}. What gets queued is the
        // neighbourhood of the joint, {8, 12} by the default ExpandRange.
        const MQRange deleted{offset, offset - delta};
        mRegion.AdjustForDeletion(deleted);
        mPriorityRegion.AdjustForDeletion(deleted);
        r = ExpandRange(MQRange{offset, offset});
    }
    if (!IsEditOfInterest(offset, delta))
        return;
    AddEditedRange(r);
}

void MQTextProcessor::OnFormatsApplied(const MQRange& range)
{
    AddEditedRange(ExpandRange(range));
}

void MQTextProcessor::AddEditedRange(MQRange r)
{
    const MQRange document = GetDocumentRange();
    // Expanding can pass either end of the text: an insertion at 0 would start at -2.
    r.start = std::max(r.start, document.start);
    r.end = std::min(r.end, document.end);
    AddRange(r, true);
}

void MQTextProcessor::ProcessStep(std::int32_t budget)
{
    if (!mEnabled)
        return;
    // Chosen once for the whole step; the normal region waits while the priority one holds
    // anything.
    MQRangeRegion& region = mPriorityRegion.empty() ? mRegion : mPriorityRegion;
    if (region.empty())
        return;
    mProcessing = true;
    MQRange done = kEmpty;
    std::int32_t total = 0;
    std::vector<MQRange> redo;
    const MQRange visible = GetVisibleRange();
    const MQRange document = GetDocumentRange();
    try {
        if (budget > 0) {
            for (std::size_t i = 0; i < region.size() && total < budget; ++i) {
                MQRange range = region[i];
                if (mVisibleOnly) {
                    range.start = std::max(range.start, visible.start);
                    range.end = std::min(range.end, visible.end);
                }
                range.start = std::max(range.start, document.start);
                range.end = std::min(range.end, document.end);
                if (!(range.start < range.end))
                    continue;
                // Cuts the range to the budget left. With 600 and all in view, {0, 400} and {500,
                // 900} are worked as {0, 400} and {500, 700}; {700, 900} stays queued.
                range.end = std::min(range.end, range.start + (budget - total));
                ProcessRange(range, redo);
                if (done.start == kEmpty.start)
                    done.start = range.start;
                done.end = range.end;
                // Counts the range as ProcessRange left it, since it may have moved the bounds.
                total += range.end - range.start;
            }
        }
        // Removed after the loop, so that this does not shift the indexes being walked, and before
        // redo is added, or the removal would take those ranges out again.
        if (done.start < done.end)
            region.RemoveRange(done);
        for (const MQRange& again : redo)
            region.AddRange(again);
        // Nothing could be worked, for instance because the priority ranges are all out of view.
        // They join the normal region, so they no longer hold it back.
        if (total == 0 && !mPriorityRegion.empty()) {
            for (const MQRange& waiting : mPriorityRegion)
                mRegion.AddRange(waiting);
            mPriorityRegion.clear();
        }
        if (mPending.start < mPending.end && mPending.start < visible.end && visible.start < mPending.end)
            RedrawVisible();
    } catch (...) {
        // The flag must be cleared on failure too, or AddRange would drop every later request.
        // When ProcessRange throws, the removal has not happened yet, so its ranges stay queued.
        mPending = MQRange{0, 0};
        mProcessing = false;
        throw;
    }
    mPending = MQRange{0, 0};
    mProcessing = false;
}
