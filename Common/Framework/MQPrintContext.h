// A print job's handle; copies share the job.
#pragma once

#include "Common/Framework/MQPrintContextImp.h"

#include <memory>

class MQPrintContext {
public:
    // Over the null context.
    MQPrintContext();
    // Takes ownership; a null implementation gives the null context.
    explicit MQPrintContext(std::unique_ptr<MQPrintContextImp> imp);

    MQPrintContextImp* GetImp() const { return mImp.get(); }

    bool BeginDocument(const MQString& jobName) { return mImp->BeginDocument(jobName); }
    bool EndDocument() { return mImp->EndDocument(); }
    void BeginPage() { mImp->BeginPage(); }
    void EndPage() { mImp->EndPage(); }
    MQPoint GetPageOrigin() { return mImp->GetPageOrigin(); }
    bool IsFileOrPreview() { return mImp->IsFileOrPreview(); }
    bool FinishOutput(bool keep = true) { return mImp->FinishOutput(keep); }
    MQString GetFailure() const { return mImp->GetFailure(); }

    MQRect GetPageRect() { return mImp->GetPageRect(); }
    // The paper rectangle at origin (0, 0): only its size counts.
    MQRect GetPaperSize();
    void SetPaperSize(const MQRect& rect) { mImp->SetPaperSize(rect); }
    // The current page's graphics with its origin at the page origin; page
    // drawing takes its graphics this way.
    MQGraphics GetGraphics();

private:
    std::shared_ptr<MQPrintContextImp> mImp;
};
