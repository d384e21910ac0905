// The dragged items' data: the bytes laid out by hand, the reader's order,
// and data from elsewhere that is cut short, overlong or holds no uuids.
#include "Common/Boards/MQItemBoxData.h"
#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Most significant byte first: Big32(36) is 00 00 00 24 in hex. The braces pick the initializer
// list constructor, so zero bytes stay in the string.
std::string Big32(std::uint32_t v)
{
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
}

std::string Entry(const std::string& text) { return Big32(static_cast<std::uint32_t>(text.size())) + text; }

const std::string kFirst = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
const std::string kSecond = "00112233-4455-6677-8899-aabbccddeeff";

MQUUID Id(const std::string& text)
{
    MQUUID id{};
    EXPECT_TRUE(UUIDFromString(text, id));
    return id;
}

} // namespace

TEST(MQItemBoxDataTest, WritesACountThenLengthFramedLowerCaseTextInOrder)
{
    const std::string written = MQWriteItemBoxData({Id(kSecond), Id(kFirst)});
    EXPECT_EQ(written, Big32(2) + Entry(kSecond) + Entry(kFirst));
    // Four bytes of count, then for each item four of length and 36 of text: 4 + 2 * 40 = 84.
    EXPECT_EQ(written.size(), 4u + 2 * 40);
    // No items still write a count of zero; a wholly empty string is refused on reading.
    EXPECT_EQ(MQWriteItemBoxData({}), Big32(0));
    EXPECT_EQ(MQReadItemBoxData(written), (std::list<MQUUID>{Id(kSecond), Id(kFirst)}));
    EXPECT_TRUE(MQReadItemBoxData(Big32(0)).empty());
    // Upper case from another program reads as the same item.
    EXPECT_EQ(MQReadItemBoxData(Big32(1) + Entry("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0")),
              std::list<MQUUID>{Id(kFirst)});
}

TEST(MQItemBoxDataTest, TextThatIsNoUuidIsLeftOutAndNoneIsMadeUp)
{
    // The framing is sound, so the reader can step over the bad text by its length and go on:
    // three entries counted, one returned.
    const std::string data = Big32(3) + Entry("not a uuid") + Entry(kFirst) + Entry("");
    EXPECT_EQ(MQReadItemBoxData(data), std::list<MQUUID>{Id(kFirst)});
}

TEST(MQItemBoxDataTest, DamagedDataIsRefusedWhole)
{
    const std::string good = Big32(2) + Entry(kFirst) + Entry(kSecond);
    struct Case {
        const char* what;
        std::string data;
    };
    // These cases break the counts and lengths, not the uuid text. 0xFFFFFFFF is -1 as a signed
    // 32-bit number; 0x7FFFFFFF is positive, yet far more entries than the 40 bytes after it can
    // hold. The length 37 asks for one byte more than the 36 that follow.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"a count cut short", Big32(1).substr(0, 3)},
        {"no entries after the count", Big32(1)},
        {"a negative count", Big32(0xFFFFFFFFu)},
        {"a count beyond what the bytes can hold", Big32(0x7FFFFFFFu) + Entry(kFirst)},
        {"the last entry cut short", good.substr(0, good.size() - 1)},
        {"a length cut short", Big32(2) + Entry(kFirst) + Big32(36).substr(0, 2)},
        {"a length past the end", Big32(1) + Big32(37) + kFirst},
        {"a negative length", Big32(1) + Big32(0x80000000u) + kFirst},
        {"bytes after the last entry", good + "x"},
        {"one entry more than counted", Big32(1) + Entry(kFirst) + Entry(kSecond)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good first entry is not handed out when a later one is broken; the whole call throws.
        EXPECT_THROW(MQReadItemBoxData(c.data), MQException);
    }
}
