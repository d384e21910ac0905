// The pasteboards on the offscreen platform's clipboard.
#include "Common/Foundation/MQFourCharCode.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Framework/MQClipboard.h"
#include "Desktop/Framework/MCClipboard.h"
#include "Desktop/Framework/MCFrameworkServices.h"
#include "Desktop/Framework/tests/MCNoticeRecorder.h"
#include "Common/Foundation/tests/MQScriptTextCases.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Gives each test an installed MCClipboard over an empty system clipboard. The system clipboard
// belongs to the application and outlives a test, so it is cleared here, while the core's instance
// is deleted after each test.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MCClipboard::Install();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override { MQClipboardImp::DeleteInstance(); }

    // Reads a block as a string. The block must come back positioned at its start, ready for a
    // reader, and its length is passed on so that zero bytes inside the data survive.
    static std::string Bytes(const MQFourCharCode& type, int32_t pasteboard)
    {
        const auto block = MQClipboard::GetData(type, pasteboard);
        EXPECT_EQ(block->GetPosition(), 0);
        return std::string(block->GetDataConst(), std::size_t(block->GetLength()));
    }
    static void Put(const MQFourCharCode& type, const std::string& bytes, int32_t pasteboard)
    {
        MQMemObject block(0, 256);
        block.Write(bytes.data(), int32_t(bytes.size()));
        MQClipboard::PutData(type, block, pasteboard);
    }
    // The cast holds only while the installed instance is an MCClipboard, which SetUp sees to.
    static MCClipboard& Clipboard() { return static_cast<MCClipboard&>(*MQClipboardImp::GetInstance()); }
};

TEST_F(ClipboardTest, TextIsTheSystemsPlainTextInUtf8)
{
    // The core's strings are Mac Roman: 0x8E is é, 0x8F is è, and 0xD2 and 0xD3 are the curly
    // quotes. The system must see the same characters as Unicode, and reading back must give the
    // original bytes.
    MQClipboard::PutString("Caf\x8E cr\x8Fme \xD2quoted\xD3", MQClipboardImp::kGeneralPasteboard);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Café crème “quoted”"));
    EXPECT_EQ(Bytes(MQClipboard::TextDataType(), 0), "Caf\x8E cr\x8Fme \xD2quoted\xD3");
}

TEST_F(ClipboardTest, TextFromOtherProgramsIsReadAsMacRoman)
{
    // The ï becomes 0x95. The arrow goes but the spaces on both sides of it stay, hence the two
    // spaces in the expected text.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("naïve → ok"));
    // A character Mac Roman lacks is left out, never a "?".
    EXPECT_EQ(Bytes(MQClipboard::TextDataType(), 0), "na\x95ve  ok");
    EXPECT_TRUE(MQClipboard::HasData(MQClipboard::TextDataType(), 0));
    EXPECT_FALSE(MQClipboard::HasData(MQClipboard::EngineScrapDataType(), 0));
}

// Pasted text is read as a script holds it: what it cannot hold is left
// out with one beep and a notice, told when the paste reads it and not
// when a menu asks whether there is text.
TEST_F(ClipboardTest, PastedTextLeavesOutWhatAScriptCannotHoldAndTellsIt)
{
    MCNoticeRecorder& liaison = MCNoticeRecorder::Install();
    for (const mqtest::ScriptTextCase& c : mqtest::ScriptTextCases()) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText(QString::fromStdString(c.utf8));
        liaison.Clear();
        // Text made up wholly of characters that cannot be held leaves nothing behind, and so
        // counts as no text at all.
        EXPECT_EQ(MQClipboard::HasData(MQClipboard::TextDataType(), 0), !c.leftOut.empty());
        EXPECT_EQ(liaison.beeps, 0);
        // This read is what sets off the beep and the notice, so the checks on them must come
        // after it.
        EXPECT_EQ(Bytes(MQClipboard::TextDataType(), 0), c.leftOut);
        // One beep per paste, however many characters were left out.
        EXPECT_EQ(liaison.beeps, c.unheld > 0 ? 1 : 0);
        EXPECT_EQ(liaison.notices, LeftOutNotices(c.unheld));
    }
    MQUserLiason::DeleteInstance();
}

// The core ends its paragraphs with a carriage return, the system's plain
// text its lines with a line feed. Text from an editor went in with its
// line feeds: a scene pasted from one became a single paragraph, its lines
// run together; and a script's lines went out with returns.
TEST_F(ClipboardTest, LineEndsAreTheSystemsOutsideAndReturnsInside)
{
    struct Case {
        const char* name;
        QString system;
        std::string core;
    };
    // A return followed by a line feed counts as one line end: "one\r\ntwo\r\n" becomes
    // "one\rtwo\r", with no empty paragraphs. Two line feeds in a row are two ends, so the blank
    // line before JOHN is kept.
    const Case fromOthers[] = {
        {"line feeds", QStringLiteral("INT. HOUSE\nThey talk.\n\nJOHN"), "INT. HOUSE\rThey talk.\r\rJOHN"},
        {"returns and line feeds", QStringLiteral("one\r\ntwo\r\n"), "one\rtwo\r"},
        {"returns", QStringLiteral("one\rtwo"), "one\rtwo"},
    };
    for (const Case& c : fromOthers) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText(c.system);
        EXPECT_EQ(Bytes(MQClipboard::TextDataType(), MQClipboardImp::kGeneralPasteboard), c.core);
    }
    MQClipboard::PutString("INT. HOUSE\rThey talk.\r\rJOHN", MQClipboardImp::kGeneralPasteboard);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "INT. HOUSE\nThey talk.\n\nJOHN");
    EXPECT_EQ(Bytes(MQClipboard::TextDataType(), MQClipboardImp::kGeneralPasteboard),
              "INT. HOUSE\rThey talk.\r\rJOHN");
    // The drag pasteboard converts line ends in the same way, in both directions.
    Put(MQClipboard::TextDataType(), "a\rb", MQClipboardImp::kDragPasteboard);
    EXPECT_EQ(Clipboard().GetDragData().text().toStdString(), "a\nb");
    EXPECT_EQ(Bytes(MQClipboard::TextDataType(), MQClipboardImp::kDragPasteboard), "a\rb");
}

TEST_F(ClipboardTest, OtherTypesTravelAsRawBytesUnderTheirOwnNames)
{
    struct Case {
        const char* name;
        MQFourCharCode type;
        const char* mime;
    };
    // A code made from text is named by its first four characters, so "PAG10" gives PAG1. A code
    // made from a bare number is named by its decimal value: 0x53434E31 is 1396919857. Characters
    // that do not fit a MIME name are percent-escaped, the space as %20 and the slash as %2F.
    const Case cases[] = {
        {"four characters", MQFourCharCode::FromText("PAG10"), "application/x-marrowquill-PAG1"},
        {"list items", MQClipboard::ListItemsDataType(), "application/x-marrowquill-List"},
        {"a code without text", MQFourCharCode(0x53434E31), "application/x-marrowquill-1396919857"},
        {"characters escaped", MQFourCharCode::FromText("a b/"), "application/x-marrowquill-a%20b%2F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MCClipboard::MimeTypeFor(c.type), QString::fromLatin1(c.mime));
        // The length is given because the data begins with a zero byte, which would otherwise end
        // the string at once. The high bytes would show up any text conversion on the way.
        const std::string bytes("\x00\xFF\x8E raw", 6);
        Put(c.type, bytes, 0);
        EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(c.mime)),
                  QByteArray(bytes.data(), qsizetype(bytes.size())));
        EXPECT_EQ(Bytes(c.type, 0), bytes);
    }
}

TEST_F(ClipboardTest, TypesPutAfterAClearStandTogether)
{
    // After a clear, each put adds its type beside those already there: the scrap must not push
    // out the text. The second clear takes both away.
    MQClipboard::Clear(0);
    MQClipboard::PutString("text", 0);
    Put(MQClipboard::EngineScrapDataType(), "scrap", 0);
    EXPECT_EQ(Bytes(MQClipboard::TextDataType(), 0), "text");
    EXPECT_EQ(Bytes(MQClipboard::EngineScrapDataType(), 0), "scrap");
    MQClipboard::Clear(0);
    EXPECT_FALSE(MQClipboard::HasData(MQClipboard::TextDataType(), 0));
    EXPECT_FALSE(MQClipboard::HasData(MQClipboard::EngineScrapDataType(), 0));
}

// Writes one known integer, so the test can recognise the object's own data at the end of the
// stream.
class Number : public MQStreamObject {
public:
    void Read(MQIStream&) override {}
    void Write(MQOStream& stream) const override { stream << int32_t(42); }
};

TEST_F(ClipboardTest, ObjectsBeginWithTheDataStreamHeader)
{
    MQClipboard::PutObject(MQClipboard::EngineScrapDataType(), Number(), 0);
    const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data("application/x-marrowquill-PAG1");
    ASSERT_GE(bytes.size(), 4);
    // Only the first and the last four bytes are compared, so the length of the header between
    // them is left open. The object's 42 comes last, high byte first, as 00 00 00 2A.
    EXPECT_EQ(bytes.left(4), QByteArray("\xC5\xC5\xC5\xC5", 4));
    EXPECT_EQ(bytes.right(4), QByteArray("\x00\x00\x00\x2A", 4));
}

TEST_F(ClipboardTest, TheDragPasteboardIsKeptApart)
{
    // Selector 0 is the general pasteboard and 1 the drag pasteboard. Each holds its own text, and
    // only the drag one shows up in GetDragData.
    MQClipboard::PutString("general", 0);
    MQClipboard::PutString("dragged", 1);
    Put(MQClipboard::EngineScrapDataType(), "scrap", 1);
    EXPECT_EQ(Bytes(MQClipboard::TextDataType(), 0), "general");
    EXPECT_EQ(Bytes(MQClipboard::TextDataType(), 1), "dragged");
    EXPECT_EQ(Clipboard().GetDragData().text(), QStringLiteral("dragged"));

    // A drop target makes the dropped data current.
    QMimeData dropped;
    dropped.setText(QStringLiteral("dropped"));
    // The new data replaces the whole drag pasteboard: the scrap put there earlier is gone, as the
    // check below shows, and not just the text.
    Clipboard().SetDragData(dropped);
    EXPECT_EQ(Bytes(MQClipboard::TextDataType(), 1), "dropped");
    EXPECT_FALSE(MQClipboard::HasData(MQClipboard::EngineScrapDataType(), 1));
    MQClipboard::Clear(1);
    EXPECT_FALSE(MQClipboard::HasData(MQClipboard::TextDataType(), 1));
    EXPECT_EQ(Bytes(MQClipboard::TextDataType(), 0), "general");
}

TEST_F(ClipboardTest, OtherSelectorsNameNoPasteboard)
{
    MQClipboard::PutString("kept", 0);
    // A put or a clear on an unknown selector is ignored. A read must still return a block, an
    // empty one, since Bytes uses the result without testing it for null.
    MQClipboard::PutString("lost", 2);
    MQClipboard::Clear(2);
    EXPECT_EQ(Bytes(MQClipboard::TextDataType(), 2), "");
    EXPECT_FALSE(MQClipboard::HasData(MQClipboard::TextDataType(), -1));
    EXPECT_EQ(Bytes(MQClipboard::TextDataType(), 0), "kept");
}

// The program's start-up puts the system clipboard behind the core's:
// what a copy puts there other programs read, and what they put there a
// paste reads. (Without it Copy and Paste did nothing.)
TEST_F(ClipboardTest, TheFrameworkStartUpInstallsTheSystemClipboard)
{
    // Removes the clipboard that SetUp installed, so that the one found below can only come from
    // the start-up call.
    MQClipboardImp::DeleteInstance();
    MCInstallFrameworkServices();
    ASSERT_NE(MQClipboardImp::GetInstance(), nullptr);
    MQClipboard::PutString("Fade out.", 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Fade out."));
    QGuiApplication::clipboard()->setText(QStringLiteral("Cut to:"));
    EXPECT_EQ(Bytes(MQClipboard::TextDataType(), 0), "Cut to:");
}

} // namespace
