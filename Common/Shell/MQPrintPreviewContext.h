// A print context over a graphics object of its own, so that a preview
// draws a page through the printing code into a picture: the page is the
// given rectangle, the paper cannot change, and the output counts as paper.
#pragma once

#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPrintContextImp.h"

class MQPrintPreviewContext : public MQPrintContextImp {
public:
    MQPrintPreviewContext(const MQGraphics& graphics, const MQRect& pageRect);
    ~MQPrintPreviewContext() override;

    bool BeginDocument(const MQString&) override { return true; }
    bool EndDocument() override { return true; }
    void BeginPage() override {}
    void EndPage() override {}
    MQGraphics GetGraphics() override { return mGraphics; }
    MQRect GetPageRect() override { return mPageRect; }
    MQRect GetPaperRect() override { return mPageRect; }
    MQPoint GetPageOrigin() override { return mGraphics.GetOrigin(); }
    void SetPaperSize(const MQRect&) override {}
    bool IsFileOrPreview() override { return false; }

private:
    MQGraphics mGraphics;
    MQRect mPageRect;
};
