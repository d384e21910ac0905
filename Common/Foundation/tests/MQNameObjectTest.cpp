/*
 * Tests names that compare without regard to case, and the vectors and sets that are stored as
 * records in a memory block. Data goes through an output stream into the block and comes back
 * through an input stream, and reading replaces what the target held before. A vector is not
 * streamed itself but through a view that points at it, so the vector has to outlive the view.
 * Some records are built by hand to fix the byte layout and to show what a wrong element count
 * does.
 */
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNameObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQSet.h"
#include "Common/Foundation/MQStreamObjectVector.h"
#include "Common/Foundation/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

namespace {

using streamtest::Bytes;
using streamtest::HexOf;

std::vector<std::string> Names(const std::vector<MQNameObject>& objects)
{
    std::vector<std::string> names;
    for (const auto& o : objects)
        names.push_back(o.GetName());
    return names;
}

// Writes the members in the set's own order, with + for included and - for not, so one string
// checks names, order and state together.
std::string Members(const MQSet& set)
{
    std::string text;
    for (const MQSetMember& m : set)
        text += m.GetName() + (m.IsIncluded() ? "+ " : "- ");
    return text;
}

TEST(MQNameObject, NamesCompareIgnoringCase)
{
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        bool less;
        bool equal;
    };
    // The last row uses 0x8E and 0x83, a lower and upper case pair beyond ASCII: the comparison
    // folds case by the Mac Roman table, not just from a to z.
    const Case cases[] = {
        {"case only", "abc", "ABC", false, true},
        {"last letter", "abc", "ABD", true, false},
        {"prefix first", "ab", "ABC", true, false},
        {"mac roman accents", "caf\x8E", "CAF\x83", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQNameObject::NameLess(MQNameObject(c.a), MQNameObject(c.b)), c.less);
        EXPECT_EQ(MQNameObject::NameEquals(MQNameObject(c.a), MQNameObject(c.b)), c.equal);
    }
}

TEST(MQStreamObjectVector, PlainStreamGoldenBytes)
{
    std::vector<MQNameObject> objects{MQNameObject("x"), MQNameObject("yz")};
    MQMemObject block;
    {
        // The inner scope ends the output stream before the block is examined.
        MQOStream out(block);
        MQStreamObjectVector<MQNameObject> view(&objects);
        out.WriteObject(view);
    }
    // The first four bytes are the length of what follows, 0x17 or 23: 4 for the count, 9 for x
    // and 10 for yz. Each element carries its own length too: x has 5, made of 4 bytes of text
    // length and 1 character.
    EXPECT_EQ(HexOf(block), "00 00 00 17 00 00 00 02 00 00 00 05 00 00 00 01 78 00 00 00 06 00 00 00 02 79 7A");

    std::vector<MQNameObject> back{MQNameObject("old")};
    MQIStream in(block);
    MQStreamObjectVector<MQNameObject> view(&back);
    in.ReadObject(view);
    EXPECT_EQ(Names(back), (std::vector<std::string>{"x", "yz"}));
}

TEST(MQStreamObjectVector, DataStreamAndTextElementsRoundTrip)
{
    std::vector<MQNameObject> objects{MQNameObject("one"), MQNameObject(""), MQNameObject("three")};
    std::vector<std::string> texts{"a", "", "ccc"};
    std::vector<MQString> coreTexts{"x", "yz"};
    std::vector<MQNameObject> emptyList;
    MQMemObject block;
    {
        MQODataStream out(block);
        MQStreamObjectVector<MQNameObject> a(&objects);
        MQStreamObjectVector<std::string> b(&texts);
        MQStreamObjectVector<MQNameObject> c(&emptyList);
        MQStreamObjectVector<MQString> d(&coreTexts);
        // The four records lie one after another and must be read in this order. A reader that
        // takes too much or too little from one of them spoils those behind it, the empty list
        // included.
        out.WriteObject(a);
        out.WriteObject(b);
        out.WriteObject(c);
        out.WriteObject(d);
    }
    std::vector<MQNameObject> objectsBack;
    std::vector<std::string> textsBack{"stale"};
    std::vector<MQNameObject> emptyBack{MQNameObject("stale")};
    std::vector<MQString> coreTextsBack;
    MQIDataStream in(block);
    MQStreamObjectVector<MQNameObject> a(&objectsBack);
    MQStreamObjectVector<std::string> b(&textsBack);
    MQStreamObjectVector<MQNameObject> c(&emptyBack);
    MQStreamObjectVector<MQString> d(&coreTextsBack);
    in.ReadObject(a);
    in.ReadObject(b);
    in.ReadObject(c);
    in.ReadObject(d);
    EXPECT_EQ(Names(objectsBack), Names(objects));
    EXPECT_EQ(textsBack, texts);
    EXPECT_TRUE(emptyBack.empty());
    EXPECT_EQ(coreTextsBack, coreTexts);
}

// A damaged count must neither make elements without end nor pad the
// vector with elements the record does not hold.
TEST(MQStreamObjectVector, DamagedCountsAreCaught)
{
    // x and yz as above, behind a count of the caller's choosing.
    auto record = [](const char* count) {
        return Bytes(std::string("00 00 00 17 ") + count + " 00 00 00 05 00 00 00 01 78 00 00 00 06 00 00 00 02 79 7A");
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool corrupted;
        std::vector<std::string> names;
    };
    // After the count 19 bytes remain, and the rows fit a minimum of 4 bytes for each element. A
    // count of 4 needs 16, is accepted, and reading stops after the two elements present; 5 needs
    // 20 and is refused. FF FF FF FE is -2 as a signed number and gives an empty list.
    const Case cases[] = {
        {"exact", record("00 00 00 02"), false, {"x", "yz"}},
        {"more than present", record("00 00 00 04"), false, {"x", "yz"}},
        {"fewer than present", record("00 00 00 01"), false, {"x"}},
        {"negative", record("FF FF FF FE"), false, {}},
        {"more than the record can hold", record("00 00 00 05"), true, {}},
        {"huge", record("7F FF FF FF"), true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block;
        streamtest::Load(block, c.bytes);
        std::vector<MQNameObject> back;
        MQStreamObjectVector<MQNameObject> view(&back);
        MQIStream in(block);
        if (c.corrupted) {
            // Caught by hand instead of with EXPECT_THROW because the message is checked as well;
            // ADD_FAILURE covers a read that returns without throwing.
            try {
                in.ReadObject(view);
                ADD_FAILURE() << "no error";
            } catch (const MQException& e) {
                EXPECT_EQ(e.GetMessage(), "Corrupted file");
            }
        } else {
            in.ReadObject(view);
            EXPECT_EQ(Names(back), c.names);
        }
    }
}

TEST(MQSet, UnknownNamesAreAddedAsIncluded)
{
    MQSet set;
    // Asking is not a pure query: an unknown name joins the set as included, and is kept in
    // capitals.
    EXPECT_TRUE(set.IsIncluded("Dialogue"));
    EXPECT_EQ(Members(set), "DIALOGUE+ ");

    // Remove does not erase the name but keeps it as not included. That is why ACTION holds its
    // place before SHOT when it is added again, and why a set can stream its excluded members.
    set.Remove("action");
    EXPECT_FALSE(set.IsIncluded("Action"));
    set.Add("ACTION");
    EXPECT_TRUE(set.IsIncluded("action"));
    set.SetIncluded("Shot", false);
    EXPECT_EQ(Members(set), "DIALOGUE+ ACTION+ SHOT- ");
}

TEST(MQSet, StreamsMembersInOrderAndReadingReplacesThem)
{
    MQSet set;
    set.Add("A");
    set.Remove("B");
    MQMemObject block;
    {
        MQOStream out(block);
        out.WriteObject(set);
    }
    MQSet back;
    // Must be gone after the read; a reader that merged would leave STALE+ in the list.
    back.Add("stale");
    MQIStream in(block);
    in.ReadObject(back);
    EXPECT_EQ(Members(back), "A+ B- ");
}

} // namespace
