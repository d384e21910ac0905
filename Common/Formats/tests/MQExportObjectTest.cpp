// Export objects: the factory's choice by type id, the stand-ins of formats
// still to come, plain text chunk by chunk, the dual dialogues laid out as
// paragraphs for an export's life, and memory bytes against file bytes.
#include "Common/Formats/MQExportObjectFactory.h"
#include "Common/Formats/MQFileConverterExportObject.h"
#include "Common/Formats/MQHTMLTextExportObject.h"
#include "Common/Formats/MQLayoutTextExportObject.h"
#include "Common/Formats/MQRTFExportObject.h"
#include "Common/Formats/MQLegacyExportObjects.h"
#include "Common/Formats/MQTabDelimitedExportObject.h"
#include "Common/Formats/MQTextExportObject.h"
#include "Common/Formats/tests/FormatsTestSupport.h"

#include "Common/ScriptDocuments/MQSPTextCommandDelegate.h"
#include "Common/ScriptDocuments/MQSPTextDelegateTokenBase.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"

#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace formatstest {
namespace {

// The memory an exporter writes to belongs to the caller. It is declared before the exporter, so
// the exporter, whose destructor still changes the script, is destroyed first.
class ExportTest : public FormatsTest {
protected:
    std::unique_ptr<MQCoreExportObject> Make(const char* type, MQMemObject& memory)
    {
        return MQCoreExportObjectFactory::GetInstance()->CreateForMemory(type, *document, "Pilot.txt", memory);
    }
    std::string Export(const char* type)
    {
        MQMemObject memory(0, 256);
        const std::unique_ptr<MQCoreExportObject> exporter = Make(type, memory);
        const char* bytes = nullptr;
        const std::int32_t count = exporter->ExportToMemory(bytes);
        // The length is passed on its own, so a zero byte in the output would not end the string,
        // and the copy is made while the memory and the exporter still live.
        return std::string(bytes, static_cast<std::size_t>(count));
    }
    // A speech of each of two characters, side by side.
    void TwoSpeechesSideBySide()
    {
        // One character ends each paragraph, so the heading takes 16 + 1 and the action 10 + 1,
        // and JOHN's cue starts at 28. Changing either text moves the offset used below.
        Script({{"Scene Heading", "INT. HOUSE - DAY"},
                {"Action", "They talk."},
                {"Character", "JOHN"},
                {"Dialogue", "Now!"},
                {"Character", "MARY"},
                {"Dialogue", "Later."},
                {"Action", "Silence."}});
        ASSERT_GE(Text().CollapseDualDialogueAt(MQRangeSpec(28)), 0);
        ASSERT_EQ(DualDialogues().size(), 1u);
    }
};

// Ids are compared whole and with their case: the empty id, "public.HTML" and an id with a
// trailing space match nothing and fall back to plain text instead of giving a null exporter.
TEST_F(ExportTest, TheFactoryChoosesByTheExactTypeId)
{
    struct Case {
        const char* type;
        // "plain", "layout", "editing", "html", "tab", "rtf", "mqf", "mqr" or "mqt"
        const char* kind;
    };
    const Case cases[] = {
        {"com.marrowquill.layout.text", "layout"},
        {"com.marrowquill.asbe.txt", "editing"},
        {"public.html", "html"},
        {"com.marrowquill.mqr", "mqr"},
        {"com.marrowquill.mqt", "mqt"},
        {"com.marrowquill.mqf", "mqf"},
        {"public.rtf", "rtf"},
        {"com.marrowquill.tabdelimited.txt", "tab"},
        {"public.plain-text", "plain"},
        {"", "plain"},
        {"public.HTML", "plain"},
        {"com.marrowquill.layout.text ", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.type + "\"");
        MQMemObject memory(0, 256);
        const std::unique_ptr<MQCoreExportObject> exporter = Make(c.type, memory);
        ASSERT_NE(exporter, nullptr);
        const std::string kind = std::string(c.kind);
        auto* layout = dynamic_cast<MQLayoutTextExportObject*>(exporter.get());
        // The cast must succeed for plain rows and fail for the others, so the layout, HTML and
        // tab exporters may not derive from MQTextExportObject.
        EXPECT_EQ(kind == "plain", dynamic_cast<MQTextExportObject*>(exporter.get()) != nullptr);
        // Two ids share the layout class; this test tells them from the rest but not from each
        // other.
        EXPECT_EQ(kind == "layout" || kind == "editing", layout != nullptr);
        EXPECT_EQ(kind == "html", dynamic_cast<MQHTMLTextExportObject*>(exporter.get()) != nullptr);
        EXPECT_EQ(kind == "tab", dynamic_cast<MQTabDelimitedExportObject*>(exporter.get()) != nullptr);
        EXPECT_EQ(kind == "rtf", dynamic_cast<MQRTFExportObject*>(exporter.get()) != nullptr);
        EXPECT_EQ(kind == "mqf", dynamic_cast<MQFileConverterExportObject*>(exporter.get()) != nullptr);
        // A template exporter must pass this cast and the next, as it is an MQMQRExportObject too,
        // while "mqr" must fail the next one.
        EXPECT_EQ(kind == "mqr" || kind == "mqt", dynamic_cast<MQMQRExportObject*>(exporter.get()) != nullptr);
        EXPECT_EQ(kind == "mqt", dynamic_cast<MQMarrowquill5_7TemplateExportObject*>(exporter.get()) != nullptr);
    }
}

// The lengths lie on both sides of the chunk edges: 1024 characters need one step and 1025 need
// two. An empty script still takes one step.
TEST_F(ExportTest, PlainTextStepsCountCharactersInChunksOf1024)
{
    for (const int length : {0, 1, 1024, 1025, 2048, 2049}) {
        SCOPED_TRACE(length);
        // One document serves the whole loop, so the text of the length before has to go first.
        Text().DeleteRanges(MQDocumentRangeSpec());
        Text().InsertText(MQString(std::string(static_cast<std::size_t>(length), 'a')), MQRangeSpec(0));
        MQMemObject memory(0, 256);
        std::unique_ptr<MQCoreExportObject> exporter = Make(MQDocumentTypes::kPlainText, memory);
        // A cast to a reference raises std::bad_cast for the wrong class, so no null pointer
        // reaches the calls below.
        auto& steps = dynamic_cast<MQTextExportObject&>(*exporter);
        EXPECT_EQ(steps.GetTotalSteps(), length);
        int position = 0;
        int taken = 0;
        // The call that handles the last chunk already returns false, so the loop does not count
        // it and the increment after the loop does. With 2049 characters the loop counts 2 and the
        // total is 3.
        while (steps.TakeAction(&position))
            ++taken;
        ++taken;
        // The division rounds up: 1025 gives 2048 / 1024 = 2, and 2048 gives 3071 / 1024 = 2.
        // Length 0 would give 0, so the short lengths are set to 1 apart.
        EXPECT_EQ(taken, length <= 1024 ? 1 : (length + 1023) / 1024);
        // The letter a is one byte in UTF-8, so bytes and characters agree here.
        EXPECT_EQ(memory.GetLength(), length);
    }
}

// The progress window names the output after the main list's text and
// moves by the characters each step took.
TEST_F(ExportTest, TheProgressWindowNamesTheOutputAndCountsCharacters)
{
    // 3000 characters make two full chunks and a rest: 1024 + 1024 + 952.
    Text().InsertText(MQString(std::string(3000, 'X')), MQRangeSpec(0));
    Export(MQDocumentTypes::kPlainText);
    // The whole log is compared, so the order counts as well: the range is set before the first
    // increment, and the window is deleted once, at the end.
    EXPECT_EQ(dialogs->log, (std::vector<std::string>{
                                "dialog0.message Exporting Pilot.txt", "dialog0.min and count 0 3000",
                                "dialog0.range 0..3000", "dialog0.message Exporting Pilot.txt",
                                "dialog0.increment 1024", "dialog0.increment 1024", "dialog0.increment 952",
                                "dialog0.deleted"}));
}

TEST_F(ExportTest, PlainTextAppliesCaseStylesAndStraightensQuotes)
{
    // The escapes are Mac Roman's curly double quotes and apostrophe. The heading is typed in
    // small letters, so capitals in the output can come only from its style.
    Script({{"Scene Heading", "int. house - day"}, {"Action", "\xD2Hi,\xD3 she says. It\xD5s late."}});
    const std::string out = Export(MQDocumentTypes::kPlainText);
    // The heading's style is all capitals.
    EXPECT_EQ(out.substr(0, 18), "INT. HOUSE - DAY\r\n");
    // Offset 18 is past the heading's 16 characters and its two-byte line end. The last paragraph
    // gets no line end, so the output stops at the full stop.
    EXPECT_EQ(out.substr(18), "\"Hi,\" she says. It's late.");
}

// Each paragraph end and each soft break ends a line, wherever the chunks
// are cut: the same text with the pair on a boundary gives the same bytes.
TEST_F(ExportTest, LineEndsAreTheSameWhereverAChunkEnds)
{
    // With chunks of 1024 characters the pair lies well inside the first chunk at 5, fills its
    // last two places at 1022, is split between chunks at 1023 and opens the second chunk at 1024.
    for (const int crAt : {5, 1022, 1023, 1024}) {
        SCOPED_TRACE(crAt);
        Text().DeleteRanges(MQDocumentRangeSpec());
        // 1100 characters reach into a second chunk, and a capital X stays the same under a style
        // that writes capitals.
        std::string text(1100, 'X');
        text[static_cast<std::size_t>(crAt)] = '\r';
        text[static_cast<std::size_t>(crAt) + 1] = '\n';
        Text().InsertText(MQString(text), MQRangeSpec(0));
        // The carriage return and the line feed are two breaks here, not one Windows line end, so
        // these two characters become four bytes.
        std::string expected = text.substr(0, static_cast<std::size_t>(crAt)) + "\r\n\r\n" +
                               text.substr(static_cast<std::size_t>(crAt) + 2);
        EXPECT_EQ(Export(MQDocumentTypes::kPlainText), expected);
    }
}

// The layout text of a script long enough for several text blocks and many
// steps holds the engine's display lines one for one, each without its
// last character (the paragraph's end or the space it wraps at), in order.
TEST_F(ExportTest, LayoutTextHoldsEachDisplayLineAcrossBlocksAndSteps)
{
    Text().SetPageRect(MQRect(0, 0, 400, 3000));
    std::vector<std::pair<std::string, std::string>> paragraphs;
    for (int i = 0; i < 1500; ++i) {
        paragraphs.emplace_back(i % 2 == 0 ? "Action" : "Dialogue",
                                "line " + std::to_string(i) + " runs on past the margin of the page and wraps at a "
                                                              "space before it ends");
    }
    Script(paragraphs);
    const TeMemRef record = Text().GetEngineRef();
    // With a single text block the passage from one block to the next would not be tried at all.
    ASSERT_GT(TeBlockCount(TeRecordOf(record).text_blocks), 1);
    const std::string content = Text().GetText(MQDocumentRangeSpec(), false, false).str();
    const std::int32_t length = static_cast<std::int32_t>(content.size());
    std::vector<std::string> expected;
    // Each line's end is the next position to ask about. An end that did not move on would loop
    // forever, which the ASSERT_GT inside prevents.
    for (std::int32_t at = 0; at < length;) {
        std::int32_t start = 0;
        std::int32_t end = 0;
        TeFindLineBounds(record, at, &start, &end);
        ASSERT_GT(end, at);
        // The last line of the text has no paragraph end or wrap space to drop, so it is kept
        // whole.
        const std::int32_t kept = end == length ? end : end - 1;
        // A line that holds nothing but its end character is left out, just as blank output lines
        // are passed over below.
        if (kept > start)
            expected.push_back(content.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(kept - start)));
        at = end;
    }
    ASSERT_GT(expected.size(), paragraphs.size()); // lines wrap

    const std::string out = Export(MQDocumentTypes::kLayoutText);
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < out.size();) {
        // After the last line end find gives npos, which min turns into the output's size; from
        // then lands past the size and the loop ends.
        const std::size_t end = std::min(out.find("\r\n", from), out.size());
        const std::string line = out.substr(from, end - from);
        // Leading spaces are the layout's indent. No expected line starts with a space, since
        // words are one space apart and a wrap leaves that space on the line before.
        const std::size_t text = line.find_first_not_of(' ');
        if (text != std::string::npos)
            lines.push_back(line.substr(text));
        from = end + 2;
    }
    EXPECT_EQ(lines, expected);
}

TEST_F(ExportTest, PlainTextIsUtf8WithoutAByteOrderMark)
{
    // In Mac Roman \x8E is an accented e and \xD0 an en dash; they come out as two and three bytes
    // of UTF-8.
    Script({{"Action", "Caf\x8E \xD0 ok"}});
    EXPECT_EQ(Export(MQDocumentTypes::kPlainText), "Caf\xC3\xA9 \xE2\x80\x93 ok");
    Text().DeleteRanges(MQDocumentRangeSpec());
    // With no text to write, a byte order mark would be the whole output and fail this line.
    EXPECT_EQ(Export(MQDocumentTypes::kPlainText), "");
}

// The marker pair of an embedded object (an omitted scene) is left out.
TEST_F(ExportTest, PlainTextLeavesOutTheMarkersOfEmbeddedObjects)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Rain."}, {"Scene Heading", "EXT. ROAD - NIGHT"}});
    // Position 2 is inside the first heading, so the first scene is the one omitted and the second
    // must still be exported.
    Text().SetSelection(MQRangeSpec(2), 0);
    document->GetScript().RebuildSceneList();
    document->OmitScene();
    // If the script held no marker pair, the search of the output would succeed without showing
    // anything.
    ASSERT_NE(Content().find("[]"), std::string::npos);
    const std::string out = Export(MQDocumentTypes::kPlainText);
    EXPECT_EQ(out.find("[]"), std::string::npos) << out;
    EXPECT_NE(out.find("EXT. ROAD - NIGHT"), std::string::npos) << out;
}

TEST_F(ExportTest, DualDialoguesArePlainParagraphsWhileTheExportLives)
{
    TwoSpeechesSideBySide();
    const std::string before = Content();
    {
        // Export is not called on this exporter: its constructor alone lays the dialogues out, and
        // its destructor at the end of the scope gives them back.
        MQMemObject memory(0, 256);
        const std::unique_ptr<MQCoreExportObject> exporter = Make(MQDocumentTypes::kPlainText, memory);
        EXPECT_TRUE(DualDialogues().empty());
        // This makes a second exporter while the first still lives; it meets a script that is
        // already in paragraphs.
        const std::string out = Export(MQDocumentTypes::kPlainText);
        EXPECT_NE(out.find("JOHN\r\nNow!\r\nMARY\r\nLater.\r\n"), std::string::npos) << out;
    }
    EXPECT_EQ(DualDialogues().size(), 1u);
    EXPECT_EQ(Content(), before);
}

// A stream that fails on its first write.
class FailingStream : public MQOTextStream {
public:
    explicit FailingStream(MQMemObject& memory) : MQOTextStream(memory) {}
    // Raises for whatever length it is given, before a byte reaches the memory.
    void WriteBytes(const void*, int32_t) override { throw MQException("The disk is full."); }
};

TEST_F(ExportTest, AFailingStreamStillGivesTheDualDialoguesBack)
{
    TwoSpeechesSideBySide();
    const std::string before = Content();
    MQMemObject memory(0, 256);
    try {
        // Built without the factory, whose call takes a memory object and not a stream. The
        // exporter is local to the try block, so unwinding destroys it before the handler runs,
        // and the checks at the end see what its destructor left.
        MQTextExportObject exporter(&Text(), std::make_unique<FailingStream>(memory), "Pilot.txt", &memory);
        EXPECT_TRUE(DualDialogues().empty());
        exporter.Export();
        ADD_FAILURE() << "exported";
    } catch (const MQException& failure) {
        EXPECT_EQ(failure.GetMessage(), "The disk is full.");
    }
    EXPECT_EQ(DualDialogues().size(), 1u);
    EXPECT_EQ(Content(), before);
}

// Refuses rebuilding dual dialogues by raising, while on.
class FailingRebuild : public MQSPTextCommandDelegate {
public:
    // Raises a std::runtime_error, not an MQException, so the rebuild has to cope with other
    // standard exceptions too. Commands with another name go ahead.
    bool BeginCommand(MQSPText&, MQSPTextDelegateTokenBase& token) override
    {
        if (on && token.GetCommandName() == "InsertDualDialogue")
            throw std::runtime_error("The script is locked.");
        return true;
    }
    void EndCommand(MQSPText&, MQSPTextDelegateTokenBase&) override {}
    void TextClosing(MQSPText&) override {}
    bool on = false;
};

TEST_F(ExportTest, ACollapseThatFailsIsToldOnceAndKeepsTheDualDialoguesForLater)
{
    TwoSpeechesSideBySide();
    const std::string before = Content();
    FailingRebuild delegate;
    Text().SetCollabCommandDelegate(&delegate);
    {
        // The exporter's destructor meets the raising delegate at the end of this scope. An
        // exception leaving a destructor would by default end the program, so the failure has to
        // end there, as one alert.
        MQMemObject memory(0, 256);
        const std::unique_ptr<MQCoreExportObject> exporter = Make(MQDocumentTypes::kPlainText, memory);
        // Switched on after the constructor has laid out the dialogues, so the rebuild is what
        // fails.
        delegate.on = true;
    }
    EXPECT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_TRUE(DualDialogues().empty());
    delegate.on = false;
    // No position is passed: the script itself still knows which dialogues wait to be rebuilt.
    Text().CollapseDualDialogues();
    // The delegate is a local that the script outlives, so the pointer is taken back before the
    // test returns.
    Text().SetCollabCommandDelegate(nullptr);
    EXPECT_EQ(DualDialogues().size(), 1u);
    EXPECT_EQ(Content(), before);
}

// A comparison's guard lays out both scripts' dual dialogues as paragraphs
// and gives both back, the second also when the first cannot be rebuilt.
TEST_F(ExportTest, TheComparisonGuardExpandsBothScriptsAndGivesBothBack)
{
    TwoSpeechesSideBySide();
    MQSPDocument other(&platform);
    FillScript(other.GetScript(), {{"Character", "ANN"}, {"Dialogue", "Yes."}, {"Character", "BOB"},
                                   {"Dialogue", "No."}});
    MQSPText& second = other.GetScript().GetText();
    ASSERT_GE(second.CollapseDualDialogueAt(MQRangeSpec(0)), 0);
    // Works on whichever text it is given, as DualDialogues() takes none and serves the fixture's
    // script.
    auto blocksOf = [](MQSPText& text) {
        int count = 0;
        for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
            if (text.GetEmbeddedRefAt(i).GetKind() == kMQEmbedDualDialogue) {
                ++count;
                ++i; // the object's two marker characters
            }
        return count;
    };
    ASSERT_EQ(blocksOf(second), 1);
    {
        const StExpandDualDialogues both(&Text(), &second);
        EXPECT_TRUE(DualDialogues().empty());
        EXPECT_EQ(blocksOf(second), 0);
    }
    EXPECT_EQ(DualDialogues().size(), 1u);
    EXPECT_EQ(blocksOf(second), 1);

    FailingRebuild delegate;
    // The second script gets no delegate, so one rebuild raises and the other can still succeed.
    Text().SetCollabCommandDelegate(&delegate);
    {
        const StExpandDualDialogues both(&Text(), &second);
        delegate.on = true;
    }
    EXPECT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(blocksOf(second), 1);
    delegate.on = false;
    Text().CollapseDualDialogues();
    Text().SetCollabCommandDelegate(nullptr);
    EXPECT_EQ(DualDialogues().size(), 1u);
    // A null script is refused when the guard is made.
    EXPECT_THROW(StExpandDualDialogues(&Text(), nullptr), MQException);
}

TEST_F(ExportTest, MemoryBytesAreTheFileBytes)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Caf\x8E at night."}, {"Character", "JOHN"}});
    for (const char* type : {MQDocumentTypes::kPlainText, MQDocumentTypes::kLayoutText,
                             MQDocumentTypes::kScriptBasedEditingText}) {
        SCOPED_TRACE(type);
        const std::filesystem::path path = home.Path() / "out.txt";
        {
            MQFileStream file(path, 1);
            const std::unique_ptr<MQCoreExportObject> exporter =
                MQCoreExportObjectFactory::GetInstance()->CreateForFile(type, *document, "Pilot.txt", file);
            exporter->Export();
            // Closed before the file is read back, so that what was written is in it.
            file.Close();
        }
        EXPECT_EQ(ReadFile(path), Export(type));
        // Two empty results would be equal as well, so the comparison above needs this line.
        EXPECT_FALSE(ReadFile(path).empty());
    }
}

} // namespace
} // namespace formatstest
