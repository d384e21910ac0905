// ScriptNotes, note types and clipboard note items: defaults, the stamping
// setters, and their stream forms.
#include "Common/ScriptModel/MQNoteMarker.h"
#include "Common/ScriptModel/MQSPScrapNoteScrapItem.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/tests/ScriptModelTestEnvironment.h"
#include "Common/ScriptModel/tests/StreamBytes.h"

#include "Common/Foundation/MQManualClock.h"
#include "Common/Foundation/MQString.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

using namespace streambytes;
using scriptmodeltest::TextOf;

namespace {

// These tests pin down a note's defaults, which setters stamp the modification time, and the exact
// bytes of notes, note types and clipboard items. The fixture installs a manual clock before each
// test and deletes the clock instance afterwards, so a stamp can be compared with a known second.
// The stream tests build the expected bytes by hand, compare them with what Write gives, then read
// the same bytes into a fresh object. A change in field order or width therefore fails on both
// sides.
class MQScriptNoteTest : public ::testing::Test {
protected:
    // 2026-12-17 10:00:05 UTC.
    static constexpr std::int64_t kTen = 1797501605;

    void SetUp() override { clock = &MQManualClock::Install(0, kTen); }
    void TearDown() override { MQClock::DeleteInstance(); }

    static boost::posix_time::ptime At(std::int64_t seconds)
    {
        return boost::posix_time::from_time_t(static_cast<std::time_t>(seconds));
    }

    MQManualClock* clock = nullptr;
};

} // namespace

// The const note and the temporaries show that the text object exists from construction on,
// without a setter having to create it.
TEST_F(MQScriptNoteTest, NewNoteIsGeneralWithAnEmptyTextOfItsOwn)
{
    const MQScriptNote note;
    EXPECT_EQ(note.GetID(), -1);
    EXPECT_EQ(note.GetScriptOrder(), -1);
    EXPECT_FALSE(note.IsInScript());
    EXPECT_EQ(note.GetPageNumber(), "");
    EXPECT_EQ(note.GetSceneNumber(), "");
    ASSERT_NE(note.GetText(), nullptr);
    EXPECT_EQ(note.GetText()->GetTextLength(), 0);
    EXPECT_TRUE(note.GetDateTime().is_not_a_date_time());
    EXPECT_EQ(MQScriptNote(12).GetID(), 12);
    // Two notes made separately must not share a text, or editing one would change the other.
    EXPECT_NE(MQScriptNote().GetText(), note.GetText());
}

// The date is put back to second 100 before a group of setters, so that a stamp, or its absence,
// shows up against the clock's far later time.
TEST_F(MQScriptNoteTest, StampingSettersAndPlainOnes)
{
    MQScriptNote note(3);
    note.SetColor(MQColor::kBlack);
    EXPECT_EQ(note.GetDateModified(), At(kTen));
    note.SetDateModified(At(100));
    EXPECT_EQ(note.GetDateModified(), At(100));
    // Moving the clock by 5 tells a new stamp, kTen + 5, from the one SetColor left at kTen.
    clock->AdvanceSeconds(5);
    // Script order and page number leave the modification time alone; the text and the name, set
    // further down, stamp it.
    note.SetScriptOrder(4);
    note.SetPageNumber("2A");
    EXPECT_EQ(note.GetDateModified(), At(100));
    note.SetText("Call the lawyer", MQRangeSpec(0), false, 0);
    EXPECT_EQ(note.GetDateModified(), At(kTen + 5));
    EXPECT_EQ(TextOf(*note.GetText()), "Call the lawyer");
    // Without this reset the stamp left by SetText would hide whether SetName stamps too.
    note.SetDateModified(At(100));
    note.SetName("Lawyer");
    EXPECT_EQ(note.GetDateModified(), At(kTen + 5));
    EXPECT_FALSE(note.GetDateModifiedText().empty());
    EXPECT_EQ(note.GetDateTimeText(), "");

    // Copies share the text; AssignText copies content into a text of its own.
    const MQScriptNote copy = note;
    EXPECT_EQ(copy.GetText(), note.GetText());
    MQScriptNote other;
    other.AssignText(*note.GetText());
    EXPECT_NE(other.GetText(), note.GetText());
    EXPECT_EQ(TextOf(*other.GetText()), "Call the lawyer");
}

// Author and script order are set here although they are not streamed; the reading note at the end
// proves that they stay out of the bytes.
TEST_F(MQScriptNoteTest, StreamFormKeepsTextColourTypeNameAndLegacyValues)
{
    MQScriptNote note(8);
    note.SetText("Fix this", MQRangeSpec(0), false, 0);
    note.SetColor(MQColor(65535, 51400, 0));
    note.SetType("Question");
    note.SetName("Pacing");
    note.SetAuthor("Ann");
    note.SetLegacyTypeId(2);
    note.SetLegacyFlag(1);
    note.SetScriptOrder(3);

    // Strings carry a 32-bit length first, so "MQScriptNote" begins 00 00 00 0C. A colour is three
    // 32-bit values; 51400 comes out as 00 00 C8 C8.
    const std::string expected = Str("MQScriptNote") + Framed(Bytes(*note.GetText())) + I32(65535) + I32(51400) +
                                 I32(0) + Str("Question") + Str("Pacing") + I32(2) + I32(1);
    EXPECT_EQ(Hex(Bytes(note)), Hex(expected));

    MQScriptNote read(5);
    // Read has to fill the text the note already has, so the pointer is kept here and compared
    // afterwards.
    const auto text = read.GetText();
    ReadBytes(read, expected);
    EXPECT_EQ(read.GetText(), text);
    EXPECT_EQ(TextOf(*read.GetText()), "Fix this");
    EXPECT_EQ(read.GetColor(), MQColor(65535, 51400, 0));
    EXPECT_EQ(read.GetType(), "Question");
    EXPECT_EQ(read.GetName(), "Pacing");
    EXPECT_EQ(read.GetLegacyTypeId(), 2);
    EXPECT_EQ(read.GetLegacyFlag(), 1);
    // Not streamed: the reading note's own values stay.
    EXPECT_EQ(read.GetID(), 5);
    EXPECT_EQ(read.GetScriptOrder(), -1);
    EXPECT_EQ(read.GetAuthor(), "");
}

// The label is the marker character in brackets, then the name; a zero character leaves the
// brackets empty.
TEST_F(MQScriptNoteTest, NoteTypeLabelsAndStreamForm)
{
    const MQNoteMarker marker(2, '?', "Question", MQColor(1, 2, 3));
    EXPECT_EQ(marker.GetLabel(), "[?] - Question");
    EXPECT_EQ(MQNoteMarker(4, '\0', "Plain").GetLabel(), "[] - Plain");
    const MQNoteMarker fresh;
    EXPECT_EQ(fresh.GetID(), 1);
    EXPECT_EQ(fresh.GetMarker(), 0);

    // The stream order is name, marker, ID, colour, which is not the constructor's order. The
    // marker is written as a 32-bit number, so '?' becomes 00 00 00 3F.
    const std::string expected = Str("Question") + I32('?') + I32(2) + I32(1) + I32(2) + I32(3);
    EXPECT_EQ(Hex(Bytes(marker)), Hex(expected));
    MQNoteMarker read;
    ReadBytes(read, expected);
    EXPECT_EQ(read.GetLabel(), "[?] - Question");
    EXPECT_EQ(read.GetID(), 2);
    EXPECT_EQ(read.GetColor(), MQColor(1, 2, 3));
}

// The item must hold a text of its own, since a plain copy of a note would share it and later
// edits would reach the clipboard.
TEST_F(MQScriptNoteTest, ClipboardItemCarriesACopyOfTheNote)
{
    MQScriptNote note(8);
    note.SetText("Beat", MQRangeSpec(0), false, 0);
    note.SetName("One");
    const MQSPScrapNoteScrapItem item(note, 2, MQRange(40, 60));
    EXPECT_NE(item.GetNote().GetText(), note.GetText());
    EXPECT_EQ(TextOf(*item.GetNote().GetText()), "Beat");

    // The note is nested with its length in front, followed by the paragraph offset and the two
    // ends of the range.
    const std::string expected =
        Str("MQSPScrapNoteScrapItem") + Framed(Bytes(item.GetNote())) + I32(2) + I32(40) + I32(60);
    EXPECT_EQ(Hex(Bytes(item)), Hex(expected));
    MQSPScrapNoteScrapItem read;
    EXPECT_EQ(read.GetParagraphOffset(), -1);
    ReadBytes(read, expected);
    EXPECT_EQ(read.GetParagraphOffset(), 2);
    EXPECT_EQ(read.GetParagraphRange(), MQRange(40, 60));
    EXPECT_EQ(read.GetNote().GetName(), "One");
    EXPECT_EQ(TextOf(*read.GetNote().GetText()), "Beat");
}
