// Script compare from the desktop: the other script read from its file, the
// result in a new window titled after the front script, refusals and
// Cancel, and the Tools menu's item.
#include "Desktop/Formats/tests/FormatsDesktopTestSupport.h"

#include "Desktop/Reports/MCScriptCompareController.h"
#include "Desktop/Shell/MCMainMenu.h"

#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQStringResourceMgr.h"
#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/tests/DocumentTestSupport.h"

#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

namespace formatsdesktop {
namespace {

// Shares the fixture's front script with the tests and closes the documents they leave open. The
// document controller is one shared object that outlives a test, so a result left open would still
// be listed when the next test counts documents.
class ScriptCompareTest : public FormatsDesktopTest {
protected:
    // The open documents are copied into made before the first is closed. Closing can take a
    // document off the controller's list, which must not change while it is being walked, and the
    // shared pointers keep each one alive until its close call has returned.
    void TearDown() override
    {
        // The chooser is static and the tests install lambdas that hold references to their own
        // locals, so it is emptied here before another test could call into variables that are
        // gone.
        MCScriptCompareController::SetChooser({});
        for (const auto& open : MCDocumentController::sharedDocumentController().documents())
            made.push_back(open);
        // The fixture's own document is left out of this loop, because the base TearDown still
        // runs after it.
        for (const auto& d : made)
            if (d.get() != document.get())
                d->close();
        made.clear();
        FormatsDesktopTest::TearDown();
    }
    // The front script as it stands, written to a file of its own.
    std::string SaveCopy(const std::string& name)
    {
        // A failed save is recorded with EXPECT and the test goes on: the ASSERT macros return
        // without a value, which a function that returns a path does not allow.
        QString error;
        EXPECT_TRUE(document->saveToURL(QUrl::fromLocalFile(QString::fromStdString(PathOf(name).native())),
                                        MQDocumentTypes::kMQX, MCNSDocument::kSaveToOperation, &error))
            << error.toStdString();
        return PathOf(name).native();
    }
    // Gives null both for a null result and for a document that is not an MCSPDocument, so callers
    // assert on the pointer before they read the text.
    static MQSPText* ResultText(MCNSDocument* result)
    {
        auto* platform = result != nullptr ? dynamic_cast<MCSPDocument*>(result->mcDocument()) : nullptr;
        return platform != nullptr ? &platform->GetSPDocument()->GetScript().GetText() : nullptr;
    }
    static std::string Content(const MQTelaText& text)
    {
        return text.GetText(MQDocumentRangeSpec(), false, false).str();
    }
    std::vector<std::shared_ptr<MCNSDocument>> made;
};

TEST_F(ScriptCompareTest, TheResultShowsWhatChangedSinceTheChosenFile)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Rain falls."}, {"Action", "She waits."}});
    // The copy is written before the second Script call, so "Thunder." cannot be in the file and
    // has to come from the front script.
    const std::string earlier = SaveCopy("Earlier.mqx");
    Script({{"Action", "Thunder."}});
    // The title is taken from this name. Just the last extension goes, so "Pilot.v2.mqx" is
    // expected to give "Pilot.v2 Changes" and not "Pilot Changes".
    document->setFileURL(QUrl::fromLocalFile(QString::fromStdString(PathOf("Pilot.v2.mqx").native())));

    MCScriptCompareController compare(*document);
    MCNSDocument* result = compare.CompareWithFile(QString::fromStdString(earlier));
    ASSERT_NE(result, nullptr);
    MQSPText* text = ResultText(result);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsComparisonResult());
    ASSERT_FALSE(result->windowControllers().empty());
    // "[*]" is where the window shows that its document is modified.
    EXPECT_EQ(result->windowControllers().front()->GetWindow()->windowTitle().remove(QStringLiteral("[*]")).toStdString(),
              "Pilot.v2 Changes");
    const std::string shown = Content(*text);
    // The result has to hold text of both sides: the new line of the front script and a line that
    // the earlier file has.
    EXPECT_NE(shown.find("Thunder."), std::string::npos) << shown;
    EXPECT_NE(shown.find("She waits."), std::string::npos) << shown;
    const auto& open = MCDocumentController::sharedDocumentController().documents();
    // Exactly one entry is wanted, which catches a result that was never listed as well as one
    // listed twice.
    EXPECT_EQ(std::count_if(open.begin(), open.end(), [&](const auto& d) { return d.get() == result; }), 1)
        << "the result is an open document";
    EXPECT_TRUE(result->windowControllers().front()->GetWindow()->isVisible()) << "shown once complete";
    EXPECT_TRUE(dialogs->alerts.empty());

    // A file whose name Mac Roman cannot spell is read as well.
    const std::filesystem::path foreign = PathOf("\xE5\x88\x9D\xE7\xA8\xBF \xC5\x81\xC3\xB3" "d\xC5\xBA.mqx");
    // The literal above is split before the letter d because a hex escape takes in every hex digit
    // that follows it; unsplit, the d would become part of the escape.
    std::filesystem::copy_file(earlier, foreign);
    MCScriptCompareController again(*document);
    EXPECT_NE(again.CompareWithFile(QString::fromStdString(foreign.native())), nullptr);
    EXPECT_TRUE(dialogs->alerts.empty());
}

TEST_F(ScriptCompareTest, AFileThatIsNoScriptIsRefusedWithAnAlert)
{
    Script({{"Action", "x"}});
    const std::size_t before = MCDocumentController::sharedDocumentController().documents().size();
    {
        std::ofstream text(PathOf("Notes.txt"));
        text << "Just notes.";
    }
    // A text document in the native format is no script either.
    auto notes = MCMarrowquillDocument::documentWithBlankTextDoc(false);
    ASSERT_NE(notes, nullptr);
    QString error;
    ASSERT_TRUE(notes->saveToURL(QUrl::fromLocalFile(QString::fromStdString(PathOf("Notes.mqx").native())),
                                 MQDocumentTypes::kMQX, MCNSDocument::kSaveToOperation, &error))
        << error.toStdString();
    notes->close();
    // Counted again after the text document has been closed, so the loop compares with a steady
    // number whether or not the closed document is still listed.
    const std::size_t open = MCDocumentController::sharedDocumentController().documents().size();
    // Three ways to fail share one message: plain text, a well-formed native file that holds a
    // text document, and a path where no file exists.
    for (const char* name : {"Notes.txt", "Notes.mqx", "Missing.mqx"}) {
        SCOPED_TRACE(name);
        // Cleared on each pass so that the alert read below belongs to this file and not to the
        // one before.
        dialogs->alerts.clear();
        MCScriptCompareController compare(*document);
        EXPECT_EQ(compare.CompareWithFile(QString::fromStdString(PathOf(name).native())), nullptr);
        // This must stop the test when there is no alert, since back() on an empty list is
        // undefined.
        ASSERT_FALSE(dialogs->alerts.empty());
        EXPECT_EQ(dialogs->alerts.back().message,
                  MQStringResourceMgr::LookUp(MQNamedId("Additional Strings", 367)));
        EXPECT_EQ(MCDocumentController::sharedDocumentController().documents().size(), open) << "no result made";
    }
    EXPECT_LE(open, before + 1);
}

TEST_F(ScriptCompareTest, RunAsksThePanelCancelMakesNothingAndTheToolsMenuHasIt)
{
    Script({{"Action", "Before."}});
    const std::string earlier = SaveCopy("Earlier.mqx");
    Script({{"Action", "After."}});
    std::vector<std::string> asked;
    // An empty path stands for Cancel. The three texts are joined into one entry, so the size of
    // asked also tells how often the panel was put up.
    MCScriptCompareController::SetChooser([&](const QString& message, const QString& title, const QString& prompt) {
        asked.push_back(message.toStdString() + "|" + title.toStdString() + "|" + prompt.toStdString());
        return QString();
    });
    const std::size_t before = MCDocumentController::sharedDocumentController().documents().size();
    MCScriptCompareController(*document).Run();
    EXPECT_EQ(MCDocumentController::sharedDocumentController().documents().size(), before) << "Cancel makes nothing";
    ASSERT_EQ(asked.size(), 1u);
    // The search covers the joined text, so the quoted document name may stand in the message, the
    // title or the prompt.
    EXPECT_NE(asked[0].find("\"" + document->displayName().toStdString() + "\""), std::string::npos) << asked[0];

    MCScriptCompareController::SetChooser(
        [&](const QString&, const QString&, const QString&) { return QString::fromStdString(earlier); });
    MCScriptCompareController(*document).Run();
    EXPECT_EQ(MCDocumentController::sharedDocumentController().documents().size(), before + 1);

    QAction* item = MCMainMenu::Instance().Action(MCScriptCompareController::kCommand);
    ASSERT_NE(item, nullptr);
    // The ampersand is part of a Qt action's text and marks the next letter, here the p, as the
    // mnemonic.
    EXPECT_EQ(item->text().toStdString(), "Co&mpare Scripts\u2026");
}

// The menu item's command reaches the script window, which runs the
// comparison for its document.
TEST_F(ScriptCompareTest, TheScriptWindowRunsTheCommandForItsScript)
{
    Script({{"Action", "Before."}});
    const std::string earlier = SaveCopy("Earlier.mqx");
    Script({{"Action", "After."}});
    // The command is sent to a window, so the document needs its window controllers before the
    // responder chain can be tried.
    document->makeWindowControllers();
    ASSERT_FALSE(document->windowControllers().empty());
    QWidget* window = document->windowControllers().front()->GetWindow();
    MCScriptCompareController::SetChooser(
        [&](const QString&, const QString&, const QString&) { return QString::fromStdString(earlier); });
    // Counted after the script's own window exists, so the one document more at the end can be put
    // down to the comparison.
    const std::size_t before = MCDocumentController::sharedDocumentController().documents().size();
    EXPECT_TRUE(MCResponderChain::TryToPerformFrom(window, "performCommand:", MCScriptCompareController::kCommand,
                                                   QStringLiteral("Compare Scripts")));
    EXPECT_EQ(MCDocumentController::sharedDocumentController().documents().size(), before + 1);
}

// Damaged copies of a script: each is one alert and makes no document,
// whatever part of it is there.
TEST_F(ScriptCompareTest, ADamagedScriptFileIsOneAlertAndNoDocument)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Rain falls."}});
    const std::string xml = ReadFile(SaveCopy("Whole.mqx"));
    const std::string binary = MQSavedForm(*core);
    // With more than 100 bytes each, the cuts below are real ones: 32 bytes is less than the
    // whole, and a file of 101 bytes is halved to 50.
    ASSERT_GT(xml.size(), 100U);
    ASSERT_GT(binary.size(), 100U);
    // The cuts run from coarse to fine. The XML form loses its second half or just its last tag,
    // the binary form is cut to 32 bytes, to half and by a single byte, and the last case was
    // never binary at all.
    const std::pair<const char*, std::string> cases[] = {
        {"Half.mqx", xml.substr(0, xml.size() / 2)},
        {"Unclosed.mqx", xml.substr(0, xml.rfind('<'))},
        {"Header.mqr", binary.substr(0, 32)},
        {"Half.mqr", binary.substr(0, binary.size() / 2)},
        {"Short.mqr", binary.substr(0, binary.size() - 1)},
        {"Text.mqr", "Just notes."},
    };
    const std::size_t open = MCDocumentController::sharedDocumentController().documents().size();
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the comparison reads them. Binary mode keeps them from being translated.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
        dialogs->alerts.clear();
        MCScriptCompareController compare(*document);
        EXPECT_EQ(compare.CompareWithFile(QString::fromStdString(PathOf(name).native())), nullptr);
        // Exactly one alert is wanted here, so a reader that reports the damage and a caller that
        // reports it again would fail the test.
        ASSERT_EQ(dialogs->alerts.size(), 1U);
        EXPECT_EQ(dialogs->alerts.back().message, MQStringResourceMgr::LookUp(MQNamedId("Additional Strings", 367)));
        EXPECT_EQ(MCDocumentController::sharedDocumentController().documents().size(), open) << "no document made";
    }
}

// Its progress window cancels at once.
class CancellingCompareDialogs : public MQTestDialogFactory {
public:
    class Progress : public MQTestProgressDialog {
    public:
        using MQTestProgressDialog::MQTestProgressDialog;
        // True from the first time it is asked, so the comparison meets the cancel at its earliest
        // check.
        bool WasCancelled() override { return true; }
    };
    // The flag and the callback are ignored, so the cancel can be noticed just by asking the
    // dialog through WasCancelled.
    std::unique_ptr<MQProgressDialog> NewProgressDialogWithMessage(const MQString& message, bool,
                                                                   std::function<void()>) override
    {
        auto dialog = std::make_unique<Progress>(log);
        dialog->StartProgress(message, {0, 0});
        return dialog;
    }
};

TEST_F(ScriptCompareTest, ACancelledComparisonClosesItsResultUnseen)
{
    Script({{"Action", "Before."}});
    const std::string earlier = SaveCopy("Earlier.mqx");
    Script({{"Action", "After."}});
    auto cancelling = std::make_unique<CancellingCompareDialogs>();
    // The pointer is taken before the move, which leaves the unique_ptr empty. The fixture's
    // dialogs has to name the factory now installed, or the alert check at the end would look at
    // the wrong one.
    dialogs = cancelling.get();
    MQDialogFactory::SetInstance(std::move(cancelling));
    const std::size_t open = MCDocumentController::sharedDocumentController().documents().size();
    MCScriptCompareController compare(*document);
    EXPECT_EQ(compare.CompareWithFile(QString::fromStdString(earlier)), nullptr);
    EXPECT_EQ(MCDocumentController::sharedDocumentController().documents().size(), open) << "the result closed";
    // A result that was shown and merely dropped from the controller's list would pass the count
    // above, so the windows themselves are searched for its title.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && window->windowTitle().contains(QStringLiteral("Changes")))
            << window->windowTitle().toStdString();
    EXPECT_TRUE(dialogs->alerts.empty()) << "a cancel is no failure";
}

TEST(MCScriptCompareTitles, TheResultIsNamedAfterTheFrontScript)
{
    // A name without an extension is kept whole, while "Pilot.v2.mqx" loses just the part after
    // its last dot.
    EXPECT_EQ(MCScriptCompareController::ResultTitle(QStringLiteral("Pilot")).toStdString(), "Pilot Changes");
    EXPECT_EQ(MCScriptCompareController::ResultTitle(QStringLiteral("Pilot.v2.mqx")).toStdString(),
              "Pilot.v2 Changes");
}

} // namespace
} // namespace formatsdesktop
