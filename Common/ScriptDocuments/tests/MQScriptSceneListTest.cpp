// The script's scene list over a real script text: which paragraphs start
// scenes, the rebuild coalesced at idle time, and scene lookups.
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"

#include "TelaText/Engine/Records/TeTextBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// Counts the notices posted for one script. The script itself is passed as the sender to watch, so
// a counter has to be created once that script exists, and the destructor takes the registration
// away so that the notification center does not keep a pointer to a dead observer.
class ScriptChangedCounter : public MQObserver {
public:
    explicit ScriptChangedCounter(MQScript& script)
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(kMQScriptChangedNotification), &script);
    }
    ~ScriptChangedCounter() override { MQNotificationCenter::GetInstance().RemoveObserver(this, MQString(), nullptr); }
    void Notify(const MQNotification&) override { ++count; }
    int count = 0;
};

class MQScriptSceneListTest : public ScriptTextTest {
public:
    // Joins the start positions of the scenes the script holds now, with one space between them
    // and none at either end, so an empty list gives an empty string. It reads the held list as it
    // stands and does not bring it up to date.
    std::string Scenes()
    {
        std::string out;
        for (auto it = script->GetSceneListBegin(); it != script->GetSceneListEnd(); ++it)
            out += (out.empty() ? "" : " ") + std::to_string(it->position);
        return out;
    }
    // Runs the periodic action by hand, so a test decides exactly when idle work happens and can
    // look at the state before and after it.
    static void Idle() { MQNotificationCenter::GetInstance().DoPeriodicAction(); }
};

TEST_F(MQScriptSceneListTest, ScenesStartAtSceneHeadings)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> paragraphs;
        const char* scenes;
    };
    // Each paragraph takes its characters plus one for its break. In the second case "Cold open."
    // fills 0 to 10, so the first heading starts at 11; "INT. A" moves on to 18 and "x" to 20,
    // where the second heading starts.
    const Case cases[] = {
        {"no Scene Heading", {{"Action", "Rain."}, {"Character", "ANNA"}}, ""},
        {"text before the first heading is no scene",
         {{"Action", "Cold open."}, {"Scene Heading", "INT. A"}, {"Action", "x"}, {"Scene Heading", "EXT. B"}},
         "11 20"},
        {"an empty last Scene Heading is a scene", {{"Scene Heading", "INT. A"}, {"Action", "x"}, {"Scene Heading", ""}},
         "0 9"},
        {"a lone empty Scene Heading", {{"Scene Heading", ""}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has run SetUp once before the body; running it again here gives every case
        // a fresh script instead of the text of the case before it.
        SetUp();
        Script(c.paragraphs);
        // Created after the text is filled, so notices posted by the filling are not counted.
        ScriptChangedCounter counter(*script);
        script->RebuildSceneList();
        EXPECT_EQ(Scenes(), c.scenes);
        // The direct rebuild posts its notice at once, without an idle pass, and posts it even
        // when the list comes out empty.
        EXPECT_EQ(counter.count, 1);
    }
}

// Over a text of many blocks, with headings one after the other sharing a
// format run (some across a block's end), the whole list names every
// heading paragraph that a walk one paragraph at a time finds.
TEST_F(MQScriptSceneListTest, TheWholeListOverManyTextBlocksNamesEveryHeading)
{
    // A fixed seed makes the same paragraphs on each run, so a failure can be repeated.
    std::uint32_t seed = 11;
    const auto next = [&](std::uint32_t below) {
        // Unsigned arithmetic wraps, as the generator needs. The low bits of such a generator
        // repeat after short periods, so the result drops eight of them before the remainder is
        // taken.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    std::vector<std::pair<std::string, std::string>> paragraphs;
    for (int i = 0; i < 1500; ++i) {
        // About one paragraph in three is a heading, so headings often follow each other directly.
        // Headings get 5 to 44 characters and other paragraphs 50 to 299.
        const bool heading = next(3) == 0;
        paragraphs.emplace_back(heading ? "Scene Heading" : "Action",
                                std::string(heading ? 5 + next(40) : 50 + next(250), heading ? 'H' : 'a'));
    }
    paragraphs.emplace_back("Action", "The end.");
    Script(paragraphs);
    // The text must really span several blocks, or the comparison below would say nothing about
    // runs that cross a block's end. A change to the lengths or to the paragraph count has to keep
    // this true.
    ASSERT_GE(TeCountBlocks(Text().GetEngineRef()), 4);
    std::string walked;
    // The slow reference answer: it asks for the type at each paragraph start in turn and ends
    // when the next start is negative, so it does not rely on how format runs are laid out.
    for (std::int32_t s = 0; s >= 0; s = Text().NextParagraphStart(s))
        if (Text().GetElementTypeAt(MQRangeSpec(s)) == MQElement::kSceneHeadingType)
            walked += (walked.empty() ? "" : " ") + std::to_string(s);
    std::string built;
    // The list is used as returned, so the comparison does not depend on a pending rebuild of the
    // list the script holds.
    for (const MQSceneRef& scene : script->BuildSceneList(MQRangeSpec(0, Text().GetTextLength())))
        built += (built.empty() ? "" : " ") + std::to_string(scene.position);
    EXPECT_EQ(built, walked);
}

TEST_F(MQScriptSceneListTest, TextChangesRebuildOnceAtIdleKeepingTheFirstPosition)
{
    Script({{"Scene Heading", "INT. A"}, {"Action", "Wind."}, {"Action", "Rain."}});
    Idle(); // the filling's own rebuild
    ScriptChangedCounter counter(*script);
    // The paragraphs start at 0, 7 and 13. The first change makes a heading at 7 and the second
    // types at 13, so the earlier position must outlast the later change.
    Text().SetSelection(MQRangeSpec(7), 0);
    script->GetText().ChangeElement(*Element("Scene Heading"), MQRangeSpec(7), false, true);
    Text().SetSelection(MQRangeSpec(13), 0);
    Text().TypeText(MQString("Hail. "));
    // Until the idle pass the script only remembers that its list is out of date: no notice has
    // gone out, and readers still get the old single scene.
    EXPECT_TRUE(script->IsSceneListDirty());
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(Scenes(), "0");
    Idle();
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(Scenes(), "0 7");
    // The smaller of 7 and 13, although the change at 13 came last.
    EXPECT_EQ(script->GetChangedFirst(), 7);
    // With no change since the last pass, a further idle pass neither rebuilds nor posts.
    Idle();
    EXPECT_EQ(counter.count, 1);
}

TEST_F(MQScriptSceneListTest, FindsTheSceneHoldingAPosition)
{
    // Scenes at 0, 7 and 14; a cold open would be before 0.
    Script({{"Scene Heading", "INT. A"}, {"Scene Heading", "INT. B"}, {"Scene Heading", "INT. C"}, {"Action", "End."}});
    script->RebuildSceneList();
    ASSERT_EQ(Scenes(), "0 7 14");
    struct Case {
        std::int32_t position;
        std::int32_t index;
    };
    // A scene runs from its heading up to the next one, so 6, the break after "INT. A", still
    // belongs to scene 0 and 7 opens scene 1. The end of the text belongs to the last scene. A
    // position before all scenes answers the scene count, here 3, and not -1.
    const Case cases[] = {{0, 0}, {6, 0}, {7, 1}, {13, 1}, {14, 2}, {20, 2}, {Text().GetTextLength(), 2}, {-5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(script->GetSceneIndexAt(c.position), c.index);
    }
    EXPECT_EQ(script->GetSceneHeading(1).position, 7);
    // An index outside the list, on either side, gives an empty reference; the paragraph lookup
    // below answers -1 instead.
    EXPECT_TRUE(script->GetSceneHeading(-1).IsEmpty());
    EXPECT_TRUE(script->GetSceneHeading(3).IsEmpty());
    EXPECT_EQ(script->GetSceneHeadingParagraph(2), 14);
    EXPECT_EQ(script->GetSceneHeadingParagraph(3), -1);
}

TEST_F(MQScriptSceneListTest, PositionBeforeTheFirstSceneIsInNone)
{
    Script({{"Action", "Cold open."}, {"Scene Heading", "INT. A"}});
    script->RebuildSceneList();
    // One scene exists, so the answer 1 is one past the last index and means no scene. Callers
    // must compare with the count before they use it as an index.
    EXPECT_EQ(script->GetSceneIndexAt(3), 1);
    EXPECT_EQ(script->GetSceneIndexAt(11), 0);
}

TEST_F(MQScriptSceneListTest, EmptyTextAnswersTheLastIndex)
{
    script->RebuildSceneList();
    EXPECT_EQ(script->GetSceneCount(), 0);
    // Without scenes the answer is the count less one, so -1 here, unlike the count itself that a
    // position before the first scene gets.
    EXPECT_EQ(script->GetSceneIndexAt(0), -1);
}

TEST_F(MQScriptSceneListTest, BuildSceneListForARangeTakesTheScenesItTouches)
{
    Script({{"Scene Heading", "INT. A"}, {"Action", "x"}, {"Scene Heading", "INT. B"}, {"Scene Heading", "INT. C"}});
    // The headings are at 0, 9 and 16. The range starts at 8, inside the first scene, so that
    // scene is included though its heading lies before the range; 16 lies past the end.
    const MQScript::SceneList touched = script->BuildSceneList(MQRangeSpec(8, 12));
    ASSERT_EQ(touched.size(), 2u);
    EXPECT_EQ(touched[0].position, 0);
    EXPECT_EQ(touched[1].position, 9);
    // A single position takes no scene, even though 3 lies inside the first one.
    EXPECT_TRUE(script->BuildSceneList(MQRangeSpec(3)).empty());
}

// An element change over many paragraphs tells its observers once, and the
// scene list it leaves is the one the whole script gives.
TEST_F(MQScriptSceneListTest, AnElementChangeOverParagraphsPostsEachNoticeOnce)
{
    // Tallies three kinds of notice by name with one observer. A name that was never posted reads
    // as 0 from the map, so a missing notice fails the checks as surely as a doubled one.
    class NoticeCounter : public MQObserver {
    public:
        NoticeCounter()
        {
            for (const char* name : {MQNotificationNames::kTextChanged, MQNotificationNames::kCheckMaxScrollChanged,
                                     kMQElementChangedNotification})
                MQNotificationCenter::GetInstance().AddObserver(this, MQString(name));
        }
        ~NoticeCounter() override { MQNotificationCenter::GetInstance().RemoveObserver(this, MQString(), nullptr); }
        void Notify(const MQNotification& notification) override { ++counts[notification.GetName().str()]; }
        std::map<std::string, int> counts;
    };
    struct Case {
        const char* name;
        const char* element;
        // Whole paragraphs change even when the range covers them in part: 7 to 20 reaches one
        // character into the paragraph at 19 and makes it a heading too, while 26 to 26 is a bare
        // position that changes only the paragraph at 25.
        MQRange range;
        const char* scenes;
    };
    // Paragraphs start at 0, 7, 13, 19, 25.
    const Case cases[] = {
        {"headings made over three paragraphs", "Scene Heading", {7, 20}, "0 7 13 19"},
        {"headings taken away", "Action", {0, 30}, ""},
        {"one paragraph", "Scene Heading", {26, 26}, "0 25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script({{"Scene Heading", "INT. A"}, {"Action", "Wind."}, {"Action", "Rain."}, {"Action", "Hail."},
                {"Action", "Snow."}});
        // Works off the rebuild left by the filling before the notices are counted.
        Idle();
        NoticeCounter notices;
        script->ApplyElement(*Element(c.element), MQRangeSpec(c.range), true, true);
        EXPECT_EQ(notices.counts[MQNotificationNames::kTextChanged], 1);
        EXPECT_EQ(notices.counts[MQNotificationNames::kCheckMaxScrollChanged], 1);
        EXPECT_EQ(notices.counts[kMQElementChangedNotification], 1);
        // The element change leaves the list to be rebuilt at idle, so the scenes are compared
        // only after this pass.
        Idle();
        EXPECT_EQ(Scenes(), c.scenes);
        std::string fresh;
        for (const MQSceneRef& scene : script->BuildSceneList(MQDocumentRangeSpec()))
            fresh += (fresh.empty() ? "" : " ") + std::to_string(scene.position);
        EXPECT_EQ(Scenes(), fresh);
    }
}

} // namespace
