// The seven report option sheets on a document window, answered through
// the modal stack's hook: which sheet a command opens and where, what each
// shows and stores, the options across a restart of the program, and a
// failing report told in one alert with the source as it was; the cast
// list order dialog.
#include "Desktop/Formats/tests/FormatsDesktopTestSupport.h"

#include "Desktop/Reports/MCReportDialogs.h"
#include "Desktop/Reports/MCReportFactory.h"
#include "Desktop/Reports/MCScriptCastListDlgController.h"
#include "Desktop/Reports/MCScriptReportDialog.h"
#include "Desktop/Reports/MCSortedReportDialogs.h"

#include "Desktop/Navigator/MCCastListTab.h"
#include "Desktop/Navigator/MCNavSceneDynamicController.h"
#include "Desktop/Navigator/MCNavigatorWindow.h"
#include "Desktop/Editor/MCDocumentWindow.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQDisplayPane.h"
#include "Common/Editor/MQScriptPaneInterface.h"
#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorWindow.h"

#include "Common/Reports/MQReportImp.h"
#include "Common/Reports/MQReportPrefs.h"
#include "Common/Reports/MQReports.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "TelaText/Common/MQEmbeddedRef.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Framework/MQFontTable.h"

#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCModalStack.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace formatsdesktop {
namespace {

// Names the restarted run reads the options from.
constexpr const char* kRestartHome = "MQ_REPORT_OPTIONS_RESTART_HOME";

// Gives each test a script with a window and a report factory whose documents land in a vector.
// Tests drive a sheet through Sheet(), then read the result from a freshly made prefs object,
// which shows what was stored and not what the dialog still held.
class OptionSheetsTest : public FormatsDesktopTest {
protected:
    void SetUp() override
    {
        FormatsDesktopTest::SetUp();
        MCReportFactory::Install(
            [this]() -> MCNSDocument* {
                // The vector shares ownership, so a report document lives until TearDown closes
                // it, and an empty vector proves that no report was begun.
                made.push_back(MCMarrowquillDocument::documentWithBlankTextDoc(false));
                return made.back().get();
            },
            [] { return static_cast<MCNSDocument*>(nullptr); });
        // The names come in the order ZED, ANNA, BOB, which is not sorted, so a test can tell a
        // sorted list from one in script order.
        Script({{"Scene Heading", "INT. HOUSE - DAY"},
                {"Character", "ZED"},
                {"Dialogue", "Hello."},
                {"Character", "ANNA"},
                {"Dialogue", "Hi."},
                {"Scene Heading", "EXT. HOUSE - NIGHT"},
                {"Character", "BOB"},
                {"Dialogue", "Rain."}});
        core->GetScript().RebuildSceneList();
        // Window() takes the first window controller, so the controllers must be made before a
        // sheet is asked for.
        document->makeWindowControllers();
    }
    void TearDown() override
    {
        // The hook goes first, so that no dialog raised while the documents close is answered by a
        // function from the test body.
        MCModalStack::SetAnswerHook({});
        for (const auto& d : made)
            d->close();
        made.clear();
        // The factory's maker captures this fixture, so it must be gone before the fixture is.
        MQReportFactory::DeleteInstance();
        FormatsDesktopTest::TearDown();
    }
    QWidget* Window() const { return document->windowControllers().front()->GetWindow(); }
    // The sheet of the command, answered by the hook; true when one opened.
    bool Sheet(std::int32_t command, std::function<void(QDialog&)> answer)
    {
        bool asked = false;
        // The hook refers to two locals of this method. It has to stay in place until the sheet
        // has been answered and be removed before the method returns.
        MCModalStack::SetAnswerHook([&asked, &answer](QDialog& dialog) {
            asked = true;
            answer(dialog);
        });
        MQReportFactory::GetInstance()->ShowReportDialog(command, *core);
        // A sheet does not have to be finished when ShowReportDialog returns, so events are run
        // for up to two seconds until the modal stack is empty.
        EXPECT_TRUE(QTest::qWaitFor([] { return MCModalStack::GetDepth() == 0; }, 2000));
        // A dialog given to deleteLater is destroyed here and not at some later turn of the event
        // loop, so one sheet is gone before the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MCModalStack::SetAnswerHook({});
        return asked;
    }
    static std::vector<std::string> Items(const QComboBox* combo)
    {
        std::vector<std::string> items;
        for (int i = 0; i < combo->count(); ++i)
            items.push_back(combo->itemText(i).toStdString());
        return items;
    }
    // Both ends are included: 102 to 105 gives four texts.
    static std::vector<std::string> Entries(std::int32_t first, std::int32_t last)
    {
        std::vector<std::string> texts;
        for (std::int32_t entry = first; entry <= last; ++entry)
            texts.push_back(MarrowquillString(entry));
        return texts;
    }

    std::vector<std::shared_ptr<MCNSDocument>> made;
};

// Each instance has the same plain signature, so its address can stand in a table beside the
// command number.
template <class Controller> bool Is(QDialog& dialog) { return dynamic_cast<Controller*>(&dialog) != nullptr; }

TEST_F(OptionSheetsTest, EachReportCommandOpensItsSheetOnTheDocumentWindow)
{
    const std::pair<std::int32_t, bool (*)(QDialog&)> cases[] = {
        {2605, &Is<MCCastReportDialogController>},        {2604, &Is<MCLocationReportDialogController>},
        {2600, &Is<MCSceneReportDialogController>},       {2603, &Is<MCCharacterReportDialogController>},
        {2602, &Is<MCScriptReportDialogController>},      {2601, &Is<MCScriptNotesDialogController>},
        {2607, &Is<MCStatReportSheetController>},
    };
    std::vector<std::string> fonts;
    // The list is read from the font table at run time, so the test holds whatever fonts the table
    // offers, as long as there is at least one.
    for (int i = 0; i < MQFontTable::Instance().GetCount(); ++i)
        fonts.push_back(*MQFontTable::Instance().GetEntry(i));
    ASSERT_FALSE(fonts.empty());
    for (const auto& [command, kind] : cases) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(MCHasReportDialog(command));
        // A structured binding cannot be captured by name in C++17, so kind is copied into a
        // capture of its own.
        const bool asked = Sheet(command, [this, &fonts, kind = kind](QDialog& dialog) {
            EXPECT_TRUE(kind(dialog));
            EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
            EXPECT_EQ(dialog.parentWidget(), Window()->window());
            // The cast to a reference throws when the sheet does not derive from the common
            // controller, so all seven kinds must share that base.
            auto& sheet = dynamic_cast<MCReportDialogController&>(dialog);
            EXPECT_EQ(Items(sheet.selectFont()), fonts) << "the font table, in its order";
            EXPECT_EQ(sheet.selectFont()->currentText().toStdString(), "Courier Marrowquill");
            dialog.reject();
        });
        EXPECT_TRUE(asked);
    }
    EXPECT_TRUE(made.empty()) << "cancelled: no report";

    // No sheet for another number, for a document without a window, or on a
    // window that is no document window.
    EXPECT_FALSE(MCHasReportDialog(2606));
    // For a number without a sheet the hook is not called, and Sheet() returns false without the
    // lambda having run.
    EXPECT_FALSE(Sheet(2606, [](QDialog& dialog) { dialog.reject(); }));
    QWidget plain;
    EXPECT_FALSE(MCShowReportSheet(2605, &plain, *core));
    EXPECT_FALSE(MCShowReportSheet(2605, nullptr, *core));
    EXPECT_EQ(MCModalStack::GetDepth(), 0);
}

TEST_F(OptionSheetsTest, SortPopupsOfferTheStringListsChoices)
{
    EXPECT_TRUE(Sheet(2600, [this](QDialog& dialog) {
        auto& scene = dynamic_cast<MCSceneReportDialogController&>(dialog);
        // The popup must hold these four entries in this order, since tests pick a sort by its
        // index: index 0 is entry 102, index 3 is entry 105.
        EXPECT_EQ(Items(scene.sortBy()), Entries(102, 105));
        EXPECT_EQ(scene.sortBy()->currentIndex(), -1) << "the stored default, entry 89, is none of the four";
        // OK is given with nothing selected in the sort popup, which must store an empty string
        // and not fail or fall back on the first entry.
        dialog.accept();
    }));
    EXPECT_EQ(MQSceneReportPrefs().GetSortOrder(), "") << "no selection stores script order";
    EXPECT_TRUE(Sheet(2604, [this](QDialog& dialog) {
        EXPECT_EQ(Items(dynamic_cast<MCLocationReportDialogController&>(dialog).sortBy()), Entries(88, 93));
        dialog.reject();
    }));
    EXPECT_TRUE(Sheet(2605, [this](QDialog& dialog) {
        auto& cast = dynamic_cast<MCCastReportDialogController&>(dialog);
        EXPECT_EQ(Items(cast.sortBy()), Entries(115, 120));
        // Entry 116 is the second of the six, so the cast sheet opens on a stored default that its
        // popup does contain, unlike the scene sheet.
        EXPECT_EQ(cast.sortBy()->currentText().toStdString(), MarrowquillString(116));
        for (QCheckBox* box : {cast.numberOfSpeakingScenes(), cast.numberOfNonSpeakingScenes(),
                               cast.totalSceneAppearances(), cast.totalDialogues()})
            EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
        dialog.reject();
    }));
    // A chosen sort and no font.
    EXPECT_TRUE(Sheet(2600, [](QDialog& dialog) {
        auto& scene = dynamic_cast<MCSceneReportDialogController&>(dialog);
        // Index 3 counts from entry 102, so entry 105 is stored.
        scene.sortBy()->setCurrentIndex(3);
        // An index of -1 clears the popup. The prefs then give the default font on reading, so a
        // report still gets a font name.
        scene.selectFont()->setCurrentIndex(-1);
        dialog.accept();
    }));
    const MQSceneReportPrefs scene;
    EXPECT_EQ(scene.GetSortOrder(), MarrowquillString(105));
    EXPECT_EQ(scene.GetFontName(), "Courier Marrowquill") << "stored empty, read as the default font";
}

TEST_F(OptionSheetsTest, CancelLeavesTheStoredOptions)
{
    EXPECT_TRUE(Sheet(2607, [](QDialog& dialog) {
        auto& sheet = dynamic_cast<MCStatReportSheetController&>(dialog);
        EXPECT_TRUE(sheet.character()->isChecked());
        EXPECT_TRUE(sheet.scene()->isChecked());
        EXPECT_FALSE(sheet.profanity()->isChecked());
        // One box is ticked, one unticked and the font cleared, so a value written before the
        // sheet is closed would show up in either direction.
        sheet.profanity()->setChecked(true);
        sheet.character()->setChecked(false);
        sheet.selectFont()->setCurrentIndex(-1);
        dialog.reject();
    }));
    // A new prefs object reads the stored values again; the sheet's own widgets say nothing about
    // what was kept.
    const MQStatisticsReportPrefs stored;
    EXPECT_TRUE(stored.GetCharacterStatistics());
    EXPECT_FALSE(stored.GetProfanityStatistics());
    EXPECT_EQ(stored.GetFontName(), "Courier Marrowquill");
}

TEST_F(OptionSheetsTest, TheCharacterListIsInByteOrderAndAGoneCharacterSelectsTheFirst)
{
    {
        // CARL does not speak in the script, so the stored name matches no row. The braces end
        // this object before the sheet reads the options.
        MQCharacterReportPrefs stored;
        stored.SetCharacterName("CARL");
    }
    EXPECT_TRUE(Sheet(2603, [](QDialog& dialog) {
        auto& character = dynamic_cast<MCCharacterReportDialogController&>(dialog);
        QTableWidget* table = character.characterListTableView();
        std::vector<std::string> names;
        for (int row = 0; row < table->rowCount(); ++row)
            names.push_back(table->item(row, 0)->text().toStdString());
        // The script has the order ZED, ANNA, BOB; the table sorts them.
        EXPECT_EQ(names, (std::vector<std::string>{"ANNA", "BOB", "ZED"}));
        // With CARL not found the selection falls on the first row, and exactly one item is
        // selected, so OK has a name to store.
        ASSERT_EQ(table->selectedItems().size(), 1);
        EXPECT_EQ(table->selectedItems().front()->text().toStdString(), "ANNA");
        EXPECT_TRUE(character.includeHeadings()->isChecked());
        EXPECT_TRUE(character.includeDialogue()->isChecked());
        EXPECT_TRUE(character.includeArcBeats()->isChecked());
        // Rows count from 0, so row 2 is ZED.
        table->selectRow(2);
        character.includeDialogue()->setChecked(false);
        dialog.accept();
    }));
    const MQCharacterReportPrefs stored;
    EXPECT_EQ(stored.GetCharacterName(), "ZED");
    EXPECT_FALSE(stored.GetDialogue());
    // The box that was left alone keeps its value when its neighbour is stored as off.
    EXPECT_TRUE(stored.GetArcBeats());
}

TEST_F(OptionSheetsTest, TheScriptReportSheetTicksElementsAndChoosesTheDocument)
{
    {
        // The text format is stored beforehand so that the radio button has to come from the
        // options; it must also come through OK unchanged.
        MQScriptReportPrefs stored;
        stored.SetReportFormat(MQScriptReportPrefs::kTextFormat);
    }
    // The number of elements is taken from the document, so the checks do not depend on how many
    // elements it defines.
    const std::size_t elements = Text().GetElementVector().size();
    EXPECT_TRUE(Sheet(2602, [elements](QDialog& dialog) {
        auto& script = dynamic_cast<MCScriptReportDialogController&>(dialog);
        QTableWidget* table = script.elementListTableView();
        ASSERT_EQ(static_cast<std::size_t>(table->rowCount()), elements);
        for (int row = 0; row < table->rowCount(); ++row)
            EXPECT_EQ(table->item(row, MCScriptReportDialogController::kIncludeColumn)->checkState(), Qt::Checked);
        EXPECT_TRUE(script.textRadio()->isChecked());
        // Both buttons are tried in turn, and the last click leaves every row unticked for OK.
        script.excludeAll()->click();
        EXPECT_TRUE(script.getSelectedElements().empty());
        script.includeAll()->click();
        EXPECT_EQ(script.getSelectedElements().size(), elements);
        script.excludeAll()->click();
        dialog.accept();
    }));
    const MQScriptReportPrefs stored;
    // Nothing was ticked at OK, yet the stored list has as many items as there are elements, so
    // its size must not be read as the number of ticked rows.
    EXPECT_EQ(stored.GetElementList().GetItems().size(), elements);
    EXPECT_EQ(stored.GetReportFormat(), MQScriptReportPrefs::kTextFormat);
}

// Expands its source, as the reports that copy speeches do, then fails.
class FailingReport : public MQReportImp {
public:
    // The flag chooses which of two exception types Build throws, so one class covers both ways
    // for a report to fail.
    FailingReport(MQSPText* source, MQTelaText* output, MQReportPrefs* options, const MQString& title, bool standard)
        : MQReportImp(source, output, options, title), mStandard(standard)
    {
    }
    void Build() override
    {
        // The source is expanded before the throw. A report that failed earlier would leave
        // nothing to restore, and the test would prove little.
        PrepareSource();
        if (mStandard)
            throw std::runtime_error("out of paper");
        throw MQException("the report broke");
    }

private:
    bool mStandard;
};

// A report that fails after OK: one alert, and the source's text,
// selection and dual dialogue as they were. Nothing reaches the event
// loop.
TEST_F(OptionSheetsTest, AFailingReportIsOneAlertAndLeavesTheSource)
{
    // Offset 17 is the start of "ZED": the first heading has 16 characters and its paragraph break
    // one more. The speeches of ZED and ANNA become one dual dialogue there.
    ASSERT_EQ(Text().CollapseDualDialogueAt(MQRangeSpec(17)), 17);
    // Counts the embedded dual dialogues until the search gives an empty range. One is expected
    // before and after each report; a source left expanded would no longer give that count.
    const auto blocks = [this] {
        std::int32_t count = 0;
        for (std::int32_t at = 0; !Text().FindEmbeddedRef(0, at, kMQEmbedDualDialogue).IsEmpty(); at += 2)
            ++count;
        return count;
    };
    ASSERT_EQ(blocks(), 1);
    const std::int32_t commands[] = {2605, 2604, 2600, 2603, 2602, 2601, 2607};
    // Two kinds of exception for each of seven commands make 14 runs on the same document, so each
    // run also depends on the one before having restored it.
    for (const bool standard : {false, true}) {
        for (const std::int32_t command : commands) {
            SCOPED_TRACE(std::to_string(command) + (standard ? " std::exception" : " MQException"));
            // The maker is kept after this statement, so it captures the flag by value.
            SetReportMaker(command, [standard](const MQString& title, MQSPText* source, MQTelaText* output,
                                               MQReportPrefs* options) -> std::shared_ptr<MQReportImp> {
                return std::make_shared<FailingReport>(source, output, options, title, standard);
            });
            // A range inside the heading is neither the start nor the end of the text, so a
            // selection that was merely reset would not pass for one that was restored.
            Text().SetSelection(MQRangeSpec(3, 9), 0);
            const std::string before = Text().GetText(MQDocumentRangeSpec(), false, false).str();
            // The alerts pile up over the runs, so each run is measured against the count just
            // before it.
            const std::size_t alerts = dialogs->alerts.size();
            EXPECT_TRUE(Sheet(command, [](QDialog& dialog) { dialog.accept(); }));
            EXPECT_EQ(dialogs->alerts.size(), alerts + 1) << "one alert";
            const MQRange selection = Text().SelectionRange();
            EXPECT_EQ(selection.start, 3);
            EXPECT_EQ(selection.end, 9);
            EXPECT_EQ(Text().GetText(MQDocumentRangeSpec(), false, false).str(), before);
            EXPECT_EQ(blocks(), 1) << "the dual dialogue collapsed again";
        }
    }
    for (const std::int32_t command : commands)
        SetReportMaker(command, {});
    // The makers are shared beyond this test and were emptied above, so they are registered again
    // for the tests that follow.
    RegisterReportMakers();
}

// Options changed in every sheet, then read by a second run of the program
// over the same home.
TEST_F(OptionSheetsTest, TheOptionsSurviveARestart)
{
    // The variable is set for the second process alone. Without this check a second process that
    // ran this test would start a third.
    if (std::getenv(kRestartHome) != nullptr)
        GTEST_SKIP() << "the restarted run";
    Sheet(2605, [](QDialog& d) {
        dynamic_cast<MCCastReportDialogController&>(d).totalDialogues()->setChecked(false);
        // Index 2 counts from entry 115, so the second run expects entry 117. The two sorts below
        // work the same way: index 3 from entry 88 gives 91, and index 1 from entry 102 gives 103.
        dynamic_cast<MCCastReportDialogController&>(d).sortBy()->setCurrentIndex(2);
        d.accept();
    });
    Sheet(2604, [](QDialog& d) {
        dynamic_cast<MCLocationReportDialogController&>(d).sortBy()->setCurrentIndex(3);
        d.accept();
    });
    Sheet(2600, [](QDialog& d) {
        dynamic_cast<MCSceneReportDialogController&>(d).sortBy()->setCurrentIndex(1);
        d.accept();
    });
    Sheet(2603, [](QDialog& d) {
        auto& character = dynamic_cast<MCCharacterReportDialogController&>(d);
        // The table is sorted as ANNA, BOB, ZED, so row 1 stores BOB.
        character.characterListTableView()->selectRow(1);
        character.includeArcBeats()->setChecked(false);
        d.accept();
    });
    Sheet(2602, [](QDialog& d) {
        dynamic_cast<MCScriptReportDialogController&>(d).textRadio()->setChecked(true);
        d.accept();
    });
    Sheet(2601, [](QDialog& d) {
        // The box at index 3 stands for the field "Page", which the second run expects as the one
        // excluded field.
        dynamic_cast<MCScriptNotesDialogController&>(d).fieldCheckBoxes()[3]->setChecked(false);
        d.accept();
    });
    Sheet(2607, [](QDialog& d) {
        dynamic_cast<MCStatReportSheetController&>(d).profanity()->setChecked(true);
        d.accept();
    });

    QProcess restarted;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The config home travels under a name of its own, so the second run can put it back after the
    // base fixture's SetUp has done its work.
    environment.insert(QString::fromLatin1(kRestartHome), QString::fromUtf8(std::getenv("XDG_CONFIG_HOME")));
    restarted.setProcessEnvironment(environment);
    // The filter names the fixture and test below as text. If either is renamed, this string must
    // change with it.
    restarted.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=RestartedRun.ReadsTheOptionsTheLastRunStored")});
    // The second run gets 120000 milliseconds, two minutes, to finish.
    ASSERT_TRUE(restarted.waitForFinished(120000));
    const QByteArray output = restarted.readAllStandardOutput();
    EXPECT_EQ(restarted.exitCode(), 0) << output.toStdString();
    // An exit code of 0 is not enough: a run whose filter matches nothing, or whose test is
    // skipped, also ends with 0. The line with one passed test shows that the options were really
    // read.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// Points a fresh process at the options stored by the first one, which proves they were written
// out and not just held in memory.
class RestartedRun : public FormatsDesktopTest {
protected:
    void SetUp() override
    {
        FormatsDesktopTest::SetUp();
        // This comes after the base SetUp, so the passed home has the last word, and the final
        // argument 1 lets it replace a value already set.
        if (const char* home = std::getenv(kRestartHome))
            ::setenv("XDG_CONFIG_HOME", home, 1);
    }
};

TEST_F(RestartedRun, ReadsTheOptionsTheLastRunStored)
{
    // In an ordinary run of all tests nobody has stored these options, so the test steps aside
    // unless the first process started it.
    if (std::getenv(kRestartHome) == nullptr)
        GTEST_SKIP() << "run by TheOptionsSurviveARestart";
    const MQCastReportPrefs cast;
    EXPECT_FALSE(cast.GetTotalDialogues());
    // This option was not touched, so it shows that storing one box does not turn off the others.
    EXPECT_TRUE(cast.GetSpeakingScenes());
    EXPECT_EQ(cast.GetSortOrder().str(), MarrowquillString(117));
    EXPECT_EQ(MQLocationReportPrefs().GetSortOrder(), MarrowquillString(91));
    EXPECT_EQ(MQSceneReportPrefs().GetSortOrder(), MarrowquillString(103));
    const MQCharacterReportPrefs character;
    EXPECT_EQ(character.GetCharacterName(), "BOB");
    EXPECT_FALSE(character.GetArcBeats());
    EXPECT_EQ(MQScriptReportPrefs().GetReportFormat(), MQScriptReportPrefs::kTextFormat);
    // The unticked fields are what is stored, so one cleared box gives a list of one name.
    EXPECT_EQ(MQScriptNoteReportPrefs().GetExcludedFields(), std::vector<std::string>{"Page"});
    EXPECT_TRUE(MQStatisticsReportPrefs().GetProfanityStatistics());
}

// ---- The cast list order.

class NotificationLog : public MQObserver {
public:
    // Names and subjects are kept in order of arrival. The subject pointers are compared and not
    // followed, so the log owns nothing.
    void Notify(const MQNotification& notification) override
    {
        seen.emplace_back(notification.GetName().str(), notification.GetSubject());
    }
    std::vector<std::pair<std::string, MQSubject*>> seen;
};

// Adds to the sheet fixture a log of the two notifications the cast list dialog may post, and
// Run(), which answers the dialog through the same hook.
class CastListDialogTest : public OptionSheetsTest {
protected:
    void SetUp() override
    {
        OptionSheetsTest::SetUp();
        MQNotificationCenter& centre = MQNotificationCenter::GetInstance();
        // The log joins after the base SetUp, so the text changes made while the script is built
        // are not in it.
        centre.AddObserver(&log, MQString(kMQCastListSortOrderChangedNotification));
        centre.AddObserver(&log, MQString(MQNotificationNames::kTextChanged));
    }
    void TearDown() override
    {
        MQNotificationCenter& centre = MQNotificationCenter::GetInstance();
        // The observers leave before the documents close, so closing adds nothing to the log and
        // the centre keeps no pointer to a member that is about to go.
        centre.RemoveObserverForName(&log, MQString(kMQCastListSortOrderChangedNotification));
        centre.RemoveObserverForName(&log, MQString(MQNotificationNames::kTextChanged));
        OptionSheetsTest::TearDown();
    }
    static std::vector<std::string> Names(const MCCastListTableModel& model)
    {
        std::vector<std::string> names;
        for (const MQCastEntry& entry : model.GetCastList())
            names.push_back(entry.name);
        return names;
    }
    bool Run(std::function<void(MCScriptCastListDlgController&)> answer)
    {
        MCModalStack::SetAnswerHook([&answer](QDialog& dialog) {
            answer(dynamic_cast<MCScriptCastListDlgController&>(dialog));
        });
        // The result comes straight from the call, so there is no wait as in Sheet(): OK gives
        // true and Cancel gives false.
        const bool confirmed = MCScriptCastListDlgController::doScriptCastListDlg(core->GetScript());
        MCModalStack::SetAnswerHook({});
        return confirmed;
    }
    NotificationLog log;
};

TEST_F(CastListDialogTest, OKWithoutAChangeStoresAndPostsNothing)
{
    const std::int32_t order = core->GetScript().GetCastListSortOrder();
    // Building the script may have marked the document as changed. The flag is cleared so that the
    // last check speaks of the dialog alone.
    core->SetModified(false);
    EXPECT_TRUE(Run([order](MCScriptCastListDlgController& dialog) {
        // The buttons' ids are the sort order values themselves, so a checked id can be compared
        // with the stored order without a mapping.
        EXPECT_EQ(dialog.sortOrderMatrix()->checkedId(), order);
        EXPECT_EQ(dialog.castListTable()->isEnabled(), order == MCScriptCastListDlgController::kCustom);
        dialog.okButton()->click();
    }));
    EXPECT_TRUE(log.seen.empty());
    EXPECT_FALSE(core->IsModified());
}

TEST_F(CastListDialogTest, OnlyTheCustomOrderEnablesTheTableAndStoresItsOrder)
{
    // The order is set on the script directly, before the dialog opens. The log must hold exactly
    // two entries later, so this call may not post anything.
    core->GetScript().SetCastListSortOrder(MCScriptCastListDlgController::kCustom);
    core->SetModified(false);
    std::vector<std::string> dragged;
    EXPECT_TRUE(Run([&dragged](MCScriptCastListDlgController& dialog) {
        EXPECT_TRUE(dialog.castListTable()->isEnabled());
        EXPECT_EQ(dialog.castListTable()->dragDropMode(), QAbstractItemView::InternalMove);
        MCCastListTableModel& model = *dialog.castListModel();
        ASSERT_EQ(model.rowCount(QModelIndex()), 3);
        // The last name dragged to the top.
        std::unique_ptr<QMimeData> data(model.mimeData({model.index(2, 0)}));
        ASSERT_NE(data, nullptr);
        // Row 0 means before the first row, so rows 0, 1, 2 end up in the order 2, 0, 1.
        ASSERT_TRUE(model.dropMimeData(data.get(), Qt::MoveAction, 0, 0, QModelIndex()));
        dragged = Names(model);
        EXPECT_TRUE(dialog.IsDocumentDirty());
        dialog.okButton()->click();
    }));
    // A failed assertion inside the lambda leaves the lambda and not the test, so this check stops
    // the test when the names were not collected.
    ASSERT_EQ(dragged.size(), 3U);
    EXPECT_EQ(core->GetScript().GetCastListOrder(), dragged);
    ASSERT_EQ(log.seen.size(), 2U);
    // The order of the two matters: the script tells of the new sort order first, then its text
    // tells of a change.
    EXPECT_EQ(log.seen[0].first, kMQCastListSortOrderChangedNotification);
    EXPECT_EQ(log.seen[0].second, &core->GetScript());
    EXPECT_EQ(log.seen[1].first, MQNotificationNames::kTextChanged);
    EXPECT_EQ(log.seen[1].second, &core->GetScript().GetText());
    EXPECT_TRUE(core->IsModified()) << "the document counts as changed";

    // Another order: the table goes off and a drag is not kept as custom.
    log.seen.clear();
    EXPECT_TRUE(Run([](MCScriptCastListDlgController& dialog) {
        dialog.sortOrderMatrix()->button(MCScriptCastListDlgController::kAlphabetical)->click();
        EXPECT_FALSE(dialog.castListTable()->isEnabled());
        MCCastListTableModel& model = *dialog.castListModel();
        std::unique_ptr<QMimeData> data(model.mimeData({model.index(0, 0)}));
        // The disabled table stops a drag with the mouse, but the model is called directly here.
        // Row 3 is behind the last of three rows, so the first name would move to the end.
        model.dropMimeData(data.get(), Qt::MoveAction, 3, 0, QModelIndex());
        dialog.okButton()->click();
    }));
    EXPECT_EQ(core->GetScript().GetCastListSortOrder(), MCScriptCastListDlgController::kAlphabetical);
    EXPECT_EQ(core->GetScript().GetCastListOrder(), dragged) << "the custom order as it was";
    // The change of order alone still posts both notifications.
    EXPECT_EQ(log.seen.size(), 2U);
}

TEST_F(CastListDialogTest, CancelStoresNothing)
{
    EXPECT_FALSE(Run([](MCScriptCastListDlgController& dialog) {
        // Custom is chosen first so that Cancel has something to discard; the check after it
        // relies on the script not starting out in custom order.
        dialog.sortOrderMatrix()->button(MCScriptCastListDlgController::kCustom)->click();
        EXPECT_TRUE(dialog.castListTable()->isEnabled());
        dialog.cancelButton()->click();
    }));
    EXPECT_NE(core->GetScript().GetCastListSortOrder(), MCScriptCastListDlgController::kCustom);
    EXPECT_TRUE(log.seen.empty());
}

// The active pane is the document window's, as when it is in front.
class DocumentWindowDisplays : public MQDisplayMgr {
public:
    // The window is borrowed, so this manager has to be deleted before the window is; the
    // fixture's TearDown does so ahead of closing the document.
    explicit DocumentWindowDisplays(MCDocumentWindow* window) : mWindow(window) {}
    MQDisplayPane* GetActiveDisplayPane() const override { return mWindow->GetActiveDisplayPane(); }
    MQTextDisplay* GetActiveTextDisplay() const override { return mWindow->GetTextDisplay(); }
    MQTelaDocument* GetFrontDocument() const override { return mWindow->GetCoreDocument(); }
    std::shared_ptr<MQTelaDocument> GetFrontDocumentShared() const override { return nullptr; }
    bool IsScriptWindowActive() const override { return true; }
    MQTextDisplay* GetTextDisplayForDocument(const MQTelaDocument*) const override { return nullptr; }
    // Each answer is read from the window at the time of the call, so there is no state that a
    // notification would have to refresh.
    void Subscribe(MQNotificationCenter&) override {}

private:
    MCDocumentWindow* mWindow;
};

// The navigator shows the Characters tab on the first scene, where GUARD
// stands without speaking.
class CastListWithNavigatorTest : public CastListDialogTest {
protected:
    // The order counts here: the scenes are refreshed before the first one is asked for, and the
    // display manager, the panels and the window factory stand before the navigator window is
    // made. When an assertion fails in SetUp, gtest skips the test body but still runs TearDown.
    void SetUp() override
    {
        CastListDialogTest::SetUp();
        MQScript& script = core->GetScript();
        script.RefreshChangedScenes();
        // The last argument marks GUARD as not speaking. The three names from the script have
        // dialogue, so GUARD is the one name that may be edited.
        script.GetSceneHeading(0).AddCastMember("GUARD", "", false);
        MCDocumentWindow* documentWindow = MCDocumentWindow::ForWidget(Window());
        ASSERT_NE(documentWindow, nullptr);
        auto* scriptPane = dynamic_cast<MQScriptPaneInterface*>(documentWindow->GetActiveDisplayPane());
        ASSERT_NE(scriptPane, nullptr);
        // The pane has to show the very script the dialog works on, or a rename through the
        // navigator would reach another cast.
        ASSERT_EQ(scriptPane->GetScript(), &script);
        MQDisplayMgr::SetInstance(std::make_unique<DocumentWindowDisplays>(documentWindow));
        MCInstallNavigatorPanels();
        MQNavigatorWindowFactory::SetInstance(std::make_unique<MCNavigatorWindowFactory>());
        navigator = dynamic_cast<MCNavigatorWindow*>(MQNavigator::GetInstance().EnsureWindow());
        ASSERT_NE(navigator, nullptr);
        navigator->SelectTab(MQNavigatorTabs::kCharacters);
        navigator->Show();
        castPane = dynamic_cast<MCNavCastListController*>(navigator->GetBottomPane());
        ASSERT_NE(castPane, nullptr);
        castPane->SetCurrent(0, std::string());
        castPane->Update();
    }
    // Takes things down in reverse: the window first, then the factory, panels and display manager
    // it was built with, and the document last.
    void TearDown() override
    {
        MQNavigator::GetInstance().DestroyWindow();
        MQNavigatorWindowFactory::DeleteInstance();
        MCNavigatorWindow::SetPanelMaker({});
        MQDisplayMgr::DeleteInstance();
        CastListDialogTest::TearDown();
    }
    static int Row(const MCCastListTableModel& model, const std::string& name)
    {
        // A name that is not found gives a negative row, which is reported here with the name and
        // makes the model index built from it invalid.
        const int row = model.FindRowWithName(name);
        EXPECT_GE(row, 0) << name;
        return row;
    }

    // Both pointers are borrowed from the navigator and are no longer valid once TearDown has
    // destroyed its window.
    MCNavigatorWindow* navigator = nullptr;
    MCNavCastListController* castPane = nullptr;
};

TEST_F(CastListWithNavigatorTest, ANonSpeakingNameIsRenamedThroughTheNavigatorsPane)
{
    std::vector<std::string> shown;
    EXPECT_TRUE(Run([&shown](MCScriptCastListDlgController& dialog) {
        // The rename is done in custom order, so OK must store the list of names as well as change
        // the scene.
        dialog.sortOrderMatrix()->button(MCScriptCastListDlgController::kCustom)->click();
        MCCastListTableModel& model = *dialog.castListModel();
        const QModelIndex guard = model.index(Row(model, "GUARD"), MCCastListTableModel::kNameColumn);
        const QModelIndex anna = model.index(Row(model, "ANNA"), MCCastListTableModel::kNameColumn);
        EXPECT_FALSE(model.flags(anna).testFlag(Qt::ItemIsEditable)) << "a speaking name keeps its name";
        ASSERT_TRUE(model.flags(guard).testFlag(Qt::ItemIsEditable));
        EXPECT_TRUE(model.setData(guard, QStringLiteral("WATCHMAN"), Qt::EditRole));
        EXPECT_EQ(model.NameAtRow(guard.row()), "WATCHMAN") << "the row takes the new name in its place";
        // The names are copied after the rename, so the expected order already has WATCHMAN where
        // GUARD stood.
        shown = Names(model);
        dialog.okButton()->click();
    }));
    // The scene's own cast is read after the dialog has closed: the new name must be in it and the
    // old one gone, which shows that the rename went beyond the dialog's table.
    const MQCastEntryList scene = core->GetScript().GetSceneHeading(0).GetCastList();
    EXPECT_NE(std::find(scene.begin(), scene.end(), std::string("WATCHMAN")), scene.end());
    EXPECT_EQ(std::find(scene.begin(), scene.end(), std::string("GUARD")), scene.end());
    EXPECT_EQ(core->GetScript().GetCastListOrder(), shown) << "the custom order holds the new name";
}

TEST_F(CastListWithNavigatorTest, WithAnotherPaneInTheNavigatorNoNameIsEdited)
{
    // The cast pane is no longer the one in the navigator, and the rename goes through that pane.
    // So even GUARD, editable in the test before, must be fixed here.
    navigator->SelectTab(MQNavigatorTabs::kScenes);
    EXPECT_TRUE(Run([](MCScriptCastListDlgController& dialog) {
        MCCastListTableModel& model = *dialog.castListModel();
        for (int row = 0; row < model.rowCount(QModelIndex()); ++row)
            EXPECT_FALSE(model.flags(model.index(row, MCCastListTableModel::kNameColumn)).testFlag(Qt::ItemIsEditable))
                << model.NameAtRow(row);
        dialog.okButton()->click();
    }));
    const MQCastEntryList scene = core->GetScript().GetSceneHeading(0).GetCastList();
    // OK without an edit leaves the scene's cast with its old name.
    EXPECT_NE(std::find(scene.begin(), scene.end(), std::string("GUARD")), scene.end());
}

} // namespace
} // namespace formatsdesktop
