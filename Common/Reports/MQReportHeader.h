// The running header and footer of a report's output: the report title at
// the left of the header and the page number at its right, the date in the
// footer; the first page shows no header. Only the header and footer
// change, never the body or its selection.
#pragma once

#include <functional>

class MQMultiPageText;
class MQReportImp;
class MQTelaText;

// The output of the report must be a text on pages; raises MQException
// otherwise. A failure leaves the header and footer as far as it got.
void SetUpReportHeaderAndFooter(MQReportImp& report);

// The report's header and footer, then more written at the end of the
// header (column titles that repeat on every page).
void AppendToReportHeader(MQReportImp& report, const std::function<void(MQTelaText&)>& write);
