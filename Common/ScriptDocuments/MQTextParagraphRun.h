// The paragraph run of a plain text document: range and user data only.
#pragma once

#include "Common/ScriptDocuments/MQAbstractParagraphRun.h"

class MQTextParagraphRun : public MQAbstractParagraphRun {
public:
    using MQAbstractParagraphRun::MQAbstractParagraphRun;

    // Raises std::bad_cast for a run of another kind.
    void Assign(const MQAbstractParagraphRun& source) override;
    void Assign(const MQTextParagraphRun& source) { AssignRun(source); }
};
