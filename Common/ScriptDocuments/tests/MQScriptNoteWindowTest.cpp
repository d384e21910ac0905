// The omitted-scene text window in a screenplay document, with a window
// that keeps its frame in memory: where it opens, when its text reaches
// the scene, and the undo step and modified mark a written-back edit gives.
#include "Common/ScriptDocuments/MQEmbeddedOmittedScene.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/ScriptModel/MQScriptNoteWindow.h"
#include "Common/ScriptModel/MQScriptNoteWindowFactory.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/tests/AppTestSupport.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Shared by the fixture, the factory and the windows. It lives in the fixture, so the counts can
// still be read after a window is gone, and a test sets obscured to decide what the next window
// reports.
struct WindowLog {
    bool obscured = false;
    int made = 0;
    int closed = 0;
};

class MemoryNoteWindow : public MQScriptNoteWindow {
public:
    explicit MemoryNoteWindow(WindowLog& log) : mLog(log) {}
    void Close() override { ++mLog.closed; }
    MQRect GetFrame() const override { return frame; }
    void SetFrame(const MQRect& value) override { frame = value; }
    bool IsFrameObscured(const MQRect&) const override { return mLog.obscured; }

    // Open to the tests, which assign to it to play the part of a user who moves or resizes the
    // window.
    MQRect frame;

private:
    WindowLog& mLog;
};

class MemoryWindows : public MQScriptNoteWindowFactory {
public:
    explicit MemoryWindows(WindowLog& log) : mLog(log) {}
    std::unique_ptr<MQScriptNoteWindow> NewScriptNoteWindow() override
    {
        ++mLog.made;
        return std::make_unique<MemoryNoteWindow>(mLog);
    }

private:
    WindowLog& mLog;
};

class CountingModifiedPlatform : public MQNullPlatformDocument {
public:
    // Counts only calls that mark the document as changed; clearing the mark does not lower the
    // number.
    void SetModified(bool modified) override { changes += modified ? 1 : 0; }
    int changes = 0;
};

std::string WindowPlainText(const MQTelaText& text)
{
    return text.GetText(MQRangeSpec(text.DocumentRange()), false, false).str();
}

} // namespace

class MQScriptNoteWindowTest : public ScriptTextTest {
public:
    // The script of a document, which keeps the undo history.
    void SetUp() override
    {
        // The base set-up is not called here, so the test dialogs are installed by hand, before
        // the document exists.
        dialogs = &MQTestDialogFactory::Install();
        document = std::make_unique<MQSPDocument>(&platform);
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        // Three scenes; the first and the last are omitted.
        FillScript(document->GetScript(), {{"Scene Heading", "INT. A"},
                                           {"Action", "Rain."},
                                           {"Scene Heading", "EXT. B"},
                                           {"Action", "Wind."},
                                           {"Scene Heading", "INT. C"},
                                           {"Action", "Snow."}});
        // The later scene goes first. Omitting a scene replaces its text with an object and shifts
        // what follows, so the offset 26 would no longer fit if the scene at 0 were omitted before
        // it.
        MQSceneRef{26, &Text()}.Omit();
        MQSceneRef{0, &Text()}.Omit();
        second = Text().GetTextLength();
        // The search starts at 1 to step over the object at 0, and leaves the offset of the last
        // scene's object in second.
        ASSERT_FALSE(Text().FindEmbeddedRef(1, second, kMQEmbedOmittedScene).IsEmpty());
        ASSERT_GT(second, 0);
        // Filling and omitting left their own undo steps and marks. Both are cleared so that the
        // tests count only what they do themselves.
        document->MQUndoMgr::Clear();
        platform.changes = 0;
        MQScriptNoteWindowFactory::SetInstance(std::make_unique<MemoryWindows>(log));
    }
    void TearDown() override
    {
        // The document goes first, while the window factory, the platform and the log it may still
        // reach are all there.
        document.reset();
        MQScriptNoteWindowFactory::DeleteInstance();
        ScriptTextTest::TearDown();
    }

    // Takes the place of the base fixture's Text(), so that the helpers and tests here work on the
    // document's script, the one with an undo history.
    MQSPText& Text() { return document->GetScript().GetText(); }
    MQScriptNoteMgr& Notes() { return Text().GetScriptNoteMgr(); }
    // A window must be open: the pointer is dereferenced at once, and the cast throws if the
    // window is of another class.
    MemoryNoteWindow& Window() { return dynamic_cast<MemoryNoteWindow&>(*Notes().GetNoteWindow()); }
    // What the script keeps for the omitted scene at the offset.
    MQEmbeddedOmittedScene Stored(std::int32_t offset)
    {
        // Builds a new object from the script's record on each call. It shows what has reached the
        // script, not what is in the window, and a change to it stays outside the script until
        // ReplaceRecordData.
        return MQEmbeddedOmittedScene(Text().GetEmbeddedRefAt(offset).GetEngineEmbed());
    }
    std::string StoredText(std::int32_t offset) { return WindowPlainText(*Stored(offset).GetText()); }
    void Type(const char* characters)
    {
        // Appends to the window's text only; the script learns of it when the window's text is
        // written back.
        MQTelaText& text = *Window().GetText();
        text.InsertTextAt(MQString(characters), MQRangeSpec(text.GetTextLength()), false, 0);
    }

    WindowLog log;
    CountingModifiedPlatform platform;
    std::unique_ptr<MQSPDocument> document;
    std::int32_t second = -1;
};

TEST_F(MQScriptNoteWindowTest, OpensAtTheStoredFrameOrBesideTheAnchor)
{
    const MQRect character = Text().GetCharRect(true, true, MQTextPosition(0));
    const MQPoint anchor = Text().SurfaceToScreen(character.origin);
    // With no usable frame the window opens 20 to the right of the object's own character, in
    // screen coordinates, at 300 by 200.
    const MQRect beside(anchor.x + 20, anchor.y, 300, 200);
    struct Case {
        const char* name;
        MQRect stored;
        bool obscured;
        MQRect opened;
    };
    // A width or height of zero or less counts as no frame at all, even when the other numbers are
    // good. A complete frame is given up only when the window says that it is covered.
    const Case cases[] = {
        {"no frame yet", MQRect(0, 0, 0, 0), false, beside},
        {"no width", MQRect(40, 50, 0, 250), false, beside},
        {"no height", MQRect(40, 50, 400, -1), false, beside},
        {"a frame a palette covers", MQRect(40, 50, 400, 250), true, beside},
        {"a frame of its own", MQRect(40, 50, 400, 250), false, MQRect(40, 50, 400, 250)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQEmbeddedOmittedScene object = Stored(0);
        object.SetFrame(c.stored);
        // Puts the case's frame into the script's record, where the opening reads it; whatever the
        // previous case left there is overwritten.
        object.ReplaceRecordData();
        log.obscured = c.obscured;
        Text().ShowOmittedSceneText(0);
        ASSERT_NE(Notes().GetNoteWindow(), nullptr);
        EXPECT_EQ(Window().frame, c.opened);
        EXPECT_EQ(WindowPlainText(*Window().GetText()), "INT. A\rRain.\r");
        Notes().CloseNoteWindow();
    }
}

TEST_F(MQScriptNoteWindowTest, AResizedWindowReopensAtItsNewSize)
{
    Text().ShowOmittedSceneText(0);
    EXPECT_EQ(Window().frame.size, MQDimension(300, 200));
    Window().frame = MQRect(70, 80, 400, 250);
    Notes().CloseNoteWindow();
    EXPECT_EQ(Notes().GetNoteWindow(), nullptr);
    EXPECT_EQ(log.closed, 1);
    // Closing is what stores the frame, and it does so without filing an undo step.
    EXPECT_EQ(Stored(0).GetFrame(), MQRect(70, 80, 400, 250));
    // A new size alone is no edit of the script.
    EXPECT_FALSE(document->CanUndo());

    Text().ShowOmittedSceneText(0);
    EXPECT_EQ(Window().frame, MQRect(70, 80, 400, 250));
}

TEST_F(MQScriptNoteWindowTest, EditsReachTheSceneOnDeactivationAndOnClose)
{
    Text().ShowOmittedSceneText(second);
    Type("Ice.");
    // The typed word is still in the window alone. This scene was the script's last, so its text
    // ends without a return, unlike the first scene's.
    EXPECT_EQ(StoredText(second), "INT. C\rSnow.");

    // Deactivation writes the text back but leaves the window open, so typing can go on in the
    // same window.
    Text().SetActive(false);
    EXPECT_EQ(StoredText(second), "INT. C\rSnow.Ice.");
    ASSERT_NE(Notes().GetNoteWindow(), nullptr);
    EXPECT_EQ(log.closed, 0);

    Type(" Fog.");
    // Letting go of the helper writes back what was typed since the deactivation and then closes
    // the window.
    Text().ReleaseScriptNoteHelper();
    EXPECT_EQ(StoredText(second), "INT. C\rSnow.Ice. Fog.");
    EXPECT_EQ(Notes().GetNoteWindow(), nullptr);
    EXPECT_EQ(log.closed, 1);
    // The other scene kept its text.
    EXPECT_EQ(StoredText(0), "INT. A\rRain.\r");
}

TEST_F(MQScriptNoteWindowTest, OpeningAnotherSceneWritesTheFirstBackBeforeItOpens)
{
    Text().ShowOmittedSceneText(0);
    Type("Hail.");
    Text().ShowOmittedSceneText(second);
    // The second scene gets a window of its own and does not take over the first one, which is
    // closed with its text written back.
    EXPECT_EQ(log.made, 2);
    EXPECT_EQ(log.closed, 1);
    EXPECT_EQ(StoredText(0), "INT. A\rRain.\rHail.");
    EXPECT_EQ(WindowPlainText(*Window().GetText()), "INT. C\rSnow.");
    // The window's object has to be bound to the second scene's record in the script, or a later
    // write-back would go to the wrong scene.
    EXPECT_EQ(Window().GetObject()->GetEngineEmbed(), Text().GetEmbeddedRefAt(second).GetEngineEmbed());
}

// Closing used to write the text back with no undo step and no modified
// mark, so a writer who saved nothing lost the edit.
TEST_F(MQScriptNoteWindowTest, AnEditMarksTheDocumentAndUndoesInOneStep)
{
    Text().ShowOmittedSceneText(0);
    // Deactivation with nothing typed is no edit, so it may leave neither an undo step nor a
    // modified mark.
    Text().SetActive(false);
    EXPECT_FALSE(document->CanUndo());
    EXPECT_EQ(platform.changes, 0);

    Type("Hail.");
    Notes().CloseNoteWindow();
    EXPECT_EQ(document->GetUndoCount(), 1u);
    // At least one mark is asked for, since writing back may set it more than once; the number of
    // undo steps, by contrast, must be exactly one.
    EXPECT_GE(platform.changes, 1);
    EXPECT_NE(document->GetUndoTitle().str().find("Edit Omitted Scene"), std::string::npos);

    document->MQUndoMgr::Undo();
    EXPECT_EQ(StoredText(0), "INT. A\rRain.\r");
    document->MQUndoMgr::Redo();
    EXPECT_EQ(StoredText(0), "INT. A\rRain.\rHail.");

    // Closing again without an edit files nothing.
    Text().ShowOmittedSceneText(0);
    Notes().CloseNoteWindow();
    EXPECT_EQ(document->GetUndoCount(), 1u);
    EXPECT_FALSE(document->CanRedo());
}

TEST_F(MQScriptNoteWindowTest, AnUndoWhileTheWindowIsOpenShowsTheRestoredText)
{
    Text().ShowOmittedSceneText(0);
    Type("Hail.");
    Text().SetActive(false);
    // The deactivation has filed the edit, so there is a step to undo while the window is still
    // showing the typed text.
    ASSERT_TRUE(document->CanUndo());
    document->MQUndoMgr::Undo();
    // The undo changes the script, and the open window must follow. If it kept "Hail.", closing it
    // would write the undone word back as a new edit.
    EXPECT_EQ(WindowPlainText(*Window().GetText()), "INT. A\rRain.\r");
    // The window is in step with the script again: closing files nothing.
    Notes().CloseNoteWindow();
    EXPECT_EQ(StoredText(0), "INT. A\rRain.\r");
    EXPECT_FALSE(document->CanUndo());
    EXPECT_TRUE(document->CanRedo());
}

TEST_F(MQScriptNoteWindowTest, AWindowWhoseSceneWentWritesNothing)
{
    Text().ShowOmittedSceneText(0);
    Type("Hail.");
    // The scene returns to the script as ordinary text, so the object that the window was opened
    // for is gone, and the typed word has nowhere to go.
    MQSceneRef{0, &Text()}.Unomit();
    // Counted after the scene is restored, because that may file a step itself; only closing the
    // window must add none.
    const std::uint32_t steps = document->GetUndoCount();
    Notes().CloseNoteWindow();
    EXPECT_EQ(document->GetUndoCount(), steps);
    EXPECT_EQ(log.closed, 1);
    // "INT. A" and its return are 7 characters, "Rain." and its return 6, so these 13 are the
    // restored scene without the typed word.
    EXPECT_EQ(Text().GetText(MQRangeSpec(0, 13), false, false).str(), "INT. A\rRain.\r");
}

TEST_F(MQScriptNoteWindowTest, NoWindowOpensWhereThereIsNoOmittedScene)
{
    // Offset 3 holds no omitted scene, so not even the factory is asked for a window. The second
    // half takes the factory away instead and tries an offset that does hold one.
    Text().ShowOmittedSceneText(3);
    EXPECT_EQ(Notes().GetNoteWindow(), nullptr);
    EXPECT_EQ(log.made, 0);
    MQScriptNoteWindowFactory::DeleteInstance();
    Text().ShowOmittedSceneText(0);
    EXPECT_EQ(Notes().GetNoteWindow(), nullptr);
}

TEST_F(MQScriptNoteWindowTest, AnEmptySceneTextTakesTheApplicationsDefaultFont)
{
    apptest::ProductApp app;
    MQEmbeddedOmittedScene object = Stored(0);
    // Replaces the scene's text with one that has no characters and so no font of its own for the
    // window to use.
    object.SetText(MQTelaText(nullptr, nullptr));
    object.ReplaceRecordData();
    Text().ShowOmittedSceneText(0);
    EXPECT_EQ(Window().GetText()->GetFontDesc(MQRangeSpec(0)).GetName(), "Courier Marrowquill");
    // The font alone is no edit.
    Notes().CloseNoteWindow();
    EXPECT_FALSE(document->CanUndo());
}

// A record that does not read as an omitted scene (a file's, a peer's)
// is refused before any window is made.
TEST_F(MQScriptNoteWindowTest, ADamagedSceneOpensNoWindow)
{
    // The plain base class is laid over the same record and writes back only what it knows. The
    // kind still says omitted scene, so the refusal has to come from reading the rest of the
    // record.
    const MQEmbeddedRef bare(Text().GetEmbeddedRefAt(0).GetEngineEmbed());
    ASSERT_EQ(bare.GetKind(), kMQEmbedOmittedScene);
    bare.ReplaceRecordData();
    EXPECT_THROW(Text().ShowOmittedSceneText(0), MQException);
    EXPECT_EQ(Notes().GetNoteWindow(), nullptr);
    EXPECT_EQ(log.made, 0);
    EXPECT_FALSE(document->CanUndo());
}
