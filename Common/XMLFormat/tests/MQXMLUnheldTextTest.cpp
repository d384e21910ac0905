// Scripts whose text holds characters a script cannot: what opening them
// reads, what it counts for the writer's alert, and the names that merge.
#include "Common/XMLFormat/tests/XMLDocumentTestSupport.h"

#include "Common/Foundation/tests/MQScriptTextCases.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/XMLFormat/MQUnheldText.h"
#include "Common/XMLFormat/MQXML.h"

namespace {

// Puts lines and names with characters a script can't hold into the golden script document, opens
// the result from a string and checks what the script then holds, what GetUnheldText reports and
// which names fell together. ScriptSaying swaps the dialogue line, and the merge test swaps whole
// lists through Replaced. The report is taken from the reader's root before ReadInto fills a
// document, so it has to be there at opening and can't wait for the script.
class XMLUnheldTextTest : public xmltest::XMLDocumentTest {
protected:
    static std::string Replaced(std::string text, const std::string& from, const std::string& to)
    {
        // The first match alone is replaced. If the golden document no longer holds from, the
        // failure names it and the text goes on unchanged.
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }
    // The golden script with its dialogue line replaced.
    static std::string ScriptSaying(const std::string& line)
    {
        // The line goes in as XML, unescaped, so it has to be well formed content.
        return Replaced(Golden("script_document.mqx"), "<Text>Hello.</Text>", "<Text>" + line + "</Text>");
    }
};

const std::string kIvan = "\xD0\x98\xD0\x92\xD0\x90\xD0\x9D";  // ИВАН
const std::string kPyotr = "\xD0\x9F\xD0\x81\xD0\xA2\xD0\xA0"; // ПЁТР

TEST_F(XMLUnheldTextTest, ADialogueLineReadsAsTheScriptHoldsItAndCountsWhatItCannot)
{
    for (const mqtest::ScriptTextCase& c : mqtest::ScriptTextCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(ScriptSaying(c.utf8));
        ASSERT_NE(reader, nullptr);
        const MQUnheldText unheld = reader->GetRoot().GetUnheldText();
        EXPECT_EQ(unheld.GetCount(), c.unheld);
        EXPECT_EQ(unheld.GetExamples(), c.examples);
        EXPECT_EQ(unheld.GetAlertMessage().empty(), c.unheld == 0);
        MQSPDocument document;
        reader->ReadInto(document);
        // The dialogue is the last paragraph and has no return after it.
        EXPECT_EQ(Bytes(document.GetScript().GetText()), "INT. HOUSE - DAY\rJOHN\r" + c.shown);
    }
}

TEST_F(XMLUnheldTextTest, TheAlertNamesHowManyAndTheFirstFew)
{
    struct Case {
        const char* name;
        std::string line;
        std::string message;
    };
    // The count is of characters, the examples are of different ones: four letters and one more
    // sign make 5, of which the first three are named; one letter three times and one sign twice
    // also make 5, with two to name.
    const Case cases[] = {
        {"none", "Hello.", ""},
        {"one", "\xE4\xBD\xA0", "This script has 1 character Marrowquill can't show, \xE4\xBD\xA0. It is shown as ?."},
        {"several, the first few named", kIvan + " \xE4\xBD\xA0",
         "This script has 5 characters Marrowquill can't show, such as \xD0\x98, \xD0\x92, \xD0\x90. They are shown "
         "as ?."},
        {"two kinds", "\xD0\x98\xD0\x98\xD0\x98 \xE4\xBD\xA0\xE4\xBD\xA0",
         "This script has 5 characters Marrowquill can't show, such as \xD0\x98, \xE4\xBD\xA0. They are shown as ?."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(ScriptSaying(c.line));
        ASSERT_NE(reader, nullptr);
        const MQUnheldText unheld = reader->GetRoot().GetUnheldText();
        EXPECT_EQ(unheld.GetAlertMessage(), c.message);
        EXPECT_EQ(unheld.GetAlertInformative().empty(), c.message.empty());
        // A dialogue line is no list of names, so nothing can merge.
        EXPECT_TRUE(unheld.GetMergedNames().empty());
    }
}

// Two names that read alike once converted are one entry of each list, and
// the alert says so.
TEST_F(XMLUnheldTextTest, NamesThatReadAlikeAreMergedAndTold)
{
    std::string text = Golden("script_document.mqx");
    text = Replaced(text, "<Characters/>",
                    "<Characters><Character>" + kIvan + "</Character><Character>" + kPyotr
                        + "</Character><Character>JOHN</Character></Characters>");
    text = Replaced(text, "<CustomOrder/>",
                    "<CustomOrder><Character>" + kIvan + "</Character><Character>" + kPyotr
                        + "</Character></CustomOrder>");
    text = Replaced(text, R"(<Character Color="#FFFFFFFFFFFF" Name="JOHN" Visible="No"/>)",
                    R"(<Character Color="#FFFF00000000" Name=")" + kIvan + R"(" Visible="Yes"/><Character Color="#00000000FFFF" Name=")"
                        + kPyotr + R"(" Visible="Yes"/>)");
    std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(text);
    ASSERT_NE(reader, nullptr);
    const MQUnheldText unheld = reader->GetRoot().GetUnheldText();
    // Two names of four letters stand in three lists, 2 * 4 * 3 = 24; JOHN adds none.
    EXPECT_EQ(unheld.GetCount(), 24);
    // One group, though the pair merged in each of the three lists.
    EXPECT_EQ(unheld.GetMergedNames(), (std::vector<std::vector<std::string>>{{kIvan, kPyotr}}));
    EXPECT_EQ(unheld.GetAlertInformative(),
              "The script opens as a converted copy, so the file stays as it was. These names now read alike and "
              "were merged: " + kIvan + " and " + kPyotr + ".");

    MQSPDocument document;
    reader->ReadInto(document);
    MQSPTextData& data = document.GetScript().GetText().GetTextData();
    ASSERT_EQ(data.GetCharacterHighlights().size(), 1U);
    // Each letter reads as one ?, and both names have four, which is why they fall together.
    EXPECT_EQ(data.GetCharacterHighlights()[0].name, "????");
    EXPECT_EQ(data.GetCharacterHighlights()[0].color, MQColor(65535, 0, 0)); // the first one read
    // Three names went in; JOHN stays an entry of its own.
    ASSERT_EQ(data.GetSmartTypeCharacters().size(), 2U);
    EXPECT_EQ(data.GetSmartTypeCharacters()[0].GetName(), "????");
    EXPECT_EQ(data.GetSmartTypeCharacters()[1].GetName(), "JOHN");
    EXPECT_EQ(document.GetScript().GetCastListOrder(), std::vector<std::string>{"????"});
}

} // namespace
