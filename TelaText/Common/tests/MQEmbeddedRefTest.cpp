// Embedded objects in text: the references' stored forms, the header field
// placeholder, the handlers and the dispatcher's choice between a text's
// handler and the engine's own callback.
#include "TelaText/Common/MQEmbeddedMsgHandler.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Common/tests/MQTelaTestText.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The engine runs for the whole suite on the null platform, while each test gets a text of its
// own, as the test framework builds the fixture anew.
class MQEmbeddedRefTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }

    // The object's body inside its frame.
    static std::vector<std::uint8_t> Stored(const MQStreamObject& object)
    {
        MQMemObject memory(0, 256);
        MQOStream out(memory);
        // Write gives the body alone. WriteObject, as RoundTrip uses it, adds the frame, which
        // would throw off the byte counts the tests expect.
        object.Write(out);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(memory.GetDataConst());
        return std::vector<std::uint8_t>(bytes, bytes + memory.GetLength());
    }

    template <typename T> static void RoundTrip(const MQStreamObject& written, T& read)
    {
        MQMemObject memory(0, 256);
        MQOStream out(memory);
        out.WriteObject(written);
        MQIStream in(memory);
        // Both streams work on the same memory, so reading has to start again at its first byte.
        in.Rewind();
        in.ReadObject(read);
    }

    void SetUp() override { text.SetPageRect(MQRect(0, 0, 500, 200)); }

    MQTelaText text{nullptr, nullptr};
};

TEST_F(MQEmbeddedRefTest, StoredFormsCarryTheSecondValueOnlyFromKindSeven)
{
    struct Case {
        const char* name;
        std::int32_t kind;
        std::size_t bytes;
    };
    // Kinds 6 and 7 stand on either side of the limit. The kind and the value take four bytes
    // each, which makes 8; the second value adds four more, which makes 12.
    for (const Case& c : {Case{"script note", 1, 8}, Case{"kind 6", 6, 8}, Case{"scene summary", 7, 12}}) {
        SCOPED_TRACE(c.name);
        const MQEmbeddedRef written(c.kind, 41, 99);
        EXPECT_EQ(Stored(written).size(), c.bytes);
        // The reader starts with zeros, so a second value of 0 after kinds 1 and 6 shows that the
        // 99 was not stored.
        MQEmbeddedRef read(0, 0, 0);
        RoundTrip(written, read);
        EXPECT_EQ(read.GetKind(), c.kind);
        EXPECT_EQ(read.GetValue(), 41);
        EXPECT_EQ(read.GetValue2(), c.kind >= 7 ? 99 : 0);
    }
}

TEST_F(MQEmbeddedRefTest, AHeaderFieldStoresItsTextAndFortyFourReservedBytes)
{
    const MQEmbeddedHeaderObject written("Page #", kMQHeaderFieldPage);
    const std::vector<std::uint8_t> bytes = Stored(written);
    // Three big-endian 32-bit values come first, the last of them (6) being the length of "Page
    // #", then the text and the reserved bytes. The size is asserted because the ranges below
    // index up to byte 18.
    ASSERT_EQ(bytes.size(), 12u + 6u + 44u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 12),
              (std::vector<std::uint8_t>{0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 6}));
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 18), "Page #");
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 18, bytes.end()), std::vector<std::uint8_t>(44, 0));

    // Starts with another text and another type, so that both must come from the stored bytes.
    MQEmbeddedHeaderObject read("", 0);
    RoundTrip(written, read);
    EXPECT_EQ(read.GetKind(), kMQEmbedHeaderField);
    EXPECT_EQ(read.GetFieldType(), kMQHeaderFieldPage);
    EXPECT_EQ(read.GetFieldText(), "Page #");
}

TEST_F(MQEmbeddedRefTest, AHeaderFieldInATextComesBackFromItsRecordAndAfterACopy)
{
    text.InsertTextAt("ab", MQRangeSpec(0), false, 0);
    // The object takes two characters, seen as "[]": put in at 1, it fills offsets 1 and 2 and
    // moves the "b" to 3.
    text.InsertEmbeddedObject(MQEmbeddedHeaderObject("Date", kMQHeaderFieldDate), MQTextPosition(1), true);
    EXPECT_EQ(TextOf(text), "a[]b");
    // The null entry stands for the copy, which is made inside the loop and so has no address to
    // list here.
    for (const MQTelaText* t : {static_cast<const MQTelaText*>(&text), static_cast<const MQTelaText*>(nullptr)}) {
        const MQTelaText copy(text);
        const MQTelaText& source = t != nullptr ? *t : copy;
        SCOPED_TRACE(t != nullptr ? "the text" : "its copy");
        // The offset goes in as the place to search from and comes back as the place of the object
        // found.
        std::int32_t offset = 0;
        const MQEmbeddedRef found = source.FindEmbeddedRef(0, offset, kMQEmbedHeaderField);
        ASSERT_FALSE(found.IsEmpty());
        EXPECT_EQ(offset, 1);
        const MQEmbeddedHeaderObject field(found.GetEngineEmbed());
        EXPECT_EQ(field.GetFieldText(), "Date");
        EXPECT_EQ(field.GetFieldType(), kMQHeaderFieldDate);
        // A first argument of 1 searches backwards: from the end, 4, it comes to the same object
        // at 1.
        std::int32_t back = source.GetTextLength();
        EXPECT_FALSE(source.FindEmbeddedRef(1, back, kMQEmbedHeaderField).IsEmpty());
        EXPECT_EQ(back, 1);
        std::int32_t after = 3;
        EXPECT_TRUE(source.FindEmbeddedRef(0, after, kMQEmbedHeaderField).IsEmpty());
        // The offset is set back to 0 within the call. The field is there, but a search for
        // another kind passes it by.
        EXPECT_TRUE(source.FindEmbeddedRef(0, offset = 0, kMQEmbedScriptNote).IsEmpty());
    }
    EXPECT_EQ(text.GetEmbeddedRefAt(1).GetKind(), kMQEmbedHeaderField);
    EXPECT_TRUE(text.GetEmbeddedRefAt(0).IsEmpty());
    EXPECT_TRUE(text.GetEmbeddedRefAt(text.GetTextLength()).IsEmpty());
}

// Counts what reaches it; serves kind 2 only.
class CountingHandler : public MQEmbeddedHeaderMsgHandler {
public:
    // The text takes ownership of the handler, so the count is kept by the test, which can still
    // read it afterwards.
    explicit CountingHandler(int& calls) : mCalls(calls) {}
    std::int64_t Click(std::int32_t kind, MQTelaText& text, TeMemRef embed, std::int32_t offset, bool twice) override
    {
        ++mCalls;
        return MQEmbeddedHeaderMsgHandler::Click(kind, text, embed, offset, twice);
    }
    void Dispose(std::int32_t kind, MQTelaText& text, TeMemRef embed) override
    {
        ++mCalls;
        MQEmbeddedHeaderMsgHandler::Dispose(kind, text, embed);
    }

private:
    int& mCalls;
};

// The same click is sent twice, first with no handler set and then with the counting one, so the
// difference in selection is the handler's work.
TEST_F(MQEmbeddedRefTest, ThePlainHandlerLeavesTheObjectToTheEngine)
{
    text.InsertTextAt("xyz", MQRangeSpec(0), false, 0);
    text.InsertEmbeddedObject(MQEmbeddedHeaderObject("Page #", kMQHeaderFieldPage), MQTextPosition(1), false);
    std::int32_t offset = 0;
    const TeMemRef embed = text.FindEmbeddedRef(0, offset, kMQEmbedHeaderField).GetEngineEmbed();
    ASSERT_NE(embed, kTeNoBlock);
    // The engine's default click answers 0 for client objects and selects nothing.
    text.SetSelection(MQRangeSpec(0), 0);
    EXPECT_EQ(DispatchEmbedMessage(text.GetEngineRef(), embed, kTeEmbedClient, kTeEmbedClick, 0, offset, 0), 0);
    EXPECT_EQ(text.SelectionRange(), (MQRange{0, 0}));

    int calls = 0;
    text.SetEmbeddedMsgHandler(std::make_unique<CountingHandler>(calls));
    DispatchEmbedMessage(text.GetEngineRef(), embed, kTeEmbedClient, kTeEmbedClick, 0, offset, 0);
    EXPECT_EQ(calls, 1);
    // The object stands at 1, so the selection becomes 1 to 3.
    EXPECT_EQ(text.SelectionRange(), (MQRange{offset, offset + 2})) << "a click selects the two characters";
    // Verbs the handler path does not know do nothing.
    for (std::int16_t verb : {3, 4, 5, 6, 7, 9, 10}) {
        SCOPED_TRACE(verb);
        EXPECT_EQ(DispatchEmbedMessage(text.GetEngineRef(), embed, kTeEmbedClient, verb, 0, 0, 0), 0);
    }
    // Still the one click from before: none of the verbs in the loop was counted.
    EXPECT_EQ(calls, 1);
    // Another engine kind never reaches the handler.
    DispatchEmbedMessage(text.GetEngineRef(), embed, kTeEmbedFrame, kTeEmbedClick, 0, offset, 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(MQEmbeddedRefTest, TheHeaderHandlerFreesThePlaceholdersStoredObject)
{
    int calls = 0;
    text.SetEmbeddedMsgHandler(std::make_unique<CountingHandler>(calls));
    text.InsertEmbeddedObject(MQEmbeddedHeaderObject("Page #", kMQHeaderFieldPage), MQTextPosition(0), false);
    // Put in behind the object's two characters, so the text is "[]." and offset 2 is the full
    // stop.
    text.InsertTextAt(".", MQRangeSpec(2), true, 0);
    std::int32_t offset = 0;
    const TeMemRef embed = text.FindEmbeddedRef(0, offset, kMQEmbedHeaderField).GetEngineEmbed();
    ASSERT_NE(embed, kTeNoBlock);
    std::int32_t after = 2;
    EXPECT_TRUE(text.FindEmbeddedRef(0, after, kMQEmbedHeaderField).IsEmpty()) << "the text after it is plain";
    std::int32_t inside = 1;
    EXPECT_FALSE(text.FindEmbeddedRef(0, inside, kMQEmbedHeaderField).IsEmpty());
    EXPECT_EQ(inside, 0) << "from its second byte the object's start is found";
    // Dispose is sent straight to the dispatcher rather than by deleting the text, so the engine's
    // record is still there to be looked at below.
    EXPECT_EQ(DispatchEmbedMessage(text.GetEngineRef(), embed, kTeEmbedClient, kTeEmbedDispose, 0, 0, 0), 0);
    EXPECT_EQ(calls, 1);
    // The handler clears the record's handle as well as freeing the object, and a reference made
    // from such a record is empty.
    EXPECT_EQ(TeBlockPtr<TeEmbedRecord>(embed)->data, kTeNoBlock);
    EXPECT_TRUE(MQEmbeddedRef(embed).IsEmpty()) << "nothing is left to load";
}

TEST_F(MQEmbeddedRefTest, ScalingDownRoundsEachEdgeAndNormalises)
{
    EXPECT_EQ(ScaleRectDown(10000, 20000, 30000, 40000, 2000), MQRect(5, 10, 15, 20));
    // The edges are rounded, not the width: 1.5 and 2.5 become 2 and 3, so the width is 1.
    EXPECT_EQ(ScaleRectDown(1500, 0, 1000, 1000, 1000), MQRect(2, 0, 1, 1)) << "halves round up";
    // A width of -4000 puts the right edge at 6, left of the 10 it starts from. The two are
    // swapped, giving x 6 and width 4; likewise y 8 and height 2.
    EXPECT_EQ(ScaleRectDown(10000, 10000, -4000, -2000, 1000), MQRect(6, 8, 4, 2));
}

} // namespace
