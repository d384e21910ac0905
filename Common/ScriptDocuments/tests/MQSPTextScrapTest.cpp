// Script passages on the clipboard: a paste maps the scrap's elements onto
// the target's by name, adds those the target lacks, brings ScriptNotes and
// alternates along, and moves the target paragraph's notes only once the
// text is in. A failing paste leaves the notification centre and the notes
// as they were, and clipboard bytes are checked before anything is made.
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPScrapText.h"

#include "Common/ScriptModel/MQAltManager.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQTelaScrapText.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObjectVector.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A second script to paste into, with production state of its own.
struct Target {
    // The page rectangle is set in the constructor, so every Target has the same 1000 by 3000 page
    // before Fill puts text into it.
    Target() { script.GetText().SetPageRect(MQRect(0, 0, 1000, 3000)); }
    MQScriptNoteMgr& Notes() { return script.GetText().GetScriptNoteMgr(); }
    MQAltManager& Alternates() { return script.GetText().GetAltManager(); }
    // Notes() and Alternates() hand out references into this script, so they hold only while the
    // Target lives. A Target declared inside a loop starts each round with a new script.
    MQScript script;
};

// A scrap stream whose element vector claims more elements than any
// clipboard could hold.
class OversizedCount : public MQStreamObject {
public:
    // Only the writing side matters here: the bytes are read back by the scrap that the paste
    // makes, so reading this object does nothing.
    void Read(MQIStream&) override {}
    // The count is 2147483647, the largest a signed 32-bit integer holds, and not one element is
    // written after it. A reader that made room for the claimed count, or looped over it without
    // checking the data left, would fail here.
    void Write(MQOStream& stream) const override { stream << 0x7FFFFFFF; }
};
class HostileScrap : public MQTelaScrapText {
public:
    // Takes over the content. The type is the one ForgedScrap sets too, so both are labelled alike
    // and differ only in what follows the text scrap.
    explicit HostileScrap(std::unique_ptr<MQTelaText> content) { SetType("SPSC"), SetContent(std::move(content)); }
    void Write(MQOStream& stream) const override
    {
        // The regular text scrap must come first. The false count then lands where a reader
        // expects the element table, the first part after the text.
        MQTelaScrapText::Write(stream);
        stream.WriteObject(OversizedCount());
    }
};

// A script scrap whose parts after the text scrap are written by hand, as
// another program might fill the clipboard.
class ForgedScrap : public MQTelaScrapText {
public:
    // The tail is kept and run again at each Write, not run here, so whatever it refers to must
    // outlive this scrap.
    ForgedScrap(const MQTelaScrapText& real, std::function<void(MQOStream&)> tail) : mTail(std::move(tail))
    {
        SetType("SPSC");
        // A copy of the content, since SetContent takes ownership while the real scrap keeps its
        // own. One real scrap can therefore serve as the model for many forged ones.
        SetContent(std::make_unique<MQTelaText>(*real.GetContent()));
        SetState(real.GetState());
    }
    void Write(MQOStream& stream) const override
    {
        // Text scrap before tail: the parts the tail writes by hand are read in sequence straight
        // after it, so swapping these two lines would shift everything.
        MQTelaScrapText::Write(stream);
        mTail(stream);
    }

private:
    std::function<void(MQOStream&)> mTail;
};

// A user data item of the scrap around the given collection bytes.
class UserDataBytes : public MQStreamObject {
public:
    explicit UserDataBytes(std::string bytes) : mBytes(std::move(bytes)) {}
    void Read(MQIStream&) override {}
    // The string of collection bytes is written as given, whether or not its contents make sense,
    // and that is what lets a test damage the inside of one item while the fields around it stay
    // well formed.
    void Write(MQOStream& stream) const override
    {
        stream.WriteString("");
        stream.WriteString(mBytes);
        stream << 0;
        // The range covers the speech "Not tonight." in the damaged scrap test: "MAE" and its
        // return take 0 to 4, and the twelve characters after them end at 16. The item is thus
        // placed inside the text, and only its bytes can be at fault.
        stream.WriteRange(MQRange{4, 16});
    }

private:
    std::string mBytes;
};

// The script and Text() of the base fixture are the side copied from. Tests that paste into
// another script make a Target, and the helpers below take the script or text as an argument so
// that they work on either side.
class MQSPTextScrapTest : public ScriptTextTest {
protected:
    void SetUp() override
    {
        ScriptTextTest::SetUp();
    }
    void TearDown() override
    {
        // The centre is one instance shared by the whole process. A test that stopped with it off
        // would silence the tests after it, so it is switched on here whatever happened, and
        // before the base class takes its script down.
        MQNotificationCenter::GetInstance().SetDisabled(false);
        ScriptTextTest::TearDown();
    }

    // The scrap as the clipboard holds it.
    static std::unique_ptr<MQMemObject> OnClipboard(const MQTelaScrapText& scrap)
    {
        // The scrap is serialised, so a paste from the result sees only what was really written
        // and nothing of the live object. Code that reads the memory itself goes back to position
        // 0 first, as writing moves the position on.
        auto memory = std::make_unique<MQMemObject>(0, 256);
        MQODataStream out(*memory);
        out.WriteObject(scrap);
        return memory;
    }
    static std::string DumpOf(MQScript& script)
    {
        // Gives one "Element:text" entry per paragraph, joined by " | ", so that a single string
        // comparison checks element names, text and paragraph breaks together. An empty action
        // comes out as "Action:" with nothing behind the colon.
        std::string out;
        MQSPText& text = script.GetText();
        // Steps from one paragraph start to the next, and a negative result ends the walk. Offset
        // 0 is always visited, so an empty script still gives one entry.
        for (std::int32_t s = 0; s >= 0; s = text.NextParagraphStart(s)) {
            const MQElement* e = text.FindElementAt(MQRangeSpec(s));
            const MQRange p = text.ParagraphRangeAt(s);
            std::string content;
            for (std::int32_t i = p.start; i < p.end; ++i) {
                // The closing return belongs to the paragraph's range but is left out of the dump.
                // Characters are narrowed to char, so expected strings should keep to plain ASCII.
                if (text.CharAt(i) != '\r')
                    content.push_back(static_cast<char>(text.CharAt(i)));
            }
            // A paragraph whose element cannot be found is shown as "-", which makes a lost style
            // visible as a wrong name instead of a null access.
            out += (out.empty() ? "" : " | ") + (e ? e->GetName() : std::string("-")) + ":" + content;
        }
        return out;
    }
    static void Fill(MQScript& script, const std::vector<std::pair<std::string, std::string>>& paragraphs)
    {
        FillScript(script, paragraphs);
    }
    static void DropElement(MQScript& script, const std::string& name)
    {
        // Works on a copy of the table and puts a reduced one back through SetElements. Without an
        // element of that name, the same elements go back in the same order.
        MQElementList table = script.GetElements();
        std::vector<MQElement> kept;
        for (const MQElement& e : table.GetItems()) {
            // This comparison minds case, unlike the matching a paste does: "Shot" does not drop
            // "SHOT".
            if (e.GetName() != name)
                kept.push_back(e);
        }
        MQElementList reduced;
        for (const MQElement& e : kept)
            reduced.Append(e);
        script.GetText().SetElements(reduced, false);
    }
    // The paragraph is given by the text offset where it starts, not by its index. Returns the
    // note's id, so that a test can check later whether that very id is still in use.
    std::int32_t NoteOn(MQSPText& text, MQScriptNoteMgr& notes, std::int32_t paragraph, const std::string& name)
    {
        // Ids come from the class and not from one manager, so notes made for the source and for a
        // target draw on the same supply.
        const std::int32_t id = MQScriptNoteMgr::TakeNoteId();
        auto note = std::make_shared<MQScriptNote>(id);
        note->SetName(name);
        // The map is fetched, extended and restored as a whole, so notes the manager already holds
        // stay in it.
        MQScriptNoteMgr::NoteMap map = notes.GetNoteMap();
        map[id] = note;
        notes.RestoreNoteMap(map);
        MQSPParagraphRun* run = text.GetSPParagraphDataMgr().AddRunAt(MQTextPosition(paragraph));
        // The run has to span the paragraph, return included, before it can stand for the
        // paragraph's data. The note is tied to the text only by the id added to this run.
        run->SetRange(text.ParagraphRangeAt(paragraph));
        run->AddScriptNoteId(id);
        return id;
    }
    static std::vector<std::string> NoteNamesAt(MQSPText& text, MQScriptNoteMgr& notes, std::int32_t paragraph)
    {
        // No run at the offset gives an empty list. An id the manager does not know gives
        // "(missing)", so a run left pointing at a note that was not brought along fails the
        // comparison with a readable name.
        std::vector<std::string> names;
        if (const MQSPParagraphRun* run = text.GetSPParagraphDataMgr().FindRun(MQTextPosition(paragraph))) {
            for (std::int32_t id : run->GetScriptNoteIds())
                names.push_back(notes.GetNote(id) ? notes.GetNote(id)->GetName() : "(missing)");
        }
        return names;
    }

    MQScriptNoteMgr& SourceNotes() { return Text().GetScriptNoteMgr(); }
    MQAltManager& SourceAlternates() { return Text().GetAltManager(); }
};

// The target has "Action" but not "Shot", so one paste covers both ways: an element that is
// matched and one that has to be added.
TEST_F(MQSPTextScrapTest, AShotTheTargetLacksJoinsItsTable)
{
    Script({{"Shot", "ANGLE ON THE DOOR"}, {"Action", "It opens."}});
    Target target;
    DropElement(target.script, "Shot");
    // Without this check the test could pass for the wrong reason, with "Shot" still in the
    // target's table before the paste.
    ASSERT_EQ(FindElementByName(target.script.GetElements().GetItems(), "Shot"), nullptr);
    const std::size_t before = target.script.GetElements().GetItems().size();

    const auto scrap = Text().CopyToScrap(MQRangeSpec(0, Text().GetTextLength()));
    ASSERT_NE(dynamic_cast<MQSPScrapText*>(scrap.get()), nullptr);
    target.script.GetText().ScrapMemoryPaste(*OnClipboard(*scrap), MQRangeSpec(0));

    // Exactly one more: "Shot" came in, and "Action" was recognised as present and not added a
    // second time.
    EXPECT_EQ(target.script.GetElements().GetItems().size(), before + 1);
    EXPECT_NE(FindElementByName(target.script.GetElements().GetItems(), "Shot"), nullptr);
    EXPECT_EQ(DumpOf(target.script), "Shot:ANGLE ON THE DOOR | Action:It opens.");
}

// The scrap's "ACTION" is the target's "Action", format and all: names
// match ignoring case, and nothing is added.
TEST_F(MQSPTextScrapTest, ElementsAreMatchedByNameIgnoringCase)
{
    // The table is changed before Script() runs, because the paragraphs below name "ACTION" and
    // need an element of that name to be there.
    MQElementList renamed = script->GetElements();
    for (std::int32_t i = 0; i < renamed.GetCount(); ++i) {
        MQElement* e = renamed.ModifyElementAt(i);
        if (e->GetName() == "Action") {
            e->SetName("ACTION");
            // Widening the indent by 36 makes the two elements differ in format as well as in
            // case. A match that compared formats would add a second element and fail the count at
            // the end.
            e->GetParagraphSpec().SetLeftIndent(e->GetParagraphSpec().GetLeftIndent() + 36);
        }
    }
    Text().SetElements(renamed, false);
    Script({{"ACTION", "Thunder."}, {"ACTION", "Silence."}});
    Target target;
    const std::size_t before = target.script.GetElements().GetItems().size();

    const auto scrap = Text().CopyToScrap(MQRangeSpec(0, Text().GetTextLength()));
    target.script.GetText().ScrapMemoryPaste(*OnClipboard(*scrap), MQRangeSpec(0));
    // The dump shows "Action", the target's spelling, which proves that the paragraphs took the
    // target's element and not the scrap's.
    EXPECT_EQ(DumpOf(target.script), "Action:Thunder. | Action:Silence.");
    EXPECT_EQ(target.script.GetElements().GetItems().size(), before);
}

TEST_F(MQSPTextScrapTest, NotesAndAlternatesTravelWithTheirParagraphs)
{
    Script({{"Character", "MAE"}, {"Dialogue", "Not tonight."}});
    // Offset 4 is the start of the speech: the three letters of "MAE" and the return come before
    // it.
    NoteOn(Text(), SourceNotes(), 4, "tone");
    const std::int32_t alt = SourceAlternates().AddAlt(std::make_unique<MQTelaText>(nullptr, nullptr));
    // Relies on the run that NoteOn has just made at this paragraph; placed before that call,
    // FindRun would have nothing to return. Note and alternate therefore share one run.
    Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(4))->AppendAltId(alt);
    Target target;
    Fill(target.script, {{"Action", "Rain."}, {"Action", ""}});

    const auto scrap = Text().CopyToScrap(MQRangeSpec(0, Text().GetTextLength()));
    MQSPText& into = target.script.GetText();
    // Offset 6 is the empty second action, after the five characters of "Rain." and a return. The
    // cue takes its place, so no empty paragraph is left in the result.
    into.ScrapMemoryPaste(*OnClipboard(*scrap), MQRangeSpec(6));
    EXPECT_EQ(DumpOf(target.script), "Action:Rain. | Character:MAE | Dialogue:Not tonight.");
    // The speech stood at 4 in the source and was pasted at 6, which puts it at 10 in the target.
    EXPECT_EQ(NoteNamesAt(into, target.Notes(), 10), std::vector<std::string>{"tone"});
    const MQSPParagraphRun* run = into.GetSPParagraphDataMgr().FindRun(MQTextPosition(10));
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->GetAlts().size(), 1u);
    // The number in the pasted run is looked up in the target's manager: it must name an alternate
    // that the target itself owns.
    EXPECT_NE(target.Alternates().GetAlt(run->GetAlts()[0]), nullptr);
}

// Two paragraphs pasted into a noted paragraph: the note ends up, under a
// new id, on the paragraph that starts where the paste went.
TEST_F(MQSPTextScrapTest, TheTargetParagraphsNoteMovesOnceTheTextIsIn)
{
    Script({{"Action", "One."}, {"Action", "Two."}});
    Target target;
    Fill(target.script, {{"Action", "Before."}});
    MQSPText& into = target.script.GetText();
    const std::int32_t id = NoteOn(into, target.Notes(), 0, "keep me");

    const auto scrap = Text().CopyToScrap(MQRangeSpec(0, Text().GetTextLength()));
    into.ScrapMemoryPaste(*OnClipboard(*scrap), MQRangeSpec(0));
    // Still one note: the moved note takes the place of the old one instead of standing beside it.
    EXPECT_EQ(target.Notes().GetNoteCount(), 1);
    EXPECT_EQ(target.Notes().GetNote(id), nullptr) << "a new id";
    EXPECT_EQ(NoteNamesAt(into, target.Notes(), 0), std::vector<std::string>{"keep me"});
}

// A paste that stops with an exception: the centre is as it was before
// (on, or off when it was off), and the target's notes are where they were.
TEST_F(MQSPTextScrapTest, AFailedPasteLeavesTheCentreAndTheNotesAsTheyWere)
{
    // The first paragraph carries no element of the scrap's table: the
    // paste refuses it once the centre is off.
    Script({{"Action", "Loose."}, {"Character", "MAE"}});
    const auto scrap = Text().CopyToScrap(MQRangeSpec(0, Text().GetTextLength()));
    // This local name hides the fixture's script for the rest of the test. It points into the
    // scrap, so changes made through it are what the paste below sees.
    auto* script = dynamic_cast<MQSPScrapText*>(scrap.get());
    ASSERT_NE(script, nullptr);
    for (MQElement& e : script->GetElements()) {
        // Takes the style sheet away from the element that the first paragraph uses. The paragraph
        // in the content keeps its sheet, so no entry of the scrap's table answers to it any more,
        // while the cue after it can still be matched.
        if (ParagraphSheetOf(e) == ParagraphSheetAt(*script->GetContent(), 0))
            e.GetParagraphSpec().SetStyleSheetID(MQStyleSheetID());
    }

    // Both starting states are needed. Code that simply switched the centre on after a failure
    // would pass the first round and fail the second.
    for (const bool wasDisabled : {false, true}) {
        SCOPED_TRACE(wasDisabled ? "centre off before" : "centre on before");
        Target target;
        Fill(target.script, {{"Action", "Before."}});
        MQSPText& into = target.script.GetText();
        NoteOn(into, target.Notes(), 0, "stays");
        // Set only after the target is filled and noted, so that this preparation runs with the
        // centre on in both rounds.
        MQNotificationCenter::GetInstance().SetDisabled(wasDisabled);
        // Pastes the altered scrap directly, without a trip through clipboard bytes. The same
        // scrap serves both rounds.
        EXPECT_THROW(into.ScrapPaste(*scrap, MQRangeSpec(0)), MQAssert);
        EXPECT_EQ(MQNotificationCenter::GetInstance().IsDisabled(), wasDisabled);
        EXPECT_EQ(NoteNamesAt(into, target.Notes(), 0), std::vector<std::string>{"stays"});
        EXPECT_EQ(target.Notes().GetNoteCount(), 1);
        // Back on before the round ends, so the next target is built with notifications running.
        MQNotificationCenter::GetInstance().SetDisabled(false);
    }
}

TEST_F(MQSPTextScrapTest, ClipboardCountsBeyondTheDataAreRefused)
{
    Target target;
    Fill(target.script, {{"Action", "Before."}});
    // The content is an ordinary text that could be pasted; the element count after it is the one
    // thing wrong with this scrap.
    auto content = std::make_unique<MQTelaText>(nullptr, nullptr);
    content->InsertText(MQString("Pasted."), MQRangeSpec(0));
    const HostileScrap hostile(std::move(content));
    EXPECT_THROW(target.script.GetText().ScrapMemoryPaste(*OnClipboard(hostile), MQRangeSpec(0)), MQException);
    // The text must not be there even in part: "Pasted." is readable before the bad count is
    // reached, yet none of it may arrive.
    EXPECT_EQ(DumpOf(target.script), "Action:Before.");
    EXPECT_FALSE(MQNotificationCenter::GetInstance().IsDisabled());
}

TEST_F(MQSPTextScrapTest, AScrapOfAnotherKindIsAPlainTextScrap)
{
    MQTelaScrapBase plain;
    // The new scrap is a temporary that lives to the end of the whole expression, so the bare
    // pointer is still valid for the cast and the comparison.
    EXPECT_EQ(dynamic_cast<MQSPScrapText*>(Text().NewScrap(&plain).get()), nullptr);
    EXPECT_NE(dynamic_cast<MQSPScrapText*>(Text().NewScrap(nullptr).get()), nullptr);
    MQTelaScrapText foreign;
    // Copying into a scrap of the wrong class is a caller's mistake and asserts, even for the
    // empty range 0 to 0. Bad clipboard data, by contrast, is expected as an MQException.
    EXPECT_THROW(Text().CopyToScrap(foreign, MQRangeSpec(0, 0)), MQAssert);
}

// A scene, a speech interrupted by a parenthetical, copied from and pasted
// into a second script as the clipboard carries it. Each case names what
// was copied and where it went, element by element.
namespace paste_rules {

// The number beside each paragraph is its start, counting one return per paragraph: the heading
// has 20 characters, so the action starts at 21. Changing a text here shifts all later starts and
// with them the ranges in the tests that use this table.
const std::vector<std::pair<std::string, std::string>> kSource = {
    {"Scene Heading", "INT. KITCHEN - NIGHT"}, // 0
    {"Action", "Rain hits the glass."},       // 21
    {"Character", "MAE"},                     // 42
    {"Dialogue", "Not tonight. Not ever."},   // 46
    {"Parenthetical", "(quietly)"},           // 69
    {"Dialogue", "Go home."},                 // 79
};
// Counted the same way. The last action is empty and starts at 43, which is also the end of the
// text, so a paste there is a paste at the script's end.
const std::vector<std::pair<std::string, std::string>> kTarget = {
    {"Action", "Thunder rolls."}, // 0
    {"Character", "JOE"},         // 15
    {"Dialogue", "I said no."},   // 19
    {"Parenthetical", "(beat)"},  // 30
    {"Dialogue", "Fine."},        // 37
    {"Action", ""},               // 43
};

struct Case {
    const char* name;
    // Offsets into kSource, the end not included: {50, 57} is "tonight", four characters into the
    // speech that starts at 46.
    MQRange copied;
    // An offset into kTarget as it stands before the paste.
    std::int32_t at;
    // Decides whether a speech that the paste interrupts resumes under "JOE (CONT'D)" or under a
    // plain "JOE".
    bool automaticContinueds;
    const char* expected;
};

} // namespace paste_rules

TEST_F(MQSPTextScrapTest, PasteRulesBySourceAndTargetElement)
{
    using namespace paste_rules;
    const Case cases[] = {
        {"mid-speech into mid-action", {50, 57}, 8, true,
         "Action:Thunder  | Character:MAE | Dialogue:tonight | Action:rolls. | Character:JOE | "
         "Dialogue:I said no. | Parenthetical:(beat) | Dialogue:Fine. | Action:"},
        {"mid-speech at the end of an action", {50, 57}, 14, true,
         "Action:Thunder rolls. | Character:MAE | Dialogue:tonight | Character:JOE | Dialogue:I said no. | "
         "Parenthetical:(beat) | Dialogue:Fine. | Action:"},
        {"mid-speech at the start of an action", {50, 57}, 0, true,
         "Character:MAE | Dialogue:tonight | Action:Thunder rolls. | Character:JOE | Dialogue:I said no. | "
         "Parenthetical:(beat) | Dialogue:Fine. | Action:"},
        {"mid-speech into an empty action", {50, 57}, 43, true,
         "Action:Thunder rolls. | Character:JOE | Dialogue:I said no. | Parenthetical:(beat) | "
         "Dialogue:Fine. | Character:MAE | Dialogue:tonight"},
        {"part of an action into mid-dialogue", {26, 34}, 26, true,
         "Action:Thunder rolls. | Character:JOE | Dialogue:I said  | Action:hits the | "
         "Character:JOE (CONT'D) | Dialogue:no. | Parenthetical:(beat) | Dialogue:Fine. | Action:"},
        {"part of an action into mid-dialogue, continueds by hand", {26, 34}, 26, false,
         "Action:Thunder rolls. | Character:JOE | Dialogue:I said  | Action:hits the | Character:JOE | "
         "Dialogue:no. | Parenthetical:(beat) | Dialogue:Fine. | Action:"},
        {"whole action into mid-dialogue", {21, 42}, 26, true,
         "Action:Thunder rolls. | Character:JOE | Dialogue:I said  | Action:Rain hits the glass. | "
         "Character:JOE (CONT'D) | Dialogue:no. | Parenthetical:(beat) | Dialogue:Fine. | Action:"},
        {"dialogue into dialogue", {46, 58}, 26, true,
         "Action:Thunder rolls. | Character:JOE | Dialogue:I said Not tonight. no. | Parenthetical:(beat) | "
         "Dialogue:Fine. | Action:"},
        {"mid-speech into dialogue", {50, 57}, 26, true,
         "Action:Thunder rolls. | Character:JOE | Dialogue:I said tonightno. | Parenthetical:(beat) | "
         "Dialogue:Fine. | Action:"},
        {"part of an action into mid-action", {26, 34}, 8, true,
         "Action:Thunder hits the rolls. | Character:JOE | Dialogue:I said no. | Parenthetical:(beat) | "
         "Dialogue:Fine. | Action:"},
        {"cue and speech into mid-action", {42, 69}, 8, true,
         "Action:Thunder  | Character:MAE | Dialogue:Not tonight. Not ever. | Action:rolls. | "
         "Character:JOE | Dialogue:I said no. | Parenthetical:(beat) | Dialogue:Fine. | Action:"},
        {"part of an action into a cue", {26, 34}, 17, true,
         "Action:Thunder rolls. | Character:JOE | Action:hits the | Character:JOE (CONT'D) | "
         "Dialogue:I said no. | Parenthetical:(beat) | Dialogue:Fine. | Action:"},
        {"part of an action after a parenthetical", {26, 34}, 33, true,
         "Action:Thunder rolls. | Character:JOE | Dialogue:I said no. | Parenthetical:(beat) | "
         "Action:hits the | Character:JOE (CONT'D) | Dialogue:Fine. | Action:"},
        {"part of an action before a parenthetical", {26, 34}, 30, true,
         "Action:Thunder rolls. | Character:JOE | Dialogue:I said no. | Action:hits the | "
         "Character:JOE (CONT'D) | Parenthetical:(beat) | Dialogue:Fine. | Action:"},
        {"part of an action at the end of dialogue before a parenthetical", {26, 34}, 29, true,
         "Action:Thunder rolls. | Character:JOE | Dialogue:I said no. | Action:hits the | Character:JOE (CONT'D) | "
         "Parenthetical:(beat) | Dialogue:Fine. | Action:"},
        {"mid-speech at the start of a cue", {50, 57}, 15, true,
         "Action:Thunder rolls. | Character:MAE | Dialogue:tonight"
         " | Character:JOE | Dialogue:I said no. | Parenthetical:(beat) | Dialogue:Fine. | Action:"},
        {"copy from a cue's end into an action", {45, 58}, 8, true,
         "Action:Thunder  | Character:MAE | Dialogue:Not tonight. | Action:rolls. | Character:JOE | "
         "Dialogue:I said no. | Parenthetical:(beat) | Dialogue:Fine. | Action:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script(kSource);
        Target target;
        Fill(target.script, kTarget);
        // The setting belongs to the target: whether a cue is continued depends on the script
        // pasted into, not on the one copied from.
        target.script.GetMoreContinued().AutomaticCharacterContinueds = c.automaticContinueds;
        const auto scrap = Text().CopyToScrap(MQRangeSpec(c.copied.start, c.copied.end));
        target.script.GetText().ScrapMemoryPaste(*OnClipboard(*scrap), MQRangeSpec(c.at));
        EXPECT_EQ(DumpOf(target.script), c.expected);
        // The source script is shared by all rounds, so it is emptied here before Script() fills
        // it again. The target needs no such step, being new each time.
        Text().DeleteRange(MQRangeSpec(0, Text().GetTextLength()));
    }
}

// A speech with no cue above it: the paste splits it without an empty
// paragraph where the cue would have gone.
TEST_F(MQSPTextScrapTest, ASpeechWithoutACueSplitsWithoutOne)
{
    Script(paste_rules::kSource);
    Target target;
    Fill(target.script, {{"Dialogue", "I said no."}});
    const auto scrap = Text().CopyToScrap(MQRangeSpec(26, 34));
    target.script.GetText().ScrapMemoryPaste(*OnClipboard(*scrap), MQRangeSpec(7));
    EXPECT_EQ(DumpOf(target.script), "Dialogue:I said  | Action:hits the | Dialogue:no.");
}

// A paragraph's user data, fragments this program only carries, goes with
// the paragraph through the clipboard and joins what the target has.
TEST_F(MQSPTextScrapTest, UserDataTravelsWithItsParagraph)
{
    Script({{"Character", "MAE"}, {"Dialogue", "Not tonight."}});
    // A run is added by hand and given the paragraph's range, since the user data hangs on the run
    // and not on the text.
    MQSPParagraphRun* run = Text().GetSPParagraphDataMgr().AddRunAt(MQTextPosition(4));
    run->SetRange(Text().ParagraphRangeAt(4));
    run->GetOrMakeUserData().Append("<UserParagraphData Kind=\"mood\">low</UserParagraphData>");
    Target target;
    Fill(target.script, {{"Action", "Rain."}, {"Action", ""}});
    MQSPText& into = target.script.GetText();

    const auto scrap = Text().CopyToScrap(MQRangeSpec(0, Text().GetTextLength()));
    into.ScrapMemoryPaste(*OnClipboard(*scrap), MQRangeSpec(6));
    EXPECT_EQ(DumpOf(target.script), "Action:Rain. | Character:MAE | Dialogue:Not tonight.");
    const MQSPParagraphRun* pasted = into.GetSPParagraphDataMgr().FindRun(MQTextPosition(10));
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(pasted->GetUserData(), nullptr);
    const std::vector<std::string> fragments = pasted->GetUserData()->GetFragments();
    ASSERT_EQ(fragments.size(), 1u);
    // Looks for the fragment's text only, so the markup around it may be written differently on
    // the way as long as "low" survives.
    EXPECT_NE(fragments[0].find("low"), std::string::npos);
    const MQSPParagraphRun* cue = into.GetSPParagraphDataMgr().FindRun(MQTextPosition(6));
    // The cue must not pick up its neighbour's data. No run, a run without user data and an empty
    // collection all count as none.
    EXPECT_TRUE(!cue || !cue->GetUserData() || cue->GetUserData()->IsEmpty());
}

// Paragraphs copied with their closing return and pasted in the same
// script stay paragraphs of their own wherever they go, and the caret ends
// after them, before what followed the paste point: at a paragraph's end
// the first pasted paragraph was run into it, and at a paragraph's start
// the caret stayed before the last pasted return.
TEST_F(MQSPTextScrapTest, PastedParagraphsStayParagraphsWithTheCaretAfterThem)
{
    // The last action runs from 59 to 68 with no return behind it, so pasting at 68 is the case
    // where a break has to be supplied.
    const std::vector<std::pair<std::string, std::string>> scene = {
        {"Scene Heading", "INT. KITCHEN - NIGHT"}, // 0
        {"Action", "Rain hits the glass."},       // 21
        {"Character", "MAE"},                     // 42
        {"Dialogue", "Not tonight."},             // 46
        {"Action", "She goes."},                  // 59, to 68
    };
    struct Case {
        const char* name;
        MQRange copied;
        std::int32_t at;
        const char* expected;
        // Where the caret must stand after the paste, counted in the changed text.
        std::int32_t caret;
    };
    // {0, 42} copies two paragraphs with both returns. At 59, a paragraph's start, the caret ends
    // at 59 + 42 = 101. At 41, the end of an action, a return goes in first, giving 41 + 1 + 42 =
    // 84. At 68, the script's end, a return goes in before but no empty paragraph is left behind,
    // giving 68 + 1 + 41 = 110.
    const Case cases[] = {
        {"heading and action at the start of an action", {0, 42}, 59,
         "Scene Heading:INT. KITCHEN - NIGHT | Action:Rain hits the glass. | Character:MAE | Dialogue:Not tonight. | "
         "Scene Heading:INT. KITCHEN - NIGHT | Action:Rain hits the glass. | Action:She goes.",
         101},
        {"heading and action at the script's end", {0, 42}, 68,
         "Scene Heading:INT. KITCHEN - NIGHT | Action:Rain hits the glass. | Character:MAE | Dialogue:Not tonight. | "
         "Action:She goes. | Scene Heading:INT. KITCHEN - NIGHT | Action:Rain hits the glass.",
         110},
        {"heading and action at the end of an action", {0, 42}, 41,
         "Scene Heading:INT. KITCHEN - NIGHT | Action:Rain hits the glass. | Scene Heading:INT. KITCHEN - NIGHT | "
         "Action:Rain hits the glass. | Character:MAE | Dialogue:Not tonight. | Action:She goes.",
         84},
        {"heading and action into the middle of an action", {0, 42}, 64,
         "Scene Heading:INT. KITCHEN - NIGHT | Action:Rain hits the glass. | Character:MAE | Dialogue:Not tonight. | "
         "Action:She g | Scene Heading:INT. KITCHEN - NIGHT | Action:Rain hits the glass. | Action:oes.",
         107},
        {"one action at the start of a heading", {21, 42}, 0,
         "Action:Rain hits the glass. | Scene Heading:INT. KITCHEN - NIGHT | Action:Rain hits the glass. | "
         "Character:MAE | Dialogue:Not tonight. | Action:She goes.",
         21},
        {"a speech at the start of a heading", {42, 59}, 0,
         "Character:MAE | Dialogue:Not tonight. | Scene Heading:INT. KITCHEN - NIGHT | Action:Rain hits the glass. | "
         "Character:MAE | Dialogue:Not tonight. | Action:She goes.",
         17},
        {"an action's end and a cue at the start of an action", {35, 46}, 59,
         "Scene Heading:INT. KITCHEN - NIGHT | Action:Rain hits the glass. | Character:MAE | Dialogue:Not tonight. | "
         "Action:glass. | Character:MAE | Action:She goes.",
         70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The paste goes into the very script copied from, so each round has to clear what the
        // last one left before the scene is laid out again.
        Text().DeleteRange(MQRangeSpec(0, Text().GetTextLength()));
        Script(scene);
        const auto scrap = Text().CopyToScrap(MQRangeSpec(c.copied.start, c.copied.end));
        // The paste below is given a default range and so works at the selection. That makes this
        // line decide where the text goes, and lets the caret be checked afterwards.
        Text().SetSelection(MQRangeSpec(c.at), 0);
        Text().ScrapMemoryPaste(*OnClipboard(*scrap), MQSelectionRangeSpec());
        EXPECT_EQ(DumpOf(*script), c.expected);
        // Start and end must both equal the caret: nothing may stay selected after the paste.
        EXPECT_EQ(Text().SelectionRange().start, c.caret);
        EXPECT_EQ(Text().SelectionRange().end, c.caret);
    }
}

// The scene's title, summary and colour come along with the whole scene
// only; a dialogue paragraph's data with the whole paragraph.
TEST_F(MQSPTextScrapTest, AWholeSceneBringsItsDataAndAPartOfItDoesNot)
{
    Script({{"Scene Heading", "INT. KITCHEN - NIGHT"}, {"Action", "Rain."}, {"Scene Heading", "EXT. YARD - DAY"}});
    // Title, summary and colour sit on the run of the heading paragraph, though they describe the
    // scene as a whole.
    MQSPParagraphRun* heading = Text().GetSPParagraphDataMgr().AddRunAt(MQTextPosition(0));
    heading->SetRange(Text().ParagraphRangeAt(0));
    heading->SetTitle("Kitchen");
    heading->SetSummary("Mae refuses.");
    heading->SetColorIndex(3);
    // The first scene ends where the next heading starts: 21 for the heading and its return, then
    // 6 for "Rain." and its return.
    const std::int32_t secondScene = 27;

    struct Case {
        const char* name;
        MQRange copied;
        bool brought;
    };
    // The heading paragraph is complete in all three ranges, so what decides is whether the rest
    // of its scene is there too. {0, 24} stops after "Rai", and {0, 21} has none of the action.
    const Case cases[] = {
        {"the whole scene", {0, secondScene}, true},
        {"the heading and part of the action", {0, 24}, false},
        {"the heading alone", {0, 21}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target target;
        Fill(target.script, {{"Action", "Before."}, {"Action", "After."}});
        const auto scrap = Text().CopyToScrap(MQRangeSpec(c.copied.start, c.copied.end));
        MQSPText& into = target.script.GetText();
        // Offset 8 is the start of "After.", behind the seven characters of "Before." and a
        // return.
        into.ScrapMemoryPaste(*OnClipboard(*scrap), MQRangeSpec(8));
        // These 36 characters reach just past "INT. ", which is enough to show in all three cases
        // that the heading arrived as a paragraph of its own.
        ASSERT_EQ(DumpOf(target.script).substr(0, 36), "Action:Before. | Scene Heading:INT. ");
        const MQSPParagraphRun* run = into.GetSPParagraphDataMgr().FindRun(MQTextPosition(8));
        if (!c.brought) {
            EXPECT_TRUE(!run || run->GetTitle().empty());
            continue;
        }
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->GetTitle(), "Kitchen");
        EXPECT_EQ(run->GetSummary(), "Mae refuses.");
        EXPECT_EQ(run->GetColorIndex(), 3);
        EXPECT_EQ(run->GetRange().start, 8);
        // The run moved with its paragraph from 0 to 21 in the source to 8 to 29 here, closing
        // return included.
        EXPECT_EQ(run->GetRange().end, 29);
    }
}

// Counts and offsets come from whatever filled the clipboard. A damaged
// scrap is refused before the text or its selection changes; items placed
// outside the pasted text are dropped.
TEST_F(MQSPTextScrapTest, DamagedClipboardScrapsAreRefusedBeforeAnythingChanges)
{
    Script({{"Character", "MAE"}, {"Dialogue", "Not tonight."}});
    const auto real = Text().CopyToScrap(MQRangeSpec(0, Text().GetTextLength()));
    const auto* script = dynamic_cast<const MQSPScrapText*>(real.get());
    ASSERT_NE(script, nullptr);
    const std::vector<MQElement> elements = script->GetElements();
    const MQTelaText alternate(nullptr, nullptr);
    // The parts after the text scrap; runs, alternates and user data items
    // each by the count written and the entries that follow.
    struct Tail {
        // How many of the six parts are written, in this order: element table, a string, notes,
        // runs, alternates, user data. A lower number ends the scrap neatly between two parts.
        int parts = 6;
        // Kept apart from the runs themselves, as are the two other counts below, so that a test
        // can claim more entries than it writes.
        std::int32_t runCount = 0;
        std::vector<MQSPParagraphRun> runs;
        std::int32_t altCount = 0;
        std::vector<std::int32_t> altOffsets;
        std::int32_t userCount = 0;
        std::vector<std::string> userBytes;
    };
    // Starts from a default Tail, all six parts with zero counts, and applies one change, so each
    // case differs from a whole scrap in one respect only.
    const auto With = [](const auto& set) {
        Tail t;
        set(t);
        return t;
    };
    const auto writer = [&](const Tail& t) {
        // The tail is captured by copy because callers pass temporaries that may be gone when
        // Write runs. The elements and the alternate are captured by reference and live until the
        // test ends.
        return [&, t](MQOStream& out) {
            const int parts = t.parts;
            if (parts > 0)
                out.WriteObject(MQStreamObjectVector<MQElement>(&elements));
            if (parts > 1)
                out.WriteString("MAE");
            if (parts > 2) {
                const std::vector<MQSPScrapNoteScrapItem> none;
                out.WriteObject(MQStreamObjectVector<MQSPScrapNoteScrapItem>(&none));
            }
            if (parts > 3) {
                // Writes the claimed count and not the vector's size; the loop then writes
                // whatever runs there are.
                out << t.runCount;
                for (const MQSPParagraphRun& run : t.runs)
                    out.WriteObject(run);
            }
            if (parts > 4) {
                out << t.altCount;
                for (const std::int32_t offset : t.altOffsets) {
                    // Each alternate is preceded by its offset in the text, which is what places
                    // it in a paragraph.
                    out << offset;
                    out.WriteObject(alternate);
                }
            }
            if (parts > 5) {
                out << t.userCount;
                for (const std::string& bytes : t.userBytes)
                    out.WriteObject(UserDataBytes(bytes));
            }
        };
    };
    const auto bytesOf = [](const MQMemObject& memory) {
        // The length is passed explicitly because the data holds zero bytes, at which a plain C
        // string would end.
        return std::string(memory.GetDataConst(), static_cast<std::size_t>(memory.GetLength()));
    };
    const auto memoryOf = [](const std::string& bytes) {
        auto memory = std::make_unique<MQMemObject>(0, 256);
        memory->Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        return memory;
    };
    // A complete scrap with nothing in its last three lists. The cut cases are prefixes of it, so
    // the missing end is the only thing wrong with them.
    const std::string whole = bytesOf(*OnClipboard(ForgedScrap(*real, writer(Tail()))));

    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"cut after the header", whole.substr(0, 12)},
        {"cut inside the content", whole.substr(0, whole.size() / 3)},
        {"cut inside the element table", whole.substr(0, whole.size() - 40)},
        {"cut by one byte", whole.substr(0, whole.size() - 1)},
    };
    // Unlike the cuts above, these scraps end exactly on a boundary between parts: with 3,
    // elements, string and notes are complete and the run count is absent.
    for (const int parts : {0, 1, 2, 3, 4, 5})
        cases.push_back({"stops before part " + std::to_string(parts + 1) + " of 6",
                         bytesOf(*OnClipboard(ForgedScrap(*real, writer(With([parts](Tail& t) { t.parts = parts; })))))});
    // Each list is tried with a huge count and nothing behind it, and runs and alternates also
    // with a small count that is just too high, such as 3 runs claimed and 1 written. 0x40000000
    // times 4 wraps to 0 in 32 bits, so a size check by 32-bit multiplication would not catch it.
    const std::pair<const char*, Tail> counts[] = {
        {"a run count beyond the data", With([](Tail& t) { t.runCount = 0x7FFFFFFF; })},
        {"a run count above its runs", With([](Tail& t) { t.runCount = 3, t.runs = {MQSPParagraphRun()}; })},
        {"an alternate count beyond the data", With([](Tail& t) { t.altCount = 1 << 28; })},
        {"an alternate count above its alternates", With([](Tail& t) { t.altCount = 2, t.altOffsets = {0}; })},
        {"a user data count beyond the data", With([](Tail& t) { t.userCount = 0x40000000; })},
        {"a user data collection of a negative count", With([](Tail& t) {
             // The length 8 is needed here and in the case below: the bytes begin with zeros, and
             // without it the string would come out empty.
             t.userCount = 1, t.userBytes = {std::string("\0\0\0\4\xFF\xFF\xFF\xFE", 8)};
         })},
        {"a user data collection longer than its item", With([](Tail& t) {
             t.userCount = 1, t.userBytes = {std::string("\0\0\1\0\0\0\0\1", 8)};
         })},
    };
    for (const auto& [name, tail] : counts)
        cases.push_back({name, bytesOf(*OnClipboard(ForgedScrap(*real, writer(tail))))});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target target;
        Fill(target.script, {{"Action", "Before and after."}});
        MQSPText& into = target.script.GetText();
        // Selects "and", at 7 to 10, which a successful paste would replace. Text and selection
        // together therefore show whether anything had begun before the refusal.
        into.SetSelection(MQRangeSpec(7, 10), 0);
        EXPECT_THROW(into.ScrapMemoryPaste(*memoryOf(c.bytes), MQSelectionRangeSpec()), MQException);
        EXPECT_EQ(DumpOf(target.script), "Action:Before and after.");
        EXPECT_EQ(into.SelectionRange().start, 7);
        EXPECT_EQ(into.SelectionRange().end, 10);
        EXPECT_FALSE(MQNotificationCenter::GetInstance().IsDisabled());
    }

    // Sound counts whose items lie outside the content: the paste goes
    // through without them, and a negative count reads nothing.
    MQSPParagraphRun inside;
    // Covers "Not tonight." exactly, in a content of 16 characters, so this run is the one to be
    // kept.
    inside.SetRange(MQRange{4, 16});
    MQSPParagraphRun outside;
    // Starts inside the text but ends far beyond it. Such a run is dropped whole, title included,
    // and not trimmed to fit.
    outside.SetRange(MQRange{4, 9000});
    outside.SetTitle("far away");
    // The scrap written below carries no notes, so this id refers to nothing that comes with it,
    // and it must be gone after reading.
    inside.AddScriptNoteId(77);
    const Tail loose = With([&](Tail& t) {
        // The counts match the entries written, so the scrap is accepted. Of the alternates at -8,
        // 4 and 9000 only the one at 4 lies in the text, and a user data count of -5 stands for no
        // items.
        t.runCount = 2, t.runs = {inside, outside}, t.altCount = 3, t.altOffsets = {-8, 4, 9000}, t.userCount = -5;
    });
    // Read directly instead of pasted, so that the lists can be inspected as the reader leaves
    // them.
    MQSPScrapText read;
    {
        const auto memory = OnClipboard(ForgedScrap(*real, writer(loose)));
        // The memory has just been written, so reading has to start again from its beginning.
        memory->SetPosition(0);
        MQIDataStream in(*memory);
        in.ReadObject(read);
    }
    // The run that remains is the inside one; it stays although its note id is removed.
    ASSERT_EQ(read.GetParagraphRuns().size(), 1u);
    EXPECT_TRUE(read.GetParagraphRuns()[0].GetScriptNoteIds().empty()) << "ids of another script";
    ASSERT_EQ(read.GetAlts().size(), 1u);
    EXPECT_EQ(read.GetAlts()[0].offset, 4);
    // With -1 runs claimed, the reader takes none and goes on to the parts that follow, instead of
    // refusing the scrap.
    const Tail negative = With([](Tail& t) { t.runCount = -1; });
    MQSPScrapText none;
    {
        const auto memory = OnClipboard(ForgedScrap(*real, writer(negative)));
        memory->SetPosition(0);
        MQIDataStream in(*memory);
        in.ReadObject(none);
    }
    EXPECT_TRUE(none.GetParagraphRuns().empty());
}

} // namespace
