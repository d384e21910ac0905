// The cast list paragraphs: the scene's cast in parentheses, letter case
// left alone, the sort order, non-speaking entries, and a script without
// the element.
#include "Common/ScriptDocuments/MQAutoCastListProcessor.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQSceneRef.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MQAutoCastListTest : public ScriptTextTest {
public:
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        Text().SetActive(true);
    }
    MQAutoCastListProcessor& Processor() { return script->GetAutoCastListProcessor(); }
    void Tick()
    {
        script->UpdateSceneList();
        auto& timers = static_cast<MQManualPeriodicActionFactory&>(*MQPeriodicActionFactory::GetInstance());
        MQManualPeriodicActionInvoker* invoker = timers.FindInvoker(&Processor());
        ASSERT_NE(invoker, nullptr);
        ASSERT_TRUE(invoker->Fire()) << "the tick was held back as typing";
    }
    void TwoScenes()
    {
        Script({{"Scene Heading", "INT. HOUSE"},
                {"Cast List", ""},
                {"Character", "MARY"},
                {"Dialogue", "Hi."},
                {"Character", "JOHN"},
                {"Dialogue", "Yes."},
                {"Scene Heading", "EXT. ROAD"},
                {"Cast List", "(old)"},
                {"Character", "BOB"},
                {"Dialogue", "Go."}});
        Text().SetSelection(MQRangeSpec(0), 0);
        script->UpdateSceneList();
        Processor().AddRange(Text().DocumentRange(), false);
    }
};

TEST_F(MQAutoCastListTest, EachCastListShowsItsScenesCast)
{
    TwoScenes();
    Tick();
    EXPECT_EQ(Dump(), "Scene Heading:INT. HOUSE | Cast List:(JOHN, MARY) | Character:MARY | Dialogue:Hi. | "
                      "Character:JOHN | Dialogue:Yes. | Scene Heading:EXT. ROAD | Cast List:(BOB) | Character:BOB | "
                      "Dialogue:Go.");
    EXPECT_FALSE(Processor().HasPendingWork());
}

TEST_F(MQAutoCastListTest, ACaseOnlyDifferenceIsLeftAlone)
{
    TwoScenes();
    Tick();
    const std::int32_t at = static_cast<std::int32_t>(Content().find("(BOB)"));
    Text().InsertTextAt(MQString("(Bob)"), MQRangeSpec(at, at + 5), true, 0);
    Tick();
    EXPECT_NE(Content().find("(Bob)"), std::string::npos);
}

TEST_F(MQAutoCastListTest, ANewSortOrderRewritesEveryCastList)
{
    TwoScenes();
    Tick();
    ASSERT_NE(Content().find("(JOHN, MARY)"), std::string::npos);
    script->SetCastListSortOrder(1);
    MQNotificationCenter::GetInstance().PostNotification(MQString(kMQCastListSortOrderChangedNotification),
                                                         script.get());
    Tick();
    EXPECT_NE(Content().find("(MARY, JOHN)"), std::string::npos) << Dump();
    EXPECT_NE(Content().find("(BOB)"), std::string::npos);
}

TEST_F(MQAutoCastListTest, ANonSpeakingCharacterJoinsTheCastListOfTheSelectedScene)
{
    TwoScenes();
    Tick();
    const MQSceneRef scene = script->GetSceneHeading(1);
    scene.AddCastMember("DOG", "", false);
    Text().SetSelection(MQRangeSpec(scene.GetOffset() + 2), 0);
    MQNotificationCenter::GetInstance().PostNotification(MQString(kMQScenePropertiesChanged), script.get());
    EXPECT_TRUE(Processor().HasPendingWork());
    Tick();
    EXPECT_NE(Content().find("(BOB, DOG)"), std::string::npos) << Dump();
    EXPECT_NE(Content().find("(JOHN, MARY)"), std::string::npos);
}

TEST_F(MQAutoCastListTest, NothingWithoutACastListElement)
{
    TwoScenes();
    std::vector<MQElement> elements = script->GetElements().GetItems();
    elements.erase(std::remove_if(elements.begin(), elements.end(),
                                  [](const MQElement& e) { return e.GetName() == MQElement::kCastListName; }),
                   elements.end());
    MQElementList table;
    table.SetItems(elements);
    Text().SetElements(table, false);
    const std::string before = Content();
    Processor().AddRange(Text().DocumentRange(), false);
    EXPECT_FALSE(Processor().HasPendingWork());
    Tick();
    EXPECT_EQ(Content(), before);
}

} // namespace
