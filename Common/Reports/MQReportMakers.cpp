// The report kinds built so far, each under its command.
#include "Common/Reports/MQCastReport.h"
#include "Common/Reports/MQCharacterReport.h"
#include "Common/Reports/MQLocationCountReport.h"
#include "Common/Reports/MQReports.h"
#include "Common/Reports/MQSceneReport.h"
#include "Common/Reports/MQScriptNoteReport.h"
#include "Common/Reports/MQScriptReport.h"
#include "Common/Reports/MQStatisticsReport.h"

namespace {

// Pairs each report command with a maker that builds its report class as a shared object. A class
// can be registered only if it converts to MQReportImp and takes title, source, output and options
// in that order. MakeReport looks the makers up by number, so registration has to come before the
// first report is run.
template <class Report>
MQReportMaker MakerOf()
{
    return [](const MQString& title, MQSPText* source, MQTelaText* output, MQReportPrefs* options) {
        return std::make_shared<Report>(title, source, output, options);
    };
}

} // namespace

// A second call would just replace each maker with an equal one.
void RegisterReportMakers()
{
    SetReportMaker(MQReportCommands::kStatisticsReport, MakerOf<MQStatisticsReport>());
    SetReportMaker(MQReportCommands::kCharacterReport, MakerOf<MQCharacterReport>());
    SetReportMaker(MQReportCommands::kLocationReport, MakerOf<MQLocationCountReport>());
    SetReportMaker(MQReportCommands::kScriptNoteReport, MakerOf<MQScriptNoteReport>());
    SetReportMaker(MQReportCommands::kCastReport, MakerOf<MQCastReport>());
    SetReportMaker(MQReportCommands::kSceneReport, MakerOf<MQSceneReport>());
    SetReportMaker(MQReportCommands::kScriptReport, MakerOf<MQScriptReport>());
}
