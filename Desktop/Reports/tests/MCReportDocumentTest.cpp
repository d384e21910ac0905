// A report on the desktop: written into a new text document in its own
// window, named after the script it reports on.
#include "Desktop/Formats/tests/FormatsDesktopTestSupport.h"

#include "Desktop/Reports/MCReportFactory.h"

#include "Common/Reports/MQReportImp.h"
#include "Common/Reports/MQReportPrefs.h"
#include "Common/Reports/MQReports.h"

#include "Common/ScriptDocuments/MQRTDocument.h"

#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCDocumentWindowController.h"

#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

namespace formatsdesktop {
namespace {

// A report of two steps. The base class is handed the step counter by reference through DoStep,
// and the override moves it on itself.
class CountingReport : public MQReportImp {
public:
    using MQReportImp::MQReportImp;
    bool DoStep(int& step) override
    {
        // The header belongs to the first step alone; without this check it would stand before
        // both lines.
        if (step == 0)
            WriteHeader();
        InsertText(MQString("Line " + std::to_string(step) + "\r"));
        return ++step < 2;
    }
    int GetStepCount() override { return 2; }
    MQString GetReportName() const override { return MQString("Counts"); }
    MQString GetTitleSuffix() const override { return MQString(" -- Counts"); }
};

class ReportDocumentTest : public FormatsDesktopTest {
protected:
    void TearDown() override
    {
        // The copied list holds a share of every document, so a document stays alive while it
        // closes, even if the controller drops it during the loop.
        std::vector<std::shared_ptr<MCNSDocument>> open = MCDocumentController::sharedDocumentController().documents();
        for (const auto& d : open)
            if (d.get() != document.get())
                d->close();
        // The installed maker refers to a vector local to the test body, which is gone by now, so
        // the factory must not live on into another test.
        MQReportFactory::DeleteInstance();
        FormatsDesktopTest::TearDown();
    }
};

TEST_F(ReportDocumentTest, AReportOpensInANewTextWindowNamedAfterItsScript)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Rain."}});
    // The report takes its name from this file: "Pilot.mqx" gives "Pilot" in the header and in the
    // window title.
    document->setFileURL(QUrl::fromLocalFile(QString::fromStdString(PathOf("Pilot.mqx").native())));
    document->makeWindowControllers();
    std::vector<MCNSDocument*> made;
    MCReportFactory::Install(
        [&made]() -> MCNSDocument* {
            // Just the raw pointer is kept, so the document relies on an owner outside the test;
            // TearDown reaches it through the document controller.
            made.push_back(MCMarrowquillDocument::documentWithBlankTextDoc(true).get());
            return made.back();
        },
        [] { return static_cast<MCNSDocument*>(nullptr); });
    SetReportMaker(MQReportCommands::kStatisticsReport,
                   [](const MQString& title, MQSPText* source, MQTelaText* output, MQReportPrefs* options) {
                       return std::make_shared<CountingReport>(source, output, options, title);
                   });
    MQStatisticsReportPrefs options;
    RunReport(*MQReportFactory::GetInstance(), *core, MQReportCommands::kStatisticsReport, &options);

    ASSERT_EQ(made.size(), 1u);
    auto* platform = dynamic_cast<MCRTDocument*>(made[0]->mcDocument());
    ASSERT_NE(platform, nullptr) << "a text document";
    MQRTDocument* report = platform->GetRTDocument();
    // The header is the script's name and the title suffix, followed by an empty paragraph; each
    // step then adds one line ended by a carriage return.
    EXPECT_EQ(report->GetText().GetText(MQDocumentRangeSpec(), false, false).str(),
              "Pilot -- Counts\r\rLine 0\rLine 1\r");
    EXPECT_EQ(report->GetText().SelectionRange(), (MQRange{0, 0}));
    ASSERT_FALSE(made[0]->windowControllers().empty());
    QWidget* window = made[0]->windowControllers().front()->GetWindow();
    EXPECT_TRUE(window->isVisible());
    // Qt keeps the "[*]" mark for unsaved changes in the title string, so it is taken out before
    // the comparison.
    EXPECT_EQ(window->windowTitle().remove(QStringLiteral("[*]")).toStdString(), "Pilot - Counts");
    // The heading has 16 characters, the paragraph break 1 and "Rain." 5, which makes 22.
    EXPECT_EQ(Text().GetTextLength(), 22) << "the script is as it was";
    // The maker is set outside the fixture, so the test clears its own entry; TearDown does not.
    SetReportMaker(MQReportCommands::kStatisticsReport, {});
}

} // namespace
} // namespace formatsdesktop
