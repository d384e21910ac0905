#include "Common/Foundation/MQFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Builds wire bytes by hand, so the tests do not trust the encoder.
struct Wire {
    Bytes b;
    Wire& u8(uint8_t v)
    {
        b.push_back(v);
        return *this;
    }
    Wire& u32(uint32_t v)
    {
        for (int i = 3; i >= 0; --i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    Wire& u64(uint64_t v)
    {
        u32(static_cast<uint32_t>(v >> 32));
        return u32(static_cast<uint32_t>(v));
    }
    Wire& str(const std::string& s)
    {
        u32(static_cast<uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Wire& raw(const Wire& other)
    {
        b.insert(b.end(), other.b.begin(), other.b.end());
        return *this;
    }
    // The body with its length in front.
    Wire framed() const
    {
        Wire w;
        w.u32(static_cast<uint32_t>(b.size()));
        return w.raw(*this);
    }
};

Wire Header(uint8_t kind, uint64_t serial)
{
    return Wire().u8(1).u8(kind).u64(serial);
}

std::vector<MQFrame> DecodeAll(const Bytes& bytes, MQFrameDecoder& decoder, size_t piece)
{
    std::vector<MQFrame> frames;
    for (size_t i = 0; i < bytes.size(); i += piece)
        decoder.Feed(bytes.data() + i, std::min(piece, bytes.size() - i));
    while (auto f = decoder.Next())
        frames.push_back(std::move(*f));
    return frames;
}

MQFrameDictionary Nested(int depth)
{
    MQFrameDictionary d;
    d.SetInt64("level", depth);
    if (depth > 0)
        d.SetDictionary("inner", Nested(depth - 1));
    return d;
}

TEST(MQFrame, GoodFramesDecodeInAnyPiecesAndRoundTrip)
{
    struct Case {
        const char* name;
        Wire wire; // whole frame, as the peer would send it
        MQFrameKind kind;
        uint64_t serial;
        std::string dump;
    } cases[] = {
        {"empty dictionary", Header(1, 0).u32(0).framed(), MQFrameKind::Message, 0, "{}"},
        {"string entry wanting a reply",
         Header(2, 7).u32(1).str("UAEventNameKey").u8(1).str("UAXPCStopEvent").framed(),
         MQFrameKind::WantsReply, 7, "{UAEventNameKey=\"UAXPCStopEvent\"}"},
        {"reply keeps the full serial", Header(3, 0xFEDCBA9876543210ull).u32(0).framed(),
         MQFrameKind::Reply, 0xFEDCBA9876543210ull, "{}"},
        {"negative and extreme integers",
         Header(1, 1).u32(2).str("a").u8(2).u64(uint64_t(-2)).str("b").u8(2).u64(0x8000000000000000ull)
             .framed(),
         MQFrameKind::Message, 1, "{a=-2, b=-9223372036854775808}"},
        {"empty key and empty string", Header(1, 1).u32(1).str("").u8(1).str("").framed(),
         MQFrameKind::Message, 1, "{=\"\"}"},
        {"high bytes kept", Header(1, 1).u32(1).str("k").u8(1).str("\xC5\xFF").framed(),
         MQFrameKind::Message, 1, "{k=\"\xC5\xFF\"}"},
        {"nested dictionary",
         Header(1, 2).u32(2).str("n").u8(3).u32(1).str("x").u8(2).u64(5).str("s").u8(1).str("t").framed(),
         MQFrameKind::Message, 2, "{n={x=5}, s=\"t\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t piece : {size_t(1), size_t(3), c.wire.b.size()}) {
            SCOPED_TRACE("piece " + std::to_string(piece));
            MQFrameDecoder decoder;
            std::vector<MQFrame> frames = DecodeAll(c.wire.b, decoder, piece);
            EXPECT_FALSE(decoder.IsInvalid()) << decoder.GetError();
            EXPECT_FALSE(decoder.HasPartialFrame());
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames[0].kind, c.kind);
            EXPECT_EQ(frames[0].serial, c.serial);
            EXPECT_EQ(frames[0].body.DebugDump(), c.dump);
            // Entries were sent in key order, so encoding gives the same bytes.
            EXPECT_EQ(MQEncodeFrame(frames[0]), c.wire.b);
        }
    }
}

TEST(MQFrame, BadFramesMakeTheStreamInvalid)
{
    const Wire good = Header(1, 1).u32(0).framed();
    struct Case {
        const char* name;
        Wire wire;
    } cases[] = {
        {"zero length", Wire().u32(0)},
        {"length past the limit", Wire().u32(kMQFrameMaxBody + 1)},
        {"huge length", Wire().u32(0xFFFFFFFF)},
        {"body shorter than its header", Wire().u8(1).u8(1).u32(0).framed()},
        {"unknown version", Wire().u8(2).u8(1).u64(1).u32(0).framed()},
        {"kind zero", Header(0, 1).u32(0).framed()},
        {"kind four", Header(4, 1).u32(0).framed()},
        {"missing dictionary", Header(1, 1).framed()},
        {"count larger than the entries", Header(1, 1).u32(2).str("a").u8(2).u64(1).framed()},
        {"key length past the body", Header(1, 1).u32(1).u32(100).framed()},
        {"missing tag", Header(1, 1).u32(1).str("a").framed()},
        {"tag zero", Header(1, 1).u32(1).str("a").u8(0).framed()},
        {"unknown tag", Header(1, 1).u32(1).str("a").u8(4).u64(1).framed()},
        {"string length past the body", Header(1, 1).u32(1).str("a").u8(1).u32(5).u8('x').framed()},
        {"short integer", Header(1, 1).u32(1).str("a").u8(2).u32(1).framed()},
        {"short nested dictionary", Header(1, 1).u32(1).str("a").u8(3).u32(1).framed()},
        {"trailing bytes", Header(1, 1).u32(0).u8(0).framed()},
        {"duplicate key", Header(1, 1).u32(2).str("a").u8(2).u64(1).str("a").u8(2).u64(2).framed()},
        {"nesting too deep", Header(1, 1).raw([] {
             Wire w;
             for (int i = 0; i <= kMQFrameMaxDepth + 1; ++i)
                 w.u32(1).str("d").u8(3);
             return w.u32(0);
         }()).framed()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good frame before the bad one is still delivered; one after it is not.
        Bytes stream = good.b;
        stream.insert(stream.end(), c.wire.b.begin(), c.wire.b.end());
        stream.insert(stream.end(), good.b.begin(), good.b.end());
        for (size_t piece : {size_t(1), stream.size()}) {
            SCOPED_TRACE("piece " + std::to_string(piece));
            MQFrameDecoder decoder;
            std::vector<MQFrame> frames = DecodeAll(stream, decoder, piece);
            EXPECT_TRUE(decoder.IsInvalid());
            EXPECT_FALSE(decoder.GetError().empty());
            EXPECT_EQ(frames.size(), 1u);
            EXPECT_FALSE(decoder.Feed(good.b.data(), good.b.size()));
            EXPECT_FALSE(decoder.Next().has_value());
        }
    }
}

TEST(MQFrame, StreamEndingMidFrameIsShort)
{
    const Bytes frame = Header(1, 1).u32(0).framed().b;
    for (size_t cut = 1; cut < frame.size(); ++cut) {
        SCOPED_TRACE(cut);
        MQFrameDecoder decoder;
        EXPECT_TRUE(decoder.Feed(frame.data(), cut));
        EXPECT_TRUE(decoder.HasPartialFrame());
        EXPECT_FALSE(decoder.Next().has_value());
    }
}

TEST(MQFrame, BodyLimitIsInclusive)
{
    // A string that fills the body up to exactly the limit.
    const size_t overhead = 10 + 4 + (4 + 1) + 1 + 4;
    MQFrame frame;
    frame.body.SetString("k", std::string(kMQFrameMaxBody - overhead, 'x'));
    const Bytes bytes = MQEncodeFrame(frame);
    EXPECT_EQ(bytes.size(), 4 + size_t(kMQFrameMaxBody));
    MQFrameDecoder decoder;
    EXPECT_TRUE(decoder.Feed(bytes.data(), bytes.size()));
    ASSERT_TRUE(decoder.Next().has_value());

    frame.body.SetString("k", std::string(kMQFrameMaxBody - overhead + 1, 'x'));
    EXPECT_THROW(MQEncodeFrame(frame), MQFrameException);
}

TEST(MQFrame, NestingAtTheLimitEncodesAndDecodes)
{
    MQFrame frame;
    frame.body = Nested(kMQFrameMaxDepth);
    const Bytes bytes = MQEncodeFrame(frame);
    MQFrameDecoder decoder;
    decoder.Feed(bytes.data(), bytes.size());
    std::optional<MQFrame> back = decoder.Next();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, frame);

    frame.body = Nested(kMQFrameMaxDepth + 1);
    EXPECT_THROW(MQEncodeFrame(frame), MQFrameException);
}

TEST(MQFrameDictionary, AccessorsAndSetters)
{
    MQFrameDictionary d;
    d.SetString("s", std::string("ab\0cd", 5));
    d.SetInt64("i", -7);
    MQFrameDictionary inner;
    inner.SetString("x", "y");
    d.SetDictionary("d", inner);

    EXPECT_EQ(d.GetString("s"), "ab"); // cut at the zero byte
    EXPECT_EQ(d.GetInt64("i"), -7);
    ASSERT_NE(d.FindDictionary("d"), nullptr);
    EXPECT_EQ(d.FindDictionary("d")->GetString("x"), "y");

    // Absent entries and entries of another type.
    EXPECT_EQ(d.GetString("missing"), "");
    EXPECT_EQ(d.GetInt64("missing"), 0);
    EXPECT_EQ(d.FindDictionary("missing"), nullptr);
    EXPECT_EQ(d.GetString("i"), "");
    EXPECT_EQ(d.GetInt64("s"), 0);
    EXPECT_EQ(d.FindDictionary("s"), nullptr);
    EXPECT_EQ(d.GetType("d"), MQFrameDictionary::Type::Dictionary);
    EXPECT_EQ(d.GetType("missing"), MQFrameDictionary::Type::None);

    // A copy is deep; setting again replaces; removing forgets.
    MQFrameDictionary copy = d;
    inner.SetString("x", "changed");
    d.SetDictionary("d", inner);
    EXPECT_EQ(copy.FindDictionary("d")->GetString("x"), "y");
    EXPECT_FALSE(copy == d);
    d.SetInt64("s", 3);
    EXPECT_EQ(d.GetType("s"), MQFrameDictionary::Type::Int64);
    d.Remove("s");
    d.Remove("never there");
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"d", "i"}));
}

} // namespace
