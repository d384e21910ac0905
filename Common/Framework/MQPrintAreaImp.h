// The platform's answers about paper and page rectangles. All print areas
// share one process-wide cache of the default page set-up's rectangles.
#pragma once

#include "Common/Foundation/MQGenericRect.h"

class MQPlatformDocument;
class MQPrintContext;

class MQPrintAreaImp {
public:
    // Points; the paper at origin (0, 0), the page in sheet coordinates.
    struct Cache {
        MQRect paper;
        MQRect inset; // the paper less half an inch on every side
        MQRect page;
        bool computed = false;
    };

    virtual ~MQPrintAreaImp();

    virtual MQRect GetPaperRect() = 0;
    virtual MQRect GetInsetPaperRect() = 0;
    // The printable area of that document's own page set-up.
    virtual MQRect GetDocumentPageRect(MQPlatformDocument& document) = 0;
    virtual int GetTopMargin(const MQPrintContext& context) = 0;
    virtual int GetBottomMargin(const MQPrintContext& context) = 0;
    virtual MQRect GetPaperRectFor(const MQPrintContext& context) = 0;
    virtual MQRect GetInsetPaperRectFor(const MQPrintContext& context) = 0;
    virtual MQRect GetPageRectFor(const MQPrintContext& context) = 0;
    // Writes the paper and page rectangles of the default page set-up into
    // the cache.
    virtual void Refresh() = 0;

    // The cache, not filled.
    static Cache& GetCache();
    // The cache, filled first when it is not computed (through the
    // implementation's Refresh; without one it keeps what it holds). A paper
    // under 4 inches wide gives US Letter with half-inch margins.
    static const Cache& GetFilledCache(MQPrintAreaImp* imp);
    // The rectangle less 36 points on every side.
    static MQRect Inset(const MQRect& rect);
};
