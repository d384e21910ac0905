// The print context of a document without a platform side: no job opens.
#pragma once

#include "Common/Framework/MQPrintContextImp.h"

class MQNullPrintContextImp : public MQPrintContextImp {
public:
    bool BeginDocument(const MQString&) override { return false; }
    bool EndDocument() override { return false; }
    void BeginPage() override {}
    void EndPage() override {}
    // A plain graphics object from the graphics factory.
    MQGraphics GetGraphics() override;
    MQRect GetPageRect() override { return kZeroRect; }
    MQRect GetPaperRect() override { return kZeroRect; }
    MQPoint GetPageOrigin() override { return kZeroPoint; }
    void SetPaperSize(const MQRect&) override {}
    bool IsFileOrPreview() override { return false; }
    // Nothing was made.
    bool FinishOutput(bool) override { return false; }
};
