// Prints one document: a set-up step (normally the print dialog) and the
// print step, inside a print session on the specification's page set-up.
#pragma once

#include "Common/Framework/MQPrintSession.h"
#include "Common/Framework/MQPrintSpec.h"

class MQDocument;
class MQPrintContext;
class MQPrintObject;

class MQPrintMgr {
public:
    // Opens the print session. The document is not owned and may be null
    // for managers that print something else.
    MQPrintMgr(const MQPrintSpec& spec, MQDocument* document);
    MQPrintMgr(const MQPrintMgr&) = delete;
    MQPrintMgr& operator=(const MQPrintMgr&) = delete;
    // Closes the session, then releases the specification.
    virtual ~MQPrintMgr();

    // Whether the user confirmed; may run a modal loop.
    virtual bool Setup() = 0;
    // Answers whether the job was printed.
    virtual bool DoPrint() = 0;

    // Setup, then DoPrint when it was confirmed. True only when the job was
    // confirmed and printed.
    bool Print();

    const MQPrintSpec& GetPrintSpec() const { return mSpec; }
    void SetPrintSpec(const MQPrintSpec& spec) { mSpec = spec; }
    MQDocument* GetDocument() const { return mDocument; }

protected:
    // Ends the output of a job that ran (or, without a page to print, did
    // not): a printed file is put in place, a failed job's is not. A failure
    // the page loop did not tell (a file that cannot be made or finished) is
    // told here in one alert. True when the job printed and its output was
    // finished.
    static bool FinishJob(MQPrintContext& context, const MQPrintObject& job, bool printed, bool anyPage = true);
    // The same for a job whose page failures are told by jobFailed.
    static bool FinishJob(MQPrintContext& context, bool jobFailed, bool printed, bool anyPage);

private:
    MQPrintSpec mSpec;
    std::unique_ptr<MQPrintSession> mSession;
    MQDocument* mDocument;
};
