// The ScriptNote report.
#include "Common/Reports/MQScriptNoteReport.h"
#include "Common/Reports/tests/ReportKindsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace reportstest;

// Checks the note report by golden dumps, by searches in the returned text and by direct calls of
// its two note comparisons. The report tests go through Report, which turns a sort choice and two
// exclusion lists into preferences and runs the report into a text document. Each of them builds
// its own script, so notes changed in one test don't reach another.
class ScriptNoteReportTest : public ReportKindsTest {
protected:
    // Returns the report's text, its paragraphs ended by "\r". A caller that needs the document
    // afterwards, as for a paragraph dump, passes keep; otherwise a local document takes the
    // output and is gone on return.
    std::string Report(MQScript& script, const std::string& sort, const std::vector<std::string>& fields = {},
                       const std::vector<std::string>& authors = {}, MQRTDocument* keep = nullptr)
    {
        MQScriptNoteReportPrefs options;
        options.SetSortOrder(sort);
        options.SetExcludedFields(fields);
        options.SetExcludedAuthors(authors);
        MQRTDocument output;
        MQRTDocument& into = keep != nullptr ? *keep : output;
        return Run<MQScriptNoteReport>(script, options, into);
    }
};

TEST_F(ScriptNoteReportTest, GoldensOfTheSortChoices)
{
    auto script = Fixture();
    // The loop takes its choices from the report itself, so a new sort choice fails here until its
    // golden file is written.
    for (const std::string& sort : MQScriptNoteReport::SortChoices()) {
        SCOPED_TRACE(sort);
        MQRTDocument output;
        Report(*script, sort, {}, {}, &output);
        std::string name = sort;
        // Spaces turn into hyphens before "#" is dropped: "Script Order" reads
        // scriptnote-Script-Order, and a name ending in " #" keeps a trailing hyphen.
        std::replace(name.begin(), name.end(), ' ', '-');
        name.erase(std::remove(name.begin(), name.end(), '#'), name.end());
        ExpectGolden("scriptnote-" + name, ParagraphDump(output.GetText()));
    }
}

TEST_F(ScriptNoteReportTest, GoldensOfTheExclusions)
{
    struct Case {
        const char* golden;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"scriptnote-no-name", {"Name"}},
        {"scriptnote-no-type", {"Type"}},
        {"scriptnote-no-times", {"Date Created", "Date Modified"}},
        {"scriptnote-no-first-line", {"Name", "Type", "Scene #", "Page"}},
        {"scriptnote-no-text", {"Note Text"}},
    };
    auto script = Fixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        MQRTDocument output;
        Report(*script, "Script Order", c.fields, {}, &output);
        ExpectGolden(c.golden, ParagraphDump(output.GetText()));
    }
}

TEST_F(ScriptNoteReportTest, TheFirstLineAndItsSeparator)
{
    auto script = Fixture();
    // The "\r" in front pins the start of the paragraph, so a " - " left over once the name is
    // excluded would not match.
    EXPECT_NE(Report(*script, "Name").find("\rLight - Idea\t Pg 3\r"), std::string::npos);
    EXPECT_NE(Report(*script, "Name", {"Name"}).find("\rIdea\t Pg 3\r"), std::string::npos);
    EXPECT_NE(Report(*script, "Name", {"Type"}).find("\rLight\t Pg 3\r"), std::string::npos);
    // Misc has no anchor either, so nothing follows the tab where Light has its page.
    EXPECT_NE(Report(*script, "Name").find("\rMisc\t\r"), std::string::npos) << "an empty type, no separator";
    // Without times the first line is followed by one empty line and the text.
    EXPECT_NE(Report(*script, "Name", {"Date Created", "Date Modified"}).find("\rLight - Idea\t Pg 3\r\rWarmer"),
              std::string::npos);
}

TEST_F(ScriptNoteReportTest, AnExcludedAuthorsNotesAreLeftOutAndUnsignedNotesStay)
{
    auto script = Fixture();
    // Signed by note name: Light and Title by Ada, Misc by ada; the
    // street note is unsigned.
    MQScriptNoteMgr& notes = script->GetText().GetScriptNoteMgr();
    // The map's constness does not reach the notes, so SetAuthor changes those the reports below
    // read. The street note has an empty name and matches neither branch.
    for (const auto& [id, note] : notes.GetNoteMap()) {
        if (note->GetName() == "Light" || note->GetName() == "Title")
            note->SetAuthor("Ada");
        else if (note->GetName() == "Misc")
            note->SetAuthor("ada");
    }
    EXPECT_EQ(notes.GetAuthors(), (std::vector<std::string>{"Ada", "ada"})) << "each once, in note order";

    const std::string text = Report(*script, "Script Order", {}, {"Ada"});
    EXPECT_EQ(text.find("Warmer light here."), std::string::npos);
    EXPECT_EQ(text.find("Is the title right?"), std::string::npos);
    EXPECT_NE(text.find("General thoughts."), std::string::npos) << "names compare byte for byte";
    EXPECT_NE(text.find("Check the street."), std::string::npos) << "no author, never left out";
    EXPECT_EQ(Report(*script, "Script Order", {}, {"Bea"}), Report(*script, "Script Order"))
        << "an author the script does not have changes nothing";
}

TEST_F(ScriptNoteReportTest, NoNotesGiveTheTitleOnly)
{
    auto script = PagedScript({{"Scene Heading", "INT. ROOM - DAY"}});
    // Run titles the script "Draft.mqs"; the heading shows it without the extension.
    EXPECT_EQ(Report(*script, "Script Order"), "Draft -- ScriptNote Report\r\r");
}

TEST_F(ScriptNoteReportTest, ScriptOrderPutsGeneralNotesFirstInIdOrder)
{
    auto script = Fixture();
    const std::string text = Report(*script, "Script Order");
    const auto at = [&text](const char* body) { return text.find(body); };
    // The unanchored notes, Title and Misc, were added after the two anchored ones, yet come
    // first. Light and the street note then follow their places in the script.
    EXPECT_LT(at("Is the title right?"), at("General thoughts."));
    EXPECT_LT(at("General thoughts."), at("Warmer light here."));
    EXPECT_LT(at("Warmer light here."), at("Check the street."));
}

TEST_F(ScriptNoteReportTest, LabelsSortByTheirNumberThenTheirText)
{
    struct Case {
        const char* a;
        const char* b;
        bool before;
    };
    // "9" goes before "10" by number, though not as text. "12" and "12A" tie on 12 and the text
    // decides, where "A" is a smaller byte than "a". Labels without a leading number go before
    // "1".
    const Case cases[] = {
        {"9", "10", true}, {"10", "9", false}, {"12", "12A", true}, {"12A", "12", false},
        {"X", "1", true},  {"", "1", true},    {"12a", "12A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        MQScriptNote a;
        MQScriptNote b;
        a.SetPageNumber(c.a);
        b.SetPageNumber(c.b);
        // The same pair is set as pages and then as scene numbers, so both comparisons must order
        // labels alike.
        EXPECT_EQ(CompareNotesByPage(a, b), c.before);
        a.SetSceneNumber(c.a);
        b.SetSceneNumber(c.b);
        EXPECT_EQ(CompareNotesBySceneNumber(a, b), c.before);
    }
}

} // namespace
