// Document headers and the user data that documents carry unread.
#include "Common/ScriptDocuments/MQSPParagraphDataMgr.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/tests/ParagraphDataTextSupport.h"

#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQDocumentHeader.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/XMLFormat/MQSPXMLText.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLFactory.h"
#include "Common/XMLFormat/MQXMLUserDataCollection.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaScrapText.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks what headers write and how fragments of user data live through streams, edits, undo and
// the clipboard. A fragment enters MQXMLUserDataCollection as a parsed node or as bytes, is stored
// and loaded through Stored and Load, and has its Offset attributes moved by AdjustOffsets when
// text changes. Paragraph runs hold such collections, so the later tests edit a text and read the
// marks back as a string through Marks and Dump. Those tests need the resources, the XML factory
// and the text engine, which the ParagraphUserData fixture sets up before the first text is made.
std::unique_ptr<MQXML> ParseText(const std::string& text)
{
    auto xml = MQXMLFactory::Get().NewXML();
    MQMemObject block;
    block.Write(text.data(), int32_t(text.size()));
    EXPECT_TRUE(xml->Parse(block)) << text;
    return xml;
}

std::string Serialise(MQXML& xml)
{
    MQMemObject block;
    {
        MQOStream out(block);
        xml.SaveToStream(out);
    }
    return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
}

// Carries values that differ from those the test expects, so a Write that took the fields of the
// object, and not the defaults of its class, would show as 7 or 9.
class HeaderStub : public MQSPDocumentHeader {
public:
    HeaderStub() : MQSPDocumentHeader(true)
    {
        mCompany = "Other";
        mKind = 7;
        mFormatVersion = 9;
    }
};

TEST(DocumentHeader, AlwaysWritesTheDefaultsOfItsClass)
{
    struct Case {
        const char* name;
        std::unique_ptr<MQDocumentHeader> header;
        const char* product;
        int kind;
        int version;
    };
    Case cases[] = {
        {"script", std::make_unique<HeaderStub>(), "Marrowquill", 1, 500},
        {"text document", std::make_unique<MQRTDocumentHeader>(false), "Marrowquill", 2, 500},
        {"plain", std::make_unique<MQDocumentHeader>(false), "", 0, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block;
        {
            MQOStream out(block);
            c.header->Write(out);
        }
        block.SetPosition(0);
        MQIStream in(block);
        MQDocumentHeader read;
        read.Read(in);
        EXPECT_EQ(read.GetCompany().str(), "Quillery");
        EXPECT_EQ(read.GetProduct().str(), c.product);
        // The flag is the one value taken from the object, so it is compared with the header and
        // not with the table.
        EXPECT_EQ(read.GetFlag(), c.header->GetFlag());
        EXPECT_EQ(read.GetKind(), c.kind);
        EXPECT_EQ(read.GetFormatVersion(), c.version);
        EXPECT_EQ(read.GetOldestReaderVersion(), c.version);
    }
}

TEST(UserData, ForeignFragmentsSurviveAStreamAndAWriteBack)
{
    const std::string fragment = "<UserDocumentData Source=\"Tool\"><Item Offset=\"3\">text<Deep a=\"1\"/></Item>"
                                 "<!--note--></UserDocumentData>";
    auto file = ParseText("<Marrowquill>" + fragment + "</Marrowquill>");
    // KeepCurrentNode takes the node under the cursor, so the cursor has to leave the root first.
    ASSERT_TRUE(file->GoToChild("UserDocumentData"));

    MQXMLUserDataCollection collection;
    collection.Append(MQXMLUserDataCollection::KeepCurrentNode(*file));
    MQMemObject block;
    {
        MQOStream out(block);
        collection.Write(out);
    }
    block.SetPosition(0);
    MQIStream in(block);
    MQXMLUserDataCollection read;
    read.Read(in);
    ASSERT_EQ(read.GetItems().size(), 1u);

    auto saved = MQXMLFactory::Get().NewXML();
    saved->CreateDocument("Marrowquill");
    MQXMLUserDataCollection::WriteInto(*read.GetItems()[0], *saved);
    const std::string out = Serialise(*saved);
    EXPECT_NE(out.find("<UserDocumentData Source=\"Tool\">"), std::string::npos) << out;
    EXPECT_NE(out.find("<Deep a=\"1\"/>"), std::string::npos) << out;
    EXPECT_NE(out.find("<!--note-->"), std::string::npos) << out;
    // The root, UserDocumentData, Item and Deep; the note is a comment and doesn't count.
    EXPECT_EQ(saved->CountElements(), 4);
}

TEST(UserData, EmptyCollectionWritesOnlyTheCount)
{
    MQXMLUserDataCollection collection;
    MQMemObject block;
    {
        MQOStream out(block);
        collection.Write(out);
    }
    // The count takes four bytes, with nothing after it for a count of zero.
    EXPECT_EQ(block.GetLength(), 4);
    block.SetPosition(0);
    MQIStream in(block);
    MQXMLUserDataCollection read;
    // The collection starts with one item, so that Read has to drop what was there and not add to
    // it.
    read.Append(MQXMLFactory::Get().NewXML());
    read.Read(in);
    EXPECT_TRUE(read.IsEmpty());
}

TEST(UserData, AdjustOffsetsFollowsEdits)
{
    struct Case {
        const char* name;
        int delta, position, limit;
        int offset;
        int expected; // -1: removed
    };
    // A deletion of 5 at 10 takes offsets 10 to 15, both ends included, and 16 becomes 11. An
    // insertion of 3 at 10 leaves 10 where it is and moves 12 to 15; 18 would become 21, past the
    // limit of 20, and is removed.
    const Case cases[] = {
        {"before a deletion", -5, 10, 100, 9, 9},
        {"at a deletion", -5, 10, 100, 10, -1},
        {"inside a deletion", -5, 10, 100, 15, -1},
        {"after a deletion", -5, 10, 100, 16, 11},
        {"at an insertion", 3, 10, 20, 10, 10},
        {"after an insertion past the limit", 3, 10, 20, 18, -1},
        {"after an insertion", 3, 10, 20, 12, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string offset = std::to_string(c.offset);
        // Nested two levels down too: every offset in the fragment moves.
        auto source = ParseText("<UserParagraphData Offset='" + offset + "'><A><B Offset='" + offset +
                                "'/></A><E Offset=''/></UserParagraphData>");
        MQXMLUserDataCollection::Item item = MQXMLUserDataCollection::KeepCurrentNode(*source);
        MQXMLUserDataCollection::AdjustOffsets(*item, c.delta, c.position, c.limit);
        // The kept item has the fragment below its own top node, so the way down starts with the
        // fragment's name.
        ASSERT_TRUE(item->GoToChild("UserParagraphData"));
        EXPECT_EQ(item->GetIntAttribute("Offset"), c.expected);
        ASSERT_TRUE(item->GoToChild("A"));
        ASSERT_TRUE(item->GoToChild("B"));
        EXPECT_EQ(item->GetIntAttribute("Offset"), c.expected);
        item->GoToParent();
        item->GoToParent();
        ASSERT_TRUE(item->GoToChild("E"));
        // An empty offset is no number to move or remove, so the attribute stays.
        EXPECT_TRUE(item->HasAttribute("Offset"));
    }
}

class BareDocument : public MQDocument {
public:
    void Read(MQIStream&) override {}
    void Write(MQOStream&) override {}
    std::int32_t CountPages() override { return 1; }
};

TEST(UserData, DocumentHoldsItsCollection)
{
    BareDocument document;
    EXPECT_EQ(document.GetUserData(), nullptr);
    // The first call of Of makes the collection and hangs it on the document; the later call
    // returns that one, with the item in it.
    MQXMLUserDataCollection& collection = MQXMLUserDataCollection::Of(document);
    collection.Append(MQXMLFactory::Get().NewXML());
    EXPECT_EQ(document.GetUserData(), &collection);
    EXPECT_EQ(MQXMLUserDataCollection::Of(document).GetItems().size(), 1u);
}

} // namespace

namespace {

std::string Stored(const MQStreamObject& object)
{
    MQMemObject block;
    {
        MQOStream out(block);
        out.WriteObject(object);
    }
    return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
}

void Load(const std::string& bytes, MQStreamObject& object)
{
    MQMemObject block;
    block.Write(bytes.data(), int32_t(bytes.size()));
    block.SetPosition(0);
    MQIStream in(block);
    in.ReadObject(object);
}

TEST(UserData, StoredFragmentsComeBackByteForByteUntilAnOffsetMoves)
{
    MQXMLUserDataCollection collection;
    // The single quotes and the double space would not survive a parse and a new serialisation, so
    // equal bytes mean the fragment was passed on as it came.
    collection.Append(std::string("<U a='1'  b=\"2\"/>"));
    collection.Append(std::string("not XML at all <"));
    collection.Append(std::string("<P><Q Offset='7'/></P>"));
    const std::string stored = Stored(collection);

    MQXMLUserDataCollection read;
    Load(stored, read);
    EXPECT_EQ(Stored(read), stored);
    ASSERT_EQ(read.GetItems().size(), 3u);
    EXPECT_EQ(read.GetItems()[1]->GetRootNode(), nullptr) << "kept as bytes only";

    // An edit after every offset changes nothing; one before the offset
    // rewrites that fragment only.
    read.AdjustOffsets(4, 9, 40);
    EXPECT_EQ(Stored(read), stored);
    // Now 7 lies after position 2 and becomes 11, within the limit of 40. The first fragment has
    // no Offset and the second is no XML, so both keep their bytes.
    read.AdjustOffsets(4, 2, 40);
    const std::vector<std::string> fragments = read.GetFragments();
    EXPECT_EQ(fragments[0], "<U a='1'  b=\"2\"/>");
    EXPECT_EQ(fragments[1], "not XML at all <");
    EXPECT_NE(fragments[2].find("Offset=\"11\""), std::string::npos) << fragments[2];
}

TEST(UserData, ParagraphRunsHoldTheCollectionAndMoveItsOffsetsWithTheirText)
{
    // The result isn't used: the call is there so that the XML format is in place before a run
    // makes its collection.
    MQXMLFactory::Get();
    MQSPParagraphRun run;
    run.SetRange(MQRange(10, 30));
    ASSERT_NE(dynamic_cast<MQXMLUserDataCollection*>(run.GetUserData().get()), nullptr);
    run.GetUserData()->Append("<UserParagraphData><Mark Offset='5'/></UserParagraphData>");
    // The copy shares the collection of run and doesn't have its own: the offset moved through run
    // below is read through the copy.
    const MQSPParagraphRun copy(run);

    // Three characters typed at text offset 12, inside the run before the mark.
    run.AdjustUserData(3, 12);
    // The run starts at 10, so text offset 12 is 2 within it; the mark at 5 lies behind that and
    // becomes 8.
    EXPECT_NE(copy.GetUserData()->GetFragments()[0].find("Offset=\"8\""), std::string::npos)
        << copy.GetUserData()->GetFragments()[0];

    MQSPParagraphRun back;
    Load(Stored(run), back);
    EXPECT_EQ(back.GetUserData()->GetFragments(), run.GetUserData()->GetFragments());
    EXPECT_EQ(Stored(back), Stored(run));
}

TEST(UserData, WithoutTheXMLFormatRunsHaveNoneAndRefuseStoredFragments)
{
    MQSPParagraphRun holding;
    holding.SetRange(MQRange(0, 5));
    holding.GetUserData()->Append("<X/>");
    // Stored while the maker is still in place; once it is gone, a run has no collection to store.
    const std::string withData = Stored(holding);

    // The maker is shared by the whole program, so from here to Install runs are made without a
    // collection.
    MQAbstractUserDataCollection::InstallMaker(nullptr);
    MQSPParagraphRun plain;
    plain.SetRange(MQRange(0, 5));
    EXPECT_EQ(plain.GetUserData(), nullptr);
    EXPECT_THROW(plain.GetOrMakeUserData(), MQException);
    MQSPParagraphRun back;
    Load(Stored(plain), back);
    EXPECT_EQ(back.GetRange(), MQRange(0, 5));
    EXPECT_THROW(Load(withData, back), MQException);
    // Puts the maker back for the tests that run after this one. The checks above are EXPECT, so a
    // failed one still gets here.
    MQXMLUserDataCollection::Install();
    EXPECT_NE(MQSPParagraphRun().GetUserData(), nullptr);
}

// Shared by the tests that edit real texts. The engine is started once before the first of them
// and stopped after the last, so no text may outlive its test.
class ParagraphUserData : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        // The string lists load once, from the program's resources whichever
        // test runs first: undo titles and element names come from them, and
        // a script made without them names its elements "" for later tests.
        MQDirectoryFactory::SetInstance(
            std::make_unique<MQPosixDirectoryFactory>(std::filesystem::path(MQ_SOURCE_DIR) / "resources"));
        MQXMLFactory::Get();
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }
};

// Paragraph start offsets of the bytes, and the end.
std::vector<std::int32_t> ParagraphStarts(const std::string& bytes)
{
    // The list starts with 0, so an empty text has one paragraph. A text that ends in a return
    // gets one more, empty, at its length: "ab\r" gives 0 and 3.
    std::vector<std::int32_t> starts{0};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\r')
            starts.push_back(static_cast<std::int32_t>(i + 1));
    return starts;
}

// " id@offset" per mark of the run, a removed offset as "id@-".
std::string Marks(const MQSPParagraphRun& run)
{
    // Both kinds of quotes are taken, since a fragment that no edit touched keeps the quotes it
    // came with and a rewritten one has double quotes.
    static const std::regex id("Id=['\"]([0-9]+)['\"]");
    static const std::regex offset("Offset=['\"]([0-9]+)['\"]");
    std::string out;
    for (const std::string& fragment : run.GetUserData()->GetFragments()) {
        std::smatch i, o;
        std::regex_search(fragment, i, id);
        out += " " + i[1].str() + "@" + (std::regex_search(fragment, o, offset) ? o[1].str() : "-");
    }
    return out;
}

// "[start,end) id@offset ..." per run.
std::string Dump(const MQSPParagraphDataMgr& manager)
{
    std::string out;
    for (const MQSPParagraphRun& run : manager.GetRuns()) {
        out += (out.empty() ? "[" : " | [") + std::to_string(run.GetRange().start) + ","
               + std::to_string(run.GetRange().end) + ")" + Marks(run);
    }
    return out;
}

TEST_F(ParagraphUserData, OffsetsFollowTheirCharactersThroughEveryDeletion)
{
    // Paragraphs "ab\r" [0,3), "cde\r" [3,7), "\r" [7,8), "fgh\r" [8,12), "ij" [12,14);
    // each run marks every character of its paragraph, named by its offset.
    const std::string bytes = "ab\rcde\r\rfgh\rij";
    const std::vector<std::int32_t> starts = ParagraphStarts(bytes);
    const std::int32_t length = static_cast<std::int32_t>(bytes.size());
    struct Layout {
        const char* name;
        std::vector<bool> runs; // per paragraph
    };
    // Layouts with gaps show what a join does when the first of its paragraphs has no run: the
    // next one's run then holds the joined paragraph.
    const Layout layouts[] = {
        {"every paragraph", {true, true, true, true, true}},
        {"every other paragraph", {false, true, false, true, false}},
        {"the first and the last", {true, false, false, false, true}},
    };
    for (const Layout& layout : layouts) {
        for (std::int32_t pos = 0; pos < length; ++pos) {
            // Each start with each length that fits: 14 * 15 / 2 = 105 deletions for a layout.
            for (std::int32_t len = 1; pos + len <= length; ++len) {
                SCOPED_TRACE(std::string(layout.name) + ": delete [" + std::to_string(pos) + ","
                             + std::to_string(pos + len) + ")");
                DataText text;
                text.InsertText(MQString(bytes.c_str()), MQRangeSpec(0));
                for (std::size_t p = 0; p + 1 < starts.size() + 1 && p < layout.runs.size(); ++p) {
                    if (!layout.runs[p])
                        continue;
                    const std::int32_t start = starts[p];
                    const std::int32_t end = p + 1 < starts.size() ? starts[p + 1] : length;
                    MQSPParagraphRun* run = text.manager.AddRunAt(MQTextPosition(start));
                    run->SetRange(MQRange(start, end));
                    for (std::int32_t c = start; c < end; ++c)
                        run->GetUserData()->Append("<Mark Id='" + std::to_string(c) + "' Offset='"
                                                   + std::to_string(c - start) + "'/>");
                }
                text.DeleteRanges(MQRangeSpec(pos, pos + len));

                // Paragraph by paragraph: the first run whose paragraph's start
                // maps into a new paragraph holds it; a run lying wholly in the
                // deletion goes, unless it is the text's last non-empty paragraph
                // starting at the new end. Its marks follow their characters; a
                // mark from the deletion's start to its end goes.
                const std::string after = bytes.substr(0, std::size_t(pos)) + bytes.substr(std::size_t(pos + len));
                const std::int32_t docEnd = length - len;
                // For example, deleting [2,4) leaves "abde\r\rfgh\rij", with starts 0, 5, 6 and 10
                // and the end at 12.
                const std::vector<std::int32_t> newStarts = ParagraphStarts(after);
                std::map<std::int32_t, std::string> expected; // by new paragraph start
                for (std::size_t p = 0; p < layout.runs.size(); ++p) {
                    if (!layout.runs[p])
                        continue;
                    const std::int32_t start = starts[p];
                    const std::int32_t end = p + 1 < starts.size() ? starts[p + 1] : length;
                    // Deleting [12,14) takes all of the last paragraph, yet its start equals
                    // docEnd, so its run stays as [12,12) with its marks removed.
                    if (pos <= start && end <= pos + len && start != docEnd)
                        continue;
                    // A start before or at the deletion stays, one behind its end moves back by
                    // len, and one within it or at its end falls on pos.
                    const std::int32_t mapped = start <= pos ? start : start > pos + len ? start - len : pos;
                    std::size_t q = 0;
                    while (q + 1 < newStarts.size() && newStarts[q + 1] <= mapped)
                        ++q;
                    const std::int32_t newStart = newStarts[q];
                    const std::int32_t newEnd = q + 1 < newStarts.size() ? newStarts[q + 1] : docEnd;
                    // With [2,4) deleted, the paragraphs at 0 and 3 both map into [0,5). The first
                    // has put its entry there, so the second is dropped with its marks; without a
                    // run on the first, the second would give "[0,5) 3@- 4@- 5@3 6@4".
                    if (expected.count(newStart))
                        continue;
                    std::string entry = "[" + std::to_string(newStart) + "," + std::to_string(newEnd) + ")";
                    for (std::int32_t c = start; c < end; ++c) {
                        // The end counts as deleted: with [2,4) gone, the character at 4 survives
                        // in the text but its mark is removed, while 5 becomes 3.
                        const std::int32_t moved = c < pos ? c : c > pos + len ? c - len : -1;
                        const bool kept = moved >= 0 && moved - newStart <= newEnd - newStart;
                        entry += " " + std::to_string(c) + "@" + (kept ? std::to_string(moved - newStart) : "-");
                    }
                    expected[newStart] = entry;
                }
                std::string want;
                for (const auto& [newStart, entry] : expected)
                    want += (want.empty() ? "" : " | ") + entry;
                EXPECT_EQ(Dump(text.manager), want);
            }
        }
    }
}

} // namespace

namespace {

// A script whose edits are undoable steps; each paragraph's run marks every
// character of it, named by its offset, in the form a file stores.
struct MarkedScript {
    explicit MarkedScript(const std::string& bytes)
    {
        MQTestDialogFactory::Install();
        script = std::make_unique<MQScript>(&undo);
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        Text().SetActive(true);
        Text().InsertText(MQString(bytes.c_str()), MQRangeSpec(0));
        // The filling may leave a step too; it is cleared, so that each Undo in a test takes back
        // an edit of that test.
        undo.Clear();
        const std::vector<std::int32_t> starts = ParagraphStarts(bytes);
        for (std::size_t p = 0; p < starts.size(); ++p) {
            const std::int32_t start = starts[p];
            const std::int32_t end = p + 1 < starts.size() ? starts[p + 1] : std::int32_t(bytes.size());
            MQSPParagraphRun* run = Text().GetSPParagraphDataMgr().AddRunAt(MQTextPosition(start));
            run->SetRange(MQRange(start, end));
            for (std::int32_t c = start; c < end; ++c)
                run->GetOrMakeUserData().Append("<UserData><UserParagraphData Id='" + std::to_string(c)
                                                + "' Offset='" + std::to_string(c - start) + "'/></UserData>");
        }
    }
    // Steps hold engine blocks of the text: they go first.
    ~MarkedScript()
    {
        undo.Clear();
        script.reset();
    }
    MQSPText& Text() { return script->GetText(); }
    std::string Marks() { return Dump(Text().GetSPParagraphDataMgr()); }
    // The marks of the run whose paragraph holds the offset.
    std::string MarksAt(std::int32_t offset)
    {
        for (const MQSPParagraphRun& run : std::as_const(Text().GetSPParagraphDataMgr()).GetRuns()) {
            if (run.GetRange().start <= offset && offset < run.GetRange().end)
                return ::Marks(run);
        }
        return "";
    }
    // The marks of the script written as a document's content and read
    // into a new script.
    std::string MarksReadBack()
    {
        // Writes the text as a document, parses the bytes and reads them into another script, so
        // marks that live in memory but don't reach a file show as a difference.
        auto xml = MQXMLFactory::Get().NewXML();
        xml->CreateDocument("Marrowquill");
        MQSPXMLText(*xml, Text()).WriteContent("Content");
        auto parsed = ParseText(Serialise(*xml));
        MQScript read;
        read.GetText().SetPageRect(MQRect(0, 0, 1000, 3000));
        MQSPXMLText(*parsed, read.GetText()).ReadContent("Content");
        return Dump(read.GetText().GetSPParagraphDataMgr());
    }
    // Type 0: the edit files its own step.
    void Step(std::int32_t type, const std::function<void(MQSPText&)>& edit)
    {
        if (type == 0) {
            edit(Text());
            return;
        }
        // The group stays open until the edit returns, so the edit is filed as one step under type
        // and one Undo takes it back.
        MQUndoGroup group(&Text(), type, false);
        edit(Text());
    }

    // Declared before the script, which is made with its address, and so destroyed after it. Left
    // to that order the steps would outlive the text, which is why the destructor clears them by
    // hand.
    MQUndoMgr undo;
    std::unique_ptr<MQScript> script;
};

std::unique_ptr<MQMemObject> OnClipboard(const MQTelaScrapText& scrap)
{
    auto memory = std::make_unique<MQMemObject>(0, 256);
    // The stream writes to the block itself and not through the pointer, so it may still exist
    // when the pointer is moved out on return.
    MQODataStream out(*memory);
    out.WriteObject(scrap);
    return memory;
}

// Paragraphs "abcd\r" [0,5), "efgh\r" [5,10), "ijkl" [10,14).
const std::string kMarked = "abcd\refgh\rijkl";

} // namespace

// Undo steps and their redo keep the runs as they were, user data included:
// an edit after a step moves no mark the step holds.
TEST_F(ParagraphUserData, UndoAndRedoGiveBackTheMarksOfTheirStep)
{
    using Edit = std::function<void(MQSPText&)>;
    struct Case {
        const char* name;
        std::int32_t type;
        Edit edit;
        // The redo of a script paste puts the text back without the pasted
        // paragraph's return (the text's own redo, not the runs), so what
        // it writes is not checked here.
        bool redoWritten = true;
    };
    // The positions count in the text after the deletion at 12 that comes first. It lies in the
    // last paragraph, so [0,5) and [5,10) are still as in kMarked.
    const Case cases[] = {
        {"a deletion among the marks", kMQUndoDeleteKey, [](MQSPText& t) { t.DeleteRange(MQRangeSpec(6, 8)); }},
        {"a deletion across two paragraphs", kMQUndoDeleteKey,
         [](MQSPText& t) { t.DeleteRange(MQRangeSpec(2, 7)); }},
        {"an insertion before marks", kMQUndoPaste,
         [](MQSPText& t) { t.InsertTextAt(MQString("xy"), MQRangeSpec(6), true, 0); }},
        {"a join of two paragraphs", kMQUndoDeleteKey, [](MQSPText& t) { t.DeleteRange(MQRangeSpec(4, 5)); }},
        {"a split of a paragraph", kMQUndoPaste, [](MQSPText& t) { t.InsertTextAt(MQString("\r"), MQRangeSpec(7), true, 0); }},
        {"a paragraph copied and pasted", kMQUndoPaste,
         [](MQSPText& t) {
             // [5,10) is a whole paragraph with its return, and 10 is the start of the next, so
             // the paste adds a paragraph and joins none.
             const auto scrap = t.CopyToScrap(MQRangeSpec(5, 10));
             t.ScrapMemoryPaste(*OnClipboard(*scrap), MQRangeSpec(10));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkedScript s(kMarked);
        // A step of another kind before the edit, which the edit's step shares runs with.
        s.Step(kMQUndoFwdDeleteKey, [](MQSPText& t) { t.DeleteRange(MQRangeSpec(12, 13)); });
        const std::string before = s.Marks();
        s.Step(c.type, c.edit);
        const std::string after = s.Marks();
        // An edit that moved no mark would let the checks below pass without testing anything.
        ASSERT_NE(after, before);
        // The second round shows that undoing and redoing a step doesn't change the marks it
        // holds.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            s.undo.Undo();
            EXPECT_EQ(s.Marks(), before);
            EXPECT_EQ(s.MarksReadBack(), before);
            s.undo.Redo();
            EXPECT_EQ(s.Marks(), after);
            if (c.redoWritten) {
                EXPECT_EQ(s.MarksReadBack(), after);
            }
        }
        // The loop ends redone, so two steps are left: the edit and the deletion before it. Taking
        // both back has to give the marks of a script just made.
        s.undo.Undo();
        s.undo.Undo();
        EXPECT_EQ(s.Marks(), Dump(MarkedScript(kMarked).Text().GetSPParagraphDataMgr()));
    }
}

// A pasted paragraph's marks are its own: an edit of either paragraph moves
// only its marks, and a copy still on the clipboard keeps those it was made with.
TEST_F(ParagraphUserData, APastedParagraphsMarksAreItsOwn)
{
    struct Case {
        const char* name;
        std::int32_t edited, other; // paragraph starts after the paste
    };
    // The paste at 10 leaves the original at 5, the copy at 10 and the last paragraph at 15.
    const Case cases[] = {
        {"the original edited", 5, 10},
        {"the copy edited", 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkedScript s(kMarked);
        const auto scrap = s.Text().CopyToScrap(MQRangeSpec(5, 10));
        s.Step(kMQUndoPaste, [&](MQSPText& t) { t.ScrapMemoryPaste(*OnClipboard(*scrap), MQRangeSpec(10)); });
        const std::string pasted = s.MarksAt(10);
        ASSERT_EQ(pasted, s.MarksAt(5));
        const std::string before = s.Marks();
        // Each edit lies after the other paragraph's start or before it.
        s.Step(kMQUndoDeleteKey, [&](MQSPText& t) { t.DeleteRange(MQRangeSpec(c.edited + 1, c.edited + 3)); });
        // The deletion took two characters from the edited paragraph. The copy behind it moves
        // from 10 to 8; the original at 5 stays when the copy is edited.
        const std::int32_t other = c.other < c.edited ? c.other : c.other - 2;
        EXPECT_EQ(s.MarksAt(other), pasted);
        EXPECT_NE(s.MarksAt(c.edited), pasted);
        // Made after the deletion, so it shows whether the scrap's marks moved with the text's. It
        // is pasted at the end.
        const auto onClipboard = OnClipboard(*scrap);
        s.Step(kMQUndoPaste, [&](MQSPText& t) { t.InsertTextAt(MQString("xy"), MQRangeSpec(c.edited + 1), true, 0); });
        // Two characters went in where two were taken out, so the other paragraph is back at its
        // first offset.
        EXPECT_EQ(s.MarksAt(c.other), pasted);
        s.undo.Undo();
        s.undo.Undo();
        // Both edits are undone and the paste is not, so the marks are those taken right after it.
        EXPECT_EQ(s.Marks(), before);
        EXPECT_EQ(s.MarksReadBack(), before);

        // The scrap taken to the clipboard after the edit gives the paragraph
        // as it was copied.
        s.Text().ScrapMemoryPaste(*onClipboard, MQRangeSpec(0));
        EXPECT_EQ(s.MarksAt(0), pasted);
    }
}
