// The report dialogs on the desktop, answered through the modal stack's
// hook: what they show of the options, what they write back, the reports
// they run, and the report commands of a script document.
#include "Desktop/Formats/tests/FormatsDesktopTestSupport.h"

#include "Desktop/Reports/MCReportDialogs.h"
#include "Desktop/Reports/MCReportFactory.h"

#include "Common/Reports/MQReportPrefs.h"
#include "Common/Reports/MQReports.h"
#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/tests/MQUsageRecorder.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCModalStack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

namespace formatsdesktop {
namespace {

// Gives each test a small script in a document with a window, catches the report documents in made
// and the usage events in usage. A test installs an answer hook that plays the user, sends a
// command with Show and then looks at LastReport and the stored options.
class ReportDialogsTest : public FormatsDesktopTest {
protected:
    void SetUp() override
    {
        FormatsDesktopTest::SetUp();
        // The first maker captures the fixture, so TearDown has to remove the factory while the
        // fixture is still alive.
        MCReportFactory::Install(
            [this]() -> MCNSDocument* {
                // The list shares ownership, so a report's document stays readable after the
                // command has ended.
                made.push_back(MCMarrowquillDocument::documentWithBlankTextDoc(false));
                return made.back().get();
            },
            [] { return static_cast<MCNSDocument*>(nullptr); });
        // The recorder writes into the fixture's usage list, which is why TearDown deletes the
        // instance.
        MQUsageEventSender::SetInstance(std::make_unique<MQUsageRecorder>(usage));
        // The expected reports rest on this script: two scenes, and one character who speaks once,
        // in the first of them.
        Script({{"Scene Heading", "INT. HOUSE - DAY"},
                {"Character", "ANNA"},
                {"Dialogue", "Hello."},
                {"Scene Heading", "EXT. HOUSE - NIGHT"},
                {"Action", "Rain."}});
        // Brings the scene list in line with the paragraphs just set, before a report on scenes
        // needs it.
        core->GetScript().RebuildSceneList();
        // The sheets open on the document's window.
        document->makeWindowControllers();
    }
    void TearDown() override
    {
        // Goes first because hooks may hold references to locals of a test that has already ended.
        MCModalStack::SetAnswerHook({});
        MQUsageEventSender::DeleteInstance();
        // All documents are closed before the list lets go of them.
        for (const auto& d : made)
            d->close();
        made.clear();
        MQReportFactory::DeleteInstance();
        FormatsDesktopTest::TearDown();
    }
    // The text of the last report made.
    std::string LastReport() const
    {
        if (made.empty())
            return {};
        // Only a text document can be read here; for another kind the answer is empty, and a
        // search for expected text fails.
        auto* platform = dynamic_cast<MCRTDocument*>(made.back()->mcDocument());
        return platform != nullptr ? Content(platform->GetRTDocument()->GetText()) : std::string();
    }
    // The report command as the menu sends it: its sheet opens on the
    // window, the hook answers it, and the report runs when it ends.
    void Show(std::int32_t command)
    {
        core->ShowReport(command);
        // The sheet may still be open when ShowReport returns, so this runs events until the modal
        // stack is empty, for two seconds at most. A timeout is reported but does not end the
        // test.
        EXPECT_TRUE(QTest::qWaitFor([] { return MCModalStack::GetDepth() == 0; }, 2000));
        // Objects given to deleteLater are destroyed now and do not linger into the next command
        // or into TearDown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static std::string Content(const MQTelaText& text) { return text.GetText(MQDocumentRangeSpec(), false, false).str(); }
    // The entries keep their order, so comparing the lists also checks the order of the menu.
    static std::vector<std::string> Items(const QComboBox* combo)
    {
        std::vector<std::string> items;
        for (int i = 0; i < combo->count(); ++i)
            items.push_back(combo->itemText(i).toStdString());
        return items;
    }

    std::vector<std::shared_ptr<MCNSDocument>> made;
    std::vector<std::string> usage;
};

TEST_F(ReportDialogsTest, TheLocationDialogOffersTheSixSortsAndRunsTheReportWithTheChoice)
{
    {
        // The block ends this object before the command runs, so the dialog has to find the sort
        // in the stored options.
        MQLocationReportPrefs stored;
        // This text should show as "Interiors First", the fifth entry, so a dialog that just stays
        // on its first entry is noticed.
        stored.SetSortOrder(MarrowquillString(92));
    }
    // Checks inside the hook say nothing if no dialog opens; the flag makes that case fail.
    bool shown = false;
    MCModalStack::SetAnswerHook([&shown](QDialog& dialog) {
        // The cast to a reference throws if a dialog of another type was opened.
        auto& location = dynamic_cast<MCLocationReportDialogController&>(dialog);
        EXPECT_EQ(Items(location.sortBy()),
                  (std::vector<std::string>{"Script Order", "Alphabetical", "Most Scenes", "Fewest Scenes",
                                            "Interiors First", "Exteriors First"}));
        EXPECT_EQ(location.sortBy()->currentText().toStdString(), "Interiors First");
        EXPECT_GT(location.selectFont()->count(), 0);
        EXPECT_EQ(location.selectFont()->currentText().toStdString(), "Courier Marrowquill");
        // Entry 0 is "Script Order", which differs from the stored sort, so the last check can
        // tell whether the choice was written back.
        location.sortBy()->setCurrentIndex(0);
        shown = true;
        dialog.accept();
    });
    Show(MQReportCommands::kLocationReport);
    EXPECT_TRUE(shown);
    EXPECT_EQ(usage, (std::vector<std::string>{"Location Report"}));
    // The two lines are searched for as one string, so they have to follow each other directly and
    // in this order.
    EXPECT_NE(LastReport().find("INT. HOUSE - DAY\tP.1\rEXT. HOUSE - NIGHT\tP.1\r"), std::string::npos)
        << LastReport();
    EXPECT_EQ(MQLocationReportPrefs().GetSortOrder(), "Script Order") << "the dialog stored the choice";
}

// A choice stored in another language's texts reads as the default, which
// the dialog then shows.
TEST_F(ReportDialogsTest, AForeignStoredSortShowsAsTheDefault)
{
    {
        MQLocationReportPrefs stored;
        stored.SetSortOrder("Par lieu");
    }
    MCModalStack::SetAnswerHook([](QDialog& dialog) {
        auto& location = dynamic_cast<MCLocationReportDialogController&>(dialog);
        // The default is compared through its text number, while the stored "Par lieu" matches no
        // entry.
        EXPECT_EQ(location.sortBy()->currentText().toStdString(), MarrowquillString(89));
        dialog.reject();
    });
    // Called directly instead of through Show because the answer matters here: false for a
    // rejected dialog.
    EXPECT_FALSE(MCRunReportDialog(MQReportCommands::kLocationReport, *core, *MQReportFactory::GetInstance()));
    EXPECT_TRUE(made.empty()) << "cancelled: no report";
}

TEST_F(ReportDialogsTest, TheScriptNoteDialogListsAuthorsFieldsAndSorts)
{
    // Four general notes: two by Ada, one by Bea, one unsigned.
    MQScriptNoteMgr& notes = core->GetScript().GetText().GetScriptNoteMgr();
    // All notes are put at position 0 and differ in author and body. The call also passes the
    // first four characters of the body, such as "Nobo" for the unsigned note.
    const auto add = [&notes](const std::string& author, const std::string& body) {
        MQScriptNote note;
        note.SetText(body, MQRangeSpec(0), false, 0);
        note.SetAuthor(author);
        // One fixed time serves for both stamps of every note, so nothing depends on the clock.
        const MQScriptNote::Time at = boost::posix_time::from_time_t(1767225600);
        notes.AddNote(note, MQColor::kBlack, body.substr(0, 4), "", at, at, false);
    };
    add("Ada", "Ada first.");
    add("Bea", "Bea once.");
    add("", "Nobody signed.");
    add("Ada", "Ada again.");
    {
        MQScriptNoteReportPrefs stored;
        // "Bea" has a note in the script and "Gone" has none, so one name should clear a box and
        // the other should have no effect.
        stored.SetExcludedAuthors({"Bea", "Gone"});
        // Stored out of column order: "Name" comes before "Page" among the
        // columns, so after "Page" matched it matches nothing.
        stored.SetExcludedFields({"Page", "Name"});
        stored.SetSortOrder("By the moon");
    }
    MCModalStack::SetAnswerHook([](QDialog& dialog) {
        auto& notes = dynamic_cast<MCScriptNotesDialogController&>(dialog);
        // Four notes give two rows: Ada's second note adds none and the unsigned one has no name
        // to list. Bea is off because she was stored as excluded.
        EXPECT_EQ(notes.getSelected(), (std::vector<MQCheckListItem>{{"Ada", true}, {"Bea", false}}))
            << "each author once, in note order; no row for the unsigned note";
        std::vector<std::string> titles;
        std::vector<bool> on;
        for (const QCheckBox* box : notes.fieldCheckBoxes()) {
            titles.push_back(box->text().toStdString());
            on.push_back(box->isChecked());
        }
        EXPECT_EQ(titles, (std::vector<std::string>{"Name", "Type", "Scene #", "Page", "Date Created",
                                                    "Date Modified", "Note Text"}));
        // Only "Page", at index 3, is off. "Name" at index 0 has already been passed when the
        // search reaches it, so its box stays on.
        EXPECT_EQ(on, (std::vector<bool>{true, true, true, false, true, true, true}));
        EXPECT_EQ(Items(notes.sortScriptNotes()),
                  (std::vector<std::string>{"Script Order", "Name", "Type", "Page", "Scene #", "Date Created",
                                            "Date Modified"}));
        EXPECT_EQ(notes.sortScriptNotes()->currentIndex(), 0) << "an unknown stored sort leaves the selection";
        // The two authors change places: Ada, in row 0, is now left out and Bea, in row 1, is
        // taken in.
        notes.elementListTableView()->item(0, 0)->setCheckState(Qt::Unchecked);
        notes.elementListTableView()->item(1, 0)->setCheckState(Qt::Checked);
        // "Name" joins "Page", which was already off, so both should be stored, this time in
        // column order.
        notes.fieldCheckBoxes()[0]->setChecked(false);
        // The last of the seven sorts, "Date Modified".
        notes.sortScriptNotes()->setCurrentIndex(6);
        dialog.accept();
    });
    Show(MQReportCommands::kScriptNoteReport);
    EXPECT_EQ(usage, (std::vector<std::string>{"ScriptNote Report"}));
    // Ends the test here if there is no report, since the checks below read its text.
    ASSERT_EQ(made.size(), 1U);
    const MQScriptNoteReportPrefs stored;
    // Bea was ticked again and "Gone" had no row, which leaves Ada alone.
    EXPECT_EQ(stored.GetExcludedAuthors(), std::vector<std::string>{"Ada"}) << "an author gone from the script is dropped";
    EXPECT_EQ(stored.GetExcludedFields(), (std::vector<std::string>{"Name", "Page"}));
    EXPECT_EQ(stored.GetSortOrder(), "Date Modified");
    const std::string report = LastReport();
    // Excluding Ada has to remove both of her notes, not just the first.
    EXPECT_EQ(report.find("Ada first."), std::string::npos);
    EXPECT_EQ(report.find("Ada again."), std::string::npos);
    EXPECT_NE(report.find("Bea once."), std::string::npos);
    // An unsigned note has no row to untick, so it is in the report whatever the choice of
    // authors.
    EXPECT_NE(report.find("Nobody signed."), std::string::npos);
}

TEST_F(ReportDialogsTest, TheCharacterReportChoosesFromTheCastAndAnEmptyCastAlerts)
{
    MCModalStack::SetAnswerHook([](QDialog& dialog) {
        auto& character = dynamic_cast<MCCharacterReportDialogController&>(dialog);
        // Without a row the next line would use a null item, so the hook stops here.
        ASSERT_EQ(character.characterListTableView()->rowCount(), 1);
        EXPECT_EQ(character.characterListTableView()->item(0, 0)->text().toStdString(), "ANNA");
        // The third flag is the one stored as arc beats, as the check after the report shows.
        character.flags()[2]->setChecked(false);
        dialog.accept();
    });
    Show(MQReportCommands::kCharacterReport);
    EXPECT_NE(LastReport().find("ANNA: Hello."), std::string::npos) << LastReport();
    EXPECT_FALSE(MQCharacterReportPrefs().GetArcBeats());

    // A script without characters alerts and shows no dialog.
    Script({{"Action", "Nobody here."}});
    bool asked = false;
    MCModalStack::SetAnswerHook([&asked](QDialog& dialog) {
        asked = true;
        dialog.reject();
    });
    // Counted beforehand so that only an alert from the second command satisfies the check.
    const std::size_t alerts = dialogs->alerts.size();
    // No sheet opens this time, so the modal stack is already empty and the wait ends at once.
    Show(MQReportCommands::kCharacterReport);
    EXPECT_FALSE(asked);
    // Has to hold before back() is read, because the list might be empty.
    ASSERT_EQ(dialogs->alerts.size(), alerts + 1);
    EXPECT_EQ(dialogs->alerts.back().message, MarrowquillString(192));
    // The second entry shows that the usage event is sent even when the command ends in the alert.
    EXPECT_EQ(usage, (std::vector<std::string>{"Character Report", "Character Report"}));
}

TEST_F(ReportDialogsTest, TheStatisticsSheetRunsTheStatisticsReport)
{
    MCModalStack::SetAnswerHook([](QDialog& dialog) {
        auto& sheet = dynamic_cast<MCStatReportSheetController&>(dialog);
        // This test stores no options of its own, so these are the states the sheet starts with:
        // the first flag on, the third off.
        EXPECT_TRUE(sheet.flags()[0]->isChecked());
        EXPECT_FALSE(sheet.flags()[2]->isChecked());
        // The second flag is read back below as the scene statistics option.
        sheet.flags()[1]->setChecked(false);
        dialog.accept();
    });
    Show(MQReportCommands::kStatisticsReport);
    EXPECT_NE(LastReport().find("Words: "), std::string::npos) << LastReport();
    EXPECT_FALSE(MQStatisticsReportPrefs().GetSceneStatistics());
}

// The scene, script and cast reports run with their options as stored when
// their sheets are accepted unchanged, each into a new text document.
TEST_F(ReportDialogsTest, TheReportsAcceptedUnchangedRunWithTheirStoredOptions)
{
    {
        MQScriptReportPrefs script;
        // In the text format the report goes into a text document, the kind LastReport can read.
        script.SetReportFormat(MQScriptReportPrefs::kTextFormat);
        MQCastReportPrefs cast;
        // With this column off, ANNA's expected row has three numbers: one speaking scene, one
        // appearance and one dialogue.
        cast.SetNonSpeakingScenes(false);
    }
    bool asked = false;
    MCModalStack::SetAnswerHook([&asked](QDialog& dialog) {
        asked = true;
        dialog.accept();
    });
    // The event name is also used as the trace text, and body is a piece that the report has to
    // contain.
    struct Case {
        std::int32_t command;
        const char* event;
        const char* body;
    };
    const Case cases[] = {
        {MQReportCommands::kSceneReport, "Scene Report", "EXT. HOUSE - NIGHT\t"},
        {MQReportCommands::kScriptReport, "Script Report", "ANNA\rHello.\r"},
        {MQReportCommands::kCastReport, "Cast Report", "ANNA\t\t1\t1\t1\r"},
    };
    for (const Case& c : cases) {
        // Adds the event name to a failure message, which would otherwise not tell which report it
        // came from.
        SCOPED_TRACE(c.event);
        // Taken anew in each round, so every report has to add exactly one document.
        const std::size_t before = made.size();
        Show(c.command);
        // Stops at once, because LastReport would otherwise read the document of the report
        // before.
        ASSERT_EQ(made.size(), before + 1) << "a new document";
        EXPECT_EQ(usage.back(), c.event);
        EXPECT_NE(LastReport().find(c.body), std::string::npos) << LastReport();
    }
    EXPECT_TRUE(asked) << "each report's sheet";
}

} // namespace
} // namespace formatsdesktop
