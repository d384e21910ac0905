// Scene numbering over a fake script text: renumbering, numbers between
// numbered scenes in both schemes, next numbers, lookups, removal and the
// binary form.
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/ScriptModel/MQSceneNumberText.h"
#include "Common/ScriptModel/tests/StreamBytes.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQSubject.h"
#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/Framework/MQFontTable.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace streambytes;

namespace {

// Runs MQSceneNumberMgr over a script of ten-character paragraphs built from short codes, so
// expected numbers can be read as one line. The manager finds scene headings through the fake,
// looks at the numbers around them and writes new ones into runs, which the fake makes on demand.
// Numbers then shows the result. The later tests cover lookups, change posts, and the bytes and
// copies of the settings.
constexpr std::int32_t kScene = MQSceneNumberMgr::kSceneHeadingType;
constexpr std::int32_t kAction = 2;

// Paragraphs of ten characters each; a run per paragraph that has one.
class FakeScript : public MQSceneNumberText, public MQSubject {
public:
    // A paragraph can have a run whose texts are empty, so hasRun is kept apart from them. The
    // text at index 0 is the scene number; the other three are further kinds of text.
    struct Paragraph {
        std::int32_t type = 0;
        bool hasRun = false;
        std::array<std::string, 4> texts;
    };

    // "S" a scene heading, "a" action; a scene with a number is "S:12".
    explicit FakeScript(const std::vector<std::string>& layout)
    {
        for (const std::string& p : layout) {
            Paragraph paragraph;
            paragraph.type = p[0] == 'S' ? kScene : kAction;
            // Anything after the colon becomes the number, so "S:12" gives a run with 12, while a
            // bare "S" gets no run.
            if (p.size() > 2) {
                paragraph.hasRun = true;
                paragraph.texts[0] = p.substr(2);
            }
            paragraphs.push_back(paragraph);
        }
    }

    std::int32_t GetTextLength() const override { return static_cast<std::int32_t>(paragraphs.size()) * 10; }
    std::int32_t GetSelectionStart() const override { return selection; }
    MQRange GetParagraphRange(std::int32_t offset) const override
    {
        // An offset at the very end falls into the last paragraph: with five paragraphs, 50
        // becomes 49 and gives 40 to 50. The script must have at least one paragraph.
        const std::int32_t start = std::min(offset, GetTextLength() - 1) / 10 * 10;
        return MQRange(start, start + 10);
    }
    std::int32_t GetElementTypeAt(std::int32_t offset) const override { return At(offset).type; }
    std::int32_t FindNextParagraphWithElement(std::int32_t offset, std::int32_t type) const override
    {
        // The search starts with the paragraph after the one at the offset, so a caller has to
        // check the current paragraph itself; -1 means that none follows.
        for (std::size_t i = static_cast<std::size_t>(offset / 10) + 1; i < paragraphs.size(); ++i) {
            if (paragraphs[i].type == type)
                return static_cast<std::int32_t>(i) * 10;
        }
        return -1;
    }
    std::int32_t GetRunCount() const override { return static_cast<std::int32_t>(Runs().size()); }
    MQRange GetRunRange(std::int32_t index) const override
    {
        // Run indexes count only the paragraphs that have a run: in "a", "S:7" run 0 is paragraph
        // 1.
        const std::int32_t p = Runs()[static_cast<std::size_t>(index)];
        return MQRange(p * 10, p * 10 + 10);
    }
    std::string GetRunText(std::int32_t index, std::uint32_t kind) const override
    {
        return paragraphs[static_cast<std::size_t>(Runs()[static_cast<std::size_t>(index)])].texts[kind];
    }
    void SetRunText(std::int32_t index, std::uint32_t kind, const std::string& text) override
    {
        paragraphs[static_cast<std::size_t>(Runs()[static_cast<std::size_t>(index)])].texts[kind] = text;
    }
    std::int32_t FindRunAt(std::int32_t offset) const override
    {
        const std::vector<std::int32_t> runs = Runs();
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i] == offset / 10)
                return static_cast<std::int32_t>(i);
        }
        return -1;
    }
    std::int32_t CreateRunAt(std::int32_t offset) override
    {
        paragraphs[static_cast<std::size_t>(offset / 10)].hasRun = true;
        // Looked up afresh after the run is made, because its index depends on how many runs come
        // before it.
        return FindRunAt(offset);
    }
    MQSubject* GetSubject() override { return this; }

    // The scene numbers in order, "-" for an unnumbered scene.
    std::string Numbers() const
    {
        std::string out;
        for (const Paragraph& p : paragraphs) {
            if (p.type != kScene)
                continue;
            // A scene without a run and one with an empty number both show as a dash.
            out += (out.empty() ? "" : " ") + (p.texts[0].empty() ? std::string("-") : p.texts[0]);
        }
        return out;
    }

    std::vector<Paragraph> paragraphs;
    std::int32_t selection = -1;

private:
    const Paragraph& At(std::int32_t offset) const
    {
        return paragraphs[static_cast<std::size_t>(GetParagraphRange(offset).start / 10)];
    }
    // Built anew on each call, so making a run early in the script shifts the indexes of all later
    // ones, and an index kept from before then points elsewhere.
    std::vector<std::int32_t> Runs() const
    {
        std::vector<std::int32_t> runs;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            if (paragraphs[i].hasRun)
                runs.push_back(static_cast<std::int32_t>(i));
        }
        return runs;
    }
};

class PostCounter : public MQObserver {
public:
    // Observes by notification name, so create it before the action whose posts are to be counted.
    explicit PostCounter(const char* name) { MQNotificationCenter::GetInstance().AddObserver(this, name); }
    void Notify(const MQNotification&) override { ++count; }
    int count = 0;
};

} // namespace

TEST(MQSceneNumberMgrTest, RenumberingFromAStartText)
{
    for (const char* start : {"1", "A1", "101"}) {
        SCOPED_TRACE(start);
        FakeScript script({"a", "S:7", "a", "S", "S:2", "a", "S"});
        MQSceneNumberMgr mgr(MQSceneNumberMgr::kSuffixScheme, &script);
        // With false the old numbers 7 and 2 are overwritten too. The start text sets the pattern
        // and only its number part counts up: A1 is followed by A2, not B1.
        mgr.NumberParagraphs(kScene, false, start, 0);
        const std::string s(start);
        const std::string expected = s == "1" ? "1 2 3 4" : s == "A1" ? "A1 A2 A3 A4" : "101 102 103 104";
        EXPECT_EQ(script.Numbers(), expected);
    }
}

TEST(MQSceneNumberMgrTest, RenumberingStartsAtTheSceneHoldingTheCaret)
{
    FakeScript script({"S:1", "a", "S:2", "a", "S:3"});
    // Offset 35 is in the action under the heading at 20, so numbering starts at that heading, and
    // the first scene keeps its 1.
    script.selection = 35;
    MQSceneNumberMgr mgr(MQSceneNumberMgr::kSuffixScheme, &script);
    mgr.NumberParagraphs(kScene, false, "20", 35);
    EXPECT_EQ(script.Numbers(), "1 20 21");
}

TEST(MQSceneNumberMgrTest, NumbersForNewScenesBetweenNumberedOnes)
{
    struct Case {
        const char* name;
        std::int32_t scheme;
        std::vector<std::string> layout;
        const char* expected;
    };
    // A new number must sort between its neighbours without changing them. Scheme 0 adds letters
    // after the number and scheme 1 before it. Between 5 and 5A the next letter is already taken,
    // so a lowercase a goes in front of it, giving 5aA, and between 5 and 5aA one more gives 5aaA.
    // With no numbered scene behind it, the number itself counts up and letters stay: 12A is
    // followed by 13A. The long numbers go past 32 bits.
    const Case cases[] = {
        {"between 5 and 6, suffixed", 0, {"S:5", "S", "S:6"}, "5 5A 6"},
        {"between 5 and 6, prefixed", 1, {"S:5", "S", "S:6"}, "5 A6 6"},
        {"between 5A and 6", 0, {"S:5", "S:5A", "S", "S:6"}, "5 5A 5B 6"},
        {"between 5 and 5A", 0, {"S:5", "S", "S:5A", "S:6"}, "5 5aA 5A 6"},
        {"between 5 and 5aA", 0, {"S:5", "S", "S:5aA"}, "5 5aaA 5aA"},
        {"between 5A and 5B", 0, {"S:5A", "S", "S:5B"}, "5A 5AA 5B"},
        {"between 5AA and 5B", 0, {"S:5AA", "S", "S:5B"}, "5AA 5AB 5B"},
        {"between 12.3 and 12.5", 0, {"S:12.3", "S", "S:12.5"}, "12.3 12.3A 12.5"},
        {"between A6 and 6, prefixed", 1, {"S:A6", "S", "S:6"}, "A6 B6 6"},
        {"between 5 and A6, prefixed", 1, {"S:5", "S", "S:A6"}, "5 AA6 A6"},
        {"between AA6 and A6, prefixed", 1, {"S:AA6", "S", "S:A6"}, "AA6 BA6 A6"},
        {"after the last numbered 12", 0, {"S:12", "S"}, "12 13"},
        {"after the last numbered 12A", 0, {"S:12A", "S"}, "12A 13A"},
        {"after A12", 0, {"S:A12", "S"}, "A12 A13"},
        {"after 12.3", 0, {"S:12.3", "S"}, "12.3 12.4"},
        {"after A", 0, {"S:A", "S"}, "A A1"},
        {"two new scenes between", 0, {"S:5", "S", "S", "S:6"}, "5 5A 5B 6"},
        {"before the first numbered scene at the start, suffixed", 0, {"S", "S:1", "S:2", "S:3"}, "A1 1 2 3"},
        {"before the first numbered scene at the start, prefixed", 1, {"S", "S:1", "S:2", "S:3"}, "A1 1 2 3"},
        {"before the first numbered scene after an action", 0, {"a", "S", "a", "S:1", "S:2"}, "A1 1 2"},
        {"before a first scene A1", 0, {"S", "S:A1", "S:1"}, "AA1 A1 1"},
        {"after 99999999999", 0, {"S:99999999999", "S", "S"}, "99999999999 100000000000 100000000001"},
        {"after 2147483647", 0, {"S:2147483647", "S"}, "2147483647 2147483648"},
        {"between 99999999999 and 100000000000", 0, {"S:99999999999", "S", "S:100000000000"},
         "99999999999 99999999999A 100000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScript script(c.layout);
        MQSceneNumberMgr mgr(c.scheme, &script);
        mgr.NumberParagraphs(kScene, true, "1", 0);
        // In the row with two new scenes the second builds on the number just given to the first,
        // so 5A is followed by 5B.
        EXPECT_EQ(script.Numbers(), c.expected);
    }
}

TEST(MQSceneNumberMgrTest, NumberingOnlyUnnumberedFromTheCaretKeepsNumbersApart)
{
    // The walk starts at the new scene the caret is in, after scene 2.
    FakeScript script({"S:1", "S:2", "S", "S:3"});
    script.selection = 20;
    MQSceneNumberMgr mgr(MQSceneNumberMgr::kSuffixScheme, &script);
    // The start text 1 is not used here: the new scene takes its number from scene 2 before the
    // caret and scene 3 after it.
    mgr.NumberParagraphs(kScene, true, "1", 20);
    EXPECT_EQ(script.Numbers(), "1 2 2A 3");
}

TEST(MQSceneNumberMgrTest, NumberingOnlyUnnumberedWithNothingNumbered)
{
    FakeScript script({"a", "S", "a", "S", "S"});
    MQSceneNumberMgr mgr(MQSceneNumberMgr::kSuffixScheme, &script);
    // With no numbers to build on, the start text is used, and the rest count up from 7.
    mgr.NumberParagraphs(kScene, true, "7", 0);
    EXPECT_EQ(script.Numbers(), "7 8 9");
}

TEST(MQSceneNumberMgrTest, LookupsByParagraphAndNumber)
{
    FakeScript script({"a", "S:12", "a", "S:12A", "a"});
    MQSceneNumberMgr mgr(MQSceneNumberMgr::kSuffixScheme, &script);
    // No heading comes before offset 5, so the number is empty. Later offsets take the number of
    // the nearest heading above them.
    EXPECT_EQ(mgr.GetSceneNumberOfParagraph(5), "");
    EXPECT_EQ(mgr.GetSceneNumberOfParagraph(25), "12");
    EXPECT_EQ(mgr.GetSceneNumberOfParagraph(45), "12A");
    EXPECT_EQ(mgr.FindSceneHeadingParagraph(29), 10);
    // A trailing dot in the number sought is ignored, but case is not: 12a does not find 12A.
    EXPECT_EQ(mgr.FindParagraphByNumber(0, "12."), 10);
    EXPECT_EQ(mgr.FindParagraphByNumber(0, "12a"), -1);
    EXPECT_EQ(mgr.FindParagraphByNumber(0, "12A"), 30);
    // From offset 20 the search goes forward with true, to 12A at 30, and back with false, to 12
    // at 10.
    EXPECT_EQ(mgr.GetParDataInfo(0, 20, true, kScene).text, "12A");
    EXPECT_EQ(mgr.GetParDataInfo(0, 20, false, kScene).offset, 10);
    // The actions at 0 and 20 have no run, so they give no result.
    EXPECT_EQ(mgr.GetParDataInfo(0, 20, false, kAction).offset, -1);

    // Offset 45 is in the action after the heading at 30, and the number goes to that heading.
    mgr.SetSceneNumberOfParagraph("99", 45);
    EXPECT_EQ(script.Numbers(), "12 99");
    // An empty text on a paragraph without a run makes no run.
    mgr.SetSceneNumber(1, "", 0);
    EXPECT_FALSE(script.paragraphs[0].hasRun);
    mgr.SetSceneNumber(1, "Label", 0);
    EXPECT_EQ(mgr.GetSceneNumberText(1, 3), "Label");
    // Kinds run from 0 to 3. Reading kind 4 gives an empty text and writing it does nothing, so
    // the script is never asked for a text it has no place for.
    EXPECT_EQ(mgr.GetSceneNumberText(4, 3), "");
    mgr.SetSceneNumber(4, "ignored", 0);
    EXPECT_TRUE(mgr.HasNumbers(1));
    EXPECT_FALSE(mgr.HasNumbers(2));
}

TEST(MQSceneNumberMgrTest, RemoveNumbersPostsOnce)
{
    FakeScript script({"S:1", "a", "S:2", "S:3"});
    MQSceneNumberMgr mgr(MQSceneNumberMgr::kSuffixScheme, &script);
    PostCounter posts(MQNotificationNames::kSceneNumbersChanged);
    // Three numbers go but one notification is posted for the whole change; renumbering below adds
    // one more.
    mgr.RemoveNumbers(kScene);
    EXPECT_FALSE(mgr.HasNumbers(0));
    EXPECT_EQ(posts.count, 1);
    mgr.NumberParagraphs(kScene, false, "1", 0);
    EXPECT_EQ(posts.count, 2);
    EXPECT_EQ(script.Numbers(), "1 2 3");
    mgr.RemoveNumbers(MQSceneNumberMgr::kAnyElement);
    EXPECT_EQ(script.Numbers(), "- - -");
}

TEST(MQSceneNumberMgrTest, BinaryFormAndCopies)
{
    MQFontTable::SetFamilySource([] { return std::vector<std::string>{"Courier Marrowquill"}; });
    FakeScript script({"S"});
    MQSceneNumberMgr mgr(MQSceneNumberMgr::kPrefixScheme, &script);
    EXPECT_EQ(mgr.LeftLocation, 54);
    EXPECT_EQ(mgr.RightLocation, 531);
    mgr.ShowNumbersOnRight = false;
    mgr.LeftLocation = 60;
    mgr.SetFontSettings(MQFontSpec("No Such Family", 10, 0, MQColor::kBlack, MQColor::kWhite, 0, 0));
    // The list has a single family, so an unknown name is replaced by it when the settings are
    // taken.
    EXPECT_EQ(mgr.GetFontSpec().GetName(), "Courier Marrowquill");

    // The framed font, the flags for left and right, then the two locations; only the right flag
    // and the left location differ from the defaults.
    const std::string expected =
        Framed(Bytes(mgr.GetFontSpec())) + Flag(true) + Flag(false) + I32(60) + I32(531);
    EXPECT_EQ(Hex(Bytes(mgr)), Hex(expected));
    // Made with the other scheme, so a scheme taken from the bytes would show.
    MQSceneNumberMgr read(MQSceneNumberMgr::kSuffixScheme, &script);
    ReadBytes(read, expected);
    EXPECT_FALSE(read.ShowNumbersOnRight);
    EXPECT_EQ(read.LeftLocation, 60);
    EXPECT_EQ(read.GetFontSpec().GetSize(), 10);
    // The scheme is not streamed.
    EXPECT_EQ(read.GetNumberScheme(), MQSceneNumberMgr::kSuffixScheme);

    const auto copy = mgr.Clone();
    EXPECT_EQ(copy->GetNumberScheme(), MQSceneNumberMgr::kPrefixScheme);
    EXPECT_EQ(copy->LeftLocation, 60);
    // The copy has its own settings but points to the same script, which must outlive both.
    EXPECT_EQ(copy->GetText(), &script);
    // The family source is shared by the whole process, so it is cleared for the tests that
    // follow.
    MQFontTable::SetFamilySource(nullptr);
}
