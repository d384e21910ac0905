// The scene summary object of a script text: its stored form, read from an
// engine record, and the damage it refuses.
#include "Common/ScriptDocuments/MQSceneSummaryEmbedRef.h"

#include "Common/ScriptDocuments/tests/EmbeddedBlockTestSupport.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Big-endian 32-bit numbers as the stream writes them.
std::string Word(std::uint32_t value)
{
    // The shift runs 24, 16, 8, 0 as i goes from 0 to 3, so the most significant byte comes first:
    // 7 becomes 00 00 00 07.
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    return out;
}

// A nested record around the body.
std::string Nested(const std::string& body)
{
    // The length counts the body alone, not its own four bytes, so an empty body still gives a
    // record of four zero bytes.
    return Word(static_cast<std::uint32_t>(body.size())) + body;
}

TEST(MQSceneSummaryEmbedRef, TheStoredFormIsKindValuesSummaryAndReservedBytes)
{
    struct Case {
        const char* name;
        std::string summary;
    };
    for (const Case& c : {Case{"an empty summary", ""}, Case{"a summary", "Mara finds the letter."}}) {
        SCOPED_TRACE(c.name);
        const MQSceneSummaryEmbedRef made(c.summary);
        EXPECT_EQ(made.GetKind(), kMQEmbedSceneSummary);
        // The body is the kind (7), two values that are zero in a new object, the summary's
        // length, its characters and 44 zero bytes. The empty summary gives 16 + 44 = 60 bytes,
        // the 22 characters of the other give 82.
        const std::string expected = Nested(Word(7) + Word(0) + Word(0) + Word(static_cast<std::uint32_t>(
                                                                                  c.summary.size()))
                                            + c.summary + std::string(44, '\0'));
        EXPECT_EQ(NestedBytes(made), expected);
        // The object starts with other text, so the empty case fails too if a read leaves the old
        // summary in place.
        MQSceneSummaryEmbedRef read("before");
        ReadNested(expected, read);
        EXPECT_EQ(read.GetSummary(), c.summary);
        EXPECT_EQ(read.GetKind(), kMQEmbedSceneSummary);
    }
}

TEST(MQSceneSummaryEmbedRef, BytesAfterTheSummaryAreTheRecordsAndDamageIsRefused)
{
    const std::string summary = "They argue.";
    // The two values are 3 and 4 instead of 0, so that swapping them, or dropping one, shows
    // below.
    const std::string body = Word(7) + Word(3) + Word(4) + Word(static_cast<std::uint32_t>(summary.size())) + summary;
    MQSceneSummaryEmbedRef longer("");
    // Sixty filler bytes follow the summary where a written record has 44 zeros: the reader must
    // go by the record's length and accept neither a fixed tail size nor a fixed tail content.
    ReadNested(Nested(body + std::string(60, 'x')), longer);
    EXPECT_EQ(longer.GetSummary(), summary);
    EXPECT_EQ(longer.GetValue(), 3);
    EXPECT_EQ(longer.GetValue2(), 4);

    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each record breaks one thing only. The first is well formed but has kind 4, the second
    // claims 50 characters and holds 5, the third stops after 12 bytes, where the summary's length
    // should begin.
    const Case cases[] = {
        {"another kind", Nested(Word(4) + Word(0) + Word(0) + Word(0))},
        {"a summary longer than its record", Nested(Word(7) + Word(0) + Word(0) + Word(50) + "short")},
        {"a record that ends before the summary", Nested(Word(7) + Word(0) + Word(0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused read must change nothing, so the target has a summary of its own to lose, and
        // all its fields are looked at after the throw.
        MQSceneSummaryEmbedRef kept("kept");
        EXPECT_THROW(ReadNested(c.bytes, kept), MQException);
        EXPECT_EQ(kept.GetSummary(), "kept");
        EXPECT_EQ(kept.GetKind(), kMQEmbedSceneSummary);
        EXPECT_EQ(kept.GetValue(), 0);
    }
}

class MQSceneSummaryInText : public ScriptTextTest {};

TEST_F(MQSceneSummaryInText, AnObjectFromARecordCarriesItsSummary)
{
    const MQSceneSummaryEmbedRef made("Night falls.");
    TeEmbedRecord record{};
    record.data = WriteStreamObjectToBlock(made);
    const MQSceneSummaryEmbedRef read(record);
    EXPECT_EQ(read.GetSummary(), "Night falls.");
    // An object made from a record is a copy of the contents and is tied to no engine block. The
    // test made record.data itself, so it disposes of the block once the reading is done.
    EXPECT_EQ(read.GetEngineEmbed(), kTeNoBlock);
    TeDisposeBlock(record.data);

    // Bound to an object of the script text, it reads what the text holds.
    Script({{"Scene Heading", "INT. HOUSE - NIGHT"}, {"Action", "Rain."}});
    Text().InsertEmbeddedObject(made, MQTextPosition(0), false);
    const TeMemRef embed = Text().GetEmbeddedRefAt(0).GetEngineEmbed();
    // Stops here if nothing was inserted, because the next object is built on this handle.
    ASSERT_NE(embed, kTeNoBlock);
    const MQSceneSummaryEmbedRef bound(embed);
    EXPECT_EQ(bound.GetEngineEmbed(), embed);
    EXPECT_EQ(bound.GetSummary(), "Night falls.");
}

} // namespace
