// The script text's paragraph data, streamed as one vector of runs.
#pragma once

#include "Common/ScriptDocuments/MQParagraphDataMgr.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <functional>

class MQSPParagraphDataMgr : public MQParagraphDataMgr<MQSPParagraphRun>, public MQStreamObject {
public:
    MQSPParagraphDataMgr() = default;
    ~MQSPParagraphDataMgr() override;

    // Replaces the runs by the stored ones, in stored order.
    void Read(MQIStream& stream) override;
    // Writes the runs that hold data. Runs with nothing worth storing (only
    // alternates, a scene goal or button state) are left out of the stream
    // but stay in the text, whose session still uses them.
    void Write(MQOStream& stream) const override;

    // Hears of a removal (offset, length) while the runs of the removed
    // text are still there, so that their data can be taken elsewhere.
    using RemovalListener = std::function<void(std::int32_t offset, std::int32_t length)>;
    void SetRemovalListener(RemovalListener listener) { mRemovalListener = std::move(listener); }
    void AdjustRunsForEdit(std::int32_t lengthChange, const MQTextPosition& position) override;

private:
    RemovalListener mRemovalListener;
};

