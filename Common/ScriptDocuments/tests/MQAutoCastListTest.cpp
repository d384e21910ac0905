// The cast list paragraphs: the scene's cast in parentheses, letter case
// left alone, the sort order, non-speaking entries, and a script without
// the element.
#include "Common/ScriptDocuments/MQAutoCastListProcessor.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQSceneRef.h"

#include "TelaText/Common/MQTelaScrapText.h"

#include "Common/Foundation/MQIdleTime.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the cast list processor by hand. An edit or a notification queues work, Tick stands for
// one firing of its timer, and the paragraphs are then read back as text. Cases that undo must
// call SetUpWithUndo first, since the plain setup has no undo manager here.
class MQAutoCastListTest : public ScriptTextTest {
public:
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        Text().SetActive(true);
    }
    // Steps hold engine blocks of the text: they go first.
    void TearDown() override
    {
        // Only SetUpWithUndo makes an undo manager, so it may be null here. The script goes before
        // the manager whose pointer it was given.
        if (undo)
            undo->Clear();
        script.reset();
        undo.reset();
    }
    // A script whose edits are filed as undoable steps.
    void SetUpWithUndo()
    {
        // Clears away the script of SetUp or of the previous round, so this can be called
        // repeatedly within one test.
        TearDown();
        undo = std::make_unique<MQUndoMgr>();
        script = std::make_unique<MQScript>(undo.get());
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        Text().SetActive(true);
    }
    MQAutoCastListProcessor& Processor() { return script->GetAutoCastListProcessor(); }
    void Tick()
    {
        // The scene list is brought up to date first, because the processor fills each cast list
        // from the scene it belongs to.
        script->UpdateSceneList();
        auto& timers = static_cast<MQManualPeriodicActionFactory&>(*MQPeriodicActionFactory::GetInstance());
        MQManualPeriodicActionInvoker* invoker = timers.FindInvoker(&Processor());
        // A failed assertion leaves only this helper, not the case that called it; the case goes
        // on and is reported as failed.
        ASSERT_NE(invoker, nullptr);
        // Ticks stand for the writer's pauses: a key pressed by a case must
        // not leave the idle test to the clock.
        SetLastInputKind(MQInputKind::Plain);
        ASSERT_TRUE(invoker->Fire()) << "the tick was held back as typing";
    }
    std::unique_ptr<MQUndoMgr> undo;
    // One undoable step whose edit is the function.
    void Step(std::int32_t type, const std::function<void(MQAutoCastListTest&)>& edit)
    {
        // The group lives until the function returns, so whatever the edit files falls into one
        // step of the given type.
        MQUndoGroup group(&Text(), type, false);
        edit(*this);
    }
    void Settle()
    {
        // One tick may not be the end of it, as a rewritten cast list is itself an edit of the
        // text. Four ticks leave room for such follow-up work.
        for (int i = 0; i < 4; ++i)
            Tick();
    }
    void TwoScenes()
    {
        // The first cast list is empty and the second out of date, so both ways of being wrong are
        // covered. MARY speaks before JOHN, which makes the sorted order (JOHN, MARY) differ from
        // the order of speaking.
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
        // Queues the whole text, so the next tick brings both lists up to date.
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
    // "(BOB)" is five characters long, so at to at + 5 replaces the list with the same name in
    // other letter case. That edit must not make the next tick put the capitals back.
    Text().InsertTextAt(MQString("(Bob)"), MQRangeSpec(at, at + 5), true, 0);
    Tick();
    EXPECT_NE(Content().find("(Bob)"), std::string::npos);
}

TEST_F(MQAutoCastListTest, ANewSortOrderRewritesEveryCastList)
{
    TwoScenes();
    Tick();
    ASSERT_NE(Content().find("(JOHN, MARY)"), std::string::npos);
    // Order 1 lists the names as they first speak, so MARY comes before JOHN. The scene with BOB
    // alone reads the same in either order.
    script->SetCastListSortOrder(1);
    // The notification carries the script as its sender and gets the lists queued again; no text
    // has been edited that could do it.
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
    // Scenes count from 0, so this is EXT. ROAD with BOB in it.
    const MQSceneRef scene = script->GetSceneHeading(1);
    scene.AddCastMember("DOG", "", false);
    // The properties notification names no scene, so the caret is put inside the heading of the
    // scene that was changed before it is posted.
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
    // Takes the Cast List element out of the table while the paragraphs keep their text. The stale
    // "(old)" is still there, since no tick has run, and a processor that went on working would
    // replace it.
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

// Typing leaves every cast list as a fresh build makes it; text typed where
// no cast can change queues no work at all.
TEST_F(MQAutoCastListTest, CastListsAfterEditsEqualAFreshBuild)
{
    // One edit and what it must lead to. The edit is run on a fresh two-scene script whose lists
    // are already built; shows is a list that must then appear in the text, or null where only the
    // comparison with the fresh build counts.
    struct Case {
        const char* name;
        std::function<void(MQAutoCastListTest&)> edit;
        int pending; // right after the edit: 0 none, 1 some, -1 either
        const char* shows;
    };
    const auto at = [](MQAutoCastListTest& t, const char* what) {
        // Searches the text as it is when the edit runs, and gives the first match. The return in
        // a name such as "MARY\r" therefore matters: the cast list above the cue holds the name
        // too, but with a comma or parenthesis after it.
        return static_cast<std::int32_t>(t.Content().find(what));
    };
    const auto type = [at](const char* what, std::int32_t into, const char* text) {
        // The helpers return functions that run later, so they capture by value. The texts are
        // string literals, whose pointers stay valid.
        return [=](MQAutoCastListTest& t) {
            t.Text().InsertTextAt(MQString(text), MQRangeSpec(at(t, what) + into), true, 0);
        };
    };
    const auto remove = [at](const char* what, std::int32_t from, std::int32_t count) {
        return [=](MQAutoCastListTest& t) {
            // from may be negative: with "JOHN\r", -1 and 1 the range is just the return before
            // the cue, which joins JOHN to "Hi." above.
            const std::int32_t start = at(t, what) + from;
            t.Text().DeleteRanges(MQRangeSpec(start, start + count));
        };
    };
    // As the keys do it: filed for undo.
    const auto erase = [at](const char* what, std::int32_t count) {
        return [=](MQAutoCastListTest& t) {
            const std::int32_t start = at(t, what);
            t.Text().DeleteRange(MQRangeSpec(start, start + count));
        };
    };
    const auto typeAt = [at](const char* what, std::int32_t into, const char* text) {
        return [=](MQAutoCastListTest& t) {
            // Goes through the caret and TypeText as typing does, unlike the plain insertion
            // above. An offset of 4 into "Hi.\r" is the start of the paragraph after the speech.
            t.Text().SetSelection(MQRangeSpec(at(t, what) + into), 0);
            t.Text().TypeText(MQString(text));
        };
    };
    // The delete key over the span from what starts, count characters on
    // (none: the character before it).
    const auto backspace = [at](const char* what, std::int32_t count) {
        return [=](MQAutoCastListTest& t) {
            const std::int32_t start = at(t, what);
            // A count of 0 gives a bare caret, so the key removes the return in front of it and
            // joins the two paragraphs; a count of 5 on "JOHN\r" removes the whole cue paragraph.
            t.Text().SetSelection(MQRangeSpec(start, start + count), 0);
            MQKeyEvent event(false, false, false, 0, MQKey(MQKey::kDelete));
            t.Text().KeyDown(event);
        };
    };
    const auto eraseTo = [at](const char* from, const char* to) {
        // The end text itself stays: from "JOHN\r" to "Go." takes out the cue, its speech, the
        // second heading, its cast list and BOB's cue, and leaves "Go.".
        return [=](MQAutoCastListTest& t) { t.Text().DeleteRange(MQRangeSpec(at(t, from), at(t, to))); };
    };
    using Edit = std::function<void(MQAutoCastListTest&)>;
    const auto step = [](std::int32_t kind, const Edit& edit) {
        // The parameter is a reference, but capturing by value copies the function it refers to,
        // so the result may outlive the call. The same holds for both and undone.
        return [=](MQAutoCastListTest& t) { t.Step(kind, edit); };
    };
    const auto both = [](const Edit& first, const Edit& then) {
        return [=](MQAutoCastListTest& t) {
            first(t);
            then(t);
        };
    };
    // The edit, its cast list work done, then undone.
    const auto undone = [](const Edit& edit) {
        return [=](MQAutoCastListTest& t) {
            edit(t);
            // The lists must be rewritten before the undo, since that one undo has to take back
            // the edit together with the list changes it caused. Nested, as in the later-step
            // cases, the inner edit is made, settled and undone first, and the outer undo then
            // takes back the deletion.
            t.Settle();
            t.undo->Undo();
        };
    };
    // An element change as the menu makes it, filed for undo.
    const auto change = [at](const char* what, const char* element) {
        return [=](MQAutoCastListTest& t) {
            t.Text().SetSelection(MQRangeSpec(at(t, what)), 0);
            MQUndoGroup group(&t.Text(), kMQUndoStyleSheet, false);
            t.Text().ChangeElement(*t.Element(element), MQRangeSpec(at(t, what)), false, true);
        };
    };
    // Return at the end of what's paragraph, as the key does it.
    const auto returnAfter = [at](const char* what) {
        return [=](MQAutoCastListTest& t) {
            // The length of the searched text is added to its start, which puts the caret behind
            // its last character.
            t.Text().SetSelection(MQRangeSpec(at(t, what) + static_cast<std::int32_t>(std::strlen(what))), 0);
            MQKeyEvent event(false, false, false, 0, MQKey(MQKey::kEnter));
            t.Text().KeyDown(event);
        };
    };
    // Tab there, as its rule makes the next paragraph: a new empty cue.
    const auto cueAfter = [at](const char* what) {
        return [=](MQAutoCastListTest& t) {
            t.Text().SetSelection(MQRangeSpec(at(t, what) + static_cast<std::int32_t>(std::strlen(what))), 0);
            MQUndoGroup group(&t.Text(), kMQUndoTyping, false);
            // The ranged format step has to be a named object: it must last until the paragraph
            // has been inserted.
            const MQScript::RangedFormatStep ranged(*t.script);
            t.script->InsertParagraphWithElement(*t.Element("Character"), true);
        };
    };
    const Case cases[] = {
        {"a letter typed in a speech", type("Hi.", 2, "x"), 0, "(JOHN, MARY)"},
        // A new paragraph's element names no one: no scene is looked at.
        {"a Return after a speech", returnAfter("Hi."), 0, "(JOHN, MARY)"},
        {"a Return after a speech undone", undone(returnAfter("Hi.")), -1, "(JOHN, MARY)"},
        {"a Return after a cue", returnAfter("BOB"), -1, "(BOB)"},
        {"a Tab's new cue", cueAfter("Hi."), 0, "(JOHN, MARY)"},
        {"a name typed into a Tab's new cue", both(cueAfter("Hi."), typeAt("Hi.\r", 4, "ANN")), 1,
         "(ANN, JOHN, MARY)"},
        {"a Tab's new cue with a name undone", undone(both(cueAfter("Hi."), typeAt("Hi.\r", 4, "ANN"))), -1,
         "(JOHN, MARY)"},
        // An element change of a paragraph with text makes or unmakes a cue.
        {"a speech made a cue", change("Hi.", "Character"), 1, "(HI., JOHN, MARY)"},
        {"a speech made a cue undone", undone(change("Hi.", "Character")), 1, "(JOHN, MARY)"},
        {"a cue made Action", change("MARY\r", "Action"), 1, "(JOHN)"},
        {"a cue made Action undone", undone(change("MARY\r", "Action")), 1, "(JOHN, MARY)"},
        {"a cue made Action redone", [=](MQAutoCastListTest& t) {
             undone(change("MARY\r", "Action"))(t);
             // The ticks between undo and redo must leave the redo in place, or there would be
             // nothing to put MARY back to Action.
             t.Settle();
             t.undo->Redo();
         },
         1, "(JOHN)"},
        {"a letter typed in the other scene's speech", type("Go.", 0, "x"), 0, "(BOB)"},
        {"a return typed in a speech", type("Yes.", 1, "\r"), 0, "(JOHN, MARY)"},
        {"a letter typed into a cue", type("BOB\r", 3, "S"), 1, "(BOBS)"},
        {"a return splitting a cue", type("JOHN", 2, "\r"), 1, nullptr},
        {"a cue typed over", [at](MQAutoCastListTest& t) {
             // The range of 4 leaves the return alone, so ANN takes MARY's place in the same cue
             // paragraph.
             const std::int32_t start = at(t, "MARY\r");
             t.Text().InsertTextAt(MQString("ANN"), MQRangeSpec(start, start + 4), true, 0);
         },
         1, "(ANN, JOHN)"},
        {"a cue deleted", remove("JOHN\r", 0, 5), 1, "(MARY)"},
        {"a cue joined into the speech above", remove("JOHN\r", -1, 1), 1, nullptr},
        {"the second heading joined into the speech above", remove("EXT. ROAD", -1, 1), 1, nullptr},
        // Undo and paste put the text back first and its paragraph formats
        // after: the cue is no cue yet when the text's edit is heard.
        {"a deleted cue paragraph undone", undone(step(kMQUndoDeleteKey, erase("JOHN\r", 5))), 1, "(JOHN, MARY)"},
        {"a deletion across two scenes undone", undone(step(kMQUndoDeleteKey, eraseTo("JOHN\r", "Go."))), 1, "(BOB)"},
        {"a cue paragraph deleted by key, undone", undone(backspace("JOHN\r", 5)), 1, "(JOHN, MARY)"},
        {"a cue joined into the speech above by key, undone", undone(backspace("JOHN\r", 0)), -1, "(JOHN, MARY)"},
        // The cast list's own update went with the later step.
        {"a cue paragraph's deletion undone after a later step",
         undone(both(step(kMQUndoDeleteKey, erase("JOHN\r", 5)), undone(step(kMQUndoTyping, typeAt("Go.", 0, "x"))))),
         1, "(JOHN, MARY)"},
        {"a deletion across two scenes undone after a later step",
         undone(both(step(kMQUndoDeleteKey, eraseTo("JOHN\r", "Go.")),
                     undone(step(kMQUndoTyping, typeAt("Hi.", 0, "x"))))),
         1, "(BOB)"},
        {"a cue paragraph's deletion redone", [=](MQAutoCastListTest& t) {
             undone(step(kMQUndoDeleteKey, erase("JOHN\r", 5)))(t);
             // Here too the redo has to survive the ticks; redoing the deletion then takes JOHN
             // out of the list again.
             t.Settle();
             t.undo->Redo();
         },
         1, "(MARY)"},
        {"a letter typed into a cue undone", undone(step(kMQUndoTyping, typeAt("BOB\r", 3, "S"))), 1, "(BOB)"},
        {"a cue paragraph pasted into a speech", [at](MQAutoCastListTest& t) {
             const std::int32_t from = at(t, "BOB\r");
             // The four characters include the return, so the copy is a whole cue paragraph.
             // Pasted in front of "Hi." it gives the first scene a third name.
             const std::unique_ptr<MQTelaText> copy = t.Text().CopyRange(MQRangeSpec(from, from + 4));
             t.Text().PasteText(*copy, MQRangeSpec(at(t, "Hi.")));
         },
         1, "(BOB, JOHN, MARY)"},
        {"a script paste spanning two scenes", [at](MQAutoCastListTest& t) {
             const std::int32_t from = at(t, "JOHN\r");
             // The copy holds JOHN's cue and speech, the second heading, its cast list and BOB's
             // cue. Pasted before "Go.", it puts JOHN into the second scene next to BOB, and its
             // heading starts a third scene in which BOB says "Go.".
             const auto scrap = t.Text().CopyToScrap(MQRangeSpec(from, at(t, "Go.")));
             const std::int32_t into = at(t, "Go.");
             t.Text().SetSelection(MQRangeSpec(into), 0);
             MQUndoGroup group(&t.Text(), kMQUndoPaste, false);
             t.Text().ScrapPaste(*scrap, MQRangeSpec(into));
         },
         1, "(BOB, JOHN)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new script for each case, so that no text, queued work or undo step carries over from
        // the one before.
        SetUpWithUndo();
        TwoScenes();
        Tick();
        ASSERT_FALSE(Processor().HasPendingWork());
        // The script as opened: nothing to undo yet.
        undo->Clear();
        c.edit(*this);
        // Checked before any tick, as a tick would do the work and empty the queue. Cases marked
        // -1 may queue work or not and are judged by the resulting text alone.
        if (c.pending >= 0) {
            EXPECT_EQ(Processor().HasPendingWork(), c.pending == 1) << Dump();
        }
        for (int i = 0; i < 4; ++i)
            Tick();
        const std::string typed = Content();
        if (c.shows != nullptr) {
            EXPECT_NE(typed.find(c.shows), std::string::npos) << Dump();
        }
        // Queues the whole text again, whatever the edit had queued. If this changes anything, the
        // edit left out a scene whose cast it had altered.
        Processor().AddRange(Text().DocumentRange(), false);
        for (int i = 0; i < 4; ++i)
            Tick();
        EXPECT_EQ(typed, Content()) << Dump();
    }
}

// A cast list rewritten while there is something to redo waits for the
// writer's next edit: it reopened the last step, which took the Redo away.
TEST_F(MQAutoCastListTest, ATickBetweenAnUndoAndItsRedoKeepsTheRedo)
{
    SetUpWithUndo();
    TwoScenes();
    Tick();
    // The steps of the setup are dropped, so undoing everything at the end leads back to this text
    // with its lists already built.
    undo->Clear();
    const std::string start = Content();
    Step(kMQUndoTyping, [](MQAutoCastListTest& t) {
        t.Text().InsertTextAt(MQString("x"), MQRangeSpec(static_cast<std::int32_t>(t.Content().find("Hi."))), true, 0);
    });
    Settle();
    const std::string typed = Content();
    undo->Undo();
    ASSERT_EQ(Content(), start);
    // The new order makes (JOHN, MARY) out of date while a redo is waiting, which gives the ticks
    // a reason to edit the text.
    script->SetCastListSortOrder(1);
    MQNotificationCenter::GetInstance().PostNotification(MQString(kMQCastListSortOrderChangedNotification),
                                                         script.get());
    Settle();
    // The work is held back: the text stays exactly as the undo left it, and the old order still
    // shows.
    EXPECT_EQ(Content(), start) << "the tick edited the text the Redo was recorded on";
    ASSERT_TRUE(undo->CanRedo()) << "the tick took the Redo away";
    undo->Redo();
    EXPECT_EQ(Content(), typed);
    // The writer's next edit lets the pass rewrite the lists in the new order.
    Settle();
    EXPECT_NE(Content().find("(MARY, JOHN)"), std::string::npos) << Dump();
    // The rewritten lists must belong to an undoable step as well; otherwise the new order would
    // remain after the last undo.
    while (undo->CanUndo())
        undo->Undo();
    EXPECT_EQ(Content(), start) << "Undo all";
}

} // namespace
