// HTML and tab-delimited exports, each written to a file and read back by
// an outside reader: a strict HTML parser and Python's tab-separated rows.
#include "Common/Formats/MQHTMLTextExportObject.h"
#include "Common/Formats/MQTabDelimitedExportObject.h"
#include "Common/Formats/tests/FormatsTestSupport.h"

#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "Common/Foundation/MQFileSpec.h"
#include "Common/Framework/MQCoreExportObjectFactory.h"
#include "Common/Framework/MQDocumentTypes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace formatstest {
namespace {

// The mode picks the outside reader. The caller gets its exit status and its output, and checks
// the two separately.
Reading ReadBack(const char* mode, const std::filesystem::path& file)
{
    return RunReader(ReaderCommand(mode, file));
}

// The line ends an HTML reader hands on: CR LF and CR become LF.
std::string AsHTMLReads(const std::string& text)
{
    // "a\r\nb\rc" becomes "a\nb\nc". A lone LF is copied as it is, and "\r\r\n" gives two line
    // ends.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            // The LF of a CR LF pair is skipped so that the pair counts once. The bounds test has
            // to come first, because the CR may be the last character.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// A document with a title and a file whose date the test sets.
class TitledPlatform : public CopyingPlatform {
public:
    MQString GetTitle() override { return MQString("Pilot.mqx"); }
    // Until a test sets the field, this answers a default file spec, and the tab rows then have an
    // empty date column.
    MQFileSpec GetFileSpec() override { return file; }
    MQFileSpec file;
};

// Builds the document on a platform with a known title, so that the first column of a tab row can
// be predicted.
class TextFormatsExportTest : public FormatsTest {
protected:
    void SetUp() override
    {
        FormatsTest::SetUp();
        // Comes after the base set-up, so that this document is the one in place when a test body
        // runs. The page rectangle below goes with the new document.
        document = std::make_unique<MQSPDocument>(&titled);
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
    }
    // The type chooses the exporter, and the name serves both as the file's name and as the one
    // given to the factory. Cases reuse names, so an export must replace what an earlier one left
    // there.
    std::filesystem::path ExportFile(const char* type, const char* name)
    {
        const std::filesystem::path path = home.Path() / name;
        MQFile file(MQFileSpec::FromNativePath(path.native()));
        {
            MQFileStream stream(file, 1);
            // Declared after the stream it writes to, so it is destroyed first, while the stream
            // still exists.
            const std::unique_ptr<MQCoreExportObject> exporter =
                MQCoreExportObjectFactory::GetInstance()->CreateForFile(type, *document, name, stream);
            exporter->Export();
            // Closed before the path is handed out, because callers read the file back at once.
            stream.Close();
        }
        return path;
    }

    // The document is given its address, so a change to its file in a test body counts for the
    // next export.
    TitledPlatform titled;
};

// The layout text export of the same script is the yardstick: what the HTML reader extracts must
// equal it once line ends are evened out.
TEST_F(TextFormatsExportTest, HTMLReadsStrictlyAndItsBlockIsTheLayoutText)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> script;
    };
    // A byte such as 0x83 alone is not valid UTF-8, which the page declares, so the accents case
    // needs a real conversion. In new cases, keep a character that is not a hex digit after each
    // \x escape, or the escape will swallow it.
    const Case cases[] = {
        {"empty", {}},
        {"one line", {{"Action", "Rain."}}},
        {"markup and accents",
         {{"Scene Heading", "INT. CAF\x83 - DAY"},
          {"Action", "<script>x()</script> & <b>"},
          {"Character", "JOHN \"JJ\""},
          {"Dialogue", "Caf\x8E au lait \xA5 five \xD1 no\xC9"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is shared by the cases, so the previous script is removed first. A default
        // range spec stands for the whole text.
        Text().DeleteRanges(MQDocumentRangeSpec());
        if (!c.script.empty())
            Script(c.script);
        const std::filesystem::path html = ExportFile(MQDocumentTypes::kHTML, "Pilot.html");
        const std::filesystem::path layout = ExportFile(MQDocumentTypes::kLayoutText, "Pilot.txt");
        const std::string bytes = ReadFile(html);
        // rfind from position 0 can match only at the start, so this is a "begins with" test. The
        // exported lines end in a bare CR.
        EXPECT_EQ(bytes.rfind("<!DOCTYPE html>\r", 0), 0u);
        EXPECT_NE(bytes.find("<meta charset=\"utf-8\">"), std::string::npos);
        EXPECT_NE(bytes.find("</pre>\r"), std::string::npos);
        const Reading reading = ReadBack("html", html);
        EXPECT_EQ(reading.status, 0);
        EXPECT_EQ(reading.out, AsHTMLReads(ReadFile(layout)));
    }
    // The markup came back as text.
    EXPECT_NE(ReadBack("html", home.Path() / "Pilot.html").out.find("<script>x()</script> & <b>"),
              std::string::npos);
}

TEST_F(TextFormatsExportTest, HTMLOfAnEmptyTextIsHeadThenFoot)
{
    const std::string bytes = ReadFile(ExportFile(MQDocumentTypes::kHTML, "Empty.html"));
    const std::size_t open = bytes.find("<pre>\r");
    ASSERT_NE(open, std::string::npos);
    // "<pre>\r" is 6 characters long and "</pre>\r" is 7, so nothing may stand between the two
    // tags.
    EXPECT_EQ(bytes.compare(open + 6, 7, "</pre>\r"), 0);
    // The two closing tags with their CRs make 16 characters, and the file must end with them.
    EXPECT_EQ(bytes.substr(bytes.size() - 16), "</body>\r</html>\r");
}

TEST_F(TextFormatsExportTest, TabRowsNameTheSpeechAndItsParenthetical)
{
    // The file was last changed at noon GMT on 2 January 2018.
    const std::filesystem::path source = home.Write("Pilot.mqx", "x");
    // Years count from 1900 and months from 0, so 118 and 0 mean January 2018. timegm reads the
    // fields as GMT whatever the machine's zone is. Noon keeps the date at 2 January in zones from
    // 12 hours behind GMT to just under 12 ahead.
    std::tm when {};
    when.tm_year = 118;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 12;
    // The first entry is the access time, the second the modification time.
    const struct timespec times[2] = {{::timegm(&when), 0}, {::timegm(&when), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    titled.file = MQFileSpec::FromNativePath(source.native());

    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> script;
        std::string rows;
    };
    // Title, date and scene number, the first three columns. The cue, the parenthetical, an empty
    // column and the speech follow, which makes seven.
    const std::string head = "Pilot.mqx\t01-02-2018\t12\t";
    // Rows are parted by CR LF, with none after the last. A parenthetical goes into the row of the
    // dialogue after it, and a cue's extension stands only in the first row of its speech: "JOHN
    // (O.S.)", then "JOHN".
    const Case cases[] = {
        {"cue, parenthetical, dialogue",
         {{"Scene Heading", "INT. HOUSE - DAY"},
          {"Character", "JOHN (V.O.)"},
          {"Parenthetical", "(softly)"},
          {"Dialogue", "Hello"}},
         head + "JOHN (V.O.)\t(softly)\t\tHello"},
        {"a parenthetical between two dialogues",
         {{"Scene Heading", "INT. HOUSE - DAY"},
          {"Character", "JOHN"},
          {"Dialogue", "Wait."},
          {"Parenthetical", "(beat)"},
          {"Dialogue", "Now."}},
         head + "JOHN\t\t\tWait.\r\n" + head + "JOHN\t(beat)\t\tNow."},
        {"two dialogues, nothing pending",
         {{"Scene Heading", "INT. HOUSE - DAY"},
          {"Character", "JOHN (O.S.)"},
          {"Dialogue", "Wait."},
          {"Dialogue", "Now."}},
         head + "JOHN (O.S.)\t\t\tWait.\r\n" + head + "JOHN\t\t\tNow."},
        // John's parenthetical belongs to his speech, not to Mary's.
        {"a parenthetical stays with its speech",
         {{"Scene Heading", "INT. HOUSE - DAY"},
          {"Character", "JOHN"},
          {"Parenthetical", "(softly)"},
          {"Dialogue", "Hi."},
          {"Character", "MARY"},
          {"Dialogue", "Hello."},
          {"Dialogue", "Again."}},
         head + "JOHN\t(softly)\t\tHi.\r\n" + head + "MARY\t\t\tHello.\r\n" + head + "MARY\t\t\tAgain."},
        {"tabs in a speech",
         {{"Scene Heading", "INT. HOUSE - DAY"}, {"Character", "JOHN"}, {"Dialogue", "One\ttwo\tthree"}},
         head + "JOHN\t\t\tOne two three"},
        {"no cues", {{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Rain."}, {"Transition", "CUT TO:"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text().DeleteRanges(MQDocumentRangeSpec());
        Script(c.script);
        // Offset 0 lies in the scene heading that opens each of these scripts. The number is set
        // after the script is written, since the text was replaced.
        Text().GetSceneNumberMgr().SetSceneNumber(MQSceneNumberMgr::kNumber, "12", 0);
        const std::filesystem::path tab = ExportFile(MQDocumentTypes::kTabDelimitedText, "Pilot.txt");
        EXPECT_EQ(ReadFile(tab), c.rows);
        const Reading reading = ReadBack("tab", tab);
        EXPECT_EQ(reading.status, 0);
        std::string expected;
        if (!c.rows.empty()) {
            // Separators plus one gives the rows: two line feeds mean three rows, so "7\n" three
            // times, one field count for each. An empty export is kept out, as the sum would give
            // it one row.
            for (auto rows = std::count(c.rows.begin(), c.rows.end(), '\n') + 1; rows > 0; --rows)
                expected += "7\n";
        }
        EXPECT_EQ(reading.out, expected);
    }
}

// A row carries the number of the scene its cue is in: rows of one scene
// share it, a later scene's rows take that scene's, and a cue before any
// scene heading has none.
TEST_F(TextFormatsExportTest, TabRowsCarryTheirScenesNumbers)
{
    Script({{"Character", "NARRATOR"},
            {"Dialogue", "Once."},
            {"Scene Heading", "INT. HOUSE - DAY"},
            {"Character", "JOHN"},
            {"Dialogue", "Hi."},
            {"Action", "Rain."},
            {"Character", "MARY"},
            {"Dialogue", "Yo."},
            {"Scene Heading", "EXT. YARD - NIGHT"},
            {"Character", "JOHN"},
            {"Dialogue", "Bye."},
            {"Dialogue", "Again."}});
    // The script is plain ASCII, so a position in this string serves as an offset into the text.
    // Neither search word occurs before its heading.
    const std::string all = Text().GetText(MQDocumentRangeSpec(), false, false).str();
    const auto first = static_cast<std::int32_t>(all.find("INT."));
    const auto second = static_cast<std::int32_t>(all.find("EXT."));
    MQSceneNumberMgr& numbers = Text().GetSceneNumberMgr();
    numbers.SetSceneNumber(MQSceneNumberMgr::kNumber, "4", first);
    numbers.SetSceneNumber(MQSceneNumberMgr::kNumber, "7", second);
    const std::string rows = ReadFile(ExportFile(MQDocumentTypes::kTabDelimitedText, "Pilot.txt"));
    // The date column is empty because no file was set, and the narrator's row also lacks a scene
    // number.
    EXPECT_EQ(rows, "Pilot.mqx\t\t\tNARRATOR\t\t\tOnce.\r\n"
                    "Pilot.mqx\t\t4\tJOHN\t\t\tHi.\r\n"
                    "Pilot.mqx\t\t4\tMARY\t\t\tYo.\r\n"
                    "Pilot.mqx\t\t7\tJOHN\t\t\tBye.\r\n"
                    "Pilot.mqx\t\t7\tJOHN\t\t\tAgain.");
}

// Each export starts afresh: a speech left open by one does not run into
// the next, and a document without a readable file has no date.
TEST_F(TextFormatsExportTest, EachTabExportStartsAfresh)
{
    Script({{"Character", "JOHN"}, {"Dialogue", "Hi."}});
    const std::string first = ReadFile(ExportFile(MQDocumentTypes::kTabDelimitedText, "One.txt"));
    // Same document, but a new exporter and another file name, so the second result cannot be the
    // first file read again.
    const std::string second = ReadFile(ExportFile(MQDocumentTypes::kTabDelimitedText, "Two.txt"));
    EXPECT_EQ(first, "Pilot.mqx\t\t\tJOHN\t\t\tHi.");
    EXPECT_EQ(second, first);
}

} // namespace
} // namespace formatstest
