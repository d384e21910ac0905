// The script text's paragraph data, streamed as one vector of runs.
#pragma once

#include "Common/ScriptDocuments/MQParagraphDataMgr.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"

#include "Common/Foundation/MQStreamObject.h"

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
};

