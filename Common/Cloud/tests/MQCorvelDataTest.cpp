/*
 * Checks how a Corvel message is built, written as bytes and read back from a socket. On the wire
 * a message is a line of key, tab and value for each header, then an empty line and the body,
 * whose size Content-Length gives. The read tests go through ReadReply, which feeds prepared
 * pieces to ReadFrom by way of a ScriptedSocket. A reply that is cut off, too long or over a limit
 * ends up without an action, which keeps it from passing for a valid response.
 */
#include "Common/Cloud/MQCorvelData.h"
#include "Common/Cloud/MQCorvelSocket.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Gives the reply bytes in the pieces a network would.
class ScriptedSocket : public MQCorvelSocket {
public:
    explicit ScriptedSocket(std::deque<std::string> pieces) : mPieces(std::move(pieces)) {}

    MQCorvelData* GetReply() override { return &mReply; }
    std::int32_t GetStatus() const override { return 1; }
    bool IsOpen() const override { return true; }
    std::size_t Write(std::string_view bytes) override
    {
        written += bytes;
        return bytes.size();
    }
    // Returns whole pieces, so the result can run past the delimiter into the body. The limit is
    // tested before a piece is taken, not after: with a limit of 16, a first piece of 40 bytes
    // comes back in full.
    std::string ReadUntil(std::string_view delimiter, std::size_t limit) override
    {
        std::string received;
        while (!mPieces.empty() && received.find(delimiter) == std::string::npos && received.size() < limit) {
            received += mPieces.front();
            mPieces.pop_front();
        }
        return received;
    }
    // Takes at most count bytes and leaves the rest of a piece for the next call. Asked for 7 with
    // "lo wo" and "rld" waiting, it takes 5 and 2 and keeps "d". When the pieces run out it
    // returns fewer, as a closed connection would.
    std::string Read(std::int64_t count) override
    {
        ++reads;
        std::string received;
        while (!mPieces.empty() && std::int64_t(received.size()) < count) {
            const std::size_t take = std::min(mPieces.front().size(), std::size_t(count) - received.size());
            received += mPieces.front().substr(0, take);
            mPieces.front().erase(0, take);
            if (mPieces.front().empty())
                mPieces.pop_front();
        }
        return received;
    }

    std::string written;
    // Counts calls of Read but not of ReadUntil, so it tells whether the body needed a further
    // read.
    int reads = 0;

private:
    std::deque<std::string> mPieces;
    MQCorvelData mReply;
};

MQCorvelData ReadReply(std::deque<std::string> pieces, int* reads = nullptr, MQCorvel::ReadLimits limits = {})
{
    ScriptedSocket socket(std::move(pieces));
    MQCorvelData reply;
    reply.ReadFrom(socket, limits);
    // The socket ends with this function, so the count has to be copied out for callers that want
    // it.
    if (reads)
        *reads = socket.reads;
    return reply;
}

TEST(CorvelData, LoginRequestHasTheFourHeadersInOrderAndNoBody)
{
    const MQCorvelData login("anna", "pw", MQCorvel::kLoginRequest, "");
    EXPECT_EQ(login.Serialize(), "Username\tanna\r\nPassword\tpw\r\nContent-Length\t0\r\nAction\tlogin request\r\n\r\n");
}

TEST(CorvelData, LineBreaksInValuesAreEscapedAndReadBack)
{
    MQCorvelData data;
    data.AddHeader("VersionComment", "a\r\nb");
    data.AddHeader("DraftName", "one\ttab");
    const std::string wire = data.Serialize();
    // A line break inside a value would end its header line, so it travels as a marker between two
    // tabs; the CR LF after b is the real end of the line.
    EXPECT_NE(wire.find("VersionComment\ta\tInsHeadEndRecord. \tb\r\n"), std::string::npos);

    const MQCorvelData back(MQCorvelData::ParseHeaderBlock(wire.substr(0, wire.find("\r\n\r\n"))), "");
    EXPECT_EQ(back.GetHeader("VersionComment"), "a\r\nb");
    // Only the first tab of a line splits key from value, so later tabs stay in the value.
    EXPECT_EQ(back.GetHeader("DraftName"), "one\ttab");
}

TEST(CorvelData, AnEscapedLineEndAlreadyInAValueReadsBackAsALineEnd)
{
    // Of these four lines, the one without a tab and the blank one are skipped. A line that starts
    // with a tab counts, with an empty key, which makes two headers.
    const MQCorvelData back(MQCorvelData::ParseHeaderBlock("Key\tx\tInsHeadEndRecord. \ty\r\nNoTab\r\n\r\n\tempty key"), "");
    ASSERT_EQ(back.GetHeaders().size(), 2u);
    EXPECT_EQ(back.GetHeader("Key"), "x\r\ny");
    EXPECT_EQ(back.GetHeader(""), "empty key");
}

TEST(CorvelData, MacRomanAccentsTravelAsUtf8)
{
    MQCorvelData data;
    data.AddHeader("Filename", "Caf\x8E Cr\x8Fme.mqx"); // é, è in Mac Roman
    // AddHeader converts to UTF-8 when storing, so the one byte 8E becomes C3 A9; GetHeader
    // converts back and GetRawHeader does not.
    EXPECT_EQ(data.GetRawHeader("Filename"), "Caf\xC3\xA9 Cr\xC3\xA8me.mqx");
    EXPECT_EQ(data.GetHeader("Filename"), "Caf\x8E Cr\x8Fme.mqx");
}

TEST(CorvelData, MalformedUtf8ReadsAsEmpty)
{
    // C3 opens a two-byte sequence that never gets its second byte. The whole value then reads as
    // empty, not just the broken end.
    const MQCorvelData data({{"Filename", "bad\xC3"}}, "");
    EXPECT_EQ(data.GetHeader("Filename"), "");
}

TEST(CorvelData, OfTwoEqualKeysGetTakesTheFirstAndReplaceSetsBoth)
{
    MQCorvelData data;
    data.AddHeader("FileID", "first");
    data.AddHeader("FileID", "second");
    EXPECT_EQ(data.GetHeader("FileID"), "first");
    data.ReplaceHeader("FileID", 7);
    ASSERT_EQ(data.GetHeaders().size(), 2u);
    EXPECT_EQ(data.GetHeaders()[0].value, "7");
    EXPECT_EQ(data.GetHeaders()[1].value, "7");
    // Replacing a key that is not there adds no header.
    data.ReplaceHeader("Absent", "x");
    EXPECT_EQ(data.GetHeaders().size(), 2u);
}

TEST(CorvelData, IntegerHeadersAreUnsignedDecimalsOrZero)
{
    // The whole text must be digits that fit 32 bits: "12x" gives 0 and not 12, and 4294967296,
    // one past the largest value, gives 0 instead of wrapping.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"42", 42}, {"0", 0}, {"", 0}, {"abc", 0}, {"12x", 0}, {"-1", 0}, {"4294967295", 4294967295u},
        {"4294967296", 0}, {" 5", 0},
    };
    for (const auto& [text, number] : cases) {
        const MQCorvelData data({{"FileVersion", text}}, "");
        EXPECT_EQ(data.GetIntHeader("FileVersion"), number) << text;
    }
    // A missing header also reads as 0, so callers cannot tell it from a real "0".
    EXPECT_EQ(MQCorvelData().GetIntHeader("FileVersion"), 0u);
}

TEST(CorvelData, SetBodyKeepsContentLengthTrue)
{
    MQCorvelData data("anna", "pw", MQCorvel::kSaveDocumentRequest, "");
    data.SetBody("12345");
    EXPECT_EQ(data.GetHeader("Content-Length"), "5");
    // A message built without headers gets its Content-Length from SetBody.
    MQCorvelData bare;
    bare.SetBody("abc");
    EXPECT_EQ(bare.Serialize(), "Content-Length\t3\r\n\r\nabc");
}

TEST(CorvelData, ResponsesNameTheirRequests)
{
    EXPECT_EQ(MQCorvel::ResponseFor("login request"), "login response");
    EXPECT_EQ(MQCorvel::ResponseFor("set draft name and comment request"), "set draft name and comment response");
    EXPECT_EQ(MQCorvel::ResponseFor("login response"), "");
}

TEST(CorvelData, SendToWritesTheWireForm)
{
    ScriptedSocket socket({});
    const MQCorvelData login("anna", "pw", MQCorvel::kLoginRequest, "body");
    login.SendTo(socket);
    EXPECT_EQ(socket.written, login.Serialize());
}

TEST(CorvelDataRead, WithoutABodyLengthTheBodyIsEmpty)
{
    // A length of zero, none at all and one that is no number are treated alike: the "yes" after
    // the headers is dropped, yet the action stays.
    for (const char* length : {"Content-Length\t0\r\n", "", "Content-Length\tmany\r\n"}) {
        const MQCorvelData reply = ReadReply({std::string("Action\tlogin response\r\n") + length + "\r\nyes"});
        EXPECT_EQ(reply.GetAction(), "login response") << length;
        EXPECT_EQ(reply.GetBody(), "") << length;
    }
}

TEST(CorvelDataRead, AWholeReplyInOneReadNeedsNoSecondRead)
{
    // Starts at -1 so that the 0 checked below must have come from the socket's count.
    int reads = -1;
    const MQCorvelData reply = ReadReply({"Action\topen file response\r\nContent-Length\t5\r\n\r\nhello"}, &reads);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(reply.GetAction(), "open file response");
    EXPECT_EQ(reply.GetBody(), "hello");
}

TEST(CorvelDataRead, TheRestOfTheBodyIsReadAfterTheHeaders)
{
    int reads = 0;
    const MQCorvelData reply =
        ReadReply({"Action\topen file response\r\nContent-Length\t10\r\n\r\nhel", "lo wo", "rld"}, &reads);
    // The headers arrive with 3 of the 10 body bytes, so one Read asks for the other 7 and the
    // final "d" stays unread.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(reply.GetBody(), "hello worl");
    EXPECT_EQ(reply.GetAction(), "open file response");
}

TEST(CorvelDataRead, ABodyNotExactlyItsLengthLeavesNoAction)
{
    // The first reply promises 10 bytes and brings 5, the second promises 3 and brings 5. Both
    // lose their action but keep the body, and Content-Length is set to the 5 bytes held.
    const std::deque<std::string> cases[] = {
        {"Action\topen file response\r\nContent-Length\t10\r\n\r\nhello"},           // closed early
        {"Action\topen file response\r\nContent-Length\t3\r\n\r\nhello"},            // longer
    };
    for (const auto& pieces : cases) {
        const MQCorvelData reply = ReadReply(pieces);
        EXPECT_EQ(reply.GetAction(), "") << pieces.front();
        EXPECT_EQ(reply.GetBody(), "hello");
        EXPECT_EQ(reply.GetHeader("Content-Length"), "5");
    }
}

TEST(CorvelDataRead, OverrunsLeaveNoAction)
{
    MQCorvel::ReadLimits limits;
    limits.maxBodyBytes = 4;
    int reads = 0;
    // The announced 5 bytes exceed the limit of 4, so the reply is given up before any of the body
    // is read.
    const MQCorvelData big = ReadReply({"Action\topen file response\r\nContent-Length\t5\r\n\r\n", "hello"}, &reads, limits);
    EXPECT_EQ(big.GetAction(), "");
    EXPECT_EQ(reads, 0);

    limits = {};
    limits.maxHeaderBytes = 16;
    const MQCorvelData noEnd = ReadReply({std::string(40, 'x'), "\r\n\r\n"}, nullptr, limits);
    EXPECT_TRUE(noEnd.GetHeaders().empty());
    // The end of the headers is present here, but it comes after 25 bytes, beyond the limit of 16.
    const MQCorvelData longHead = ReadReply({"Action\topen file response\r\n\r\n"}, nullptr, limits);
    EXPECT_TRUE(longHead.GetHeaders().empty());
}

TEST(CorvelDataRead, WithoutAHeaderEndNothingIsKept)
{
    // The input stops after a complete header line but before the empty line, and even the
    // complete lines are discarded.
    const MQCorvelData reply = ReadReply({"Action\tlogin response\r\nContent-Length\t3\r\n"});
    EXPECT_TRUE(reply.GetHeaders().empty());
    EXPECT_EQ(reply.GetBody(), "");
}

} // namespace
