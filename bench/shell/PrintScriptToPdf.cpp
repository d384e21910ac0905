// One script opened and printed to PDF as File > Open and File > Print do,
// offscreen, as a whole process: the peer comparison's side of ours.
//
// shell_print_pdf SCRIPT.mqx OUT.pdf: opens the file into its window,
// lets one turn of the event loop show it, prints every page through the
// print dialog's code (the dialog answered: PDF to OUT.pdf) and exits.
// Prints "pages=N start_ms=S open_ms=X print_ms=Y" on a line (S: from main
// to the open, the application and the engine set up); exit status 0 only when
// the PDF was written. The safe save of the PDF keeps its fsyncs: put OUT
// on a RAM disk to keep the disk out of the figures.
#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Framework/MQPrintingPrefs.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Desktop/Foundation/MCFoundationServices.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCDocumentFactory.h"
#include "Desktop/Framework/MCGraphicsFactory.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCScriptPrinting.h"
#include "Desktop/Shell/MCScriptWindow.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"
#include "Desktop/Shell/MCTelaDocument.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// A home of the program's own keeps the writer's preferences out.
struct Home {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("mq-print-pdf-" + std::to_string(::getpid()));
    Home()
    {
        std::filesystem::create_directories(path / "run");
        std::filesystem::permissions(path / "run", std::filesystem::perms::owner_all);
        ::setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (path / "data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (path / "run").c_str(), 1);
    }
    ~Home()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;
};

int PrintToPdf(const std::filesystem::path& script, const std::filesystem::path& pdf, double startMs)
{
    QElapsedTimer phase;
    phase.start();
    QString error;
    MCNSDocument* file = MCDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
        QUrl::fromLocalFile(QString::fromStdString(std::filesystem::absolute(script).native())), true, &error);
    auto* document = file != nullptr ? dynamic_cast<MCSPDocument*>(file->mcDocument()) : nullptr;
    if (document == nullptr || file->windowControllers().empty()) {
        std::fprintf(stderr, "the script did not open: %s\n", error.toStdString().c_str());
        return 1;
    }
    auto* controller = dynamic_cast<MCScriptWindowController*>(file->windowControllers().front());
    MCScriptWindow* window = controller != nullptr ? controller->GetScriptWindow() : nullptr;
    // What a writer waits for: one turn of the event loop shows the window.
    QCoreApplication::processEvents();
    const int pages = document->GetSPDocument()->GetScript().GetText().CountPages(true);
    const double openMs = static_cast<double>(phase.nsecsElapsed()) / 1e6;
    phase.restart();
    MQPrintingPrefs::SetRunFormatAssistant(false);
    const QString target = QString::fromStdString(std::filesystem::absolute(pdf).native());
    MCModalStack::SetAnswerHook([&target](QDialog& dialog) {
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(target);
            print->done(QDialog::Accepted);
            return;
        }
        dialog.done(QDialog::Rejected);
    });
    const bool printed = MCPrintScriptDocument(*document, window);
    MCModalStack::SetAnswerHook({});
    const double printMs = static_cast<double>(phase.nsecsElapsed()) / 1e6;
    std::printf("pages=%d start_ms=%.1f open_ms=%.1f print_ms=%.1f\n", pages, startMs, openMs, printMs);
    file->close();
    QCoreApplication::processEvents();
    return printed && std::filesystem::exists(pdf) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer start;
    start.start();
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SCRIPT.mqx OUT.pdf\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const Home home;
    MCCBundle::SetMainProgramFolder(MQ_BINARY_DIR "/bin");
    QApplication app(argc, argv);
    MQDirectoryFactory::SetInstance(
        std::make_unique<MQPosixDirectoryFactory>(std::filesystem::path(MQ_SOURCE_DIR) / "resources"));
    MCGraphicsFactory::Install();
    MCInstallFoundationServices();
    MCTelaDependancyMgr engine;
    engine.Start();
    MCMarrowquillDocumentFactory::Install();
    int status = 1;
    try {
        status = PrintToPdf(argv[1], argv[2], static_cast<double>(start.nsecsElapsed()) / 1e6);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "the print failed: %s\n", failure.what());
    }
    MCDocumentFactory::DeleteInstance();
    engine.Stop();
    return status;
}
