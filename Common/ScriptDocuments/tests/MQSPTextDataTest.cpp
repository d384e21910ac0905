// The script text's saved data: the 32-item stream round-trips byte for
// byte with its tags, empty texts read as the values held, and a damaged
// stream is refused whole.
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQMacroObject.h"
#include "Common/ScriptDocuments/MQSPTextData.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQPageRun.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Fixture for tests that write this script text's data to a stream and read the bytes into other
// MQScript objects. The reader is a separate script, so a value found there after the read is one
// the stream brought or one the reader already held.
class MQSPTextDataTest : public ScriptTextTest {
public:
    // Returns a reference into the fixture's own script text, so a change made through it shows in
    // the next Written(Data()).
    MQSPTextData& Data() { return Text().GetTextData(); }

    // Something other than the default in every item.
    void FillEverything()
    {
        // The text comes first because the run added below takes its range from paragraph 0.
        Script({{"Scene Heading", "INT. HALL - DAY"}, {"Action", "Rain."}, {"Character", "ANNA"}});
        MQSPTextData& data = Data();
        MQSPParagraphRun* run = Text().GetSPParagraphDataMgr().AddRunAt(MQTextPosition(0));
        run->SetRange(Text().ParagraphRangeAt(0));
        run->SetNumber("12A");
        run->SetSummary("Anna waits.");
        data.GetElementFilter().Remove("Action");
        data.GetSmartTypeCharacters().emplace_back("ANNA");
        data.GetSmartTypeCharacters().back().SetActorName("Woman 1");
        data.GetSmartTypeExtensions().emplace_back("V.O.");
        data.GetSmartTypeTransitions().emplace_back("CUT TO:");
        data.GetSmartTypeSceneIntros().emplace_back("EXT");
        data.GetSmartTypeLocations().emplace_back("HALL");
        data.GetSmartTypeTimesOfDay().emplace_back("DUSK");
        data.SetBreakDialogueAndActionAtSentences(false);
        data.GetRevisionMgr().AddDefaultSet();
        data.GetRevisionMgr().SetRevisionMode(true);
        data.GetLockedPageMgr().SetPageRuns({MQPageRun(0, 0, 0, "1"), MQPageRun(20, 1, 1, "1A")});
        data.GetScriptNoteMgr().AddNoteType("Plot");
        // Fonts as a saved script names them: reading puts a substitute in
        // for a family that is not installed, the empty one included.
        script->GetMoreContinued().SetNewScriptDefaults();
        script->GetMoreContinued().GetFontSpec().SetName("Courier Marrowquill");
        // This is a copy, so the new name reaches the manager only through SetFontSettings.
        MQFontSpec numbers = data.GetSceneNumberMgr().GetFontSpec();
        numbers.SetName("Courier Marrowquill");
        data.GetSceneNumberMgr().SetFontSettings(numbers);
        // Deletions and the more-and-continued settings hang on the script, not on the text data,
        // yet the data's stream carries them: the round-trip test looks for both in the reading
        // script.
        script->GetDeletionMgr().AddDeletion(1, 5);
        data.GetDualDialogues().emplace_back(17);
        data.GetActors().emplace_back("Man 1", MQVoiceSpec("Alex", "MSMike", 1, 3, 0, 2));
        MQVoicePrefs voices;
        voices.SetSkippedElements({"SHOT"});
        voices.SetNarrator(MQCharacter("NARRATOR"));
        data.GetVoicePrefs() = voices;
        data.GetIndexCardPrefs().SetCardsAcross(4);
        data.GetSceneNumberMgr().ShowNumbersOnRight = false;
        data.SetCastListFlag(false);
        data.SetCastListElementName("Cast");
        data.SetSceneIntroSeparator(": ");
        data.SetTimeOfDaySeparator(" -- ");
        data.GetNamedColors().emplace_back(MQColor(1, 2, 3), "Dusk");
        MQMacroObject macro;
        macro.SetName("Rain");
        macro.SetText("It rains.");
        // Macros are set on the text itself, but they too travel in the data's stream.
        Text().SetMacroList({macro});
    }
    // A text made here and the same text read back write their engine
    // documents differently, so alternates are compared once read.
    void AddAlternate(const std::string& content)
    {
        // The alternate is a plain MQTelaText, not a script text. Moving it hands ownership to the
        // alternates manager, so the local pointer is null afterwards.
        auto alternate = std::make_unique<MQTelaText>(nullptr, nullptr);
        alternate->InsertText(MQString(content), MQRangeSpec(0));
        Data().GetAltManager().AddAlt(std::move(alternate));
    }
};

// The data's stream form in a document data stream, as bytes.
std::string Written(const MQSPTextData& data)
{
    MQMemObject block;
    {
        // The inner scope destroys the stream before the block is read, so the bytes are taken
        // once the writer is finished with it.
        MQODataStream out(block);
        out.WriteObject(data);
    }
    return streamtest::Content(block);
}

// Reads over whatever data already holds. A refused stream leaves here as an MQException, which
// the damage test relies on. Each call loads its own block, so the same bytes can be read again
// into another script.
void ReadInto(MQSPTextData& data, const std::string& bytes)
{
    MQMemObject block;
    streamtest::Load(block, bytes);
    MQIDataStream in(block);
    in.ReadObject(data);
}

// Both as hex from the first byte that differs, so a failure shows where.
void ExpectSameBytes(const std::string& actual, const std::string& expected)
{
    // Stops at the first difference or at the end of the shorter string. For equal strings at ends
    // up as their length.
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    SCOPED_TRACE("first difference at byte " + std::to_string(at));
    // Starts up to 16 bytes before the difference for context: at 40 gives from 24 and shows bytes
    // 24 to 119, while at 5 gives from 0. As from never passes the end of either string, substr
    // cannot throw.
    const std::size_t from = at < 16 ? 0 : at - 16;
    EXPECT_EQ(streamtest::Hex(actual.substr(from, 96)), streamtest::Hex(expected.substr(from, 96)));
    // The window holds at most 96 bytes, so the sizes are compared as well.
    EXPECT_EQ(actual.size(), expected.size());
}

std::size_t CountOf(const std::string& bytes, const std::string& what)
{
    std::size_t count = 0;
    // The search resumes one byte after each hit, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (std::size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1))
        ++count;
    return count;
}

} // namespace

TEST_F(MQSPTextDataTest, RoundTripsByteForByte)
{
    FillEverything();
    // With defaults in place, an item lost in reading would be written again as the same default
    // and go unnoticed. The filled values make such a loss show up as a difference in bytes.
    const std::string first = Written(Data());

    MQScript other;
    ReadInto(other.GetText().GetTextData(), first);
    ExpectSameBytes(Written(other.GetText().GetTextData()), first);

    // The script-wide items land in the reading script.
    EXPECT_EQ(other.GetMoreContinued(), script->GetMoreContinued());
    ASSERT_EQ(other.GetDeletionMgr().GetDeletionRuns().size(), 1u);
    EXPECT_EQ(other.GetElements().GetCount(), script->GetElements().GetCount());
    MQSPTextData& read = other.GetText().GetTextData();
    // Equal bytes cannot show an item that the writer itself leaves out, since it would be missing
    // from both streams. These checks on the values cover that case.
    EXPECT_EQ(read.GetSceneIntroSeparator(), ": ");
    EXPECT_EQ(read.GetCastListElementName(), "Cast");
    EXPECT_FALSE(read.GetBreakDialogueAndActionAtSentences());
    ASSERT_EQ(read.GetActors().size(), 1u);
    EXPECT_EQ(read.GetActors()[0].GetVoiceSpec(), MQVoiceSpec("Alex", "MSMike", 1, 3, 0, 2));
    EXPECT_EQ(read.GetVoicePrefs().GetSkippedElements(), MQVoicePrefs::ElementSet{"SHOT"});
    ASSERT_EQ(read.GetDualDialogues().size(), 1u);
    EXPECT_EQ(read.GetDualDialogues()[0].GetPosition(), 17);
    EXPECT_EQ(read.GetIndexCardPrefs().GetCardsAcross(), 4);
    EXPECT_EQ(read.GetLockedPageMgr().GetRunCount(), 2);
    ASSERT_EQ(other.GetText().GetMacroList().size(), 1u);
    EXPECT_EQ(other.GetText().GetMacroList()[0].GetText(), "It rains.");
}

TEST_F(MQSPTextDataTest, AlternatesRoundTripOnceRead)
{
    FillEverything();
    AddAlternate("Or not.");
    MQScript second;
    // The first read turns the alternate made by hand into one that was read. The comparison is
    // then between the second and third scripts, which both hold alternates that came from a
    // stream.
    ReadInto(second.GetText().GetTextData(), Written(Data()));
    const std::string secondBytes = Written(second.GetText().GetTextData());
    MQScript third;
    ReadInto(third.GetText().GetTextData(), secondBytes);
    ExpectSameBytes(Written(third.GetText().GetTextData()), secondBytes);

    MQAltManager& alternates = third.GetText().GetTextData().GetAltManager();
    ASSERT_EQ(alternates.GetAltIds().size(), 1u);
    const MQTelaText* text = alternates.GetAlt(alternates.GetAltIds()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(MQRangeSpec(0, text->GetTextLength()), false, false).str(), "Or not.");
}

TEST_F(MQSPTextDataTest, TaggedItemsCarryTheirIds)
{
    // FillEverything is not called here, so the tags have to be present without the test adding
    // any items.
    const std::string bytes = Written(Data());
    EXPECT_EQ(Data().GetRevisionMgr().GetStreamID(), MQSPTextData::Tag("rVIS"));
    EXPECT_EQ(Data().GetScriptNoteMgr().GetStreamID(), MQSPTextData::Tag("sNTE"));
    for (const char* tag : {"eLEM", "sTCH", "sTCE", "sTTR", "sTSI", "sTST", "mCRO", "rVIS", "sNTE", "aCTR"}) {
        SCOPED_TRACE(tag);
        // Exactly one hit is wanted: none means the item is missing, and two means it was written
        // twice or its tag also turns up in other bytes.
        EXPECT_EQ(CountOf(bytes, tag), 1u);
    }
}

TEST_F(MQSPTextDataTest, EmptyTextsReadAsTheValuesHeld)
{
    Data().SetSceneIntroSeparator("");
    Data().SetTimeOfDaySeparator("");
    Data().SetCastListElementName("");
    const std::string bytes = Written(Data());

    MQScript other;
    // The reader is a new script that has not been touched, so the values expected below are the
    // ones it starts with.
    MQSPTextData& read = other.GetText().GetTextData();
    ReadInto(read, bytes);
    EXPECT_EQ(read.GetSceneIntroSeparator(), ". ");
    EXPECT_EQ(read.GetTimeOfDaySeparator(), " - ");
    EXPECT_EQ(read.GetCastListElementName(), "Cast List");
}

TEST_F(MQSPTextDataTest, ADamagedStreamChangesNothing)
{
    FillEverything();
    AddAlternate("Or not.");
    const std::string good = Written(Data());

    MQScript other;
    MQSPTextData& target = other.GetText().GetTextData();
    // This separator differs from the ": " in the stream and from the ". " a new script starts
    // with, so both a partial read and a reset to defaults would alter the bytes in before.
    target.SetSceneIntroSeparator("~ ");
    const std::string before = Written(target);
    const std::int32_t elementsBefore = other.GetElements().GetCount();

    // Cut the stream short at many places: each cut leaves some length
    // running past the data. The record's own header is 20 bytes.
    int refused = 0;
    // The cuts fall at 24, 61, 98 and so on. The same target is used throughout, so a read that
    // altered it would also make the comparison after a later refusal fail.
    for (std::size_t cut = 24; cut < good.size(); cut += 37) {
        SCOPED_TRACE(cut);
        try {
            ReadInto(target, good.substr(0, cut));
        } catch (const MQException&) {
            ++refused;
            EXPECT_EQ(Written(target), before);
            EXPECT_EQ(other.GetElements().GetCount(), elementsBefore);
        }
    }
    // Guards against a loop in which nothing was refused and the checks in the handler never ran.
    EXPECT_GT(refused, 0);
    // A length no record can hold: the first item's, after the file
    // header (8 bytes), the record's framing (12) and the item's link and id.
    std::string huge = good;
    // The 8 and 12 header bytes and 8 more for link and id put the length at offset 28. Four bytes
    // replace four, so all later offsets stay as they were. The new value is 0x7FFFFFF0, 16 less
    // than the largest signed 32-bit number, so adding even a small offset to it can overflow.
    huge.replace(28, 4, std::string("\x7f\xff\xff\xf0", 4));
    EXPECT_THROW(ReadInto(target, huge), MQException);
    EXPECT_EQ(Written(target), before);
}

TEST_F(MQSPTextDataTest, TravelsInTheTextsStream)
{
    FillEverything();
    AddAlternate("Or not.");
    MQMemObject block;
    {
        MQODataStream out(block);
        // Here the whole text is written, not just its data, so the data has to come along as a
        // part of the text's own stream.
        out.WriteObject(Text());
    }
    MQScript other;
    {
        MQIDataStream in(block);
        in.ReadObject(other.GetText());
    }
    EXPECT_EQ(other.GetText().GetTextData().GetSceneIntroSeparator(), ": ");
    EXPECT_EQ(other.GetText().GetTextData().GetAltManager().GetAltIds().size(), 1u);
    EXPECT_EQ(other.GetText().GetTextLength(), Text().GetTextLength());

    // A plain text's stream has none: the defaults stay.
    MQTelaText plain(nullptr, nullptr);
    // A plain MQTelaText has no script data to write. Reading it into a script text must still
    // bring in the six characters of "Plain.".
    plain.InsertText(MQString("Plain."), MQRangeSpec(0));
    MQMemObject plainBlock;
    {
        MQODataStream out(plainBlock);
        out.WriteObject(plain);
    }
    MQScript third;
    {
        MQIDataStream in(plainBlock);
        in.ReadObject(third.GetText());
    }
    EXPECT_EQ(third.GetText().GetTextData().GetSceneIntroSeparator(), ". ");
    EXPECT_EQ(third.GetText().GetTextLength(), 6);
}
