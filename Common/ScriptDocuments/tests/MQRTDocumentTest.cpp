// The plain text document: its stored form with window state and header
// flag, the check of what it can read, a damaged file that changes
// nothing, and the progress a save and a read report.
#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/tests/DocumentTestSupport.h"

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQStreamProgress.h"
#include "Common/Framework/MQDocumentHeader.h"
#include "Common/Framework/MQNotAMarrowquillFileException.h"
#include "Common/Framework/MQNullPlatformDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A header with chosen numbers, for files this version must refuse.
using ChosenHeader = MQChosenHeader<MQRTDocumentHeader>;

// Lives in the test, outside the progress objects that write to it, so the record can still be
// read once a save or read has given up its progress object.
struct ProgressLog {
    std::vector<std::string> lines;
    std::int32_t updates = 0;
};

class RecordingProgress : public MQStreamProgress {
public:
    explicit RecordingProgress(ProgressLog& log) : mLog(log) {}
    void Begin(Direction direction, std::int32_t total) override
    {
        // The total is written as it was given, so a save that knows no earlier size leaves "write
        // 0".
        mLog.lines.push_back(std::string(direction == Direction::kWriting ? "write " : "read ") + std::to_string(total));
    }
    void Update(std::int32_t) override { ++mLog.updates; }
    void End() override { mLog.lines.push_back("end"); }

private:
    ProgressLog& mLog;
};

std::string TextOf(const MQTelaText& text)
{
    std::string out;
    // Each character is cut down to one byte, which suits the plain letters typed in these tests.
    // A paragraph end comes out as '\r'.
    for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
        out.push_back(static_cast<char>(text.CharAt(i)));
    return out;
}

class MQRTDocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }
    // Runs after each test body, because a factory may hold a reference to a log that was local to
    // that body.
    void TearDown() override { MQStreamProgress::SetFactory({}); }

    static std::string Saved(MQRTDocument& document) { return MQSavedForm(document); }
    static void Open(MQRTDocument& document, const std::string& bytes)
    {
        MQMemObject memory(0, 256);
        memory.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        // The write leaves the position behind the last byte. Without the step back the read would
        // start at the end.
        memory.SetPosition(0);
        MQIDataStream in(memory);
        // Whatever the read throws passes through to the caller, and the tests of damaged streams
        // rely on that.
        document.Read(in);
    }
    // Asks the static check, so no document is needed and a header alone is enough input.
    static bool Readable(const std::string& bytes)
    {
        MQMemObject memory(0, 256);
        memory.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        memory.SetPosition(0);
        MQIDataStream in(memory);
        return MQRTDocument::CanRead(in);
    }
    static std::string WithHeader(const MQDocumentHeader& header) { return MQStoredForm(header); }
};

TEST_F(MQRTDocumentTest, ANewDocumentHasOneInchSideMargins)
{
    MQRTDocument document;
    EXPECT_EQ(document.GetTextInterface(), static_cast<MQTextInterface*>(&document.GetText()));
    const MQParagraphDesc desc = document.GetText().GetParagraphDesc(MQRangeSpec(0));
    EXPECT_EQ(desc.GetLeftIndent(), 72);
    // The right indent is a position counted from the left edge, not a distance from the right
    // one: on a page 612 wide it would be 540.
    EXPECT_EQ(desc.GetRightIndent(), document.GetText().GetPageRect().size.width - 72);
}

// The flag of the header read decides whether the window state is applied;
// it is kept either way and written back.
TEST_F(MQRTDocumentTest, TextWindowStateAndFlagComeBack)
{
    for (const bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "flag set" : "flag clear");
        // Declared before the document that is given its address, so it is destroyed after that
        // document.
        MQWindowStatePlatform from;
        from.state = MQWindowState(MQRect{40, 60, 700, 500}, MQWindowState::kNormal, true);
        MQRTDocument written(&from);
        written.GetText().TypeText("Dear Producer,\rThe pages follow.");
        written.SetHeaderFlag(flag);
        const std::string bytes = Saved(written);

        MQWindowStatePlatform to;
        MQRTDocument read(&to);
        Open(read, bytes);
        EXPECT_EQ(TextOf(read.GetText()), "Dear Producer,\rThe pages follow.");
        EXPECT_EQ(read.GetWindowStateFlag(), flag);
        EXPECT_EQ(to.applied, flag ? 0 : 1);
        if (!flag) {
            EXPECT_EQ(to.state, from.state);
        }
        // The size the document works out for itself must agree with the bytes a save really
        // produced, whichever way the flag stands.
        EXPECT_EQ(read.GetStoredSize(), static_cast<std::int32_t>(bytes.size()));
    }
}

TEST_F(MQRTDocumentTest, ReadsOnlyTextDocumentsOfItsVersions)
{
    // Kind 2 is the text document and kind 1 the script. Each case brings its own expected answer
    // for its kind, version and oldest version.
    for (const MQHeaderCase& c : MQHeaderCases(2, 1, "a script")) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Readable(WithHeader(ChosenHeader(c.kind, c.version, c.oldest))), c.readable);
    }
    // Bytes that form no header must give a plain false. An exception here would fail the test.
    EXPECT_FALSE(Readable(std::string(16, 'x')));
    MQMemObject memory(0, 16);
    // A stream that is not a data stream is turned down with false by the check, while Read throws
    // std::bad_cast for the same kind of stream.
    MQIStream plain(memory);
    EXPECT_FALSE(MQRTDocument::CanRead(plain));
}

TEST_F(MQRTDocumentTest, ADamagedOrForeignStreamChangesNothing)
{
    MQRTDocument source;
    source.GetText().TypeText("The treatment, second draft.");
    const std::string bytes = Saved(source);

    MQRTDocument document;
    document.GetText().TypeText("Notes");
    // Half of the stored form still begins like a proper document, so the failure comes after
    // reading has started and the old text must survive it.
    EXPECT_THROW(Open(document, bytes.substr(0, bytes.size() / 2)), MQException);
    EXPECT_THROW(Open(document, std::string(40, '\0')), MQNotAMarrowquillFileException);
    // A whole, sound stream under the header of a script or of a version
    // this reader does not know.
    const std::string body = bytes.substr(WithHeader(MQRTDocumentHeader()).size());
    EXPECT_THROW(Open(document, WithHeader(ChosenHeader(1, 500, 500)) + body), MQNotAMarrowquillFileException);
    // The third number decides: 501 is refused here, while 500 under the same version 600 is read
    // at the end of this test.
    EXPECT_THROW(Open(document, WithHeader(ChosenHeader(2, 600, 501)) + body), MQFileVersionException);
    MQMemObject memory(0, 16);
    MQIStream plain(memory);
    EXPECT_THROW(document.Read(plain), std::bad_cast);
    // Looked at once after all the refused reads, as none of them may have touched the text.
    EXPECT_EQ(TextOf(document.GetText()), "Notes");

    MQRTDocument later;
    Open(later, WithHeader(ChosenHeader(2, 600, 500)) + body);
    EXPECT_EQ(TextOf(later.GetText()), "The treatment, second draft.");
}

// A save reports its progress against the size of the save before it, and
// a read against the bytes it has in front of it.
TEST_F(MQRTDocumentTest, SavesAndReadsShowTheirProgress)
{
    ProgressLog log;
    // Each save or read gets a new progress object, and all of them write into the one log.
    MQStreamProgress::SetFactory([&log] { return std::make_unique<RecordingProgress>(log); });
    MQRTDocument document;
    // Long enough that the saves, and later the read, report more than twenty updates.
    document.GetText().TypeText(MQString(std::string(3000, 'a')));
    const std::string first = Saved(document);
    const std::string second = Saved(document);
    // Two saves leave a begin and an end line each, so index 2 is the start of the second save.
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0], "write 0");
    EXPECT_EQ(log.lines[2], "write " + std::to_string(first.size()));
    EXPECT_EQ(log.lines[3], "end");
    EXPECT_GT(log.updates, 20);

    // Empties the lines and sets the update count back to zero, so the updates of the saves cannot
    // stand in for those of the read.
    log = {};
    MQRTDocument read;
    Open(read, second);
    ASSERT_EQ(log.lines.size(), 2u);
    // Eight bytes are already behind the read when it reports its total: a stored form of 3100
    // bytes would give "read 3092".
    EXPECT_EQ(log.lines[0], "read " + std::to_string(second.size() - 8));
    EXPECT_EQ(log.lines[1], "end");
    EXPECT_GT(log.updates, 20);
}

} // namespace
