// Which report a report command makes, and the run of one report into a
// new document named after its source.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <functional>
#include <memory>

class MQReportFactory;
class MQReportImp;
class MQReportPrefs;
class MQSPDocument;
class MQSPText;
class MQTelaText;

// The report commands' numbers.
namespace MQReportCommands {
inline constexpr std::int32_t kSceneReport = 2600;
inline constexpr std::int32_t kScriptNoteReport = 2601;
inline constexpr std::int32_t kScriptReport = 2602;
inline constexpr std::int32_t kCharacterReport = 2603;
inline constexpr std::int32_t kLocationReport = 2604;
inline constexpr std::int32_t kCastReport = 2605;
// Also the report of every number that is none of the above.
inline constexpr std::int32_t kStatisticsReport = 2607;
} // namespace MQReportCommands

// Makes one kind of report: (title, source, output, options).
using MQReportMaker =
    std::function<std::shared_ptr<MQReportImp>(const MQString&, MQSPText*, MQTelaText*, MQReportPrefs*)>;

// Each report kind registers its maker under its command's number; the
// statistics report's serves every number that is none of the others.
void SetReportMaker(std::int32_t command, MQReportMaker maker);

// The report of the command; raises MQException when that kind of report
// has no maker.
std::shared_ptr<MQReportImp> MakeReport(std::int32_t command, MQSPText* source, MQTelaText* output,
                                        MQReportPrefs* options, const MQString& title);

// Makes the output document (a script document for the script report in
// script format, a text document otherwise), writes the report into it
// between "document is being opened" and "document has finished opening",
// titles it "<source title without extension> - <report name>" and shows
// its start. The source gets its selection, scroll position and dual
// dialogues back also when the report fails; the new document then stays
// with what was written, and one alert tells of the failure: nothing is
// raised. Answers whether the report was written.
bool RunReport(MQReportFactory& factory, MQSPDocument& source, std::int32_t command, MQReportPrefs* options);
// The report of the command with the options of its kind as last stored
// (the way for a report whose dialog is not there).
bool RunReportWithStoredOptions(MQReportFactory& factory, MQSPDocument& source, std::int32_t command);

// The makers of every report kind.
void RegisterReportMakers();
