// The scene scrap: script order, appending, empty headings, drop tests,
// the selection kept by a copy, the stream form and damaged bytes.
#include "Common/ScenePanes/tests/ScenePaneTestSupport.h"

#include "Common/ScriptDocuments/MQSceneCopyScrap.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"

#include <gtest/gtest.h>

namespace {

// Adds the ways into and out of a scrap that the tests share: scene headings chosen by index, and
// the scrap's bytes written to and read from memory.
class MQSceneCopyScrapTest : public ScenePaneTest {
public:
    // Keeps the order of the given indexes, so a test can hand over a selection that is out of
    // script order.
    MQScript::SceneList Refs(const std::vector<int>& indexes)
    {
        MQScript::SceneList refs;
        for (int i : indexes)
            refs.push_back(script->GetSceneHeading(i));
        return refs;
    }
    // Set by Bytes(), so it means nothing until that has run once. It counts the bytes that
    // precede the scrap's own data.
    inline static std::size_t header = 0;
    static std::string Bytes(const MQSceneCopyScrap& scrap)
    {
        MQMemObject memory;
        MQODataStream out(memory);
        // Measured after the stream is constructed and before the scrap writes, so it holds just
        // what the stream put there by itself.
        header = static_cast<std::size_t>(memory.GetLength());
        scrap.Write(out);
        return std::string(memory.GetDataConst(), static_cast<std::size_t>(memory.GetLength()));
    }
    static void ReadBytes(MQSceneCopyScrap& scrap, const std::string& bytes)
    {
        MQMemObject memory;
        memory.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        // Reading has to begin at the first byte, where the stream's header is. An exception from
        // Read() passes through to the caller.
        memory.SetPosition(0);
        MQIDataStream in(memory);
        scrap.Read(in);
    }
};

// The source indexes are kept in a sorted set, so 5, 2, 7 comes out as 2, 5, 7. Only the first
// three headings are compared, as the script's own eight follow the pasted ones.
TEST_F(MQSceneCopyScrapTest, ScenesPasteInScriptOrderWhateverTheSelectionOrder)
{
    Scenes(8);
    MQSceneCopyScrap scrap(*script, Refs({5, 2, 7}));
    EXPECT_EQ(scrap.GetSourceSceneIndexes(), (std::set<std::int32_t>{2, 5, 7}));
    scrap.PasteInto(*script, 0);
    const std::vector<std::string> headings = Headings();
    EXPECT_EQ(std::vector<std::string>(headings.begin(), headings.begin() + 3),
              (std::vector<std::string>{"INT. ROOM 2 - DAY", "INT. ROOM 5 - DAY", "INT. ROOM 7 - DAY"}));
}

TEST_F(MQSceneCopyScrapTest, AppendingAddsOneBreakAndNoEmptyParagraph)
{
    Scenes(2);
    // Taken before the paste, so the expected text is the old dump plus exactly two paragraphs; a
    // surplus break would show up as a further, empty entry.
    const std::string before = Dump();
    MQSceneCopyScrap scrap(*script, Refs({0}));
    scrap.PasteInto(*script, script->GetSceneCount());
    EXPECT_EQ(Dump(), before + " | Scene Heading:INT. ROOM 0 - DAY | Action:Action 0.");
    // A scrap without scenes changes nothing, not even the break.
    const std::string after = Content();
    MQSceneCopyScrap().PasteInto(*script, script->GetSceneCount());
    EXPECT_EQ(Content(), after);
}

TEST_F(MQSceneCopyScrapTest, AnEmptyHeadingPastesAsASceneHeading)
{
    Script({{"Scene Heading", "INT. ROOM - DAY"}, {"Action", "Rain."}, {"Scene Heading", ""}});
    script->RebuildSceneList();
    // The heading counts as a scene even without text. The test stops here otherwise, since
    // Refs({1}) needs a second scene.
    ASSERT_EQ(script->GetSceneCount(), 2);
    MQSceneCopyScrap scrap(*script, Refs({1}));
    ASSERT_EQ(scrap.GetSceneCount(), 1);
    scrap.PasteInto(*script, 0);
    EXPECT_EQ(Dump(), "Scene Heading: | Scene Heading:INT. ROOM - DAY | Action:Rain. | Scene Heading:");
}

// For scenes 2 and 3 the insertion points 2, 3 and 4 would all leave them where they are, so they
// are refused within the same script. Index 6, the count, is allowed and means the end; 7 is past
// it.
TEST_F(MQSceneCopyScrapTest, DropsOntoOrRightAfterTheScenesAreRefusedInTheirOwnScript)
{
    Scenes(6);
    MQSceneCopyScrap scrap(*script, Refs({2, 3}));
    MQScript other;
    for (std::uint32_t index = 0; index <= 7; ++index) {
        SCOPED_TRACE(index);
        const bool own = index <= 6 && index != 2 && index != 3 && index != 4;
        EXPECT_EQ(scrap.CanPasteAt(*script, 6, index, true), own);
        // Another script, or a drag the pane cannot vouch for: any index up to the count.
        EXPECT_EQ(scrap.CanPasteAt(other, 6, index, true), index <= 6);
        EXPECT_EQ(scrap.CanPasteAt(*script, 6, index, false), index <= 6);
    }
    // A scrap without scenes has nothing to drop, so even a valid index in another script is
    // refused.
    EXPECT_FALSE(MQSceneCopyScrap().CanPasteAt(other, 6, 0, false));
    EXPECT_NE(script->GetSceneScrapId(), other.GetSceneScrapId());
}

TEST_F(MQSceneCopyScrapTest, CopyingKeepsTheSelectionAndTheStreamFormRoundTrips)
{
    Scenes(4);
    // Set before the scrap is built, so the checks below would notice if copying the scenes moved
    // the selection.
    Text().SetSelection(MQRangeSpec(MQRange{5, 9}), 0);
    MQSceneCopyScrap scrap(*script, Refs({3, 1}));
    EXPECT_EQ(Text().SelectionRange().start, 5);
    EXPECT_EQ(Text().SelectionRange().end, 9);
    MQSceneCopyScrap read;
    ReadBytes(read, Bytes(scrap));
    EXPECT_EQ(read.GetSourceSceneIndexes(), scrap.GetSourceSceneIndexes());
    EXPECT_EQ(read.GetSourceScriptId(), script->GetSceneScrapId());
    EXPECT_TRUE(read.IsFromScript(*script));
    // The two scene collections are walked in step, and the texts rather than the objects are
    // compared, because reading creates new ones.
    auto a = scrap.GetScenes().begin();
    for (auto b = read.GetScenes().begin(); b != read.GetScenes().end(); ++a, ++b) {
        const auto text = [](const MQSceneCopyScrap::Scene& s) {
            return s.text->GetContent()->GetText(MQDocumentRangeSpec(), false, false).str();
        };
        EXPECT_EQ(text(b->second), text(a->second));
    }
}

TEST_F(MQSceneCopyScrapTest, DamagedBytesAreRefusedWhole)
{
    Scenes(3);
    // Two scenes are written, which the cases below rely on, and this call also sets header, which
    // withCount() needs.
    const std::string good = Bytes(MQSceneCopyScrap(*script, Refs({0, 2})));
    // The stream's header, then the count.
    const auto withCount = [&](const std::string& count) {
        // Replaces the four bytes of the count and leaves the rest as it was. The count is
        // big-endian: 00 00 00 03 claims 3 scenes where 2 were written.
        return good.substr(0, header) + count + good.substr(header + 4);
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"negative count", withCount(std::string("\xff\xff\xff\xff", 4))},
        {"count the bytes cannot hold", withCount(std::string("\x00\x10\x00\x00", 4))},
        {"one scene more than written", withCount(std::string("\x00\x00\x00\x03", 4))},
        {"no source id", good.substr(0, good.size() - 4)},
        {"nothing after the header", good.substr(0, header)},
    };
    // Cuts the bytes at about a dozen places. The bound keeps every cut shorter than the case that
    // lacks only the last four bytes.
    for (std::size_t cut = header + 1; cut + 4 < good.size(); cut += good.size() / 12)
        cases.push_back({"cut short", good.substr(0, cut)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQSceneCopyScrap scrap;
        // A failed read must leave the scrap as if new, with no scenes and the id -1, even when
        // the damage comes after scenes that could be read.
        EXPECT_THROW(ReadBytes(scrap, c.bytes), MQException);
        EXPECT_EQ(scrap.GetSceneCount(), 0);
        EXPECT_EQ(scrap.GetSourceScriptId(), -1);
    }
    MQSceneCopyScrap whole;
    // The undamaged bytes must still load; otherwise the refusals above would prove nothing about
    // the damage.
    ReadBytes(whole, good);
    EXPECT_EQ(whole.GetSceneCount(), 2);
}

} // namespace

namespace {

TEST_F(MQSceneCopyScrapTest, ScenesPastedBeforeAnEmptyLastHeadingGoBeforeIt)
{
    Script({{"Scene Heading", "INT. ROOM - DAY"}, {"Action", "Rain."}, {"Scene Heading", ""}});
    script->RebuildSceneList();
    // The heading has no text to recognise it by, so the title marks the scene. After the paste it
    // must be found at index 2, not on one of the pasted paragraphs.
    script->GetSceneHeading(1).SetTitle("Last");
    MQSceneCopyScrap scrap(*script, Refs({0}));
    scrap.PasteInto(*script, 1);
    EXPECT_EQ(Dump(), "Scene Heading:INT. ROOM - DAY | Action:Rain. | Scene Heading:INT. ROOM - DAY | Action:Rain. | "
                      "Scene Heading:");
    script->UpdateSceneList();
    ASSERT_EQ(script->GetSceneCount(), 3);
    EXPECT_EQ(script->GetSceneHeading(2).GetTitle(), "Last");
}

} // namespace
