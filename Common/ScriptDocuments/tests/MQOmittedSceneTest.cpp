// Omitted scenes in a real script text: omitting and restoring scenes,
// the object's stored form, and how the script text's embedded-object
// handler measures, draws and answers clicks for it.
#include "Common/ScriptDocuments/MQEmbeddedMQTextMsgHandler.h"
#include "Common/ScriptDocuments/MQEmbeddedOmittedScene.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/tests/EmbeddedBlockTestSupport.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/ScriptModel/MQScriptNoteWindow.h"
#include "Common/ScriptModel/MQScriptNoteWindowFactory.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/MQRegion.h"
#include "Common/Framework/tests/MQTestGraphicsImp.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the object each window was shown.
class RecordingWindow : public MQScriptNoteWindow {
public:
    explicit RecordingWindow(std::vector<TeMemRef>& shown) : mShown(shown) {}
    void Show(MQScriptNoteMgr* manager, std::shared_ptr<MQEmbeddedTextRef> object, const MQRect& anchor) override
    {
        // The object is recorded before std::move passes it on, since the moved-from pointer is
        // empty afterwards. A null object is recorded as kTeNoBlock.
        mShown.push_back(object ? object->GetEngineEmbed() : kTeNoBlock);
        MQScriptNoteWindow::Show(manager, std::move(object), anchor);
    }
    void Close() override {}
    MQRect GetFrame() const override { return {}; }
    void SetFrame(const MQRect&) override {}

private:
    std::vector<TeMemRef>& mShown;
};

class RecordingWindows : public MQScriptNoteWindowFactory {
public:
    explicit RecordingWindows(std::vector<TeMemRef>& shown) : mShown(shown) {}
    std::unique_ptr<MQScriptNoteWindow> NewScriptNoteWindow() override
    {
        return std::make_unique<RecordingWindow>(mShown);
    }

private:
    std::vector<TeMemRef>& mShown;
};

std::string PlainText(const MQTelaText& text)
{
    return text.GetText(MQRangeSpec(text.DocumentRange()), false, false).str();
}

} // namespace

class MQOmittedSceneTest : public ScriptTextTest {
public:
    // Gives the paragraphs as element:text joined by bars, with [OS] where an omitted scene's
    // object stands.
    std::string Blocks() { return DumpWithBlocks(Text(), kMQEmbedOmittedScene, "[OS]"); }
    // The offset may lie inside the scene's heading: the omission test passes 19 for a heading
    // that starts at 18, and it still finds the same scene once that scene is omitted.
    MQSceneRef Scene(std::int32_t offset) { return MQSceneRef{offset, &Text()}; }
    MQEmbeddedMQTextMsgHandler& Handler()
    {
        return dynamic_cast<MQEmbeddedMQTextMsgHandler&>(*Text().GetEmbeddedMsgHandler());
    }
    TeMemRef ObjectAt(std::int32_t offset) { return Text().GetEmbeddedRefAt(offset).GetEngineEmbed(); }

    // With its returns the first scene takes 7 + 6 + 5 = 18 characters, so it covers 0 to 18 and
    // EXT. B begins at 18. Offsets in the tests below rest on these lengths.
    const std::vector<std::pair<std::string, std::string>> twoScenes{{"Scene Heading", "INT. A"},
                                                                      {"Action", "Rain."},
                                                                      {"Action", "Sun."},
                                                                      {"Scene Heading", "EXT. B"},
                                                                      {"Action", "Wind."}};
};

TEST_F(MQOmittedSceneTest, OmitLeavesOneParagraphAndUnomitRestoresTheScene)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> paragraphs;
        std::int32_t scene;
        const char* omitted;
    };
    const Case cases[] = {
        {"a scene in the middle", twoScenes, 0, "Scene Heading:[OS]OMITTED | Scene Heading:EXT. B | Action:Wind."},
        {"the last scene without a final return", twoScenes, 19,
         "Scene Heading:INT. A | Action:Rain. | Action:Sun. | Scene Heading:[OS]OMITTED"},
        {"a last scene of one paragraph", {{"Scene Heading", "INT. A"}, {"Action", "x"}, {"Scene Heading", "EXT. B"}},
         9, "Scene Heading:INT. A | Action:x | Scene Heading:[OS]OMITTED"},
        {"a scene of one paragraph in the middle",
         {{"Scene Heading", "INT. A"}, {"Scene Heading", "EXT. B"}, {"Action", "x"}}, 0,
         "Scene Heading:[OS]OMITTED | Scene Heading:EXT. B | Action:x"},
        // The empty paragraph that ends the script stays out of the scene
        // with its element: no scene is added.
        {"the last scene ending in a return", {{"Scene Heading", "INT. A"}, {"Action", "x"}, {"Action", ""}}, 0,
         "Scene Heading:[OS]OMITTED | Action:"},
        {"the last of two scenes ending in a return",
         {{"Scene Heading", "INT. A"}, {"Action", "y"}, {"Scene Heading", "INT. B"}, {"Action", "x"}, {"Action", ""}},
         9, "Scene Heading:INT. A | Action:y | Scene Heading:[OS]OMITTED | Action:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Google Test has run SetUp once already; running it again gives each case its own start
        // instead of the text the case before it left.
        SetUp();
        Script(c.paragraphs);
        const std::string before = Content();
        const std::string beforeBlocks = Blocks();
        // The title is set after Content is taken, yet the restored text compares equal to it. So
        // that dump does not show the title, and only the title checks cover it.
        Scene(c.scene).SetTitle("The storm");
        Text().GetScript()->RebuildSceneList();
        const std::int32_t scenes = Text().GetScript()->GetSceneCount();
        Scene(c.scene).Omit();
        // The list is rebuilt before each count, so the count reflects the text as it now stands.
        // An omitted scene still counts as one scene.
        Text().GetScript()->RebuildSceneList();
        EXPECT_EQ(Text().GetScript()->GetSceneCount(), scenes);
        EXPECT_EQ(Blocks(), c.omitted);
        EXPECT_TRUE(Scene(c.scene).IsOmitted());
        EXPECT_EQ(Scene(c.scene).GetPageLengthText(), "0");
        EXPECT_EQ(Scene(c.scene).GetTitle(), "The storm");

        Scene(c.scene).Unomit();
        EXPECT_EQ(Content(), before);
        EXPECT_EQ(Blocks(), beforeBlocks);
        EXPECT_FALSE(Scene(c.scene).IsOmitted());
        EXPECT_EQ(Scene(c.scene).GetTitle(), "The storm");
    }
}

TEST_F(MQOmittedSceneTest, UnomitDropsDeletionRunsInsideTheRestoredScene)
{
    Script(twoScenes);
    Scene(0).Omit();
    MQDeletionMgr& deletions = Text().GetDeletionMgr();
    ASSERT_TRUE(deletions.GetDeletionRuns().empty());
    // Once restored, the scene covers 18 characters: a deletion at 4 falls inside it, one at 25,
    // where Wind. starts again, does not. Since the list was empty before, the final count of one
    // can only be the second.
    deletions.AddDeletion(1, 4);
    deletions.AddDeletion(2, 25);
    Scene(0).Unomit();
    // The scene came back over 0..18: the run there goes, the later one stays.
    EXPECT_FALSE(deletions.FindDeletionInRange(MQDeletionMgr::kAnyRevision, MQRange{0, 18}).has_value());
    EXPECT_EQ(deletions.GetDeletionRuns().size(), 1u);
}

TEST_F(MQOmittedSceneTest, NotesOfTheSceneStayOnItsPlaceholder)
{
    Script(twoScenes);
    // Offset 7 is the start of Rain., so the note belongs to a paragraph in the middle of the
    // scene, not to its heading.
    MQSPParagraphRun* run = Text().GetSPParagraphDataMgr().AddRunAt(MQTextPosition(7));
    run->SetRange(Text().ParagraphRangeAt(7));
    run->AddScriptNoteId(5);
    Scene(0).Omit();
    const MQSPParagraphRun* onPlaceholder = Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(0));
    ASSERT_NE(onPlaceholder, nullptr);
    EXPECT_EQ(onPlaceholder->GetScriptNoteIds(), (std::vector<std::int32_t>{5}));
    Scene(0).Unomit();
    // The note is not looked for at 7 again: after restoring it stays with the scene's first
    // paragraph, now the heading.
    const MQSPParagraphRun* onHeading = Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(0));
    ASSERT_NE(onHeading, nullptr);
    EXPECT_EQ(onHeading->GetScriptNoteIds(), (std::vector<std::int32_t>{5}));
}

TEST_F(MQOmittedSceneTest, StoredFormKeepsTextAndFrameAndRefusesDamage)
{
    Script(twoScenes);
    MQEmbeddedOmittedScene scene;
    scene.SetText(*Text().CopyRange(MQRangeSpec(0, 18)));
    scene.SetFrame(MQRect(1, 2, 30, 40));
    const std::string bytes = NestedBytes(scene);
    // The record ends with the frame, four numbers in 16 bytes, and 44 zero bytes after it; the
    // record without a frame below is cut by these sizes.
    EXPECT_EQ(bytes.substr(bytes.size() - 44), std::string(44, '\0'));

    MQEmbeddedOmittedScene read;
    ReadNested(bytes, read);
    EXPECT_EQ(NestedBytes(read), bytes);
    EXPECT_EQ(PlainText(*read.GetText()), "INT. A\rRain.\rSun.\r");
    EXPECT_EQ(read.GetFrame(), MQRect(1, 2, 30, 40));

    // A record that ends after the text keeps the frame it had.
    std::string noFrame = bytes.substr(0, bytes.size() - 44 - 16);
    // The first four bytes hold the length of the rest. They must be corrected after a cut, or the
    // record would claim more bytes than it has.
    SetNestedLength(noFrame, noFrame.size() - 4);
    MQEmbeddedOmittedScene short_;
    short_.SetFrame(MQRect(5, 5, 5, 5));
    ReadNested(noFrame, short_);
    EXPECT_EQ(PlainText(*short_.GetText()), "INT. A\rRain.\rSun.\r");
    EXPECT_EQ(short_.GetFrame(), MQRect(5, 5, 5, 5));

    // Cut inside the text or before it: refused, the object unchanged.
    for (std::size_t keep = 0; keep < noFrame.size() - 4; keep += 3) {
        SCOPED_TRACE(keep);
        std::string cut = bytes.substr(0, 4 + keep);
        SetNestedLength(cut, keep);
        MQEmbeddedOmittedScene target;
        EXPECT_THROW(ReadNested(cut, target), MQException);
        EXPECT_EQ(target.GetText()->GetTextLength(), 0);
    }
    std::string otherKind = bytes;
    // The length is still right here, so the refusal comes from the changed byte alone.
    otherKind[7] = 3;
    MQEmbeddedOmittedScene target;
    EXPECT_THROW(ReadNested(otherKind, target), MQException);

    // An omitted scene inside an omitted scene is no scene.
    Scene(0).Omit();
    MQEmbeddedOmittedScene nested;
    // The first three characters take in the placeholder's object, so the new scene's text holds
    // an omitted scene of its own.
    nested.SetText(*Text().CopyRange(MQRangeSpec(0, 3)));
    EXPECT_THROW(ReadNested(NestedBytes(nested), target), MQException);
}

TEST_F(MQOmittedSceneTest, HandlerMeasuresDrawsAndAnswersClicks)
{
    Script(twoScenes);
    Scene(0).Omit();
    const TeMemRef object = ObjectAt(0);
    ASSERT_NE(object, kTeNoBlock);
    std::vector<std::string> log;
    MQGraphics graphics(new LineRecorder(log));

    EXPECT_EQ(Handler().Measure(kMQEmbedOmittedScene, Text(), object, 0), MQDimension(12, 12));
    EXPECT_EQ(Handler().GetDescent(Text(), object, 0), 2);
    // The box is followed by six upright lines from x 13 to 18, each one pixel shorter at both
    // ends than the one before: 20 to 30, then 21 to 29, down to the single point 18,25. Together
    // they fill a triangle pointing right.
    Handler().Draw(kMQEmbedOmittedScene, nullptr, Text(), object, graphics, MQRect(10, 20, 12, 12));
    EXPECT_EQ(log, (std::vector<std::string>{"box", "13,20-13,30", "14,21-14,29", "15,22-15,28", "16,23-16,27",
                                             "17,24-17,26", "18,25-18,25"}));

    // Hidden, the object stays in the text but takes no room and draws nothing. The log is cleared
    // first, since it still holds the lines drawn above.
    Text().GetScriptNoteMgr().SetOmittedScenesHidden(true);
    log.clear();
    EXPECT_EQ(Handler().Measure(kMQEmbedOmittedScene, Text(), object, 0), MQDimension(0, 0));
    Handler().Draw(kMQEmbedOmittedScene, nullptr, Text(), object, graphics, MQRect(10, 20, 12, 12));
    EXPECT_TRUE(log.empty());
    Text().GetScriptNoteMgr().SetOmittedScenesHidden(false);

    // A text that is no script text gets the plain answers.
    MQTelaText plain(nullptr, nullptr);
    EXPECT_EQ(Handler().Measure(kMQEmbedOmittedScene, plain, object, 0), MQDimension(0, 0));
    Handler().Draw(kMQEmbedOmittedScene, nullptr, plain, object, graphics, MQRect(10, 20, 12, 12));
    EXPECT_TRUE(log.empty());

    Handler().Click(kMQEmbedOmittedScene, Text(), object, 0, false);
    EXPECT_EQ(Text().SelectionRange(), (MQRange{0, 2}));
    EXPECT_EQ(Handler().TakePendingMouseAction(), nullptr);

    // A double click leaves the edit action; it asks, and the second button restores.
    Handler().Click(kMQEmbedOmittedScene, Text(), object, 0, true);
    std::unique_ptr<MQMouseAction> action = Handler().TakePendingMouseAction();
    ASSERT_NE(action, nullptr);
    // The answer is queued before Perform because the dialog is asked inside it.
    dialogs->answers.push_back(2);
    action->Perform();
    EXPECT_EQ(Blocks(), "Scene Heading:INT. A | Action:Rain. | Action:Sun. | Scene Heading:EXT. B | Action:Wind.");
}

TEST_F(MQOmittedSceneTest, UnomitsFirstButtonShowsTheScenesText)
{
    Script(twoScenes);
    Scene(0).Omit();
    std::vector<TeMemRef> shown;
    // The factory is installed globally, so it must be in place before Unomit opens a window and
    // is removed again at the end of the test.
    MQScriptNoteWindowFactory::SetInstance(std::make_unique<RecordingWindows>(shown));
    dialogs->answers.push_back(1);
    Text().Unomit(MQRangeSpec(0));
    EXPECT_EQ(shown, (std::vector<TeMemRef>{ObjectAt(0)}));
    EXPECT_TRUE(Scene(0).IsOmitted());
    // With the third answer the scene stays omitted too, so of the three only the second restores
    // it.
    dialogs->answers.push_back(3);
    Text().Unomit(MQRangeSpec(0));
    EXPECT_TRUE(Scene(0).IsOmitted());
    // The window refers to the local vector, so it is closed and the factory deleted before shown
    // goes out of scope.
    Text().GetScriptNoteMgr().CloseNoteWindow();
    MQScriptNoteWindowFactory::DeleteInstance();
}
