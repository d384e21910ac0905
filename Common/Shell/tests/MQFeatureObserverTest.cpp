/*
 * Checks how notifications become short usage event names, and that events cease while a navigator
 * panel is being replaced. The fixture builds an observer over a temporary templates folder and
 * gives it a callback that collects the names in mSent. Tests post through the shared notification
 * center and never call the observer directly. The subject's type counts as much as the
 * notification's name, because the observer takes table names and sort keys from it. The observer
 * also remembers earlier posts, so the order of the rows in a table matters.
 */
#include "Common/Shell/MQFeatureObserver.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQSubject.h"
#include "tests/support/MQTempFolder.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A subject, so that it can be posted with a notification, and at the same time the source of the
// table name and sort key that go into the event.
class Table : public MQSubject, public MQUsageTable {
public:
    Table(std::string name, std::string key) : mName(std::move(name)), mKey(std::move(key)) {}
    std::string GetUsageTableName() const override { return mName; }
    std::string GetUsageSortKey() const override { return mKey; }

private:
    std::string mName, mKey;
};

class TextDocument : public MQSubject, public MQUsageTextDocument {};
// Has neither usage interface. Opening a template with this subject must send nothing, though the
// path is the same as for TextDocument.
class Script : public MQSubject {};

class FeatureObserver : public ::testing::Test {
protected:
    // Runs once, before the first SetUp makes an observer.
    static void SetUpTestSuite() { MQManualPeriodicActionFactory::Install(); }
    void SetUp() override
    {
        mTemplates = mFolder.Path() / "Templates";
        fs::create_directories(mTemplates / "Sub");
        // The callback writes to mSent through this. Members are destroyed in reverse order, so
        // mObserver, declared last, goes before the vector and the folder it uses.
        mObserver = std::make_unique<MQFeatureObserver>(mTemplates, [this](const std::string& n) { mSent.push_back(n); });
    }
    void Post(const char* name, const std::string& parameter, MQSubject* subject)
    {
        MQNotificationCenter::GetInstance().PostNotificationWithParameter(name, parameter, subject);
    }

    MQTempFolder mFolder;
    fs::path mTemplates;
    std::vector<std::string> mSent;
    std::unique_ptr<MQFeatureObserver> mObserver;
};

TEST(CleanUsageEventName, NumberSignsBlanksAndLength)
{
    // The number sign is turned into "Num" before other punctuation is dropped, or "Scene #" would
    // lose it. The last case has 10 letters of "Characters", 4 of "Sort" and 6 of "Charac", which
    // makes the limit of 20.
    struct Case {
        const char* name;
        std::string in;
        bool keepSpaces;
        std::string out;
    } cases[] = {
        {"blanks removed", "Scene Sort Order", false, "SceneSortOrder"},
        {"blanks kept", "New Query Letter", true, "New Query Letter"},
        {"number sign becomes Num", "Scene #", false, "SceneNum"},
        {"number sign with blanks kept", "Scene #", true, "Scene Num"},
        {"punctuation dropped", "Char-Arc (1)!", true, "CharArc 1"},
        {"cut to twenty", "CharactersSortCharacterExtra", false, "CharactersSortCharac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CleanUsageEventName(c.in, c.keepSpaces), c.out);
    }
}

// All rows run against one observer, in order. The repeated "INT" filter is silent only because
// the row before it sent the same text. A sort event joins the table name, "Sort" and the cleaned
// key, as in "ScenesSortSceneNum". For the "Chars" table the key is replaced by "CharArc" or
// "Character", so the names JOHN and MARY never reach an event.
TEST_F(FeatureObserver, NotificationsBecomeEventsAsTheTableSays)
{
    Table scenes("Scenes", "Scene #"), chars("Chars", "JOHN ARC"), chars2("Chars", "MARY"), none("Beats", "");
    TextDocument text;
    Script script;
    const std::string treatment = mFolder.Write("Templates/Sub/Treatment.mqxt", "x").string();
    struct Case {
        const char* name;
        const char* notification;
        std::string parameter;
        MQSubject* subject;
        std::vector<std::string> sent;
    } cases[] = {
        {"sort by a key with a number sign", "Table Sort Changed", "", &scenes, {"ScenesSortSceneNum"}},
        {"sort by an arc column", "Table Sort Changed", "", &chars, {"CharsSortCharArc"}},
        {"sort by a character column", "Table Sort Changed", "", &chars2, {"CharsSortCharacter"}},
        {"sort without descriptor", "Table Sort Changed", "", &none, {"BeatsSortOrder"}},
        {"filter text", "Navigator Update Filter", "INT", &scenes, {"NavFilterScenes"}},
        {"same filter text again", "Navigator Update Filter", "INT", &scenes, {}},
        {"empty filter text", "Navigator Update Filter", "", &scenes, {}},
        {"character column", "Table Column Added", "Character #", &scenes, {"Character Num"}},
        {"other column", "Table Column Added", "Page", &scenes, {}},
        {"speaking character", "Navigator Speaking Character Selected", "JOHN", &scenes, {"SelectSpeakChar"}},
        {"non-speaking character", "Navigator Non-Speaking Character Selected", "X", &scenes, {"SelectNSChar"}},
        {"no subject", "Navigator Speaking Character Selected", "JOHN", nullptr, {}},
        {"template in a subfolder", "document opened", "file://" + treatment, &text, {"New Treatment"}},
        {"template as a script", "document opened", treatment, &script, {}},
        {"copy elsewhere", "document opened", (mTemplates.parent_path() / "Treatment.mqxt").string(), &text, {}},
        {"not a text template", "document opened", (mTemplates / "Sub" / "Screenplay.mqxt").string(), &text, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears only the collected names. The observer keeps its memory from row to row.
        mSent.clear();
        Post(c.notification, c.parameter, c.subject);
        EXPECT_EQ(mSent, c.sent);
    }
}

// Each Will goes one level deeper and each Did comes back one, and sorts are reported only at the
// base. The first four steps give depths 1, 2, 1 and 0. The unmatched Did stays at 0 instead of
// going below it, so the next Will silences events again.
TEST_F(FeatureObserver, ReplacingAPanelSilencesEventsAndNestedPairsRestore)
{
    Table scenes("Scenes", "Order");
    struct Step {
        const char* notification;
        bool reports; // whether a sort after this step is reported
    } steps[] = {
        {"Navigator Will Replace Panel", false}, {"Navigator Will Replace Panel", false},
        {"Navigator Did Replace Panel", false},  {"Navigator Did Replace Panel", true},
        // Unmatched: the base entry stays, reporting goes on.
        {"Navigator Did Replace Panel", true},   {"Navigator Will Replace Panel", false},
        {"Navigator Did Replace Panel", true},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        Post(steps[i].notification, "", nullptr);
        // Cleared after the step, so the count below covers the sort alone.
        mSent.clear();
        Post("Table Sort Changed", "", &scenes);
        EXPECT_EQ(mSent.size(), steps[i].reports ? 1u : 0u);
    }
}

} // namespace
