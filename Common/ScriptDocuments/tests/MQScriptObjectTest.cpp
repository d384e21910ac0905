// The script object beyond its scene list's basics: the scene list rebuilt
// around the edits alone, scene casts from the periodic action and their
// merging, the cast order, the target length and the board registry.
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Framework/MQFontDesc.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class Counter : public MQObserver {
public:
    Counter(const char* name, MQSubject* subject)
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(name), subject);
    }
    // The centre was given this object's address, so the registration has to end with it.
    ~Counter() override { MQNotificationCenter::GetInstance().RemoveObserver(this, MQString(), nullptr); }
    void Notify(const MQNotification&) override { ++count; }
    int count = 0;
};

class MQScriptObjectTest : public ScriptTextTest {
public:
    // Runs the notification centre's periodic work, in which the script brings its scene list up
    // to date after edits. It does not build casts; that is Tick's part.
    static void Idle() { MQNotificationCenter::GetInstance().DoPeriodicAction(); }
    // One 0.5-second tick of the script's own periodic action.
    void Tick()
    {
        auto* factory = dynamic_cast<MQManualPeriodicActionFactory*>(MQPeriodicActionFactory::GetInstance());
        ASSERT_NE(factory, nullptr);
        MQManualPeriodicActionInvoker* invoker = factory->FindInvoker(script.get());
        // A failed assertion in here leaves only this helper, not the test that called it.
        ASSERT_NE(invoker, nullptr);
        EXPECT_DOUBLE_EQ(invoker->GetIntervalSeconds(), 0.5);
        invoker->Fire();
    }
    std::string Scenes(const MQScript::SceneList& scenes) const
    {
        // Gives the scenes as their heading offsets in list order, for example "0 13 25".
        std::string out;
        for (const MQSceneRef& scene : scenes)
            out += (out.empty() ? "" : " ") + std::to_string(scene.position);
        return out;
    }
    std::string Scenes() const
    {
        return Scenes(MQScript::SceneList(script->GetSceneListBegin(), script->GetSceneListEnd()));
    }
    std::string WholeTextScenes() const
    {
        // Builds the list from the text alone, without the list the script keeps. Comparing the
        // two shows whether an update around the edits ends at the same result as a full build.
        return Scenes(script->BuildSceneList(MQRangeSpec(0, script->GetText().GetTextLength())));
    }
    // "NAME NAME" of a scene's cast, speaking ones marked with "*".
    std::string Cast(std::int32_t index) const
    {
        std::string out;
        for (const MQCastEntry& entry : script->GetCastList(script->GetSceneHeading(index)))
            out += (out.empty() ? "" : " ") + entry.name + (entry.speaking ? "*" : "");
        return out;
    }
    MQSPParagraphRun* HeadingRun(std::int32_t index)
    {
        // The heading's run must exist, since the callers use the result straight away; in these
        // tests a cast has been built before this call matters.
        return Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(script->GetSceneHeading(index).position));
    }
    void TwoScenes()
    {
        // The second heading starts at 35. BOB's name carries an extension, which the cast is
        // expected to drop.
        Script({{"Scene Heading", "INT. HALL"},
                {"Character", "ANNA"},
                {"Dialogue", "Hi."},
                {"Character", "BOB (V.O.)"},
                {"Dialogue", "Yes."},
                {"Scene Heading", "EXT. YARD"},
                {"Character", "CARL"},
                {"Dialogue", "No."}});
    }
};

std::int32_t Find(MQSPText& text, const std::string& what)
{
    const MQString all = text.GetText(MQRangeSpec(0, text.GetTextLength()), false, false);
    // The index in the string serves as a text offset because the test texts use one-byte
    // characters only. A missing word gives -1.
    return static_cast<std::int32_t>(all.str().find(what));
}

} // namespace

TEST_F(MQScriptObjectTest, EditsRebuildOnlyTheScenesTheyTouch)
{
    // Each edit gets the whole fixture to work on. The last field tells whether the list may be
    // patched around the edit or has to be built again from the whole text.
    struct Case {
        const char* name;
        std::function<void(MQScriptObjectTest&)> edit;
        bool incremental;
    };
    const Case cases[] = {
        {"a typed character",
         [](MQScriptObjectTest& t) {
             t.Text().SetSelection(MQRangeSpec(Find(t.Text(), "Sun")), 0);
             t.Text().TypeText(MQString("x"));
         },
         true},
        {"a return inside an action",
         [](MQScriptObjectTest& t) {
             // Splits "Rain." into "R" and "ain." at offset 8. No heading changes, but those at 13
             // and 25 move on by one.
             t.Text().SetSelection(MQRangeSpec(Find(t.Text(), "ain.")), 0);
             t.Text().TypeText(MQString("\r"));
         },
         true},
        {"a heading joined to the paragraph above",
         [](MQScriptObjectTest& t) {
             const std::int32_t b = Find(t.Text(), "EXT. B");
             // Removes only the return before the heading, the character from 12 to 13. The
             // paragraphs join, and the list must lose that scene.
             t.Text().DeleteRange(MQRangeSpec(b - 1, b));
         },
         true},
        {"a new heading made by an element change",
         [](MQScriptObjectTest& t) {
             const std::int32_t at = Find(t.Text(), "Rain.") + 5;
             t.Text().InsertTextAt(MQString("\rINT. D"), MQRangeSpec(at), true, 1);
             // The text goes in after "Rain." at 12, so its return takes that place and the new
             // paragraph starts at 13, where the element is then applied.
             t.script->ApplyElement(*t.Element("Scene Heading"), MQRangeSpec(at + 1), true, false);
         },
         true},
        {"a whole scene deleted",
         [](MQScriptObjectTest& t) {
             t.Text().DeleteRange(MQRangeSpec(Find(t.Text(), "EXT. B"), Find(t.Text(), "INT. C")));
         },
         true},
        {"text typed at the end",
         [](MQScriptObjectTest& t) {
             t.Text().SetSelection(MQRangeSpec(t.Text().GetTextLength()), 0);
             t.Text().TypeText(MQString("\r"));
         },
         true},
        {"edits far apart",
         [](MQScriptObjectTest& t) {
             // The end is edited first so that the second edit can use plain offsets at the start.
             // The two changes have the whole script between them, and both must be taken into
             // account.
             t.Text().InsertTextAt(MQString("\rINT. E"), MQRangeSpec(t.Text().GetTextLength()), true, 1);
             t.Text().DeleteRange(MQRangeSpec(0, 3));
         },
         true},
        {"a format change no edit tells of",
         [](MQScriptObjectTest& t) {
             const MQStyleSheetID heading = t.Element("Scene Heading")->GetParagraphSpec().GetStyleSheetID();
             // The style sheet is put on the paragraph directly and not through ApplyElement. The
             // paragraph becomes a heading without an edit being reported, so patching cannot be
             // enough here.
             t.Text().ApplyStyleSheet(heading, MQRangeSpec(Find(t.Text(), "Sun")));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a script of its own, so the set-up runs again; otherwise the text and
        // the list's statistics would carry over from the case before.
        SetUp();
        Script({{"Scene Heading", "INT. A"},
                {"Action", "Rain."},
                {"Scene Heading", "EXT. B"},
                {"Action", "Sun."},
                {"Scene Heading", "INT. C"},
                {"Action", "End."}});
        // Starts from a complete list, so that the edit is the only thing the next idle run has to
        // catch up with.
        script->RebuildSceneList();
        c.edit(*this);
        Idle();
        // The expected offsets are not written out. The kept list must equal the one built from
        // the text, whatever the edit did to the headings.
        EXPECT_EQ(Scenes(), WholeTextScenes()) << Dump();
        EXPECT_EQ(script->GetSceneListStats().incremental, c.incremental);
    }
}

TEST_F(MQScriptObjectTest, AKeystrokeLooksAtItsOwnSceneOnly)
{
    std::vector<std::pair<std::string, std::string>> paragraphs;
    for (int i = 0; i < 40; ++i) {
        paragraphs.push_back({"Scene Heading", "INT. ROOM " + std::to_string(i)});
        paragraphs.push_back({"Action", "Nothing moves."});
        paragraphs.push_back({"Character", "ANNA"});
        paragraphs.push_back({"Dialogue", "Still nothing."});
    }
    Script(paragraphs);
    script->RebuildSceneList();
    EXPECT_EQ(script->GetSceneListStats().scenesBuilt, 40);
    // The heading is 12 characters and its return one more, so 20 further on is 7 characters into
    // the action, right after "Nothing".
    Text().SetSelection(MQRangeSpec(Find(Text(), "INT. ROOM 20") + 20), 0);
    Text().TypeText(MQString("x"));
    Idle();
    EXPECT_TRUE(script->GetSceneListStats().incremental);
    // No heading came or went, so no scene is made anew; the later ones only move along by one
    // character.
    EXPECT_EQ(script->GetSceneListStats().scenesBuilt, 0);
    // A limit, not an exact count: the work has to stay with the edited place and not grow with
    // the script's 160 paragraphs.
    EXPECT_LE(script->GetSceneListStats().runsRead, 8);
    EXPECT_EQ(script->GetSceneCount(), 40);
    EXPECT_EQ(Scenes(), WholeTextScenes());
}

TEST_F(MQScriptObjectTest, FirstTickBuildsEveryCastThenOnlyChangedScenes)
{
    TwoScenes();
    Counter refresh(kMQGeneralRefreshNavigatorNotification, script.get());
    EXPECT_EQ(script->GetChangedLast(), -1);
    // No idle run has come before: the first tick has to manage the scene list and the casts by
    // itself.
    Tick();
    EXPECT_EQ(Cast(0), "ANNA* BOB*");
    EXPECT_EQ(Cast(1), "CARL*");
    EXPECT_EQ(script->GetChangedFirst(), -2);
    EXPECT_EQ(refresh.count, 1);
    // Nothing has changed since, so this tick must not ask for another refresh.
    Tick();
    EXPECT_EQ(refresh.count, 1);
    EXPECT_FALSE(script->HasPendingWork());

    // A new speaker in the second scene: only that scene is rebuilt.
    HeadingRun(0)->SetCastListBuilt(false);
    const std::int32_t end = Text().GetTextLength();
    Text().SetSelection(MQRangeSpec(end), 0);
    // The return starts a new paragraph at end + 1, and giving it the Character element there is
    // what makes DORA a speaker.
    Text().TypeText(MQString("\rDORA"));
    script->ApplyElement(*Element("Character"), MQRangeSpec(end + 1), true, false);
    Tick(); // the scene list has not been rebuilt yet: half a stretch
    EXPECT_EQ(Cast(1), "CARL*");
    // The order matters: the idle run first takes the edit into the scene list, and only then can
    // the tick rebuild the cast of the changed scene.
    Idle();
    Tick();
    EXPECT_EQ(Cast(1), "CARL* DORA*");
    EXPECT_FALSE(HeadingRun(0)->IsCastListBuilt());
}

TEST_F(MQScriptObjectTest, CastsFollowTheSortOrder)
{
    Script({{"Scene Heading", "INT. HALL"}, {"Character", "ZOE"}, {"Character", "ANNA"}, {"Character", "MAX"}});
    // Cast() asks for a scene by its index, so the scene list has to be there first.
    script->RebuildSceneList();
    HeadingRun(0);
    struct Case {
        std::int32_t order;
        std::vector<std::string> custom;
        const char* cast;
    };
    // Order 0 sorts by name. Under the custom order the listed names come first, matched without
    // regard to case ("zoe" finds ZOE), and ANNA, who is not listed, follows them.
    const Case cases[] = {{0, {}, "ANNA* MAX* ZOE*"}, {MQScript::kCustomCastOrder, {"MAX", "zoe"}, "MAX* ZOE* ANNA*"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        script->SetCastListSortOrder(c.order);
        script->SetCastListOrder(c.custom);
        // The test sends the notification itself after both setters, so that the cast is sorted
        // under the complete new setting. The script is its subject.
        MQNotificationCenter::GetInstance().PostNotification(MQString(kMQCastListSortOrderChangedNotification),
                                                             script.get());
        EXPECT_EQ(Cast(0), c.cast);
    }
    // The custom order is taken from a list only under the custom order.
    MQCastEntryList list;
    list.emplace_back("BOB", "", true);
    // The last case has left the custom order switched on, so this list replaces the names MAX and
    // zoe. Under order 0 below, an empty list must not wipe out what was stored.
    script->UpdateCustomCastOrder(list);
    EXPECT_EQ(script->GetCastListOrder(), std::vector<std::string>{"BOB"});
    script->SetCastListSortOrder(0);
    script->UpdateCustomCastOrder(MQCastEntryList());
    EXPECT_EQ(script->GetCastListOrder(), std::vector<std::string>{"BOB"});
}

TEST_F(MQScriptObjectTest, AHeadingMadeActionGivesItsCastToThePreviousScene)
{
    TwoScenes();
    Tick();
    // ANNA is in both casts with a different beat in each, BOB only in the first and CARL only in
    // the second, so the merge has one shared entry and one from either side.
    HeadingRun(0)->SetCastList({MQCastEntry("ANNA", "waits", true), MQCastEntry("BOB", "", true)});
    HeadingRun(1)->SetCastList({MQCastEntry("ANNA", "leaves", true), MQCastEntry("CARL", "", true)});
    // Read while the second heading still is one; after the change the list has no scene with
    // index 1.
    const std::int32_t second = script->GetSceneHeading(1).position;
    script->ApplyElement(*Element("Action"), MQRangeSpec(second), true, true);
    Idle();
    ASSERT_EQ(script->GetSceneCount(), 1);
    const MQCastEntryList merged = script->GetCastList(script->GetSceneHeading(0));
    // ANNA counts once, then come BOB and CARL. Her two beats are joined by an empty line, that of
    // the earlier scene first.
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged.front().arcBeat, "waits\r\rleaves");
    EXPECT_EQ(merged.back().name, "CARL");
    const MQSPParagraphRun* old = Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(second));
    ASSERT_NE(old, nullptr);
    // The former heading keeps its run but not the cast, which would otherwise exist in two
    // places.
    EXPECT_TRUE(old->GetCastList().empty());
}

TEST_F(MQScriptObjectTest, OnlyAHeadingKeepsItsSceneData)
{
    TwoScenes();
    // The headings are taken straight from the text, so the script's own list need not be up to
    // date for this.
    for (const MQSceneRef& scene : script->BuildSceneList(MQRangeSpec(0, Text().GetTextLength()))) {
        MQSPParagraphRun* run = Text().GetSPParagraphDataMgr().AddRunAt(MQTextPosition(scene.position));
        // The run is made to cover the heading's whole paragraph before it gets the scene's data.
        run->SetRange(Text().ParagraphRangeAt(scene.position));
        run->SetSummary("Summary");
        run->SetTitle("Title");
        run->SetColorIndex(3);
        run->SetNumber("7");
    }
    const std::int32_t second = Find(Text(), "EXT. YARD");
    // Giving a heading its own element again is the counter-check: the data may go only when the
    // paragraph stops being a heading, not whenever an element is applied.
    script->ApplyElement(*Element("Scene Heading"), MQRangeSpec(0), true, false);
    script->ApplyElement(*Element("Action"), MQRangeSpec(second), true, false);
    const MQSPParagraphRun* kept = Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(0));
    const MQSPParagraphRun* cleared = Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(second));
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(cleared, nullptr);
    // Joining the three strings lets one comparison cover them all, and in the cleared run any
    // leftover would show.
    EXPECT_EQ(kept->GetSummary() + kept->GetTitle() + kept->GetNumber(), "SummaryTitle7");
    EXPECT_EQ(kept->GetColorIndex(), 3);
    EXPECT_EQ(cleared->GetSummary() + cleared->GetTitle() + cleared->GetNumber(), "");
    EXPECT_EQ(cleared->GetColorIndex(), -1);
}

TEST_F(MQScriptObjectTest, TargetLengthPostsOnlyRealChanges)
{
    Counter changed(kMQTargetScriptLengthChangedNotification, script.get());
    struct Case {
        std::int32_t pages;
        std::int32_t result;
        int posts;
    };
    // The cases run one after another on the same script, and the posts are a running total. Zero
    // and negative lengths are turned down, and the current 120 stays; 95 posts once, and the same
    // value again adds nothing.
    const Case cases[] = {{0, 120, 0}, {-3, 120, 0}, {120, 120, 0}, {95, 95, 1}, {95, 95, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        EXPECT_EQ(script->SetTargetScriptLength(c.pages), c.result);
        EXPECT_EQ(changed.count, c.posts);
    }
}

TEST_F(MQScriptObjectTest, BoardsComeFromTheFactory)
{
    class Factory : public MQDisplayBoardFactory {
    public:
        std::shared_ptr<MQDisplayBoard> CreateBoard(std::int32_t kind, MQScript& script) override
        {
            kinds.push_back(kind);
            scripts.push_back(&script);
            // Only records the request and lets the base class make the board, so the script gets
            // real boards.
            return MQDisplayBoardFactory::CreateBoard(kind, script);
        }
        std::vector<std::int32_t> kinds;
        std::vector<MQScript*> scripts;
    };
    Factory factory;
    MQDisplayBoardFactory::SetInstance(&factory);
    auto made = std::make_unique<MQScript>();
    // The factory is a local object and was installed by address, so it is taken out as soon as
    // the script has been made.
    MQDisplayBoardFactory::SetInstance(nullptr);
    // The script asks for its boards while it is being constructed, the story map first and then
    // the beat board.
    EXPECT_EQ(factory.kinds, (std::vector<std::int32_t>{MQDisplayBoard::kStoryMap, MQDisplayBoard::kBeatBoard}));
    EXPECT_EQ(factory.scripts.front(), made.get());
    EXPECT_EQ(made->GetBoardCount(MQDisplayBoard::kStoryMap), 1);
    EXPECT_EQ(made->GetBoard(MQDisplayBoard::kBeatBoard, 0)->GetKind(), MQDisplayBoard::kBeatBoard);

    const MQSubscriberId id = NewSubscriberId();
    EXPECT_NE(id, NewSubscriberId());
    // This becomes the second beat board beside the one made at construction, so the indexes 0 and
    // 1 are taken, and 2 is the first that must throw.
    made->RegisterBoard(MQDisplayBoard::kBeatBoard, id, std::make_shared<MQDisplayBoard>(MQDisplayBoard::kBeatBoard));
    made->SetBoardScrollOrigin(id, MQPoint(3, 4));
    EXPECT_EQ(made->GetBoard(MQDisplayBoard::kBeatBoard, id)->GetScrollOrigin(), MQPoint(3, 4));
    // An id that no board is registered under gives the default point here, whereas GetBoard
    // throws for a board it does not find.
    EXPECT_EQ(made->GetBoardScrollOrigin(NewSubscriberId()), MQPoint());
    try {
        made->GetBoard(MQDisplayBoard::kBeatBoard, 2);
        ADD_FAILURE() << "no third beat board";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Board for specified index does not exist!");
    }
    // Kind and id must both fit: under the wrong kind nothing is removed, and the board is still
    // there for the next call.
    EXPECT_EQ(made->RemoveBoard(MQDisplayBoard::kStoryMap, id), 0);
    EXPECT_EQ(made->RemoveBoard(MQDisplayBoard::kBeatBoard, id), 1);
    EXPECT_THROW(made->GetBoard(MQDisplayBoard::kBeatBoard, id), std::runtime_error);
}

TEST_F(MQScriptObjectTest, DestructionIsAnnounced)
{
    auto other = std::make_unique<MQScript>();
    Counter destroyed(kMQScriptDestroyedNotification, other.get());
    // The counter stays registered while its subject is destroyed, since the notification is
    // posted during the destruction.
    other.reset();
    EXPECT_EQ(destroyed.count, 1);
}

namespace {

class MQScriptElementFontTest : public ScriptTextTest {
protected:
    MQFontDesc FontAt(std::int32_t offset) { return Text().GetFontDesc(MQRangeSpec(offset, offset + 1)); }
    MQElement& Table(const std::string& name)
    {
        MQElementList& table = script->GetElements();
        for (std::int32_t i = 0; i < table.GetCount(); ++i) {
            // Returns the script's own element, not a copy, so a test can change its font in
            // place. Paragraphs follow only after UpdateElement.
            if (table.GetElementAt(i)->GetName() == name)
                return *table.ModifyElementAt(i);
        }
        throw std::out_of_range(name);
    }
};

} // namespace

// A paragraph given an element takes its font and capitals; a word made
// bold stays bold; an element changed later reaches every paragraph of it
// and no other.
TEST_F(MQScriptElementFontTest, ParagraphsCarryTheirElementsFont)
{
    Script({{"Scene Heading", "int. house"}, {"Action", "He waits."}, {"Character", "ann"}, {"Dialogue", "Hi."},
            {"Action", "Door."}});
    EXPECT_EQ(FontAt(0).GetName(), "Courier Marrowquill");
    EXPECT_NE(FontAt(0).GetStyle() & MQFontSpec::kAllCaps, 0u);
    EXPECT_EQ(FontAt(11).GetStyle() & MQFontSpec::kAllCaps, 0u);
    // The range 14 to 19 is the word "waits" in the first Action, which starts at 11.
    Text().ApplyFontDesc(MQFontDesc::FromStyleMask(MQFontSpec::kBold), MQRangeSpec(14, 19), false);

    MQElement& action = Table("Action");
    action.GetFontSpec().SetSize(14);
    script->UpdateElement(action, false);
    // The offsets stand for the plain part of the first Action, its bold word and the second
    // Action at 29. The heading at 0 and the Dialogue at 26 are checked below to have kept size
    // 12.
    for (const std::int32_t offset : {11, 15, 30}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(FontAt(offset).GetSize(), 14);
    }
    EXPECT_NE(FontAt(15).GetStyle() & MQFontSpec::kBold, 0u);
    EXPECT_EQ(FontAt(0).GetSize(), 12);
    EXPECT_EQ(FontAt(26).GetSize(), 12);

    // A heading made Action loses its capitals.
    script->ApplyElement(action, MQRangeSpec(0), true, false);
    EXPECT_EQ(FontAt(0).GetStyle() & MQFontSpec::kAllCaps, 0u);
    EXPECT_EQ(FontAt(0).GetSize(), 14);
}

// A Parenthetical's first line hangs by the width of "(" (0.6 of the size
// in the screenplay family), so its text lines up under the opening
// parenthesis's right side.
TEST_F(MQScriptElementFontTest, AParentheticalHangsItsOpeningParenthesis)
{
    MQElement& parenthetical = Table("Parenthetical");
    // At size 12 the parenthesis is 7.2 wide, kept as the whole number 7; at size 20 it is exactly
    // 12. The minus sign moves the first line out to the left.
    EXPECT_EQ(parenthetical.GetParagraphSpec().GetFirstIndent(), -7);
    parenthetical.GetFontSpec().SetSize(20);
    // The new size alone does not move the indent; the update works it out again from the font.
    script->UpdateElement(parenthetical, false);
    EXPECT_EQ(parenthetical.GetParagraphSpec().GetFirstIndent(), -12);
    Script({{"Parenthetical", "(softly)"}});
    EXPECT_EQ(Text().GetParagraphDesc(MQRangeSpec(0)).GetFirstIndent(), -12);
    EXPECT_EQ(Table("Dialogue").GetParagraphSpec().GetFirstIndent(), 0);
}

// An element counts its space before in lines of its font and its right
// indent from the page's left edge; its paragraphs get exactly those, on
// any paper, and a heading stands two lines below the action before it.
TEST_F(MQScriptElementFontTest, ParagraphsGetTheirElementsSpaceBeforeAndRightIndent)
{
    Script({{"Action", "He waits."}, {"Scene Heading", "int. house"}, {"Action", "Rain."}, {"Character", "ann"},
            {"Dialogue", "Hi."}});
    struct Row {
        std::int32_t offset;
        std::int32_t lines;
        std::int32_t rightIndent;
    };
    // The offsets are the starts of the paragraphs after the first. The lines are multiplied by 12
    // below, so the heading's 2 become 24, while the right indents are expected exactly as they
    // stand here.
    const Row rows[] = {{10, 2, 540}, {21, 1, 540}, {27, 1, 522}, {31, 0, 432}};
    // The three pages differ in width, so an indent measured from the right edge would come out
    // differently on each of them.
    for (const MQRect page : {MQRect(0, 0, 612, 792), MQRect(0, 0, 595, 842), MQRect(0, 0, 1000, 3000)}) {
        SCOPED_TRACE(page.size.width);
        Text().SetPageRect(page);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.offset);
            const MQParagraphDesc desc = Text().GetParagraphDesc(MQRangeSpec(row.offset));
            EXPECT_EQ(desc.GetSpaceBefore(), row.lines * 12);
            EXPECT_EQ(Text().GetSpaceBeforeLines(MQRangeSpec(row.offset)), row.lines);
            EXPECT_EQ(desc.GetRightIndent(), row.rightIndent);
        }
        const MQRect action = Text().GetCaretRect(MQTextPosition(0));
        const MQRect heading = Text().GetCaretRect(MQTextPosition(10));
        // Measured from bottom to bottom: two lines of space and the heading's own line, 36 in
        // all.
        EXPECT_EQ(heading.origin.y + heading.size.height - (action.origin.y + action.size.height), 3 * 12)
            << action.origin.y << "+" << action.size.height << " " << heading.origin.y << "+" << heading.size.height;
    }
    // Sixty characters of Action fit on its 6-inch line at ten an inch, the
    // sixty-first wraps.
    Text().SetPageRect(MQRect(0, 0, 612, 792));
    const std::int32_t top = Text().GetCaretRect(MQTextPosition(21)).origin.y;
    // "Rain." has 5 characters, and these 1 + 51 + 3 bring the line to exactly 60. The last is at
    // 21 + 59 and must still be on the first line.
    Text().InsertText(MQString(" " + std::string(51, 'x') + " yy"), MQRangeSpec(26));
    EXPECT_EQ(Text().GetCaretRect(MQTextPosition(21 + 59)).origin.y, top);
    // The letter joins the last word, making "yyz" with 61 characters in the line. The word wraps
    // as a whole, so its first letter at 21 + 58 is the one to look at.
    Text().InsertText(MQString("z"), MQRangeSpec(21 + 60));
    EXPECT_GT(Text().GetCaretRect(MQTextPosition(21 + 58)).origin.y, top);
}

// Typing into a new paragraph of an element uses its font.
TEST_F(MQScriptElementFontTest, AnEmptyParagraphTypesInItsElementsFont)
{
    // The element goes onto a paragraph that has no characters yet, so its font must be kept for
    // the typing that follows.
    script->ApplyElement(Table("Scene Heading"), MQRangeSpec(0), true, false);
    Text().TypeText(MQString("ext. road"));
    EXPECT_NE(FontAt(0).GetStyle() & MQFontSpec::kAllCaps, 0u);
    EXPECT_EQ(FontAt(0).GetName(), "Courier Marrowquill");
}

// Rebuilding the element table brings back the standard definitions: a
// changed Action is standard again on its paragraphs, an element not in the
// standard set goes and its paragraphs take Action.
TEST_F(MQScriptElementFontTest, RebuildingTheElementsBringsBackTheStandardSet)
{
    std::vector<MQElement> standard;
    BuildElementTable(standard);
    std::vector<MQElement> items = script->GetElements().GetItems();
    // A copy of Action under a new name, so that the table has one element more than the standard
    // set.
    MQElement montage = *Element("Action");
    montage.SetName("Montage");
    items.push_back(montage);
    MQElementList table;
    table.SetItems(std::move(items));
    // The table must be in place before the script is filled, because the last paragraph asks for
    // Montage by name.
    Text().SetElements(table, false);
    Script({{"Scene Heading", "INT. HOUSE"}, {"Action", "He waits."}, {"Montage", "Days pass."}});
    MQElement& action = Table("Action");
    action.GetFontSpec().SetSize(14);
    script->UpdateElement(action, false);
    // Makes sure that the change really reached the paragraph; otherwise a size of 12 after the
    // rebuild would prove nothing.
    ASSERT_EQ(FontAt(11).GetSize(), 14);

    script->RebuildElements();
    EXPECT_EQ(script->GetElements().GetCount(), static_cast<std::int32_t>(standard.size()));
    EXPECT_EQ(Dump(), "Scene Heading:INT. HOUSE | Action:He waits. | Action:Days pass.");
    // The first offset is in the Action that had been changed, the second in the former Montage
    // paragraph, which starts at 11 + 10 = 21.
    for (const std::int32_t offset : {11, 21}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(FontAt(offset).GetSize(), 12);
    }
    EXPECT_NE(FontAt(0).GetStyle() & MQFontSpec::kAllCaps, 0u);
}
