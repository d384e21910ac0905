// Paper and page rectangles of page set-up records in points, truncated: the
// paper at origin (0, 0), the page in sheet coordinates. A record without a
// session is validated for the read.
#pragma once

#include "Common/Framework/MQPrintAreaImp.h"

class MCPrintInfo;

class MCPrintArea : public MQPrintAreaImp {
public:
    struct Rects {
        MQRect paper;
        MQRect page;
    };

    MQRect GetPaperRect() override;
    MQRect GetInsetPaperRect() override;
    // Zero for a document that is not one of ours.
    MQRect GetDocumentPageRect(MQPlatformDocument& document) override;
    // Of the portrait sheet; zero for a context that is not one of ours.
    int GetTopMargin(const MQPrintContext& context) override;
    int GetBottomMargin(const MQPrintContext& context) override;
    MQRect GetPaperRectFor(const MQPrintContext& context) override;
    MQRect GetInsetPaperRectFor(const MQPrintContext& context) override;
    MQRect GetPageRectFor(const MQPrintContext& context) override;
    // From the default page set-up.
    void Refresh() override;

    // A failure on the way gives US Letter for both.
    static Rects RectsOf(MCPrintInfo& record);
};
