// Print areas over the shared cache.
#include "Common/Framework/MQPrintAreaInfo.h"

#include "Common/Framework/MQPrintAreaImp.h"
#include "Common/Framework/MQPrintFactory.h"

// Answers rectangles in two ways: those of the default page set-up come from the shared cache,
// those of a context or document from the platform implementation at each call. Without a print
// factory the cached reads still give a paper, while the others give zero.
MQPrintAreaInfo::MQPrintAreaInfo()
{
    if (MQPrintFactory* factory = MQPrintFactory::GetInstance())
        mImp = factory->NewPrintArea();
}

MQPrintAreaInfo::~MQPrintAreaInfo() = default;

MQRect MQPrintAreaInfo::GetPaperRect() { return MQPrintAreaImp::GetFilledCache(mImp.get()).paper; }

MQRect MQPrintAreaInfo::GetInsetRect() { return MQPrintAreaImp::GetFilledCache(mImp.get()).inset; }

MQRect MQPrintAreaInfo::GetPageRect() { return MQPrintAreaImp::GetFilledCache(mImp.get()).page; }

void MQPrintAreaInfo::SetPaperRect(const MQRect& rect)
{
    // A paper of 612 by 792 at (0, 0) gives an inset of 540 by 720 at (36, 36). An unfilled cache
    // stays unfilled, so the next cached read still runs Refresh.
    MQPrintAreaImp::Cache& cache = MQPrintAreaImp::GetCache();
    cache.paper = rect;
    cache.inset = MQPrintAreaImp::Inset(rect);
}

// The old rectangles stay in the cache until one of the cached reads fills it again.
void MQPrintAreaInfo::Invalidate() { MQPrintAreaImp::GetCache().computed = false; }

int MQPrintAreaInfo::GetTopMargin(const MQPrintContext& context) { return mImp ? mImp->GetTopMargin(context) : 0; }

int MQPrintAreaInfo::GetBottomMargin(const MQPrintContext& context)
{
    return mImp ? mImp->GetBottomMargin(context) : 0;
}

MQRect MQPrintAreaInfo::GetPaperRectFor(const MQPrintContext& context)
{
    return mImp ? mImp->GetPaperRectFor(context) : kZeroRect;
}

MQRect MQPrintAreaInfo::GetInsetRectFor(const MQPrintContext& context)
{
    return mImp ? mImp->GetInsetPaperRectFor(context) : kZeroRect;
}

MQRect MQPrintAreaInfo::GetPageRectFor(const MQPrintContext& context)
{
    return mImp ? mImp->GetPageRectFor(context) : kZeroRect;
}

MQRect MQPrintAreaInfo::GetDocumentPageRect(MQPlatformDocument& document)
{
    return mImp ? mImp->GetDocumentPageRect(document) : kZeroRect;
}

// Asks the implementation directly and falls back to the cached paper without one.
MQRect MQPrintAreaInfo::AskPaperRect() { return mImp ? mImp->GetPaperRect() : GetPaperRect(); }
