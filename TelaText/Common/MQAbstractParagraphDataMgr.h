// Data kept per paragraph of a text (scene numbers, labels, bookmarks) as
// runs that follow the text's edits. This is the interface; a text without
// paragraph data answers with the shared null manager.
#pragma once

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>
#include <memory>
#include <vector>

class MQAbstractParagraphRun;
class MQTelaText;
class MQTextPosition;

class MQAbstractParagraphDataMgr {
public:
    MQAbstractParagraphDataMgr() = default;
    MQAbstractParagraphDataMgr(const MQAbstractParagraphDataMgr&) = delete;
    MQAbstractParagraphDataMgr& operator=(const MQAbstractParagraphDataMgr&) = delete;
    virtual ~MQAbstractParagraphDataMgr() = default;

    // After the text changed at the position: a change of 0 or less deleted
    // the span from the offset to the offset minus the change.
    virtual void AdjustRunsForEdit(std::int32_t lengthChange, const MQTextPosition& position) = 0;
    // pastEnd: the first run ending beyond the offset (the count when none);
    // else the last run starting at or before it (-1 when none).
    virtual std::int16_t FindRunIndex(const MQTextPosition& position, bool pastEnd) = 0;
    virtual void SetRunAt(const MQAbstractParagraphRun& source, std::int32_t offset) = 0;
    virtual MQAbstractParagraphRun* AddRunAt(const MQTextPosition& position) = 0;
    virtual MQAbstractParagraphRun* FindRun(const MQTextPosition& position) = 0;
    virtual std::unique_ptr<std::vector<MQAbstractParagraphRun*>> GetRunsInRange(const MQRange& range) = 0;
    virtual MQAbstractParagraphRun* GetRunAtIndex(std::int32_t index) = 0;

    // A text that keeps paragraph data sets itself once, when it is made.
    void SetText(MQTelaText* text) { mText = text; }
    MQTelaText* GetText() const { return mText; }

    // The range a run takes after an edit: the paragraph around the given
    // offset, or with useRunStart around the run's start (moved by the
    // change when the edit was at a non-empty run's start).
    MQRange AdjustedRunRange(const MQRange& run, bool useRunStart, std::int32_t lengthChange,
                             std::int32_t offset) const;

private:
    MQTelaText* mText = nullptr;
};

// Every operation answers nothing; its text stays null.
class MQNullParagraphDataMgr : public MQAbstractParagraphDataMgr {
public:
    void AdjustRunsForEdit(std::int32_t, const MQTextPosition&) override {}
    std::int16_t FindRunIndex(const MQTextPosition&, bool) override { return 0; }
    void SetRunAt(const MQAbstractParagraphRun&, std::int32_t) override {}
    MQAbstractParagraphRun* AddRunAt(const MQTextPosition&) override { return nullptr; }
    MQAbstractParagraphRun* FindRun(const MQTextPosition&) override { return nullptr; }
    std::unique_ptr<std::vector<MQAbstractParagraphRun*>> GetRunsInRange(const MQRange&) override
    {
        return std::make_unique<std::vector<MQAbstractParagraphRun*>>();
    }
    MQAbstractParagraphRun* GetRunAtIndex(std::int32_t) override { return nullptr; }

    // The one process-wide null manager.
    static MQNullParagraphDataMgr& Shared();
};
