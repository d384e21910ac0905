// The script text's engine hooks, installed as the application installs
// them: typed text and revision mode, how revised runs are drawn, and whose
// speech a run belongs to.
#include "Common/ScriptDocuments/MQScriptTextHooks.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptModel/MQRevisionMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MQScriptTextHooksTest : public ScriptTextTest {
public:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance(), InstallScriptTextHooks);
    }
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        std::vector<MQRevisionObject> sets(2);
        sets[0].SetID(1);
        sets[0].SetColor(MQColor(0, 0, 65535));
        sets[1].SetID(3);
        sets[1].SetColor(MQColor(65535, 0, 0));
        sets[1].SetStyle(1);
        Revisions().SetRevisions(sets);
        Revisions().SetActiveIndex(1);
    }
    MQRevisionMgr& Revisions() { return Text().GetRevisionMgr(); }
    void TypeAt(std::int32_t at, const char* typed)
    {
        Text().SetSelection(MQRangeSpec(at), 0);
        Text().TypeText(MQString(typed));
    }
    std::int32_t IdOf(std::int32_t start, std::int32_t end)
    {
        std::int32_t id = -1;
        EXPECT_TRUE(Text().GetRevisionAt(MQRangeSpec(start, end), id));
        return id;
    }
};

TEST_F(MQScriptTextHooksTest, TextTypedInRevisionModeCarriesTheActiveSetAndOtherTextNone)
{
    Script({{"Action", "abc"}});
    Revisions().SetRevisionMode(true);
    TypeAt(3, "xy");
    EXPECT_EQ(Content(), "abcxy");
    EXPECT_EQ(IdOf(3, 5), 3);
    EXPECT_EQ(IdOf(0, 3), 0);

    Revisions().SetRevisionMode(false);
    TypeAt(5, "z");
    EXPECT_EQ(IdOf(5, 6), 0);
    // Typing outside revision mode takes no revision away.
    EXPECT_EQ(IdOf(3, 5), 3);
    Revisions().SetActiveIndex(0);
    Revisions().SetRevisionMode(true);
    TypeAt(4, "q");
    EXPECT_EQ(IdOf(4, 5), 1);
}

TEST_F(MQScriptTextHooksTest, RevisedRunsTakeTheirSetsLookWhenTheirSetIsShown)
{
    Script({{"Action", "abc"}});
    const struct {
        const char* name;
        std::int32_t runId;
        bool showAllSets, showAllMarks;
        bool colourise;
        MQColor color;
        std::uint32_t styles;
        std::int32_t pending;
    } cases[] = {
        {"unrevised", 0, false, false, false, MQColor(), 0, -1},
        {"the active set", 3, false, false, true, MQColor(65535, 0, 0), 1, 3},
        {"another set", 1, false, false, false, MQColor(), 0, -1},
        {"another set, every mark shown", 1, false, true, false, MQColor(), 0, 1},
        {"another set, every set shown", 1, true, false, true, MQColor(0, 0, 65535), 0, 1},
        {"a set that went", 9, true, false, false, MQColor(), 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Revisions().SetShowAllSets(c.showAllSets);
        Revisions().SetShowAllMarks(c.showAllMarks);
        const MQRevisionRunLook look = GetRevisionRunLook(Text(), c.runId, 0);
        EXPECT_EQ(look.colourise, c.colourise);
        if (c.colourise) {
            EXPECT_EQ(look.color, c.color);
        }
        EXPECT_EQ(look.addedStyles, c.styles);
        EXPECT_EQ(look.pendingId, c.pending);
    }
}

TEST_F(MQScriptTextHooksTest, ASpeechRunBelongsToItsCuesName)
{
    Script({{"Character", "JOHN (V.O.)"},
            {"Dialogue", "Hello."},
            {"Parenthetical", "(quietly)"},
            {"Dialogue", "Again."},
            {"Action", "He goes."}});
    EXPECT_EQ(GetDialogueSpeaker(Text(), 2), "JOHN");
    EXPECT_EQ(GetDialogueSpeaker(Text(), 15), "JOHN");
    EXPECT_EQ(GetDialogueSpeaker(Text(), 30), "JOHN");
    EXPECT_EQ(GetDialogueSpeaker(Text(), 40), "");
}

} // namespace
