// The paper, inset and page rectangles that layout code sizes pages by.
// Made on the stack wherever a rectangle is needed; all instances share the
// cache of the default page set-up.
#pragma once

#include "Common/Foundation/MQGenericRect.h"

#include <memory>

class MQPlatformDocument;
class MQPrintAreaImp;
class MQPrintContext;

class MQPrintAreaInfo {
public:
    // Over a new implementation from the print factory (none without one).
    MQPrintAreaInfo();
    virtual ~MQPrintAreaInfo();

    MQRect GetPaperRect();
    MQRect GetInsetRect();
    MQRect GetPageRect();
    // Replaces the paper and inset rectangles; the page rectangle and the
    // computed state stay.
    void SetPaperRect(const MQRect& rect);
    // The next read recomputes the cache.
    void Invalidate();

    // The rectangles of one context's page set-up, not cached; zero without
    // a platform implementation.
    int GetTopMargin(const MQPrintContext& context);
    int GetBottomMargin(const MQPrintContext& context);
    MQRect GetPaperRectFor(const MQPrintContext& context);
    MQRect GetInsetRectFor(const MQPrintContext& context);
    MQRect GetPageRectFor(const MQPrintContext& context);
    MQRect GetDocumentPageRect(MQPlatformDocument& document);
    MQRect AskPaperRect();

private:
    std::shared_ptr<MQPrintAreaImp> mImp;
};
