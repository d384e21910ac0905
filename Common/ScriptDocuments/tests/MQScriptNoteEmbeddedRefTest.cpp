// Inline ScriptNotes of older scripts: their stored form, and their turning
// into anchored notes of the script's manager.
#include "Common/ScriptDocuments/MQScriptNoteEmbeddedRef.h"

#include "Common/ScriptDocuments/tests/EmbeddedBlockTestSupport.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptModel/MQNoteMarker.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Plain(const MQTelaText& text)
{
    return text.GetText(MQRangeSpec(0, text.GetTextLength()), false, false).str();
}

class MQScriptNoteEmbeddedRefTest : public ScriptTextTest {
public:
    // Makes a note that is not yet in the script. The words go into a text of their own first, and
    // the note is then given that text as a whole.
    MQScriptNoteEmbeddedRef Inline(const char* words, std::int32_t typeId)
    {
        MQScriptNoteEmbeddedRef note(typeId, 0, &Text());
        MQTelaText text(nullptr, nullptr);
        text.InsertText(MQString(words), MQRangeSpec(0));
        note.SetText(text);
        return note;
    }
};

TEST_F(MQScriptNoteEmbeddedRefTest, TheStoredFormKeepsEveryFieldAndRefusesDamage)
{
    MQScriptNoteEmbeddedRef note = Inline("Call the agent.", 3);
    note.SetFlag(1);
    note.SetFrame(MQRect(1, 2, 13, 11));
    note.SetNoteId(9);
    const std::string bytes = NestedBytes(note);
    // The record ends in 44 reserved zero bytes, as the scene summary's does; the cuts below rely
    // on that number.
    EXPECT_EQ(bytes.substr(bytes.size() - 44), std::string(44, '\0'));

    MQScriptNoteEmbeddedRef read(&Text());
    ReadNested(bytes, read);
    // Writing the read object again and comparing the bytes also covers anything stored that has
    // no getter in the checks below.
    EXPECT_EQ(NestedBytes(read), bytes);
    EXPECT_EQ(Plain(*read.GetText()), "Call the agent.");
    EXPECT_EQ(read.GetNoteTypeId(), 3);
    EXPECT_EQ(read.GetFlag(), 1);
    EXPECT_EQ(read.GetFrame(), MQRect(1, 2, 13, 11));
    EXPECT_EQ(read.GetNoteId(), 9);

    // Cut anywhere before the note id: refused, the object as it was.
    const std::size_t body = bytes.size() - 4 - 44;
    for (std::size_t keep = 0; keep < body; keep += 5) {
        SCOPED_TRACE(keep);
        std::string cut = bytes.substr(0, 4 + keep);
        // The length is set to what is left, so the record agrees with its own size and is refused
        // for the missing fields, not for a length that runs past the bytes.
        SetNestedLength(cut, keep);
        MQScriptNoteEmbeddedRef target = Inline("kept", 2);
        EXPECT_THROW(ReadNested(cut, target), MQException);
        EXPECT_EQ(Plain(*target.GetText()), "kept");
        EXPECT_EQ(target.GetNoteTypeId(), 2);
        // Inline() sets no note id, so -1 is the untouched value; a 9 here would mean that a
        // failed read had got into the object.
        EXPECT_EQ(target.GetNoteId(), -1);
    }
    std::string otherKind = bytes;
    // Bytes 0 to 3 are the length and 4 to 7 the kind, highest byte first, so index 7 is the
    // kind's lowest byte. The rest of the record stays valid.
    otherKind[7] = 4;
    MQScriptNoteEmbeddedRef target(&Text());
    EXPECT_THROW(ReadNested(otherKind, target), MQException);
}

TEST_F(MQScriptNoteEmbeddedRefTest, AnInlineNoteIsThirteenByElevenPoints)
{
    MQGraphics graphics(new MQTestGraphicsImp());
    EXPECT_EQ(MQScriptNoteEmbeddedRef(&Text()).GetSize(graphics), MQDimension(13, 11));
}

TEST_F(MQScriptNoteEmbeddedRefTest, InlineNotesBecomeNotesAnchoredWhereTheyStood)
{
    Script({{"Scene Heading", "INT. HOUSE"}, {"Action", "He sits."}, {"Action", "She stands."}});
    MQScriptNoteMgr& notes = Text().GetScriptNoteMgr();
    // Only type 3 gets a marker, and its name becomes the note's type. The other note below has
    // type 77, which no marker carries, and is expected to end up with an empty type.
    notes.GetNoteMarkers().push_back(MQNoteMarker(3, 'Q', "Question"));
    const std::int32_t sits = static_cast<std::int32_t>(Content().find("sits"));
    const std::int32_t stands = static_cast<std::int32_t>(Content().find("stands"));
    // The later one first, so that the earlier offset stays where it is.
    Text().SetSelection(MQRangeSpec(stands), 0);
    Text().InsertEmbeddedObject(Inline("Why?", 3), MQTextPosition(stands), false);
    Text().SetSelection(MQRangeSpec(sits), 0);
    Text().InsertEmbeddedObject(Inline("Slower.", 77), MQTextPosition(sits), false);
    // Each object takes two characters.
    ASSERT_EQ(Text().GetTextLength(), 31 + 4);
    // The selection lies in the heading, before both objects, so their removal must leave it at
    // exactly 2 to 5.
    Text().SetSelection(MQRangeSpec(2, 5), 0);
    const std::int32_t before = notes.GetNoteCount();

    notes.ConvertEmbeddedNotes();

    EXPECT_EQ(Content(), "INT. HOUSE\rHe sits.\rShe stands.");
    EXPECT_EQ(notes.GetNoteCount(), before + 2);
    std::int32_t at = 0;
    EXPECT_TRUE(Text().FindEmbeddedRef(0, at, kMQEmbedScriptNote).IsEmpty());
    // Each note stands on the paragraph that held it, with its text and type.
    const struct {
        const char* text;
        const char* type;
        std::int32_t paragraph;
    } expected[] = {{"Slower.", "", Text().ParagraphRangeAt(sits).start},
                    {"Why?", "Question", Text().ParagraphRangeAt(stands).start}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.text);
        std::shared_ptr<MQScriptNote> found;
        // The notes are looked up by their words, which differ between the two; their ids are not
        // known to the test beforehand.
        for (const auto& [id, note] : notes.GetNoteMap()) {
            if (Plain(*note->GetText()) == e.text)
                found = note;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetType(), e.type);
        EXPECT_EQ(notes.FindNoteParagraph(found->GetID()), e.paragraph);
    }
    EXPECT_EQ(Text().SelectionRange(), MQRange(2, 5));
}

} // namespace
