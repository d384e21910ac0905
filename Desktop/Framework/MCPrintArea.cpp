// Print areas over page set-up records.
#include "Desktop/Framework/MCPrintArea.h"

#include "Common/Framework/MQPrintContext.h"
#include "Common/Framework/MQPrintFactory.h"
#include "Common/Framework/MQPrintSpec.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCPrintContext.h"
#include "Desktop/Framework/MCPrintInfo.h"
#include "Desktop/Framework/MCPrintSpec.h"
#include "Desktop/Framework/StPrintSession.h"

#include <cmath>
#include <exception>
#include <optional>

namespace {

// Answers questions about paper, page and margins by finding the record behind a context, document
// or default print spec and measuring it. Rectangles go through RectsOf, which opens a session
// when the record has none and falls back to a fixed sheet on failure; margins are read from the
// page format instead. The pointer found here belongs to the context, and null, for another kind
// of context, becomes a zero answer in the callers.
MCPrintInfo* RecordOf(const MQPrintContext& context)
{
    auto* ours = dynamic_cast<MCPrintContext*>(context.GetImp());
    return ours ? &ours->GetRecord() : nullptr;
}

// Cuts towards zero, not down: 595.28 gives 595 and -17.6 gives -17.
int Truncated(double value) { return int(std::trunc(value)); }

QMarginsF PaperMarginsOf(MCPrintInfo& record)
{
    // The format is dereferenced below, so a record that has none yet must be validated first.
    if (!record.GetPageFormat())
        record.Validate();
    return MCPrintInfo::PaperMargins(*record.GetPageFormat());
}

} // namespace

MCPrintArea::Rects MCPrintArea::RectsOf(MCPrintInfo& record)
{
    try {
        // Being optional, the session is opened only when the record has none, and it then lasts
        // until both rectangles have been read.
        std::optional<StPrintSession> session;
        if (!record.HasSession())
            session.emplace(record);
        const QRectF paper = record.GetPaperRect();
        // Moves the page from the record's coordinates to the sheet's. With the paper at (-18,
        // -18) and the page at (0, 0), the page lands at (18, 18).
        const QRectF page = record.GetPageRect().translated(-paper.x(), -paper.y());
        return {MQRect(0, 0, Truncated(paper.width()), Truncated(paper.height())),
                MQRect(Truncated(page.x()), Truncated(page.y()), Truncated(page.width()), Truncated(page.height()))};
    } catch (const std::exception&) {
        return {MQRect(0, 0, 612, 792), MQRect(0, 0, 612, 792)};
    }
}

MQRect MCPrintArea::GetPaperRect() { return GetFilledCache(this).paper; }

MQRect MCPrintArea::GetInsetPaperRect() { return Inset(GetPaperRect()); }

MQRect MCPrintArea::GetDocumentPageRect(MQPlatformDocument& document)
{
    auto* ours = dynamic_cast<MCDocument*>(&document);
    return ours ? RectsOf(ours->GetPrintInfo()).page : kZeroRect;
}

int MCPrintArea::GetTopMargin(const MQPrintContext& context)
{
    MCPrintInfo* record = RecordOf(context);
    return record ? Truncated(PaperMarginsOf(*record).top()) : 0;
}

int MCPrintArea::GetBottomMargin(const MQPrintContext& context)
{
    MCPrintInfo* record = RecordOf(context);
    return record ? Truncated(PaperMarginsOf(*record).bottom()) : 0;
}

MQRect MCPrintArea::GetPaperRectFor(const MQPrintContext& context)
{
    MCPrintInfo* record = RecordOf(context);
    return record ? RectsOf(*record).paper : kZeroRect;
}

MQRect MCPrintArea::GetInsetPaperRectFor(const MQPrintContext& context)
{
    MCPrintInfo* record = RecordOf(context);
    return record ? Inset(RectsOf(*record).paper) : kZeroRect;
}

MQRect MCPrintArea::GetPageRectFor(const MQPrintContext& context)
{
    MCPrintInfo* record = RecordOf(context);
    return record ? RectsOf(*record).page : kZeroRect;
}

// Without a factory, or with a default spec of another kind, the cached rectangles stay as they
// were.
void MCPrintArea::Refresh()
{
    MQPrintFactory* factory = MQPrintFactory::GetInstance();
    if (!factory)
        return;
    const MQPrintSpec spec = factory->NewDefaultPrintSpec();
    auto* ours = dynamic_cast<MCPrintSpec*>(spec.GetImp());
    if (!ours)
        return;
    const Rects rects = RectsOf(ours->GetRecord());
    GetCache().paper = rects.paper;
    GetCache().page = rects.page;
}
