// Report headers and footers in report styles 8 and 9.
#include "Common/Reports/MQReportHeader.h"

#include "Common/Reports/MQReportElementPrefs.h"
#include "Common/Reports/MQReportImp.h"
#include "Common/Reports/MQReportPrefs.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTabStop.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQPrintAreaInfo.h"

#include <memory>

namespace {

// Writes header and footer into temporary texts and assigns them to the output's header manager
// once both are complete. AppendToReportHeader runs the same setup first, then lets its caller
// write into the finished header.
constexpr std::int32_t kHeaderStyle = 8;
constexpr std::int32_t kFooterStyle = 9;
constexpr std::int32_t kRightTab = 3;

// The printable page; a US Letter sheet without a printer to ask.
MQRect PageRect()
{
    // One side of zero or less is enough to drop the whole rectangle: a page 0 wide and 792 high
    // becomes 612 by 792.
    const MQRect page = MQPrintAreaInfo().GetPageRect();
    if (page.size.width > 0 && page.size.height > 0)
        return page;
    return MQRect{0, 0, 612, 792};
}

void InsertField(MQTelaText& text, std::int32_t field)
{
    // Fields are numbered from 1 and their names from index 0, so field 1 takes the first name. A
    // field of 0 would wrap to a huge index.
    const MQRange at = text.SelectionRange();
    text.InsertEmbeddedObject(MQEmbeddedHeaderObject(kHeaderFieldNames[static_cast<std::size_t>(field) - 1], field),
                              MQTextPosition(at.start), false);
}

} // namespace

void SetUpReportHeaderAndFooter(MQReportImp& report)
{
    // The cast also gives null when the report has no output, so that case raises the same
    // exception.
    auto* output = dynamic_cast<MQMultiPageText*>(report.GetOutput());
    if (output == nullptr)
        throw MQException("A report's header needs a text on pages.");
    const MQReportStyle header = report.GetStyle(kHeaderStyle);
    const MQReportStyle footer = report.GetStyle(kFooterStyle);

    MQHeaderMgr& manager = output->GetHeaderMgr();
    manager.SetHeaderVisible(true);
    manager.SetFooterVisible(true);
    manager.SetHeaderOnFirstPage(false);
    manager.SetFooterOnFirstPage(true);

    const std::unique_ptr<MQTelaText> headerText = manager.CreateHeaderText(PageRect());
    const std::unique_ptr<MQTelaText> footerText = manager.CreateFooterText(PageRect());
    // Any content the new texts were created with is removed before the report writes its own.
    headerText->DeleteRange(MQDocumentRangeSpec());
    footerText->DeleteRange(MQDocumentRangeSpec());

    MQReportImp::ApplyStyle(*headerText, header);
    headerText->InsertTextAt(report.GetReportTitle(), MQSelectionRangeSpec(), true, 0);
    // The tab stands one point inside the right indent: for an indent of 540 points, at 539. The
    // tab character inserted next carries the page number there.
    headerText->SetTabStop(MQTabStop(header.element.GetParagraphDesc().GetRightIndent() - 1, kRightTab),
                           MQSelectionRangeSpec());
    headerText->InsertTextAt(MQString("\t"), MQSelectionRangeSpec(), true, 0);
    InsertField(*headerText, kMQHeaderFieldPage);

    MQReportImp::ApplyStyle(*footerText, footer);
    InsertField(*footerText, kMQHeaderFieldDate);

    // An exception before this point leaves the former texts in place, although the visibility
    // settings have already changed.
    manager.GetHeaderText().Assign(*headerText);
    manager.GetFooterText().Assign(*footerText);
    manager.InvalidateHeights();
}

void AppendToReportHeader(MQReportImp& report, const std::function<void(MQTelaText&)>& write)
{
    SetUpReportHeaderAndFooter(report);
    // The reference cast cannot fail here: the setup has thrown already if the output is of
    // another type.
    MQHeaderMgr& manager = dynamic_cast<MQMultiPageText&>(*report.GetOutput()).GetHeaderMgr();
    write(manager.GetHeaderText());
    // The setup's own invalidation came before this writing, which may have made the header
    // taller.
    manager.InvalidateHeights();
}
