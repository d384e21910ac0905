// The script text over its script: elements looked up by paragraph style
// sheet, element changes with the alternates refusal, Parenthetical
// parentheses, a new paragraph made with its element, replacing the element
// table, and the refused assignment.
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQMacroObject.h"
#include "Common/ScriptDocuments/MQSPParagraph.h"
#include "Common/ScriptDocuments/MQSPTextCommandDelegate.h"
#include "Common/ScriptDocuments/MQSPTextModelLink.h"
#include "Common/ScriptDocuments/MQSceneRangeSpec.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"

#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using MQSPTextTest = ScriptTextTest;

// Compared character for character with the recorded alert, so a change of wording in the product
// shows up here. The wording speaks of Dialogue, yet the paragraph refused in the test below is a
// Character: the message does not vary with the element.
const char* const kAltsAlert = "This Dialogue Element contains Alts and cannot be reformatted.";

// Keeps a running count and the subject of the latest notification only, which is enough to tell
// one posting from several and to see who posted it. It does not own the subject.
class CountingObserver : public MQObserver {
public:
    void Notify(const MQNotification& notification) override
    {
        ++count;
        subject = notification.GetSubject();
    }
    int count = 0;
    MQSubject* subject = nullptr;
};

// Undoes every step, each giving the snapshot taken before it, then redoes
// every step, each giving the snapshot taken after it.
void UndoAllThenRedoAll(MQUndoMgr& undo, const std::vector<std::string>& before,
                        const std::function<std::string()>& snapshot)
{
    // The snapshots in `before` stop short of the state after the final step, so that one is taken
    // here, ahead of the first undo, and serves as the expectation of the last redo.
    const std::string last = snapshot();
    // The comparison uses the value before the decrement, so with 40 steps the body sees 39 down
    // to 0 and the unsigned index never wraps inside it.
    for (std::size_t i = before.size(); i-- > 0;) {
        SCOPED_TRACE("undo " + std::to_string(i));
        undo.Undo();
        // A failed assertion leaves this helper only; the calling test goes on with the statements
        // after the call.
        ASSERT_EQ(snapshot(), before[i]);
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE("redo " + std::to_string(i));
        undo.Redo();
        // The state after step i is the state before step i + 1. With 40 steps, redoing step 0
        // must give before[1], and redoing step 39 must give `last`.
        ASSERT_EQ(snapshot(), i + 1 < before.size() ? before[i + 1] : last);
    }
}

// Checks the links in both directions between script and text, and that a script without any text
// still has one paragraph, which therefore has an element to report.
TEST_F(MQSPTextTest, NewScriptIsOneGeneralParagraph)
{
    EXPECT_EQ(&Text(), &script->GetText());
    EXPECT_EQ(Text().GetScript(), script.get());
    EXPECT_EQ(Dump(), "General:");
    EXPECT_EQ(Text().GetElementTypeAt(MQRangeSpec(0)), MQElement::kGeneralType);
    EXPECT_EQ(Text().GetElementVector().size(), script->GetElements().GetItems().size());
}

// The heading has 16 characters and a return, so Action starts at 17 and Character at 28. Offset
// 20 is therefore inside "She waits." and 30 inside "ANNA", neither of them at a paragraph start.
TEST_F(MQSPTextTest, LooksElementsUpByParagraph)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "She waits."}, {"Character", "ANNA"}});
    EXPECT_EQ(Dump(), "Scene Heading:INT. HOUSE - DAY | Action:She waits. | Character:ANNA");
    EXPECT_EQ(Text().GetElementTypeAt(MQRangeSpec(20)), MQElement::kActionType);
    EXPECT_EQ(Text().GetElementAt(MQRangeSpec(30)).GetName(), "Character");
    // Past the end: the last paragraph.
    EXPECT_EQ(Text().GetElementTypeAt(MQRangeSpec(10000)), MQElement::kCharacterType);
}

// The element look-up reads the format of the run at the paragraph's start,
// and the search for an earlier element steps a run at a time; they must
// answer what the engine's query over the whole paragraph and the search a
// paragraph at a time answer, after edits that split, join and restyle
// paragraphs.
TEST_F(MQSPTextTest, ElementLookUpsMatchTheWholeParagraphQueryAfterEdits)
{
    struct Case {
        const char* name;
        std::function<void(MQSPText&, MQScript&)> edit;
    };
    // Hands back a copy of the element, so an edit works on its own value rather than on an entry
    // of the table it is changing. The name must be in the table, because the result of the search
    // is dereferenced unchecked.
    const auto element = [](MQScript& s, const char* name) {
        return *FindElementByName(s.GetElements().GetItems(), name);
    };
    // The offsets count on the fill below: heading at 0, Action at 17, Character at 28, Dialogue
    // at 33, second heading at 40, end at 57. Offset 21 splits "She " from "waits.", 27 is the
    // return that ends the action, and deleting 26 to 28 takes the full stop and that return,
    // which joins action and cue.
    const std::vector<Case> cases = {
        {"as filled", [](MQSPText&, MQScript&) {}},
        {"a character typed", [](MQSPText& t, MQScript&) { t.InsertText(MQString("x"), MQRangeSpec(20)); }},
        {"a return mid-paragraph", [](MQSPText& t, MQScript&) { t.InsertText(MQString("\r"), MQRangeSpec(21)); }},
        {"a return at a paragraph end", [](MQSPText& t, MQScript&) { t.InsertText(MQString("\r"), MQRangeSpec(27)); }},
        {"two paragraphs joined", [](MQSPText& t, MQScript&) { t.DeleteRanges(MQRangeSpec(26, 28)); }},
        {"a paragraph restyled",
         [&](MQSPText&, MQScript& s) { s.ApplyElement(element(s, "Transition"), MQRangeSpec(30), true, false); }},
        {"a span across three elements deleted", [](MQSPText& t, MQScript&) { t.DeleteRanges(MQRangeSpec(5, 33)); }},
        {"an empty paragraph first", [](MQSPText& t, MQScript&) { t.InsertText(MQString("\r"), MQRangeSpec(0)); }},
        {"two actions in a row", [&](MQSPText&, MQScript& s) {
             // Offset 30 lies in the cue and 35 in the speech. The text is kept, so the first
             // change does not move the second one's offset, and both paragraphs end up next to
             // the action at 17 with the same element.
             s.ApplyElement(element(s, "Action"), MQRangeSpec(30), true, false);
             s.ApplyElement(element(s, "Action"), MQRangeSpec(35), true, false);
         }},
        {"everything deleted", [](MQSPText& t, MQScript&) { t.DeleteRanges(MQRangeSpec(0, t.GetTextLength())); }},
        {"two headings in a row",
         [&](MQSPText&, MQScript& s) { s.ApplyElement(element(s, "Scene Heading"), MQRangeSpec(17), true, false); }},
        {"headings at the start of the second paragraph and after the action", [&](MQSPText& t, MQScript& s) {
             // The return moves everything by one: offset 0 is now an empty paragraph, the old
             // heading starts at 1, and the cue that started at 28 starts at 29, which is the
             // offset restyled last.
             t.InsertText(MQString("\r"), MQRangeSpec(0));
             s.ApplyElement(element(s, "Action"), MQRangeSpec(0), true, false);
             s.ApplyElement(element(s, "Scene Heading"), MQRangeSpec(29), true, false);
         }},
        {"an empty paragraph after the last heading",
         [](MQSPText& t, MQScript&) { t.InsertText(MQString("\r"), MQRangeSpec(t.GetTextLength())); }},
        {"the last heading typed over and undone", [](MQSPText& t, MQScript&) {
             t.InsertText(MQString("\rx"), MQRangeSpec(36));
             t.DeleteRanges(MQRangeSpec(10, 12));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits a script of its own, since the offsets hold only for the text as filled
        // and not for what an earlier case left.
        script = std::make_unique<MQScript>();
        Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "She waits."}, {"Character", "ANNA"},
                {"Dialogue", "Hello."}, {"Scene Heading", "EXT. YARD - NIGHT"}});
        c.edit(Text(), *script);
        // The bound is inclusive because the end of the text is a valid caret position too, and it
        // is the one where a last, empty paragraph is looked up.
        for (std::int32_t at = 0; at <= Text().GetTextLength(); ++at) {
            const MQRange paragraph = Text().ParagraphRangeAt(at);
            // The end is never allowed below the start, so an empty paragraph gives the engine an
            // empty pair and not a reversed one.
            const TeSelectPair pair{paragraph.start, std::max(paragraph.start, paragraph.end)};
            std::int32_t sheet = 0;
            TeGetRangeParStyleSheet(Text().GetEngineRef(), &pair, sheet);
            // The sign of the engine's answer is dropped, so the two look-ups are compared by the
            // number of the sheet alone.
            ASSERT_EQ(ParagraphSheetAt(Text(), at), std::abs(sheet)) << "at " << at;
        }
        MQSPTextModelLink link(Text());
        for (const std::int32_t type : {MQElement::kSceneHeadingType, MQElement::kActionType}) {
            // The call qualified with MQSceneNumberText bypasses virtual dispatch and runs the
            // base class's search on the same object. Both searches thus see the same text, and a
            // difference can only come from the override.
            for (std::int32_t at = 0; at <= Text().GetTextLength(); ++at)
                ASSERT_EQ(link.FindPreviousParagraphWithElement(at, type),
                          link.MQSceneNumberText::FindPreviousParagraphWithElement(at, type))
                    << "type " << type << " at " << at;
        }
        // With every heading numbered, the labels of ascending offsets taken
        // in one walk are each offset's own, searched back from it.
        int number = 0;
        // NextParagraphStart gives a negative value after the last paragraph, which ends the loop.
        // The headings are numbered "1", "2" and so on in text order, so neighbouring scenes have
        // different labels and a label taken from the wrong heading is noticed.
        for (std::int32_t start = 0; start >= 0; start = Text().NextParagraphStart(start))
            if (link.GetElementTypeAt(start) == MQElement::kSceneHeadingType)
                Text().GetTextData().GetSceneNumberMgr().SetSceneNumber(MQSceneNumberMgr::kNumber,
                                                                        std::to_string(++number), start);
        std::vector<std::int32_t> offsets;
        std::vector<std::string> labels;
        for (std::int32_t at = 0; at <= Text().GetTextLength(); ++at) {
            offsets.push_back(at);
            // The one-at-a-time answers are the reference for the batch call below. The offsets
            // are collected in rising order, as the single walk expects them.
            labels.push_back(link.GetSceneLabel(at));
        }
        ASSERT_EQ(link.GetSceneLabels(offsets), labels);
        // A scene reaches the next paragraph that starts a heading, as a walk
        // of the paragraphs finds it.
        const std::int32_t length = Text().GetTextLength();
        // The expected range starts at the paragraph holding `at`, not at the scene's heading. In
        // the script as filled, offset 20 gives the paragraph 17 to 28, which grows to 33 and then
        // 40 and stops there because a heading starts at 40: the range is 17 to 40.
        for (std::int32_t at = 0; at <= length; ++at) {
            MQRange walked = Text().ParagraphRangeAt(at);
            const std::int32_t start = walked.start;
            // An empty paragraph, the end of the text and a heading right after the range each
            // stop the walk. The paragraph it starts from is not tested, so a heading does not end
            // its own scene.
            while (walked.end > start && walked.end < length && !StartsSceneHeading(Text(), walked.end)) {
                const std::int32_t next = Text().ParagraphRangeAt(walked.end).end;
                // Without progress the walk would repeat the same paragraph forever, so it gives
                // up when the next end is no further on.
                if (next <= walked.end)
                    break;
                walked.end = next;
            }
            ASSERT_EQ(MQSceneRef::Make(&Text(), at).GetRange(), (MQRange{start, walked.end})) << "at " << at;
        }
    }
}

// A change over several paragraphs is decided by the first one. Alternates there refuse the whole
// range, so the second paragraph keeps its element too; alternates further on neither refuse the
// change nor raise an alert.
TEST_F(MQSPTextTest, ChangeElementRefusedOnlyWhenFirstParagraphHasAlts)
{
    struct Case {
        const char* name;
        int altsParagraph; // -1 none
        const char* expected;
        std::size_t alerts;
    };
    const Case cases[] = {
        {"no alternates", -1, "Action:ANNA | Action:Hello.", 0},
        {"alternates on the first", 0, "Character:ANNA | Dialogue:Hello.", 1},
        {"alternates on a later one only", 1, "Action:ANNA | Action:Hello.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected alert counts are for one case alone, so the fixture is set up again each
        // time: the third case expects none although the second has just raised one.
        SetUp();
        Script({{"Character", "ANNA"}, {"Dialogue", "Hello."}});
        // "ANNA" and its return fill offsets 0 to 4, so the second paragraph is addressed by 5.
        if (c.altsParagraph >= 0)
            GiveAlts(c.altsParagraph == 0 ? 0 : 5);
        // The range covers both paragraphs. The return value is the caller's only sign of a
        // refusal apart from the alert: false when the first paragraph has alternates, true
        // otherwise.
        const bool changed = Text().ChangeElement(*Element("Action"), MQRangeSpec(0, Text().GetTextLength()), false, true);
        EXPECT_EQ(changed, c.alerts == 0);
        EXPECT_EQ(Dump(), c.expected);
        ASSERT_EQ(dialogs->alerts.size(), c.alerts);
        if (c.alerts) {
            EXPECT_EQ(dialogs->alerts[0].message, kAltsAlert);
        }
    }
}

// The third argument of ChangeElement says whether the text is kept as it is. With false, going to
// Parenthetical puts parentheses around the text and leaving it takes them away; each call below
// starts from the text the previous one left.
TEST_F(MQSPTextTest, ParentheticalGainsAndLosesItsParentheses)
{
    Script({{"Character", "ANNA"}, {"Dialogue", ""}, {"Dialogue", "quietly"}});
    // The empty paragraph is at 5, after "ANNA" and its return. The caret is put there because the
    // change has to move it: once "()" fills 5 and 6, it must stand at 6, between the two, ready
    // for typing.
    Text().SetSelection(MQRangeSpec(5), 0);
    Text().ChangeElement(*Element("Parenthetical"), MQRangeSpec(5), false, true);
    EXPECT_EQ(Dump(), "Character:ANNA | Parenthetical:() | Dialogue:quietly");
    EXPECT_EQ(Text().SelectionRange().start, 6);
    EXPECT_EQ(Text().SelectionRange().end, 6);

    // The two parentheses pushed "quietly" from 6 to 8. The parentheses it gains and loses go in
    // at or after 8, so the same offset still finds the paragraph in the calls that follow.
    Text().ChangeElement(*Element("Parenthetical"), MQRangeSpec(8), false, true);
    EXPECT_EQ(Dump(), "Character:ANNA | Parenthetical:() | Parenthetical:(quietly)");

    Text().ChangeElement(*Element("Dialogue"), MQRangeSpec(8), false, true);
    EXPECT_EQ(Dump(), "Character:ANNA | Parenthetical:() | Dialogue:quietly");

    // Keeping the text adds nothing.
    Text().ChangeElement(*Element("Parenthetical"), MQRangeSpec(8), true, true);
    EXPECT_EQ(Dump(), "Character:ANNA | Parenthetical:() | Parenthetical:quietly");
}

// Restyling two paragraphs and inserting their parentheses must still be a single step, or one
// Undo would leave the script half changed.
TEST_F(MQSPTextTest, ElementChangeIsOneUndoStep)
{
    // Declared here, the manager goes before the script's text.
    MQUndoMgr undo;
    script = std::make_unique<MQScript>(&undo);
    Text().SetPageRect(MQRect(0, 0, 1000, 3000));
    Script({{"Character", "ANNA"}, {"Dialogue", ""}, {"Dialogue", "quietly"}});
    const std::string before = Dump();
    const std::uint32_t steps = undo.GetUndoCount();
    Text().SetSelection(MQRangeSpec(5), 0);
    // The range 5 to 9 holds the empty paragraph and only the first three characters of "quietly".
    // The second paragraph is changed whole all the same, since an element belongs to the
    // paragraph.
    Text().ChangeElement(*Element("Parenthetical"), MQRangeSpec(5, 9), false, true);
    EXPECT_EQ(Dump(), "Character:ANNA | Parenthetical:() | Parenthetical:(quietly)");
    EXPECT_EQ(undo.GetUndoCount(), steps + 1);
    undo.Undo();
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(undo.GetUndoCount(), steps);

    Text().ChangeElement(*Element("Parenthetical"), MQRangeSpec(5), false, true);
    EXPECT_EQ(Dump(), "Character:ANNA | Parenthetical:() | Dialogue:quietly");
    undo.Undo();
    EXPECT_EQ(Dump(), before);
    undo.Redo();
    EXPECT_EQ(Dump(), "Character:ANNA | Parenthetical:() | Dialogue:quietly");

    // Without recording the change leaves no step.
    const std::uint32_t after = undo.GetUndoCount();
    // The last argument turns recording off. The text does change, but nothing is added to the
    // undo list, so the count read just before stays the same.
    Text().ApplyElement(*Element("Action"), MQRangeSpec(0), true, false);
    EXPECT_EQ(undo.GetUndoCount(), after);
}

// Random element changes over one to three paragraphs, with and without
// their parentheses, undone all and redone all, give back after every step
// the text and every character's style and paragraph format.
TEST_F(MQSPTextTest, ElementChangesUndoneAndRedoneGiveEveryFormatBack)
{
    MQUndoMgr undo;
    script = std::make_unique<MQScript>(&undo);
    Text().SetPageRect(MQRect(0, 0, 1000, 3000));
    std::vector<std::pair<std::string, std::string>> paragraphs;
    const char* const names[] = {"Scene Heading", "Action", "Character", "Dialogue", "Parenthetical", "Transition"};
    for (int i = 0; i < 18; ++i)
        paragraphs.emplace_back(names[i % 6], "line " + std::to_string(i));
    Script(paragraphs);
    // The dump shows text and elements only. The formats are appended so that a step that restores
    // the words but leaves a wrong run or paragraph format is caught as well.
    const auto snapshot = [&] { return Dump() + "\n" + EveryFormat(Text()); };
    // The fixed start value makes a failing run repeatable, so the step number in the trace leads
    // back to the same edit.
    std::uint32_t seed = 7;
    const auto next = [&](std::uint32_t below) {
        // Unsigned arithmetic wraps by definition, which this generator relies on. Its low bits
        // repeat after short cycles, so the lowest eight are shifted out before the remainder,
        // which lies from 0 to below - 1.
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::int32_t>((seed >> 8) % below);
    };
    std::vector<std::string> before;
    for (int step = 0; step < 40; ++step) {
        // The starts are gathered anew at each step because parentheses that come and go move the
        // paragraphs behind them.
        std::vector<std::int32_t> starts;
        for (std::int32_t at = 0; at >= 0; at = Text().NextParagraphStart(at))
            starts.push_back(at);
        const std::size_t first = static_cast<std::size_t>(next(static_cast<std::uint32_t>(starts.size())));
        // Zero to two more paragraphs are added and the result is held to the last index: with 18
        // paragraphs and first at 17, last stays 17 whatever is drawn.
        const std::size_t last = std::min(starts.size() - 1, first + static_cast<std::size_t>(next(3)));
        before.push_back(snapshot());
        const std::uint32_t steps = undo.GetUndoCount();
        Text().SetSelection(MQRangeSpec(starts[first]), 0);
        // The range reaches one position past the start of the last paragraph chosen, so that this
        // paragraph is part of it even though the rest of its text is not.
        script->ApplyElement(*Element(names[next(6)]), MQRangeSpec(starts[first], starts[last] + 1), next(2) == 0,
                             true);
        // The snapshots are matched to undo steps by index. A change that recorded none or two
        // would shift all later comparisons, so the test stops here instead.
        ASSERT_EQ(undo.GetUndoCount(), steps + 1);
    }
    UndoAllThenRedoAll(undo, before, snapshot);
}

// A typed paragraph's undo step keeps the formats of its paragraph only
// (the runs around it): undone, the script is as before, every
// character's format included; redone, as after. Typed in the text's last,
// empty paragraph, the undo deletes a whole last paragraph, which must
// leave the empty one after it its own element, not the one before's.
TEST_F(MQSPTextTest, ATypedParagraphUndoneAndRedoneGivesEveryFormatBack)
{
    struct Case {
        const char* name;
        std::int32_t caret; // -1: the end of the text
        const char* element;
        // None: the five paragraphs below.
        std::vector<std::pair<std::string, std::string>> paragraphs = {};
    };
    // Paragraphs start at 0, 8, 14, 20, 26.
    const Case cases[] = {
        {"at a paragraph's end", 12, "Dialogue"},
        {"at the end of the text", -1, "Action"},
        {"inside a paragraph", 16, "Scene Heading"},
        {"at a paragraph's start", 14, "Character"},
        {"a Parenthetical", 18, "Parenthetical"},
        {"in an empty last Transition after an empty heading", -1, "Parenthetical",
         {{"Action", "Go."}, {"Scene Heading", ""}, {"Transition", ""}}},
        {"in an empty last Action after a heading", -1, "Action", {{"Scene Heading", "INT. ONE"}, {"Action", ""}}},
        {"in an empty last paragraph after a cue", -1, "Scene Heading", {{"Character", "ANNA"}, {"Transition", ""}}},
        {"in the only, empty paragraph", -1, "Dialogue", {{"Transition", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager goes before the script's text.
        auto undo = std::make_unique<MQUndoMgr>();
        script = std::make_unique<MQScript>(undo.get());
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        if (c.paragraphs.empty())
            Script({{"Scene Heading", "INT. ONE"}, {"Action", "Rain."}, {"Character", "ANNA"},
                    {"Dialogue", "Hush."}, {"Action", "Wind."}});
        else
            Script(c.paragraphs);
        const auto formats = [&] { return Dump() + "\n" + EveryFormat(Text()); };
        const std::string before = formats();
        Text().SetSelection(MQRangeSpec(c.caret < 0 ? Text().GetTextLength() : c.caret), 0);
        {
            // The group closes at the end of this block, which turns the return and the element
            // change into one step. It must be closed before the Undo below, which is expected to
            // take back both.
            MQUndoGroup group(&Text(), 1, false);
            script->TypeParagraphWithElement(*Element(c.element));
        }
        const std::string after = formats();
        // If the edit had changed nothing, undoing and redoing it would pass without testing
        // anything.
        ASSERT_NE(after, before);
        undo->Undo();
        EXPECT_EQ(formats(), before);
        undo->Redo();
        EXPECT_EQ(formats(), after);
        // The manager is released while the script and its text still exist. The script itself is
        // replaced only at the start of the next case.
        undo.reset();
    }
}

// A Return typed in an empty paragraph between paragraphs of one element,
// undone: the deletion of the typed return must leave the paragraphs (and
// characters) after it their own formats, not merge them into the equal
// format before and give them the deleted paragraph's.
TEST_F(MQSPTextTest, AReturnUndoneBetweenEqualParagraphsGivesEveryFormatBack)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> paragraphs;
        std::int32_t caret;
        const char* element;
        // Chooses between TypeParagraphWithElement and InsertParagraphWithElement, so that undo is
        // checked for both ways of making the paragraph.
        bool typed;
    };
    // An empty paragraph takes up just its return. In the first two cases the caret at 1 is
    // therefore in the empty Dialogue between two Characters, in the third the 2 is the empty
    // Dialogue after "a" and its return, and in the last the 4 is the end of "hi".
    const Case cases[] = {
        {"empty paragraphs, typed", {{"Character", ""}, {"Dialogue", ""}, {"Character", ""}, {"Character", ""},
                                     {"Transition", "line"}}, 1, "Transition", true},
        {"empty paragraphs, a Parenthetical", {{"Character", ""}, {"Dialogue", ""}, {"Character", ""},
                                               {"Action", "go"}}, 1, "Parenthetical", true},
        {"text after, inserted", {{"Action", "a"}, {"Dialogue", ""}, {"Action", "b"}, {"Dialogue", "c"}}, 2,
         "Character", false},
        {"at a text paragraph's end", {{"Action", "a"}, {"Dialogue", "hi"}, {"Action", "b"}}, 4, "Action", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto undo = std::make_unique<MQUndoMgr>();
        script = std::make_unique<MQScript>(undo.get());
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        Script(c.paragraphs);
        const auto formats = [&] { return Dump() + "\n" + EveryFormat(Text()); };
        const std::string before = formats();
        Text().SetSelection(MQRangeSpec(c.caret), 0);
        {
            MQUndoGroup group(&Text(), 1, false);
            if (c.typed)
                script->TypeParagraphWithElement(*Element(c.element));
            else
                script->InsertParagraphWithElement(*Element(c.element), true);
        }
        const std::string after = formats();
        ASSERT_NE(after, before);
        undo->Undo();
        // The dump stands before the first newline of the snapshot. Comparing that part by itself
        // shows whether a failure lies in the text and elements or only in the formats, which the
        // next check covers in full.
        EXPECT_EQ(Dump(), before.substr(0, before.find('\n')));
        EXPECT_EQ(formats(), before);
        undo->Redo();
        EXPECT_EQ(formats(), after);
        undo.reset();
    }
}

// Pastes of the script's own paragraphs and inserts recorded in one outer
// group with element changes: undone and redone twice, the script is as
// before the group, every format included, then as after it.
TEST_F(MQSPTextTest, PastesAndInsertsInsideAnOuterGroupUndoAndRedoToEveryFormat)
{
    using Edit = std::function<void()>;
    struct Case {
        const char* name;
        std::vector<Edit> edits;
    };
    // Paragraphs at 0 (INT. ONE), 9 (Rain.), 15 (ANNA), 20 (Hush.); a copy
    // is made when its paste is, of the text as the edits before left it.
    std::vector<std::unique_ptr<MQTelaText>> copies;
    // Builds an edit to be run later. The range and the offset are captured by value because the
    // parameters are gone by then; the copy is taken only when the edit runs.
    const auto paste = [&](MQRange copied, std::int32_t at) {
        return Edit([&, copied, at] {
            copies.push_back(Text().CopyRange(MQRangeSpec(copied.start, copied.end)));
            // This group is opened inside the outer one and must be absorbed by it: the test later
            // expects one step in total, not one for each paste.
            MQUndoGroup inner(&Text(), kMQUndoPaste, false);
            Text().PasteText(*copies.back(), MQRangeSpec(at));
        });
    };
    const auto insert = [&](const char* bytes, std::int32_t at) {
        // Only the pointer to the characters is captured, which is enough because the callers pass
        // string literals, and those live as long as the program.
        return Edit([&, bytes, at] { Text().InsertTextAt(MQString(bytes), MQRangeSpec(at), false, 0); });
    };
    const auto element = [&](const char* name, std::int32_t at) {
        // The text is kept, so no parentheses are added and offsets of other edits do not shift,
        // and recording is on, so the change joins the outer group's step.
        return Edit([&, name, at] { script->ApplyElement(*Element(name), MQRangeSpec(at), true, true); });
    };
    // Offsets are those at the moment an edit runs. After "x" goes in at 1, the heading with its
    // return is 0 to 10 and the cue starts at 16. After "Rain." and its return are pasted at 0,
    // the heading starts at 6. A return inserted at 25, the end, opens an empty paragraph, and the
    // paste at 26 goes into it.
    const Case cases[] = {
        {"a cue and its speech pasted at a paragraph start", {paste({15, 26}, 9)}},
        {"a heading pasted after an insert", {insert("x", 1), paste({0, 10}, 16)}},
        {"an action pasted before an element change", {paste({9, 15}, 0), element("Transition", 6)}},
        {"two pastes around an insert", {paste({9, 15}, 15), insert("More ", 0), paste({0, 9}, 5)}},
        {"a paragraph pasted at the end", {insert("\r", 25), paste({9, 15}, 26)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto undo = std::make_unique<MQUndoMgr>();
        script = std::make_unique<MQScript>(undo.get());
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        Script({{"Scene Heading", "INT. ONE"}, {"Action", "Rain."}, {"Character", "ANNA"}, {"Dialogue", "Hush."}});
        // Steps left from filling the script are dropped, so the count of exactly 1 checked below
        // belongs to the group alone.
        undo->ClearUndo();
        const auto formats = [&] { return Dump() + "\n" + EveryFormat(Text()); };
        const std::string before = formats();
        {
            MQUndoGroup outer(&Text(), kMQUntypedChange, false);
            for (const Edit& edit : c.edits)
                edit();
        }
        const std::string after = formats();
        ASSERT_NE(after, before);
        ASSERT_EQ(undo->GetUndoCount(), 1u);
        // The second round undoes what the first round's Redo rebuilt, which shows that redoing
        // leaves a step that can be undone again with the formats intact.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            undo->Undo();
            ASSERT_EQ(formats(), before) << "undone";
            undo->Redo();
            ASSERT_EQ(formats(), after) << "redone";
        }
        undo.reset();
        // The copies are freed only after the manager, so they outlive the undo steps recorded
        // while pasting from them.
        copies.clear();
    }
}

// The last paragraph's text deleted leaves that paragraph, emptied, its
// element (joined to paragraphs before, the first one's); undone and
// redone, every format comes back.
TEST_F(MQSPTextTest, TheLastParagraphEmptiedKeepsItsElementThroughUndoAndRedo)
{
    struct Case {
        const char* name;
        MQRange deleted;
        // With true the deletion goes through KeyDown, as typing does; with false DeleteRange is
        // called directly.
        bool backspace;
        const char* expected;
    };
    // Paragraphs at 0 (INT. ONE), 9 (ANNA), 14 (CUT TO:); the text ends at 21.
    const Case cases[] = {
        {"its text as a range", {14, 21}, false, "Scene Heading:INT. ONE | Character:ANNA | Transition:"},
        {"its last character by Backspace", {20, 21}, true, "Scene Heading:INT. ONE | Character:ANNA | Transition:CUT TO"},
        {"a paragraph and its text", {9, 21}, false, "Scene Heading:INT. ONE | Character:"},
        {"its return and text", {13, 21}, false, "Scene Heading:INT. ONE | Character:ANNA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto undo = std::make_unique<MQUndoMgr>();
        script = std::make_unique<MQScript>(undo.get());
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        Script({{"Scene Heading", "INT. ONE"}, {"Character", "ANNA"}, {"Transition", "CUT TO:"}});
        undo->ClearUndo();
        const auto formats = [&] { return Dump() + "\n" + EveryFormat(Text()); };
        const std::string before = formats();
        if (c.backspace) {
            // The key deletes backwards from the caret, so the caret goes to the end of the range:
            // from 21 it removes the colon at 20 and leaves "CUT TO". No group is opened here,
            // because the key has to produce its single undo step by itself.
            Text().SetSelection(MQRangeSpec(c.deleted.end), 0);
            MQKeyEvent event(false, false, false, 0, MQKey(MQKey::kDelete));
            Text().KeyDown(event);
        } else {
            MQUndoGroup group(&Text(), kMQUntypedChange, false);
            Text().DeleteRange(MQRangeSpec(c.deleted.start, c.deleted.end));
        }
        // Which element survives depends on where the deletion starts. From 9 the return at 8
        // remains, and the emptied paragraph takes Character, the first one deleted into. From 13
        // the cue's own return goes too, so what is left ends as "ANNA" with no empty paragraph
        // behind it.
        EXPECT_EQ(Dump(), c.expected);
        const std::string after = formats();
        ASSERT_EQ(undo->GetUndoCount(), 1u);
        undo->Undo();
        EXPECT_EQ(formats(), before) << "undone";
        undo->Redo();
        EXPECT_EQ(formats(), after) << "redone";
        undo.reset();
    }
}

// Returns typed at paragraph ends mixed with element changes, undone all
// and redone all, give back after every step the text, every paragraph's
// element and every character's format.
TEST_F(MQSPTextTest, TypedReturnsAmongElementChangesUndoneAndRedoneGiveEveryFormatBack)
{
    const char* const names[] = {"Scene Heading", "Action", "Character", "Dialogue", "Parenthetical", "Transition"};
    // Three start values give three different sequences of edits, each on a new script and a new
    // manager; the trace names the one that failed.
    for (const std::uint32_t start : {7u, 11u, 23u}) {
        SCOPED_TRACE("seed " + std::to_string(start));
        auto undo = std::make_unique<MQUndoMgr>();
        script = std::make_unique<MQScript>(undo.get());
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (int i = 0; i < 12; ++i)
            paragraphs.emplace_back(names[i % 6], "line " + std::to_string(i));
        Script(paragraphs);
        const auto snapshot = [&] { return Dump() + "\n" + EveryFormat(Text()); };
        std::uint32_t seed = start;
        const auto next = [&](std::uint32_t below) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<std::int32_t>((seed >> 8) % below);
        };
        std::vector<std::string> before;
        for (int step = 0; step < 60; ++step) {
            std::vector<std::int32_t> starts;
            for (std::int32_t at = 0; at >= 0; at = Text().NextParagraphStart(at))
                starts.push_back(at);
            const std::size_t pick = static_cast<std::size_t>(next(static_cast<std::uint32_t>(starts.size())));
            const char* const element = names[next(6)];
            before.push_back(snapshot());
            const std::uint32_t steps = undo->GetUndoCount();
            if (next(2) == 0) {
                const MQRange paragraph = Text().ParagraphRangeAt(starts[pick]);
                // Only a paragraph that ends in a return has one to step back over. Testing for
                // emptiness first keeps an empty last paragraph from looking at the character
                // before its own start, which belongs to the previous paragraph.
                const bool closed = paragraph.end > paragraph.start && Text().CharAt(paragraph.end - 1) == '\r';
                Text().SetSelection(MQRangeSpec(paragraph.end - (closed ? 1 : 0)), 0);
                // The group ends with this branch, so the typed paragraph is one step by the time
                // the count is checked. The other branch needs none, since a recorded element
                // change makes a step of its own.
                MQUndoGroup group(&Text(), 1, false);
                script->TypeParagraphWithElement(*Element(element));
            } else {
                Text().SetSelection(MQRangeSpec(starts[pick]), 0);
                script->ApplyElement(*Element(element), MQRangeSpec(starts[pick]), next(2) == 0, true);
            }
            ASSERT_EQ(undo->GetUndoCount(), steps + 1);
        }
        UndoAllThenRedoAll(*undo, before, snapshot);
        undo.reset();
    }
}

// The Return and element change made as one edit leave what the two edits
// leave: text, elements and caret, and one undo step gives the script back.
TEST_F(MQSPTextTest, AParagraphMadeWithItsElementIsTheReturnThenTheElementChange)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> paragraphs;
        MQRange selection;
        const char* element;
        const char* expected;
    };
    // In "He runs." the caret at 2 leaves the space with the second half, so the new paragraph is
    // " runs." with it. Selecting 2 to 7 removes " runs" before the paragraph is made, and only
    // the full stop moves down.
    const Case cases[] = {
        {"a cue's end", {{"Character", "BOB"}, {"Dialogue", "Hi."}}, {3, 3}, "Parenthetical",
         "Character:BOB | Parenthetical:() | Dialogue:Hi."},
        {"inside action", {{"Action", "He runs."}}, {2, 2}, "Dialogue", "Action:He | Dialogue: runs."},
        {"a heading's end, the scenes after it renumbered",
         {{"Scene Heading", "INT. HOUSE"}, {"Action", "Go."}}, {10, 10}, "Action",
         "Scene Heading:INT. HOUSE | Action: | Action:Go."},
        {"the text's end, a heading made", {{"Action", "Go."}}, {3, 3}, "Scene Heading",
         "Action:Go. | Scene Heading:"},
        {"a selection, replaced", {{"Action", "He runs."}}, {2, 7}, "Dialogue", "Action:He | Dialogue:."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Outcome {
            std::string dump;
            MQRange selection;
            std::uint32_t steps = 0;
            std::string undone;
        };
        // Runs one case from scratch, either as the combined call or as the two separate edits,
        // and reports the result as plain values, because neither the script nor the manager
        // survives the call.
        const auto edit = [&](bool together) {
            MQUndoMgr undo;
            script = std::make_unique<MQScript>(&undo);
            Text().SetPageRect(MQRect(0, 0, 1000, 3000));
            Script(c.paragraphs);
            undo.ClearUndo();
            const std::string before = Dump();
            Text().SetSelection(MQRangeSpec(c.selection.start, c.selection.end), 0);
            {
                // One step, as a key makes it.
                MQUndoGroup group(&Text(), kMQUndoTyping, false);
                if (together) {
                    script->InsertParagraphWithElement(*Element(c.element), true);
                } else {
                    // The insertion replaces the selection, if there is one, and leaves the caret
                    // behind the new return. The element change then takes the selection again and
                    // so reaches the new paragraph, not the one the caret was in before.
                    Text().InsertTextAt(MQString("\r"), MQSelectionRangeSpec(), false, 1);
                    Text().ApplyElement(*Element(c.element), MQSelectionRangeSpec(), false, true);
                }
            }
            // Text, selection and step count are read now, because the undoing below alters all
            // three.
            Outcome out{Dump(), Text().SelectionRange(), undo.GetUndoCount(), ""};
            while (undo.CanUndo())
                undo.Undo();
            // When the undo falls short, the dump itself is kept in place of the fixed words, so
            // the failure message shows what came back.
            out.undone = Dump() == before ? "as before" : Dump();
            // In this function the script goes first and the manager last. The redo steps are
            // therefore dropped while the text they belong to still exists.
            undo.ClearRedo();
            script.reset();
            return out;
        };
        const Outcome apart = edit(false);
        const Outcome together = edit(true);
        // The expected text is checked as well as the equality of the two ways, since both could
        // be wrong in the same manner.
        EXPECT_EQ(together.dump, c.expected);
        EXPECT_EQ(together.dump, apart.dump);
        EXPECT_EQ(together.selection.start, apart.selection.start);
        EXPECT_EQ(together.selection.end, apart.selection.end);
        EXPECT_EQ(together.steps, 1u);
        EXPECT_EQ(apart.steps, 1u);
        EXPECT_EQ(together.undone, "as before");
        EXPECT_EQ(apart.undone, "as before");
        // Both runs end without a script. A new one is put in place so that the fixture is not
        // left holding a null pointer.
        script = std::make_unique<MQScript>();
    }
}

// Setting the table the script already has must leave the paragraphs alone and raise no alert, but
// it still counts as a change of elements: observers are told once, and the subject is the script,
// not its text.
TEST_F(MQSPTextTest, SetElementsWithOwnTableKeepsEverything)
{
    Script({{"Scene Heading", "EXT. PARK"}, {"Action", "Rain."}});
    CountingObserver observer;
    MQNotificationCenter::GetInstance().AddObserver(&observer, MQString(kMQElementsChangedNotification));
    Text().SetElements(script->GetElements(), false);
    // The observer is a local object, so it has to be unregistered before it goes out of scope;
    // otherwise a later notification would reach a dead object.
    MQNotificationCenter::GetInstance().RemoveObserver(&observer, MQString(), nullptr);
    EXPECT_EQ(Dump(), "Scene Heading:EXT. PARK | Action:Rain.");
    EXPECT_EQ(observer.count, 1);
    EXPECT_EQ(observer.subject, script.get());
    EXPECT_TRUE(dialogs->alerts.empty());
}

// Paragraphs whose element is missing from the new table fall back to Action, and to General when
// Action itself is missing. Paragraphs with a kept element stay as they are.
TEST_F(MQSPTextTest, SetElementsMapsDroppedElementsToTheNewTable)
{
    struct Case {
        const char* name;
        std::vector<const char*> dropped;
        bool altsOnDropped;
        const char* expected;
        std::size_t alerts;
    };
    // Unlike ChangeElement, replacing the table is not refused by alternates, because the old
    // element no longer exists to be kept. Two paragraphs with alternates are restyled in the last
    // case, yet there is one alert for the whole replacement.
    const Case cases[] = {
        {"dropped Character becomes Action", {"Character"}, false,
         "Scene Heading:INT. ROOM | Action:Dust. | Action:BEN | Dialogue:Hi. | Action:ANNA", 0},
        {"dropped Action itself becomes General", {"Action"}, false,
         "Scene Heading:INT. ROOM | General:Dust. | Character:BEN | Dialogue:Hi. | Character:ANNA", 0},
        {"alternates do not stop it and are reported once", {"Character", "Dialogue"}, true,
         "Scene Heading:INT. ROOM | Action:Dust. | Action:BEN | Action:Hi. | Action:ANNA", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script({{"Scene Heading", "INT. ROOM"}, {"Action", "Dust."}, {"Character", "BEN"}, {"Dialogue", "Hi."},
                {"Character", "ANNA"}});
        if (c.altsOnDropped) {
            // "INT. ROOM" and its return end at 10 and "Dust." and its return at 16, so 16 is the
            // cue BEN; three letters and a return later, 20 is its speech.
            GiveAlts(16);
            GiveAlts(20);
        }
        // The removals are made on a separate list, so the script goes on using its full table
        // until SetElements is called.
        MQElementList replacement = script->GetElements();
        // The index is looked up again for each name, because a removal moves the entries behind
        // it. Each name must be present, as the result is not checked.
        for (const char* name : c.dropped)
            replacement.Remove(IndexOfElement(replacement.GetItems(), FindElementByName(replacement.GetItems(), name)));
        Text().SetElements(replacement, true);
        EXPECT_EQ(Dump(), c.expected);
        EXPECT_EQ(dialogs->alerts.size(), c.alerts);
        EXPECT_EQ(script->GetElements().GetCount(), replacement.GetCount());
    }
}

// A macro never applies an element the table no longer has: the names of
// a dropped element are emptied, those of kept elements stay.
TEST_F(MQSPTextTest, SetElementsEmptiesTheDroppedElementsInMacros)
{
    // The two macros are mirror images: the dropped "Shot" is the element of one and the
    // transition of the other. Each field is thus seen both emptied and kept.
    MQMacroObject toShot;
    toShot.SetName("shot");
    toShot.SetElement("Shot");
    toShot.SetTransition("Action");
    MQMacroObject afterShot;
    afterShot.SetName("after");
    afterShot.SetElement("Action");
    afterShot.SetTransition("Shot");
    Text().SetMacroList({toShot, afterShot});
    MQElementList replacement = script->GetElements();
    replacement.Remove(IndexOfElement(replacement.GetItems(), FindElementByName(replacement.GetItems(), "Shot")));
    Text().SetElements(replacement, true);
    const MQMacroList& macros = Text().GetMacroList();
    // The macros themselves must survive with only a name emptied. Stopping here also protects the
    // indexed reads below from a shorter list.
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros[0].GetElement(), "");
    EXPECT_EQ(macros[0].GetTransition(), "Action");
    EXPECT_EQ(macros[1].GetElement(), "Action");
    EXPECT_EQ(macros[1].GetTransition(), "");
}

// Once the table has changed, a paragraph left on a dropped element would have no entry to refer
// to. The remapping therefore has to go through even when the delegate turns down commands.
TEST_F(MQSPTextTest, SetElementsRemapsEvenWhileADelegateRefusesEdits)
{
    struct Refusing : MQSPTextCommandDelegate {
        bool BeginCommand(MQSPText&, MQSPTextDelegateTokenBase&) override { return false; }
        void EndCommand(MQSPText&, MQSPTextDelegateTokenBase&) override {}
        void TextClosing(MQSPText&) override {}
    } delegate;
    Script({{"Character", "BEN"}, {"Dialogue", "Hi."}});
    // Attached only after the script is filled, so that the refusal applies to SetElements and not
    // to the preparation.
    Text().SetCollabCommandDelegate(&delegate);
    MQElementList replacement = script->GetElements();
    replacement.Remove(IndexOfElement(replacement.GetItems(), FindElementByName(replacement.GetItems(), "Character")));
    Text().SetElements(replacement, false);
    // The delegate is a local object and the text keeps hold of it, so it is detached before it
    // goes out of scope.
    Text().SetCollabCommandDelegate(nullptr);
    EXPECT_EQ(Dump(), "Action:BEN | Dialogue:Hi.");
}

// Elements are found by paragraph style sheet, so two elements sharing one could not be told
// apart. The paragraph must still read as Action after Lyric is added, and as Lyric only after it
// is changed to it.
TEST_F(MQSPTextTest, SetElementsGivesNewElementsTheirOwnSheets)
{
    Script({{"Action", "Dust."}});
    MQElementList replacement = script->GetElements();
    MQElement lyric = *Element("Action");
    lyric.SetName("Lyric");
    replacement.Append(lyric); // a copy still carries Action's sheet
    Text().SetElements(replacement, false);
    EXPECT_EQ(Dump(), "Action:Dust.");
    // The element is fetched again from the script's table instead of using `lyric`, which still
    // has the sheet it was copied with.
    Text().ChangeElement(*Element("Lyric"), MQRangeSpec(0), true, true);
    EXPECT_EQ(Dump(), "Lyric:Dust.");
}

// Which keys enter text: letters typed plainly into an editable script
// (accented ones too); on a read-only script every key but moving ones, so
// that they can be refused.
TEST_F(MQSPTextTest, TextEntryKeysAreLettersOrAnythingButMovesWhenReadOnly)
{
    struct Case {
        const char* name;
        bool readOnly;
        MQKey key;
        bool command, option;
        bool entry;
    };
    // A modifier turns a letter into a command, so it is no longer text entry. Tab appears only
    // among the read-only cases: there it counts because it could alter the text, while arrows,
    // Page Down and Home merely move.
    const Case cases[] = {
        {"a letter", false, MQKey('a', 0), false, false, true},
        {"an accented letter", false, MQKey(static_cast<unsigned char>(0x8E), 0), false, false, true},
        {"a digit", false, MQKey('5', 0), false, false, false},
        {"a space", false, MQKey(' ', 0), false, false, false},
        {"a letter with Command", false, MQKey('a', 0), true, false, false},
        {"a letter with Option", false, MQKey('a', 0), false, true, false},
        {"an arrow", false, MQKey(MQKey::kLeftArrow), false, false, false},
        {"read-only: a letter", true, MQKey('a', 0), false, false, true},
        {"read-only: Tab", true, MQKey(MQKey::kTab), false, false, true},
        {"read-only: an arrow", true, MQKey(MQKey::kUpArrow), false, false, false},
        {"read-only: Page Down", true, MQKey(MQKey::kPageDown), false, false, false},
        {"read-only: Home", true, MQKey(MQKey::kHome), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text().SetReadOnly(c.readOnly);
        // The event is only asked about and never delivered, so the text stays unchanged and one
        // script serves all the cases.
        EXPECT_EQ(Text().IsTextEntryKey(MQKeyEvent(c.command, c.option, false, 0, c.key)), c.entry);
    }
    Text().SetReadOnly(false);
}

// Scenes resolve from a paragraph anywhere in them; text before the first
// heading is a scene of its own from the text's start.
TEST_F(MQSPTextTest, ASceneRangeRunsFromItsHeadingToTheNext)
{
    Script({{"Action", "Cold open."},
            {"Scene Heading", "INT. HOUSE"},
            {"Action", "He sits."},
            {"Scene Heading", "EXT. ROAD"},
            {"Action", "Rain."}});
    const std::string all = Content();
    // Offsets are found by searching the text, so the cases need no hand counting. The first match
    // counts, so each fragment has to be distinctive; one that is missing would come out as -1.
    const auto at = [&](const char* s) { return static_cast<std::int32_t>(all.find(s)); };
    // A range includes the return before the next heading. Here the first heading is at 11 and the
    // second at 31, so "sits" at 25 resolves to 11 to 31 and "open" to 0 to 11. The last scene has
    // no heading after it and ends with the text.
    const struct {
        const char* name;
        std::int32_t offset;
        MQRange range;
    } cases[] = {
        {"before the first heading", at("open"), {0, at("INT. HOUSE")}},
        {"on a heading", at("INT. HOUSE"), {at("INT. HOUSE"), at("EXT. ROAD")}},
        {"inside a scene", at("sits"), {at("INT. HOUSE"), at("EXT. ROAD")}},
        {"the last scene", at("Rain"), {at("EXT. ROAD"), Text().GetTextLength()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text().ResolveRange(MQSceneRangeSpec(MQRangeSpec(c.offset), false)), c.range);
    }
}

// A scene is defined by elements, which a plain text lacks. Words that look like a heading do not
// help: resolving the range raises an assertion instead of answering with a guess.
TEST_F(MQSPTextTest, ASceneRangeResolvesOnlyAgainstAScriptText)
{
    MQTelaText plain(nullptr, nullptr);
    plain.InsertText(MQString("INT. HOUSE"), MQRangeSpec(0));
    EXPECT_THROW(plain.ResolveRange(MQSceneRangeSpec(MQRangeSpec(0), false)), MQAssert);
}

TEST_F(MQSPTextTest, ReplacingAnElementEverywhereChangesOnlyItsParagraphs)
{
    Script({{"Scene Heading", "INT. HOUSE"},
            {"Shot", "ANGLE ON ANNA"},
            {"Action", "She waits."},
            {"Shot", "CLOSE ON THE DOOR"}});
    const std::string before = Dump();
    // Three calls that must do nothing, and do it without an error: the same element on both
    // sides, a target the table does not have, and a source it does not have.
    ReplaceElementEverywhere("Shot", "Shot", *script);
    ReplaceElementEverywhere("Shot", "No Such Element", *script);
    ReplaceElementEverywhere("No Such Element", "Action", *script);
    EXPECT_EQ(Dump(), before);
    // Both Shot paragraphs change though they are not adjacent, and the action between them keeps
    // its element.
    ReplaceElementEverywhere("Shot", "Cast List", *script);
    EXPECT_EQ(Dump(), "Scene Heading:INT. HOUSE | Cast List:ANGLE ON ANNA | Action:She waits. | Cast List:CLOSE ON "
                      "THE DOOR");
}

// The refusal has to come before anything is altered: the exception alone would not be enough if
// the old text were already gone, so the dump is compared afterwards.
TEST_F(MQSPTextTest, AssignIsRefusedAndChangesNothing)
{
    Script({{"Action", "Keep me."}});
    MQTelaText other(nullptr, nullptr);
    other.InsertText(MQString("Other"), MQRangeSpec(0));
    // Going through the base class shows that code knowing only MQTelaWrapper meets the refusal
    // too.
    MQTelaWrapper& asWrapper = Text();
    EXPECT_THROW(asWrapper.Assign(other), MQException);
    EXPECT_EQ(Dump(), "Action:Keep me.");
}

} // namespace
