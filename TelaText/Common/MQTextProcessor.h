// A background worker bound to one text: edits queue their neighbourhood in
// a priority region, and each timer tick works a bounded number of
// characters of the queued ranges through the subclass's ProcessRange.
#pragma once

#include "TelaText/Common/MQRangeRegion.h"

#include "Common/Foundation/MQPeriodicAction.h"

#include <cstdint>
#include <memory>
#include <vector>

class MQPeriodicActionInvoker;
class MQTextInterface;

class MQTextProcessor : public MQPeriodicAction {
public:
    // With registered true every edit of the text reaches the processor.
    MQTextProcessor(MQTextInterface* text, bool registered);
    MQTextProcessor(const MQTextProcessor&) = delete;
    MQTextProcessor& operator=(const MQTextProcessor&) = delete;
    ~MQTextProcessor() override;

    void DoPeriodicAction() override;
    bool MustRunNow() const override { return false; }
    bool HasPendingWork() const override;

    virtual void AddRange(const MQRange& range, bool priority);
    virtual std::int32_t GetStepSize() const { return mStepSize; }
    virtual void ProcessStep(std::int32_t budget);
    // The two characters around an edit that its work takes in.
    virtual MQRange ExpandRange(const MQRange& range) const { return MQRange{range.start - 2, range.end + 2}; }

    void OnTextEdited(std::int32_t offset, std::int32_t delta);
    void OnFormatsApplied(const MQRange& range);

    MQTextInterface* GetText() const { return mText; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }
    void SetVisibleOnly(bool visibleOnly) { mVisibleOnly = visibleOnly; }
    void SetStepSize(std::int32_t size) { mStepSize = size; }
    MQRange GetDocumentRange() const;
    MQRange GetVisibleRange() const;
    MQRange GetSelectionRange() const;
    MQRange GetPendingRange() const { return mPending; }
    // The priority region when it holds work, else the normal one.
    MQRangeRegion GetCurrentRegion() const;
    const MQRangeRegion& GetRegion() const { return mRegion; }
    const MQRangeRegion& GetPriorityRegion() const { return mPriorityRegion; }
    // A blank at the end of the text.
    char CharAt(std::int32_t offset) const;
    void AddDirtyRange(const MQRange& range);

    // Every registered processor of the text hears of the edit.
    static void NotifyTextProcessorsOfEdit(MQTextInterface* text, std::int32_t offset, std::int32_t delta);
    // Queues the whole text of every registered processor of it.
    static void MarkTextProcessorsDirty(MQTextInterface* text);
    // Every registered processor of the text queues the range, whatever its
    // IsEditOfInterest said: a paste applies the pasted paragraph formats
    // only after the edit was heard.
    static void NotifyTextProcessorsOfFormats(MQTextInterface* text, const MQRange& range);
    // While paused (a completion list shows) no processor runs a step; the
    // work stays queued.
    static void SetAllPaused(bool paused);
    static bool AreAllPaused();

protected:
    // Works one range; may move its bounds (the step counts what it leaves)
    // and append ranges to be worked again.
    virtual void ProcessRange(MQRange& range, std::vector<MQRange>& redo) = 0;
    // Asked when the step changed text in view.
    virtual void RedrawVisible() {}
    // Whether an edit (delta characters at offset, negative for a deletion)
    // gives the processor work; the queued ranges move with it either way.
    virtual bool IsEditOfInterest(std::int32_t /*offset*/, std::int32_t /*delta*/) const { return true; }
    // Made by the subclass through the periodic action factory.
    std::unique_ptr<MQPeriodicActionInvoker> mInvoker;

private:
    // The edit's range, within the text, queued first.
    void AddEditedRange(MQRange r);
    MQTextInterface* mText;
    bool mEnabled = false;
    bool mVisibleOnly = true;
    std::int32_t mStepSize = 600;
    MQRangeRegion mRegion;
    MQRangeRegion mPriorityRegion;
    MQRange mPending{0, 0};
    bool mProcessing = false;
    bool mRegistered = false;
};
