// The stream object vectors of elements, runs and characters: a count and
// nested objects on the binary streams, named entries elsewhere.
#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObjectVector.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Gives the bytes a vector takes on a binary stream. The inner scope ends the stream before the
// block is read. The view only points at the vector, which must therefore outlive it.
template <class T>
std::string WrittenVector(const std::vector<T>& elements)
{
    MQMemObject block;
    {
        MQOStream out(block);
        const MQStreamObjectVector<T> view(&elements);
        out.WriteObject(view);
    }
    return streamtest::Content(block);
}

// Gives the bytes of one object written alone, from which the tests put together the expected form
// of a whole vector.
template <class T>
std::string WrittenObject(const T& object)
{
    MQMemObject block;
    {
        MQOStream out(block);
        out.WriteObject(object);
    }
    return streamtest::Content(block);
}

// Reads through a view bound to the local vector: the stream fills the vector by way of the view's
// pointer, and the vector is then returned.
template <class T>
std::vector<T> ReadVector(MQIStream& in)
{
    std::vector<T> elements;
    MQStreamObjectVector<T> view(&elements);
    in.ReadObject(view);
    return elements;
}

// A stream of named values that lacks some names.
class MissingKeysStream : public MQIStream {
public:
    MissingKeysStream(MQMemObject& block, std::set<std::string> missing) : MQIStream(block), mMissing(std::move(missing)) {}
    // Answering false reports the entry as absent. Nothing is read from the block here, so the
    // bytes of a skipped entry stay in place for the next one.
    bool BeginKey(const MQString& key) override { return mMissing.count(key.str()) == 0; }

private:
    std::set<std::string> mMissing;
};

} // namespace

TEST(MQScriptStreamVectors, BinaryFormIsACountAndNestedObjects)
{
    MQCharacter john("JOHN");
    john.SetActorName("A");
    const std::vector<MQCharacter> characters{john, MQCharacter("MARY")};
    const std::string bytes = WrittenVector(characters);
    // The body is a four-byte count, high byte first, followed by each object exactly as it is
    // written alone.
    const std::string body = streamtest::Bytes("00 00 00 02") + WrittenObject(characters[0]) + WrittenObject(characters[1]);
    // The leading length does not count itself: hexadecimal 25 is 37 bytes, 4 for the count and 33
    // for the two characters.
    EXPECT_EQ(streamtest::Hex(bytes), streamtest::Hex(streamtest::Bytes("00 00 00 25") + body));

    MQMemObject block;
    streamtest::Load(block, bytes);
    MQIStream in(block);
    const std::vector<MQCharacter> back = ReadVector<MQCharacter>(in);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].GetActorName(), "A");
    EXPECT_EQ(back[1].GetName(), "MARY");
    // Writing the result again and comparing the bytes also covers stored values that the checks
    // above do not ask for.
    EXPECT_EQ(WrittenVector(back), bytes);
}

TEST(MQScriptStreamVectors, ElementsAndRunsRoundTripOnTheDataStreams)
{
    std::vector<MQElement> elements;
    BuildElementTable(elements);
    // Only the last of the nine elements gets a tab name of its own, which is looked for again
    // after reading.
    elements[8].SetTabName("Cast");
    std::vector<MQSPParagraphRun> runs(2);
    runs[0].SetRange(MQRange(0, 12));
    runs[0].SetNumber("1");
    runs[1].SetRange(MQRange(12, 30));
    // The name is given in lower case and comes back as "ANN" below.
    runs[1].AddCastEntry("ann", "", true);
    runs[1].GetUserData()->Append("<U/>");

    MQMemObject block;
    {
        // Both vectors go into one block, one after the other, so they must be read back in the
        // same order.
        MQODataStream out(block);
        const MQStreamObjectVector<MQElement> a(&elements);
        const MQStreamObjectVector<MQSPParagraphRun> b(&runs);
        out.WriteObject(a);
        out.WriteObject(b);
    }
    std::vector<MQElement> elementsBack;
    // Starts with one run already in it while the other vector starts empty, so the read has to
    // replace old contents as well as fill an empty vector.
    std::vector<MQSPParagraphRun> runsBack{MQSPParagraphRun()};
    {
        MQIDataStream in(block);
        MQStreamObjectVector<MQElement> a(&elementsBack);
        MQStreamObjectVector<MQSPParagraphRun> b(&runsBack);
        in.ReadObject(a);
        in.ReadObject(b);
    }
    ASSERT_EQ(elementsBack.size(), 9u);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(elements[i].GetName());
        EXPECT_TRUE(elementsBack[i].Equals(elements[i]));
        // Compared separately, so the check holds whether or not Equals looks at the tab name.
        EXPECT_EQ(elementsBack[i].GetTabName(), elements[i].GetTabName());
    }
    // A stored tab name survives the vector it was read into.
    EXPECT_EQ(elementsBack[8].GetTabName(), "Cast");
    // Stops the test here on a wrong size, since the lines below index the second run.
    ASSERT_EQ(runsBack.size(), 2u);
    EXPECT_EQ(runsBack[0].GetNumber(), "1");
    EXPECT_EQ(runsBack[1].GetRange(), MQRange(12, 30));
    EXPECT_EQ(runsBack[1].GetCastList().front().name, "ANN");
    EXPECT_EQ(runsBack[1].GetUserData()->GetFragments(), std::vector<std::string>{"<U/>"});
}

TEST(MQScriptStreamVectors, AMissingEntryGivesADefaultElement)
{
    MQCharacter a("A");
    a.SetActorName("x");
    MQCharacter b("B");
    b.SetActorName("y");
    const std::vector<MQCharacter> characters{a, b, MQCharacter("C")};
    const std::string bytes = WrittenVector(characters);

    // With the second entry absent the count is still 3, so the second slot gets a default
    // character with an empty name. No bytes were used for it, so the third slot reads those of
    // "B" and "C" is never reached. Without a count no entry is read at all.
    struct Case {
        const char* label;
        std::set<std::string> missing;
        std::vector<std::string> names;
    } cases[] = {
        {"every entry there", {}, {"A", "B", "C"}},
        {"no second entry", {"Object_2"}, {"A", "", "B"}},
        {"no count", {"VectorSize"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MQMemObject block;
        streamtest::Load(block, bytes);
        MissingKeysStream in(block, c.missing);
        // The old entry must be gone in every case, also when the count is missing.
        std::vector<MQCharacter> back{MQCharacter("stale")};
        MQStreamObjectVector<MQCharacter> view(&back);
        in.ReadObject(view);
        std::vector<std::string> names;
        for (const MQCharacter& character : back)
            names.push_back(character.GetName());
        EXPECT_EQ(names, c.names);
    }
}

TEST(MQScriptStreamVectors, AnEmptyVectorEmptiesTheBoundOne)
{
    const std::vector<MQSPParagraphRun> none;
    const std::string bytes = WrittenVector(none);
    // Four bytes follow the length, and they are the count of zero.
    EXPECT_EQ(streamtest::Hex(bytes), "00 00 00 04 00 00 00 00");
    MQMemObject block;
    streamtest::Load(block, bytes);
    MQIStream in(block);
    // Three runs are there before the read, so an empty result shows that the vector was cleared
    // and not merely left alone.
    std::vector<MQSPParagraphRun> back(3);
    MQStreamObjectVector<MQSPParagraphRun> view(&back);
    in.ReadObject(view);
    EXPECT_TRUE(back.empty());
}
