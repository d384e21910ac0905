// Report makers by command, and the run of a report into a new document.
#include "Common/Reports/MQReports.h"

#include "Common/Reports/MQReportFactory.h"
#include "Common/Reports/MQReportImp.h"
#include "Common/Reports/MQReportPrefs.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaDocument.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQTextUpdateGuard.h"

#include <array>
#include <iostream>
#include <map>

namespace {

// Turns a report command into a finished document. Makers are kept in one map by command number; a
// run makes the output document, has the maker build the report over source and output, lets it
// write its steps and then titles and shows the result. Failures travel as exceptions inside and
// become an alert and a false answer at the outer calls. The map is built on first use, so a maker
// can be registered even during static initialisation.
std::map<std::int32_t, MQReportMaker>& Makers()
{
    static std::map<std::int32_t, MQReportMaker> makers;
    return makers;
}

// The kinds a command may name, in the order they are tested.
constexpr std::array<std::int32_t, 6> kNamedReports{
    MQReportCommands::kLocationReport, MQReportCommands::kSceneReport,  MQReportCommands::kCharacterReport,
    MQReportCommands::kCastReport,     MQReportCommands::kScriptReport, MQReportCommands::kScriptNoteReport,
};

} // namespace

void SetReportMaker(std::int32_t command, MQReportMaker maker) { Makers()[command] = std::move(maker); }

std::shared_ptr<MQReportImp> MakeReport(std::int32_t command, MQSPText* source, MQTelaText* output,
                                        MQReportPrefs* options, const MQString& title)
{
    // Statistics is the fallback: 2606 matches none of the named kinds and so looks up 2607, while
    // 2604 finds its own.
    std::int32_t kind = MQReportCommands::kStatisticsReport;
    for (const std::int32_t named : kNamedReports) {
        if (command == named) {
            kind = named;
            break;
        }
    }
    // An empty std::function can be registered too and would raise when called, so it counts as no
    // maker.
    const auto found = Makers().find(kind);
    if (found == Makers().end() || !found->second)
        throw MQException("Report " + std::to_string(kind) + " cannot be made.");
    return found->second(title, source, output, options);
}

namespace {

void RunReportUnguarded(MQReportFactory& factory, MQSPDocument& source, std::int32_t command,
                        MQReportPrefs* options)
{
    // The cast gives null for null options and for those of another kind, and the report then goes
    // to a text document.
    const auto* script = dynamic_cast<const MQScriptReportPrefs*>(options);
    const bool scriptFormat = command == MQReportCommands::kScriptReport && script != nullptr
                              && script->GetReportFormat() == MQScriptReportPrefs::kScriptFormat;
    const MQReportFactory::NewDocument made = scriptFormat ? factory.NewScriptDocument() : factory.NewTextDocument();
    if (made.document == nullptr || made.text == nullptr)
        throw MQException("The report's document could not be made.");
    MQTelaDocument& document = *made.document;
    MQTelaText& text = *made.text;
    if (document.GetWindow() != nullptr && source.GetWindow() != nullptr)
        factory.PlaceLike(document, source);
    document.ObserveText();

    MQSPText& sourceText = source.GetScript().GetText();
    {
        // The order of the locals in this block matters. They are destroyed in reverse: the report
        // ends first and restores the source while its drawing is still held, then the busy state
        // is cleared, and last the source may draw again.
        const MQTextUpdateGuard update(&sourceText, false);
        // Clearing the busy state in a destructor covers a report that raises halfway.
        struct Busy {
            MQReportFactory& factory;
            MQTelaDocument& document;
            Busy(MQReportFactory& f, MQTelaDocument& d) : factory(f), document(d) { factory.SetBusy(document, true); }
            Busy(const Busy&) = delete;
            Busy& operator=(const Busy&) = delete;
            ~Busy() { factory.SetBusy(document, false); }
        } busy(factory, document);
        // The full title goes to the report, which cuts it at the last period itself.
        const MQString title = source.GetTitle();
        std::shared_ptr<MQReportImp> report = MakeReport(command, &sourceText, &text, options, title);
        MQNotificationCenter& centre = MQNotificationCenter::GetInstance();
        centre.PostNotification(MQNotificationNames::kDocumentIsBeingOpened);
        report->Build();
        centre.PostNotification(MQNotificationNames::kDocumentHasFinishedOpening);
        document.SetTitle(source.GetTitle(MQDocument::kTitleWithoutExtension) + " - " + report->GetReportName());
    }
    // Done after the block, since nothing is drawn in the output while the report lives.
    text.SetSelection(MQRangeSpec(0), 0);
    text.ScrollTo(5, 5);
    factory.Scrolled(document);
}

// "Marrowquill": the alert of a report that failed.
constexpr std::int32_t kReportFailedEntry = 100;

void AlertReportFailure(const std::string& reason)
{
    // This runs inside the handlers of a failed report, so a standard exception from the alert is
    // caught here and both reasons go to the error output.
    try {
        ShowAlert(MQString(MarrowquillString(kReportFailedEntry)), MQString(reason), kMQButtonsOK,
                  MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
    } catch (const std::exception& e) {
        std::cerr << "The report failed (" << reason << ") and could not say so: " << e.what() << '\n';
    }
}

} // namespace

bool RunReport(MQReportFactory& factory, MQSPDocument& source, std::int32_t command, MQReportPrefs* options)
{
    // The dialogs call this from the event loop: nothing may leave it.
    try {
        RunReportUnguarded(factory, source, command, options);
        return true;
    } catch (const MQException& e) {
        // MQException gives its text through GetMessage, so it has a handler of its own ahead of
        // the general one.
        AlertReportFailure(e.GetMessage());
    } catch (const std::exception& e) {
        AlertReportFailure(e.what());
    }
    return false;
}

bool RunReportWithStoredOptions(MQReportFactory& factory, MQSPDocument& source, std::int32_t command)
{
    // The options must outlive the run, because the report holds only a plain pointer to them.
    // They are destroyed, and with that stored again, when this function returns.
    std::unique_ptr<MQReportPrefs> options;
    // Making the options reads the store, which can raise before RunReport and its own handlers
    // are reached.
    try {
        switch (command) {
        case MQReportCommands::kSceneReport:
            options = std::make_unique<MQSceneReportPrefs>();
            break;
        case MQReportCommands::kScriptReport:
            options = std::make_unique<MQScriptReportPrefs>();
            break;
        case MQReportCommands::kCharacterReport:
            options = std::make_unique<MQCharacterReportPrefs>();
            break;
        case MQReportCommands::kLocationReport:
            options = std::make_unique<MQLocationReportPrefs>();
            break;
        case MQReportCommands::kCastReport:
            options = std::make_unique<MQCastReportPrefs>();
            break;
        case MQReportCommands::kScriptNoteReport:
            options = std::make_unique<MQScriptNoteReportPrefs>();
            break;
        // Has to agree with the fallback in MakeReport, which makes a statistics report for such a
        // command.
        default:
            options = std::make_unique<MQStatisticsReportPrefs>();
            break;
        }
    } catch (const MQException& e) {
        AlertReportFailure(e.GetMessage());
        return false;
    } catch (const std::exception& e) {
        AlertReportFailure(e.what());
        return false;
    }
    return RunReport(factory, source, command, options.get());
}
