// Script compare around the comparison, with a result document held by the
// test: the other script read from files of every kind, damaged ones
// included, the alerts, the result's title, a cancelled or failing
// comparison; and revision marking switched off for a scope.
#include "Common/Reports/MQScriptCompareController.h"
#include "Common/Reports/tests/ReportsTestSupport.h"

#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/tests/DocumentTestSupport.h"
#include "Common/ScriptModel/MQRevisionMarkingSuspender.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Framework/MQNullPlatformDocument.h"

#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace {

// A platform document that keeps its title.
class ComparePlatform : public MQNullPlatformDocument {
public:
    MQString GetTitle() override { return title; }
    void SetTitle(const MQString& text) override { title = text; }
    MQString title;
};

// Replaces the controller's window work with flags and members a test can read, while the reading,
// comparing and alerting of the base class stay in use.
class HeldCompare : public MQScriptCompareController {
public:
    using MQScriptCompareController::MQScriptCompareController;
    // Ownership of this document passes to the caller, unlike that of the result document, which
    // stays in this object.
    std::unique_ptr<MQSPDocument> MakeDocument() override
    {
        ++made;
        return std::make_unique<MQSPDocument>(&platform);
    }
    // Does nothing here, since the tests call CompareWithFile and CompareDocuments themselves.
    void Run() override {}

    int made = 0;
    ComparePlatform platform;
    // The result has a platform of its own so that its title cannot overwrite that of a document
    // from MakeDocument. It is declared before result and so outlives the document that was given
    // its address.
    ComparePlatform resultPlatform;
    std::unique_ptr<MQSPDocument> result;
    std::string title;
    bool shown = false;
    bool closed = false;
    bool failShowing = false;

protected:
    // Title and document are kept so that a test can look at them after the comparison; a null
    // result afterwards means that no result was ever asked for.
    MQSPDocument* MakeResultDocument(const std::string& resultTitle) override
    {
        title = resultTitle;
        result = std::make_unique<MQSPDocument>(&resultPlatform);
        return result.get();
    }
    void ShowResultDocument(MQSPDocument&) override
    {
        // The throw comes before shown is set, so a failed showing leaves the flag false.
        if (failShowing)
            throw std::runtime_error("the window went away");
        shown = true;
    }
    // Just notes the call. The document itself stays alive in result, because the test still owns
    // it.
    void CloseResultDocument(MQSPDocument&) override { closed = true; }
};

// Cancels at its first question.
class CancellingProgress : public MQTestProgressDialog {
public:
    using MQTestProgressDialog::MQTestProgressDialog;
    bool WasCancelled() override { return true; }
};

class CancellingFactory : public MQTestDialogFactory {
public:
    std::unique_ptr<MQProgressDialog> NewProgressDialogWithMessage(const MQString& message, bool,
                                                                   std::function<void()>) override
    {
        auto dialog = std::make_unique<CancellingProgress>(log);
        // The dialog is started before it is handed out, so the caller gets one that is already
        // running; its first question about cancelling is then answered with yes.
        dialog->StartProgress(message, {0, 0});
        return dialog;
    }
};

class ScriptCompareControllerTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // The two scripts differ in one word, Rain against Snow, so the comparison has one change
        // to show among equal text.
        Fill(front.GetScript(), {{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Rain falls."}});
        front.SetTitle(MQString("Pilot.v2.mqx"));
        Fill(other.GetScript(), {{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Snow falls."}});
    }
    std::string WriteFile(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path path = folder.Path() / name;
        // Binary mode keeps the bytes exactly as given, which the cut files rely on. The stream is
        // a temporary and closes at the end of the statement, so the file is complete when its
        // path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.native();
    }
    static MQFile FileAt(const std::string& path) { return MQFile(MQFileSpec(path)); }
    std::string ScriptXML() { return MQXMLDocumentFactory::Get().CreateForDocument(other)->WriteToMemory(); }
    // Gives well-formed XML from the same writer, but of a text document, so a reader that checks
    // just the syntax would accept it.
    std::string TextXML()
    {
        ComparePlatform platform;
        MQRTDocument text(&platform);
        return MQXMLDocumentFactory::Get().CreateForDocument(text)->WriteToMemory();
    }

    MQTempFolder folder;
    // Both platforms come before the documents that are given their addresses, so they are
    // destroyed after them.
    ComparePlatform frontPlatform;
    ComparePlatform otherPlatform;
    MQSPDocument front{&frontPlatform};
    MQSPDocument other{&otherPlatform};
};

TEST_F(ScriptCompareControllerTest, ReadsWholeScriptsOnlyAndAlertsOnceForAnythingElse)
{
    const std::string xml = ScriptXML();
    const std::string binary = MQSavedForm(other);
    // The cuts below take off 20 bytes or keep 40, so the saved forms must be clearly longer;
    // otherwise a damaged file could be a whole one, or the subtraction wrap around.
    ASSERT_GT(xml.size(), 200U);
    ASSERT_GT(binary.size(), 200U);
    struct Case {
        const char* name;
        std::string bytes;
        bool script;
    };
    // Two conditions have to be met together: the content must be complete and it must fit the
    // file's extension. The last three rows hold complete scripts that are refused for their
    // extension alone, and last-byte.mqr shows that even one missing byte is noticed.
    const Case cases[] = {
        {"whole.mqx", xml, true},
        {"whole.mqr", binary, true},
        {"half.mqx", xml.substr(0, xml.size() / 2), false},
        {"tail-less.mqx", xml.substr(0, xml.size() - 20), false},
        {"header.mqr", binary.substr(0, 40), false},
        {"half.mqr", binary.substr(0, binary.size() / 2), false},
        {"last-byte.mqr", binary.substr(0, binary.size() - 1), false},
        {"empty.mqx", std::string(), false},
        {"empty.mqr", std::string(), false},
        {"text.mqx", TextXML(), false},
        {"doctype.mqx", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]>" + xml.substr(xml.find("<Marrowquill")), false},
        {"script.txt", xml, false},
        {"xml.mqr", xml, false},
        {"binary.mqx", binary, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldCompare compare(&front);
        // The alert list is shared by all rounds of the loop, so each round compares with the
        // count it started from.
        const std::size_t alerts = dialogs->alerts.size();
        const bool shown = compare.CompareWithFile(FileAt(WriteFile(c.name, c.bytes)));
        EXPECT_EQ(shown, c.script);
        EXPECT_EQ(compare.shown, c.script);
        if (c.script) {
            EXPECT_EQ(dialogs->alerts.size(), alerts);
            ASSERT_NE(compare.result, nullptr);
            // The result contains the removed and the added word side by side, hence Rain Snow
            // falls. with the common word once.
            const std::string result = Content(compare.result->GetScript().GetText());
            // The changed word both ways, the rest once.
            EXPECT_NE(result.find("Rain Snow falls."), std::string::npos) << result;
        } else {
            ASSERT_EQ(dialogs->alerts.size(), alerts + 1);
            EXPECT_EQ(dialogs->alerts.back().message, AdditionalString(367));
            EXPECT_EQ(dialogs->alerts.back().buttonSet, kMQButtonsOK);
            EXPECT_EQ(compare.result, nullptr) << "no result document for a refused file";
        }
    }
}

TEST_F(ScriptCompareControllerTest, AMissingScriptAlertsAndMakesNoResult)
{
    HeldCompare compare(&front);
    for (MQSPDocument* missing : {static_cast<MQSPDocument*>(nullptr)}) {
        // The missing script is tried on either side, and each attempt gives its own alert, two in
        // all. The file that does not exist adds the third.
        EXPECT_FALSE(compare.CompareDocuments(&front, missing));
        EXPECT_FALSE(compare.CompareDocuments(missing, &other));
    }
    EXPECT_EQ(dialogs->alerts.size(), 2U);
    EXPECT_EQ(compare.result, nullptr);
    EXPECT_FALSE(compare.CompareWithFile(FileAt((folder.Path() / "nowhere.mqx").native())));
    EXPECT_EQ(dialogs->alerts.size(), 3U);
}

TEST_F(ScriptCompareControllerTest, TheResultIsTitledAfterTheFrontScriptBeforeItsLastPeriod)
{
    // Only the last period counts: a.b.c loses .c, Draft. loses just its period, and .mqx leaves
    // nothing before the suffix with its leading space.
    const std::pair<const char*, const char*> cases[] = {
        {"a.b.c", "a.b Changes"},   {"ab", "ab Changes"}, {"Pilot.v2.mqx", "Pilot.v2 Changes"},
        {".mqx", " Changes"},       {"Draft.", "Draft Changes"},
    };
    for (const auto& [title, expected] : cases)
        EXPECT_EQ(MQScriptCompareController::ResultTitle(title), expected) << title;
    // The second half takes the title from the front document itself, Pilot.v2.mqx, and so checks
    // that the comparison really uses ResultTitle's rule.
    HeldCompare compare(&front);
    ASSERT_TRUE(compare.CompareDocuments(&front, &other));
    EXPECT_EQ(compare.title, "Pilot.v2 Changes");
    EXPECT_TRUE(compare.result->GetScript().GetText().IsComparisonResult());
}

TEST_F(ScriptCompareControllerTest, ACancelledComparisonClosesTheResultUnseen)
{
    // This factory takes the place of the one set up by the fixture, so the test looks at the
    // controller's own flags and not at dialogs->alerts.
    MQDialogFactory::SetInstance(std::make_unique<CancellingFactory>());
    HeldCompare compare(&front);
    EXPECT_FALSE(compare.CompareDocuments(&front, &other));
    // The result document already exists when the cancelling is noticed, so it has to be closed,
    // and it must not have been shown before.
    EXPECT_TRUE(compare.closed);
    EXPECT_FALSE(compare.shown);
}

// A failure after the result was made: one alert, the result closed, the
// front script as it was.
TEST_F(ScriptCompareControllerTest, AFailureIsOneAlertAndClosesTheResult)
{
    const std::string path = WriteFile("other.mqx", ScriptXML());
    const std::string before = Content(front.GetScript().GetText());
    front.GetScript().GetText().SetSelection(MQRangeSpec(3, 7), 0);
    HeldCompare compare(&front);
    compare.failShowing = true;
    // The exception from ShowResultDocument must not reach the caller: it turns into a false
    // result and an alert that carries the exception's own text.
    EXPECT_FALSE(compare.CompareWithFile(FileAt(path)));
    ASSERT_EQ(dialogs->alerts.size(), 1U);
    EXPECT_EQ(dialogs->alerts.back().message, "the window went away");
    EXPECT_TRUE(compare.closed);
    EXPECT_EQ(Content(front.GetScript().GetText()), before);
    const MQRange selection = front.GetScript().GetText().SelectionRange();
    EXPECT_EQ(selection.start, 3);
    EXPECT_EQ(selection.end, 7);
}

TEST_F(ScriptCompareControllerTest, RevisionMarkingComesBackOnlyWhenItWasOn)
{
    MQSPText& text = front.GetScript().GetText();
    MQRevisionMgr& revisions = text.GetRevisionMgr();
    // Starting with marking off is the case that a suspender which simply switched marking on at
    // its end would fail.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        revisions.SetRevisionMode(on);
        {
            // The object needs a name: an unnamed temporary would be destroyed at the end of its
            // own line, and marking would be back before the check. Its destruction at the closing
            // brace restores the earlier state.
            const MQRevisionMarkingSuspender marking(revisions, &text);
            EXPECT_FALSE(revisions.IsRevisionMode());
        }
        EXPECT_EQ(revisions.IsRevisionMode(), on);
    }
    // The last round leaves marking on, so it is switched off again before the fixture's documents
    // are taken down.
    revisions.SetRevisionMode(false);
}

} // namespace
