// The session, join and host sheets and what the factory fills in from them.
#include "Desktop/Collaboration/MCCollabFactory.h"
#include "Desktop/Collaboration/MCCollabSheets.h"
#include "Desktop/Collaboration/tests/CollabTestSupport.h"

#include "Common/Collaboration/MQCollabValues.h"
#include "Common/Foundation/MCCBundle.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

using namespace collabtest;

// Runs the collaboration sheets without a user and checks what they hand back. A test either
// builds an MCCollabSessionController and calls host() or join() on it, or queues a lambda in
// ScopedDialogAnswers and then calls an Ask method of the factory, whose sheet the lambda fills in
// and closes. The lambda must be queued before that call, since the call returns once its sheet is
// closed. Widgets are found by object name, so the tests depend on the names set in the sheets.
QLineEdit& Field(QDialog& dialog, const char* name)
{
    auto* field = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(field, nullptr) << name;
    return *field;
}

// ASSERT_NE may stand only in a function that returns void, and it leaves just this helper: the
// lambda that called it goes on.
void Press(QDialog& dialog, const char* name)
{
    auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

class CollabSheetsTest : public ControllerFixture {
protected:
    CollabSheetsTest()
    {
        MQCollabFactory::SetInstance(std::make_unique<MCCollabFactory>());
        // The cast holds because the line above installed this very type. The pointer is borrowed:
        // MQCollabFactory took over the instance.
        sheets = static_cast<MCCollabFactory*>(MQCollabFactory::GetInstance());
        sheets->SetDocumentCommands({}, {});
    }
    MCCollabFactory* sheets = nullptr;
};

TEST_F(CollabSheetsTest, WithNothingOpenTheListIsEmptyAndHostDoesNothing)
{
    MCCollabSessionController sheet([] { return std::vector<MCNSDocumentProxy>(); });
    EXPECT_TRUE(sheet.options().empty());
    // With a name given, the missing document is the one reason left for host() to leave the
    // action at kCancel.
    sheet.setUsername("Gil");
    sheet.host();
    EXPECT_EQ(sheet.action(), MCCollabSessionController::kCancel);
}

TEST_F(CollabSheetsTest, AScriptBothOpenAndRecentIsListedOnce)
{
    const QUrl shared = QUrl::fromLocalFile("/tmp/Shared.mqx");
    const QUrl other = QUrl::fromLocalFile("/tmp/Other.mqx");
    // The repeat sits inside the second list: shared, other, shared gives two options, in the
    // order in which they first appear.
    const auto options = MCCollabSessionController::MakeOptions({}, {shared, other, shared});
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].description(), "Shared.mqx");
    EXPECT_EQ(options[1].description(), "Other.mqx");
}

TEST_F(CollabSheetsTest, TheRoomKeyIsTypedInCapitalsAndStoredEscaped)
{
    MCCollabSessionController sheet([] { return std::vector<MCNSDocumentProxy>(); });
    QLineEdit& room = Field(sheet, "roomID");
    QTest::keyClicks(&room, "abc");
    EXPECT_EQ(room.text(), "ABC");
    // setText replaces the typed key with one that holds a space, which join() stores
    // percent-encoded: "A B" is read back as "A%20B".
    room.setText("A B");
    sheet.setUsername("Gil");
    sheet.join();
    EXPECT_EQ(sheet.action(), MCCollabSessionController::kJoin);
    EXPECT_EQ(sheet.roomID(), "A%20B");
}

TEST_F(CollabSheetsTest, TheSessionSheetRefusesAnEmptyNameOrKey)
{
    MCCollabSessionController sheet([] { return std::vector<MCNSDocumentProxy>(); });
    sheet.setRoomID("KEY");
    sheet.setUsername("");
    sheet.join();
    EXPECT_EQ(sheet.action(), MCCollabSessionController::kCancel);
    sheet.setUsername("   ");
    sheet.setRoomID("");
    sheet.join();
    EXPECT_EQ(sheet.action(), MCCollabSessionController::kCancel);
    // Spaces are a name here.
    sheet.setRoomID("KEY");
    sheet.join();
    EXPECT_EQ(sheet.action(), MCCollabSessionController::kJoin);
}

TEST_F(CollabSheetsTest, ANameOfSpacesBecomesEmptyInTheJoinAndHostSheets)
{
    MQNetworkIPAddress address;
    std::string name = "Hal";
    std::string room;
    ScopedDialogAnswers answers;
    answers.Add([](QDialog& dialog) {
        Field(dialog, "username").setText("   ");
        QTest::keyClicks(&Field(dialog, "roomID"), "xy1");
        Press(dialog, "join");
    });
    EXPECT_TRUE(sheets->AskStartClient(address, name, room));
    EXPECT_EQ(name, "");
    EXPECT_EQ(room, "XY1");
    answers.Add([](QDialog& dialog) {
        Field(dialog, "username").setText("  ");
        Press(dialog, "host");
    });
    name = "Hal";
    EXPECT_TRUE(sheets->AskStartHost(address, name));
    EXPECT_EQ(name, "");
}

TEST_F(CollabSheetsTest, TheJoinSheetRefusesAnEmptyRoomKey)
{
    MQNetworkIPAddress address;
    std::string name = "Ida";
    // Both values go in filled, so the empty strings after the cancel show that AskStartClient
    // clears them even when it returns false.
    std::string room = "stale";
    ScopedDialogAnswers answers;
    answers.Add([](QDialog& dialog) {
        Press(dialog, "join");
        // Still open: nothing to join.
        EXPECT_TRUE(MCModalStack::IsRunning(dialog));
        Press(dialog, "cancel");
    });
    EXPECT_FALSE(sheets->AskStartClient(address, name, room));
    EXPECT_EQ(name, "");
    EXPECT_EQ(room, "");
}

TEST_F(CollabSheetsTest, TheRequestCarriesTheServerAndTheSystemName)
{
    MQCollabSessionRequest request;
    ScopedDialogAnswers answers;
    std::string shownName;
    answers.Add([&](QDialog& dialog) {
        shownName = Field(dialog, "username").text().toStdString();
        Press(dialog, "cancel");
    });
    // Cancelling gives no action, yet the request still comes back with its address and user name
    // filled in.
    sheets->AskSession(request);
    EXPECT_EQ(request.action, MQCollabSessionRequest::kNothing);
    EXPECT_EQ(request.address.GetPort(), 8090);
    // The expected host and authorities are loaded from the program's own settings, so the test
    // holds whatever they name; the certificate is compared only when there are authorities.
    const MQCollabServerSettings settings =
        MQCollabServerSettings::Load(MCCBundle::FindResourcesFolder(MCCBundle::GetRunningProgramFolder()));
    EXPECT_EQ(request.address.GetHost(), settings.GetHost());
    if (!settings.GetAuthorities().empty()) {
        ASSERT_NE(request.address.GetCertificate(), nullptr);
        EXPECT_EQ(request.address.GetCertificate()->length, settings.GetAuthorities().size());
    }
    // USER is the fallback for an account with no entry in the password database.
    const passwd* entry = getpwuid(getuid());
    const std::string expected = entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : std::getenv("USER");
    EXPECT_EQ(shownName, expected);
    EXPECT_EQ(request.userName, expected);
}

TEST_F(CollabSheetsTest, JoiningThroughTheSessionSheetFillsNameAndKey)
{
    MQCollabSessionRequest request;
    // A name already in the request is kept, so the lambda types just the key: "k 9" becomes "K 9"
    // in the field and "K%209" in the request.
    request.userName = "Jo";
    ScopedDialogAnswers answers;
    answers.Add([](QDialog& dialog) {
        QTest::keyClicks(&Field(dialog, "roomID"), "k 9");
        Press(dialog, "join");
    });
    sheets->AskSession(request);
    EXPECT_EQ(request.action, MQCollabSessionRequest::kJoin);
    EXPECT_EQ(request.userName, "Jo");
    EXPECT_EQ(request.roomID, "K%209");
}

} // namespace
