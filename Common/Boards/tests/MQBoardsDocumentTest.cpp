// The real boards written with their script and read back: the stored
// places, stacking order and page goals come back on the same kinds of
// board, and a read board does not take in the script's other beats.
#include "Common/Boards/tests/StoryBoardsTestSupport.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/XMLFormat/MQSPXMLText.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLFactory.h"
#include "Common/XMLFormat/MQXMLScriptSections.h"

#include <gtest/gtest.h>

namespace {

// The document passes through memory as a string, so a test can write one script and read the text
// into another without a file.
class BoardsDocumentTest : public StoryBoardsTest {
protected:
    // The sections are prepared first, then the text content is written, and the remaining
    // sections follow it.
    static std::string Write(MQScript& from)
    {
        auto xml = MQXMLFactory::Get().NewXML();
        xml->CreateDocument("Marrowquill");
        MQXMLScriptSections sections(*xml, from);
        sections.PrepareForWriting();
        MQSPXMLText(*xml, from.GetText()).WriteContent("Content");
        sections.Write();
        MQMemObject block;
        {
            // The inner scope destroys the stream before the block is read, so nothing it might
            // still hold is missed.
            MQOStream out(block);
            xml->SaveToStream(out);
        }
        // The string is built from the block's length and does not rely on a closing zero.
        return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
    }
    // ASSERT_TRUE may only stand in a function returning void, so the result is handed over
    // through the script passed in.
    static void Read(const std::string& text, MQScript& into)
    {
        auto xml = MQXMLFactory::Get().NewXML();
        MQMemObject block;
        block.Write(text.data(), int32_t(text.size()));
        ASSERT_TRUE(xml->Parse(block));
        MQXMLScriptSections sections(*xml, into);
        sections.CheckStructure();
        // Reading is in two halves around the text content, and the order of these calls has to
        // match that.
        sections.ReadBeforeContent();
        MQSPXMLText(*xml, into.GetText()).ReadContent("Content");
        sections.ReadAfterContent();
    }
};

TEST_F(BoardsDocumentTest, TheBoardsComeBackAsTheyWereStored)
{
    Scenes(3, 2);
    BufferedChange();
    const auto first = OnBeatBoard(MQPoint(400, 300));
    const auto second = OnBeatBoard(MQPoint(40, 30), MQListItem::kStructurePoint);
    second->SetPageGoal(6);
    // The beat is subordinated to the goal it already has. The assertion below makes sure that
    // this has put it on the story map before anything is written.
    Manager().SubordinateItem(second->GetUUID(), second->GetSubordinateTo(), false);
    ASSERT_TRUE(map->HasItem(second->GetUUID()));
    const std::vector<MQUUID> order = beat->GetZOrder();
    const std::string written = Write(*script);

    auto back = std::make_unique<MQScript>(&undo);
    back->GetText().SetPageRect(MQRect(0, 0, 612, 192));
    Read(written, *back);
    // The casts give null for a board of another class, so the two checks below prove the kind as
    // well as the presence.
    auto beats = std::dynamic_pointer_cast<MQBeatDisplayBoard>(back->GetBoard(MQDisplayBoard::kBeatBoard, 0));
    auto story = std::dynamic_pointer_cast<MQStoryMapDisplayBoard>(back->GetBoard(MQDisplayBoard::kStoryMap, 0));
    ASSERT_NE(beats, nullptr);
    ASSERT_NE(story, nullptr);
    // Reading must fill the script's one beat board, not add a second.
    EXPECT_EQ(back->GetBoardCount(MQDisplayBoard::kBeatBoard), 1);
    EXPECT_EQ(beats->GetZOrder(), order);
    const auto rectOf = [&](const MQUUID& id) { return beats->GetItem(id)->GetRect(); };
    EXPECT_EQ(rectOf(first->GetUUID()), MQRect(400, 300, 240, 100));
    EXPECT_EQ(rectOf(second->GetUUID()), MQRect(40, 30, 240, 100));
    // The beat board never becomes smaller than a new one.
    EXPECT_EQ(beats->GetDisplayArea(), MQRect(0, 0, 24000, 10000));
    EXPECT_TRUE(story->HasItem(second->GetUUID()));
    EXPECT_EQ(story->GetListItem(second->GetUUID())->GetSubordinatePosition(), 6.0);
    // Loading finished: the read board keeps what it stored.
    MQNotificationCenter::GetInstance().PostNotification(MQString("Script is loaded"), back.get());
    EXPECT_EQ(beats->GetZOrder(), order);
    // The test lets go of its boards before the script they belong to. The lambda above holds the
    // beats pointer by reference and must not be called after this.
    beats.reset();
    story.reset();
    back.reset();
}

} // namespace
