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

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A second script to paste into, with production state of its own.
struct Target {
    Target() { script.GetText().SetPageRect(MQRect(0, 0, 1000, 3000)); }
    MQScriptNoteMgr& Notes() { return script.GetText().GetScriptNoteMgr(); }
    MQAltManager& Alternates() { return script.GetText().GetAltManager(); }
    MQScript script;
};

// A scrap stream whose element vector claims more elements than any
// clipboard could hold.
class OversizedCount : public MQStreamObject {
public:
    void Read(MQIStream&) override {}
    void Write(MQOStream& stream) const override { stream << 0x7FFFFFFF; }
};
class HostileScrap : public MQTelaScrapText {
public:
    explicit HostileScrap(std::unique_ptr<MQTelaText> content) { SetType("SPSC"), SetContent(std::move(content)); }
    void Write(MQOStream& stream) const override
    {
        MQTelaScrapText::Write(stream);
        stream.WriteObject(OversizedCount());
    }
};

class MQSPTextScrapTest : public ScriptTextTest {
protected:
    void SetUp() override
    {
        ScriptTextTest::SetUp();
    }
    void TearDown() override
    {
        MQNotificationCenter::GetInstance().SetDisabled(false);
        ScriptTextTest::TearDown();
    }

    // The scrap as the clipboard holds it.
    static std::unique_ptr<MQMemObject> OnClipboard(const MQTelaScrapText& scrap)
    {
        auto memory = std::make_unique<MQMemObject>(0, 256);
        MQODataStream out(*memory);
        out.WriteObject(scrap);
        return memory;
    }
    static std::string DumpOf(MQScript& script)
    {
        std::string out;
        MQSPText& text = script.GetText();
        for (std::int32_t s = 0; s >= 0; s = text.NextParagraphStart(s)) {
            const MQElement* e = text.FindElementAt(MQRangeSpec(s));
            const MQRange p = text.ParagraphRangeAt(s);
            std::string content;
            for (std::int32_t i = p.start; i < p.end; ++i) {
                if (text.CharAt(i) != '\r')
                    content.push_back(static_cast<char>(text.CharAt(i)));
            }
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
        MQElementList table = script.GetElements();
        std::vector<MQElement> kept;
        for (const MQElement& e : table.GetItems()) {
            if (e.GetName() != name)
                kept.push_back(e);
        }
        MQElementList reduced;
        for (const MQElement& e : kept)
            reduced.Append(e);
        script.GetText().SetElements(reduced, false);
    }
    std::int32_t NoteOn(MQSPText& text, MQScriptNoteMgr& notes, std::int32_t paragraph, const std::string& name)
    {
        const std::int32_t id = MQScriptNoteMgr::TakeNoteId();
        auto note = std::make_shared<MQScriptNote>(id);
        note->SetName(name);
        MQScriptNoteMgr::NoteMap map = notes.GetNoteMap();
        map[id] = note;
        notes.RestoreNoteMap(map);
        MQSPParagraphRun* run = text.GetSPParagraphDataMgr().AddRunAt(MQTextPosition(paragraph));
        run->SetRange(text.ParagraphRangeAt(paragraph));
        run->AddScriptNoteId(id);
        return id;
    }
    static std::vector<std::string> NoteNamesAt(MQSPText& text, MQScriptNoteMgr& notes, std::int32_t paragraph)
    {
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

TEST_F(MQSPTextScrapTest, AShotTheTargetLacksJoinsItsTable)
{
    Script({{"Shot", "ANGLE ON THE DOOR"}, {"Action", "It opens."}});
    Target target;
    DropElement(target.script, "Shot");
    ASSERT_EQ(FindElementByName(target.script.GetElements().GetItems(), "Shot"), nullptr);
    const std::size_t before = target.script.GetElements().GetItems().size();

    const auto scrap = Text().CopyToScrap(MQRangeSpec(0, Text().GetTextLength()));
    ASSERT_NE(dynamic_cast<MQSPScrapText*>(scrap.get()), nullptr);
    target.script.GetText().ScrapMemoryPaste(*OnClipboard(*scrap), MQRangeSpec(0));

    EXPECT_EQ(target.script.GetElements().GetItems().size(), before + 1);
    EXPECT_NE(FindElementByName(target.script.GetElements().GetItems(), "Shot"), nullptr);
    EXPECT_EQ(DumpOf(target.script), "Shot:ANGLE ON THE DOOR | Action:It opens.");
}

// The scrap's "ACTION" is the target's "Action", format and all: names
// match ignoring case, and nothing is added.
TEST_F(MQSPTextScrapTest, ElementsAreMatchedByNameIgnoringCase)
{
    MQElementList renamed = script->GetElements();
    for (std::int32_t i = 0; i < renamed.GetCount(); ++i) {
        MQElement* e = renamed.ModifyElementAt(i);
        if (e->GetName() == "Action") {
            e->SetName("ACTION");
            e->GetParagraphSpec().SetLeftIndent(e->GetParagraphSpec().GetLeftIndent() + 36);
        }
    }
    Text().SetElements(renamed, false);
    Script({{"ACTION", "Thunder."}, {"ACTION", "Silence."}});
    Target target;
    const std::size_t before = target.script.GetElements().GetItems().size();

    const auto scrap = Text().CopyToScrap(MQRangeSpec(0, Text().GetTextLength()));
    target.script.GetText().ScrapMemoryPaste(*OnClipboard(*scrap), MQRangeSpec(0));
    EXPECT_EQ(DumpOf(target.script), "Action:Thunder. | Action:Silence.");
    EXPECT_EQ(target.script.GetElements().GetItems().size(), before);
}

TEST_F(MQSPTextScrapTest, NotesAndAlternatesTravelWithTheirParagraphs)
{
    Script({{"Character", "MAE"}, {"Dialogue", "Not tonight."}});
    NoteOn(Text(), SourceNotes(), 4, "tone");
    const std::int32_t alt = SourceAlternates().AddAlt(std::make_unique<MQTelaText>(nullptr, nullptr));
    Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(4))->AppendAltId(alt);
    Target target;
    Fill(target.script, {{"Action", "Rain."}, {"Action", ""}});

    const auto scrap = Text().CopyToScrap(MQRangeSpec(0, Text().GetTextLength()));
    MQSPText& into = target.script.GetText();
    into.ScrapMemoryPaste(*OnClipboard(*scrap), MQRangeSpec(6));
    EXPECT_EQ(DumpOf(target.script), "Action:Rain. | Character:MAE | Dialogue:Not tonight.");
    EXPECT_EQ(NoteNamesAt(into, target.Notes(), 10), std::vector<std::string>{"tone"});
    const MQSPParagraphRun* run = into.GetSPParagraphDataMgr().FindRun(MQTextPosition(10));
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->GetAlts().size(), 1u);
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
    auto* script = dynamic_cast<MQSPScrapText*>(scrap.get());
    ASSERT_NE(script, nullptr);
    for (MQElement& e : script->GetElements()) {
        if (ParagraphSheetOf(e) == ParagraphSheetAt(*script->GetContent(), 0))
            e.GetParagraphSpec().SetStyleSheetID(MQStyleSheetID());
    }

    for (const bool wasDisabled : {false, true}) {
        SCOPED_TRACE(wasDisabled ? "centre off before" : "centre on before");
        Target target;
        Fill(target.script, {{"Action", "Before."}});
        MQSPText& into = target.script.GetText();
        NoteOn(into, target.Notes(), 0, "stays");
        MQNotificationCenter::GetInstance().SetDisabled(wasDisabled);
        EXPECT_THROW(into.ScrapPaste(*scrap, MQRangeSpec(0)), MQAssert);
        EXPECT_EQ(MQNotificationCenter::GetInstance().IsDisabled(), wasDisabled);
        EXPECT_EQ(NoteNamesAt(into, target.Notes(), 0), std::vector<std::string>{"stays"});
        EXPECT_EQ(target.Notes().GetNoteCount(), 1);
        MQNotificationCenter::GetInstance().SetDisabled(false);
    }
}

TEST_F(MQSPTextScrapTest, ClipboardCountsBeyondTheDataAreRefused)
{
    Target target;
    Fill(target.script, {{"Action", "Before."}});
    auto content = std::make_unique<MQTelaText>(nullptr, nullptr);
    content->InsertText(MQString("Pasted."), MQRangeSpec(0));
    const HostileScrap hostile(std::move(content));
    EXPECT_THROW(target.script.GetText().ScrapMemoryPaste(*OnClipboard(hostile), MQRangeSpec(0)), MQException);
    EXPECT_EQ(DumpOf(target.script), "Action:Before.");
    EXPECT_FALSE(MQNotificationCenter::GetInstance().IsDisabled());
}

TEST_F(MQSPTextScrapTest, AScrapOfAnotherKindIsAPlainTextScrap)
{
    MQTelaScrapBase plain;
    EXPECT_EQ(dynamic_cast<MQSPScrapText*>(Text().NewScrap(&plain).get()), nullptr);
    EXPECT_NE(dynamic_cast<MQSPScrapText*>(Text().NewScrap(nullptr).get()), nullptr);
    MQTelaScrapText foreign;
    EXPECT_THROW(Text().CopyToScrap(foreign, MQRangeSpec(0, 0)), MQAssert);
}

} // namespace
