// The paragraph parsers over heading and cue texts as writers type them,
// the extraction rules for finished paragraphs, the name list adapter and
// the SmartType words taught to the script's spelling ignore list.
#include "Common/ScriptDocuments/MQCharacterElement.h"
#include "Common/ScriptDocuments/MQDerivedListAdapter.h"
#include "Common/ScriptDocuments/MQSceneHeading.h"
#include "Common/ScriptDocuments/MQSmartTypeLists.h"
#include "Common/ScriptDocuments/MQSmartTypeWords.h"
#include "Common/ScriptDocuments/MQTransition.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "TelaText/Common/MQSpellCheckDocData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<MQNameObject> Names(const std::vector<std::string>& names)
{
    std::vector<MQNameObject> out;
    for (const std::string& name : names)
        out.emplace_back(name);
    return out;
}

// SmartType lists a parser test fills in, seen as the parsers see a text's.
struct HeldSmartTypeLists {
    std::vector<MQCharacter> characters;
    std::vector<MQNameObject> extensions;
    std::vector<MQNameObject> sceneIntros;
    std::vector<MQNameObject> locations;
    std::vector<MQNameObject> timesOfDay;
    std::vector<MQNameObject> transitions;
    std::string sceneIntroSeparator = ". ";
    std::string timeOfDaySeparator = " - ";

    MQSmartTypeLists View() const
    {
        // Intros, locations, times and transitions share one type, so a wrong order here would
        // compile and mix up the lists.
        return {characters,  extensions,  sceneIntros,         locations,
                timesOfDay,  transitions, sceneIntroSeparator, timeOfDaySeparator};
    }
};

std::string Parts(const MQSceneHeading& h)
{
    // The five offsets are intro end, location start and end, time start and end. INT. HOUSE - DAY
    // gives 3/5/10/13/16: the gaps 3 to 5 and 10 to 13 are the two separators.
    return std::to_string(h.GetIntroEnd()) + "/" + std::to_string(h.GetLocationStart()) + "/"
           + std::to_string(h.GetLocationEnd()) + "/" + std::to_string(h.GetTimeStart()) + "/"
           + std::to_string(h.GetTimeEnd()) + " [" + h.GetIntro() + "|" + h.GetLocation() + "|" + h.GetTimeOfDay()
           + "]";
}

} // namespace

TEST(MQSceneHeadingTest, SplitsHeadingsIntoIntroLocationAndTime)
{
    struct Case {
        const char* name;
        const char* heading;
        std::vector<std::string> intros;
        std::vector<std::string> locations;
        std::vector<std::string> times;
        const char* parts;
    };
    // Lists decide where separators are missing: NIGHT is a time because it is listed, while INT
    // HOUSE stays all location since its intro has no separator after it. A separator still being
    // typed counts as far as it goes, so in INT. the location starts at 4, not 5, and in INT. BARN
    // - the time starts at 11.
    const Case cases[] = {
        {"separators alone", "INT. HOUSE - DAY", {}, {}, {}, "3/5/10/13/16 [INT|HOUSE|DAY]"},
        {"typed in lower case", "int. house - day", {}, {}, {}, "3/5/10/13/16 [INT|HOUSE|DAY]"},
        {"a listed intro alone is the intro", "INT", {"INT."}, {}, {}, "3/3/3/3/3 [INT||]"},
        {"a listed intro without its separator is no intro", "INT HOUSE", {"INT"}, {}, {},
         "0/0/9/9/9 [|INT HOUSE|]"},
        {"a listed intro with part of its separator", "INT.", {"EXT", "INT"}, {}, {}, "3/4/4/4/4 [INT||]"},
        {"a listed location is the whole heading", "HOUSE", {}, {"HOUSE"}, {}, "0/0/5/5/5 [|HOUSE|]"},
        {"a listed time of day is the whole heading", "NIGHT", {}, {}, {"NIGHT"}, "0/0/0/0/5 [||NIGHT]"},
        {"the last separator starts the time", "EXT. ROAD - NIGHT - LATER", {}, {}, {},
         "3/5/17/20/25 [EXT|ROAD - NIGHT|LATER]"},
        {"no separators: all location", "HOUSE OF CARDS", {}, {}, {}, "0/0/14/14/14 [|HOUSE OF CARDS|]"},
        {"a listed location before the time separator start", "INT. BARN -", {}, {"BARN"}, {},
         "3/5/9/11/11 [INT|BARN|]"},
        {"curly quotes are straightened", "INT. JO\xD5S BAR - DAY", {}, {}, {}, "3/5/13/16/19 [INT|JO'S BAR|DAY]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldSmartTypeLists lists;
        lists.sceneIntros = Names(c.intros);
        lists.locations = Names(c.locations);
        lists.timesOfDay = Names(c.times);
        EXPECT_EQ(Parts(MQSceneHeading(c.heading, lists.View())), c.parts);
    }
}

// Typing on in a heading no location holds is not searched again; a list
// that changed is.
TEST(MQSceneHeadingTest, AHeadingTypedOnSeesAChangedLocationList)
{
    HeldSmartTypeLists lists;
    lists.locations = Names({"KITCHEN", "HALL"});
    EXPECT_EQ(Parts(MQSceneHeading("INT. KI", lists.View())), "3/5/7/7/7 [INT|KI|]");
    EXPECT_EQ(Parts(MQSceneHeading("INT. KIT", lists.View())), "3/5/8/8/8 [INT|KIT|]");
    // The whole heading now stands in a location.
    lists.locations[1].SetName("OLD INT. KITCHEN");
    EXPECT_EQ(Parts(MQSceneHeading("INT. KITC", lists.View())), "0/0/9/9/9 [|INT. KITC|]");
    lists.locations.emplace_back("SHED");
    EXPECT_EQ(Parts(MQSceneHeading("INT. KITCH", lists.View())), "0/0/10/10/10 [|INT. KITCH|]");
}

TEST(MQSceneHeadingTest, AnswersPartsAndSeparatorsByPosition)
{
    const MQSceneHeading h("INT. HOUSE - DAY", MQSmartTypeLists::None());
    // An offset at the end of the intro still belongs to the intro, so 3 answers with it. Offset
    // 11 lies in the separator from 10 to 13 and counts as the time of day.
    EXPECT_EQ(h.GetPartAt(3), MQTextElement::kSceneIntro);
    EXPECT_EQ(h.GetPartAt(7), MQTextElement::kLocation);
    EXPECT_EQ(h.GetPartAt(11), MQTextElement::kTimeOfDay);
    // The separator is returned from the given offset on. Offset 4 is past the dot, leaving one
    // blank; 11 is past the first blank of " - ", leaving the dash and a blank; 7 is inside the
    // location and leaves nothing.
    EXPECT_EQ(h.GetRemainingSeparator(4, ". ", " - "), " ");
    EXPECT_EQ(h.GetRemainingSeparator(3, ". ", " - "), ". ");
    EXPECT_EQ(h.GetRemainingSeparator(11, ". ", " - "), "- ");
    EXPECT_EQ(h.GetRemainingSeparator(7, ". ", " - "), "");
    EXPECT_EQ(h.GetCompletionKind(5), MQTextElement::kLocation);
    EXPECT_EQ(h.GetCompletionKind(6), MQTextElement::kTimeOfDay);

    // The location's end with and without the blank typed after it.
    const MQSceneHeading typing("INT. HOUSE ", MQSmartTypeLists::None());
    // The blank at 10 may be the start of " - ". Without it the location ends at 10, with it at
    // 11, and the position at 11 is ready for the next part.
    EXPECT_EQ(typing.GetPartEnd(6, false), 10);
    EXPECT_EQ(typing.GetPartEnd(6, true), 11);
    EXPECT_TRUE(typing.IsAtNextPartStart(11));
    EXPECT_FALSE(h.IsAtNextPartStart(10));

    const MQSceneHeading empty("", MQSmartTypeLists::None());
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(MQSceneHeadingTest, ExtractsPartsOfFinishedHeadings)
{
    struct Case {
        const char* name;
        const char* text;
        const char* intro;
        const char* location;
        const char* time;
    };
    // The literals are split after \x8E because the C of COLE is a hex digit and would be read
    // into the escape; \x83T needs no split, as T is not one.
    const Case cases[] = {
        {"a full heading", "INT. HOUSE - DAY", "INT", "HOUSE", "DAY"},
        {"two dashes: the last gives the time", "EXT. ROAD - NIGHT - LATER", "EXT", "ROAD - NIGHT", "LATER"},
        {"one word", "HOUSE", "HOUSE", "", ""},
        {"nothing after the dash", "INT. HOUSE -", "INT", "HOUSE", ""},
        {"Mac Roman letters count as letters", "INT. \x8E" "COLE - \x83T\x90", "INT", "\x8E" "COLE",
         "\x83T\x90"},
        {"a single character", "X", "X", "", ""},
    };
    // These functions get no lists and go by the text alone: a lone word such as HOUSE comes back
    // as the intro, whereas the parser above makes a listed HOUSE the location.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQSceneHeading::ExtractIntro(c.text, true), c.intro);
        EXPECT_EQ(MQSceneHeading::ExtractLocation(c.text, true), c.location);
        EXPECT_EQ(MQSceneHeading::ExtractTimeOfDay(c.text), c.time);
    }
    EXPECT_EQ(MQSceneHeading::ExtractIntro("INT./EXT. CAR", false), "INT./EXT.");
    // With true the punctuation at the end goes but that inside stays. The dots of "... CAR" are
    // kept whole, since dropping them would leave no intro at all.
    EXPECT_EQ(MQSceneHeading::ExtractIntro("INT./EXT. CAR", true), "INT./EXT");
    EXPECT_EQ(MQSceneHeading::ExtractIntro("... CAR", true), "...");
}

TEST(MQCharacterElementTest, SplitsCuesIntoNameExtensionAndContinued)
{
    struct Case {
        const char* name;
        const char* cue;
        std::vector<std::string> characters;
        std::vector<std::string> extensions;
        const char* expectName;
        const char* expectExtension;
        std::int32_t extensionStart;
        std::int32_t extensionEnd;
    };
    // Extension offsets include the parentheses. Without an extension, start and end are equal: 5
    // in JOHN (CONT'D), just before the continued text, or the cue's full length, as the 8 for
    // JOHN with two blanks on either side. A parenthesis not yet closed already counts, so JOHN (
    // gives 5 to 6.
    const Case cases[] = {
        {"an extension being typed", "JOHN (", {}, {}, "JOHN", "(", 5, 6},
        {"a listed extension", "JOHN (WHISPERS)", {}, {"(WHISPERS)"}, "JOHN", "(WHISPERS)", 5, 15},
        {"an unlisted extension", "JOHN (WHISPERS)", {}, {}, "JOHN", "(WHISPERS)", 5, 15},
        {"the continued text is no extension", "JOHN (CONT'D)", {}, {}, "JOHN", "", 5, 5},
        {"an unlisted extension before the continued text", "JOHN (O.S.) (CONT'D)", {}, {}, "JOHN", "(O.S.)", 5,
         11},
        {"the continued text alone is the name", "(CONT'D)", {}, {}, "(CONT'D)", "", 8, 8},
        {"a listed character is all name", "mary", {"MARY JANE"}, {}, "MARY", "", 4, 4},
        {"a listed extension alone is all extension", "(V.O.)", {}, {"(V.O.)"}, "", "(V.O.)", 0, 6},
        {"no parenthesis: all name", "  JOHN  ", {}, {}, "JOHN", "", 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldSmartTypeLists lists;
        for (const std::string& n : c.characters)
            lists.characters.emplace_back(n);
        lists.extensions = Names(c.extensions);
        const MQCharacterElement cue(c.cue, lists.View(), "(CONT'D)");
        EXPECT_EQ(cue.GetName(), c.expectName);
        EXPECT_EQ(cue.GetExtension(), c.expectExtension);
        EXPECT_EQ(cue.GetExtensionStart(), c.extensionStart);
        EXPECT_EQ(cue.GetExtensionEnd(), c.extensionEnd);
    }
}

TEST(MQCharacterElementTest, AnswersPartsByPosition)
{
    const MQCharacterElement typing("JOHN ", MQSmartTypeLists::None(), "(CONT'D)");
    EXPECT_TRUE(typing.IsAtNextPartStart(5));
    EXPECT_EQ(typing.GetPartAt(5), MQTextElement::kCharacterName);
    EXPECT_EQ(typing.GetPartEnd(2, false), 4);

    const MQCharacterElement closed("JOHN (V.O.)", MQSmartTypeLists::None(), "(CONT'D)");
    EXPECT_FALSE(closed.IsAtNextPartStart(11));
    EXPECT_EQ(closed.GetPartAt(6), MQTextElement::kCharacterExtension);
    EXPECT_EQ(closed.GetCompletionKind(0), MQTextElement::kCharacterExtension);
}

TEST(MQCharacterElementTest, ExtractsNamesAndExtensionsOfFinishedCues)
{
    // The blank in front goes either way; the one at the end is removed only with true.
    // ExtractTransition below follows the same rule.
    EXPECT_EQ(MQCharacterElement::StripExtension(" JOHN (V.O.) (CONT'D)", true), "JOHN");
    EXPECT_EQ(MQCharacterElement::StripExtension(" JOHN ", false), "JOHN ");
    // The last parenthesised group is taken, so the continued text comes back here, although the
    // parser above leaves it out of the extension.
    EXPECT_EQ(MQCharacterElement::ExtractExtension("JOHN (V.O.) (CONT'D) ", true), "(CONT'D)");
    EXPECT_EQ(MQCharacterElement::ExtractExtension("JOHN", true), "");
    EXPECT_EQ(MQTransition::ExtractTransition("  CUT TO:  ", true), "CUT TO:");
    EXPECT_EQ(MQTransition::ExtractTransition("  CUT TO:  ", false), "CUT TO:  ");
    const MQTransition transition(std::string("fade out."));
    EXPECT_EQ(transition.GetText(), "FADE OUT.");
    EXPECT_EQ(transition.GetPartAt(3), MQTextElement::kTransition);
}

TEST(MQDerivedListAdapterTest, InsertsRemovesAndReadsNameRecords)
{
    std::vector<MQNameObject> records = Names({"DAY", "NIGHT"});
    // The adapter edits the caller's vector directly, with no copy, so the checks on records below
    // see its changes.
    MQDerivedListAdapter<MQNameObject, MQNameObject> adapter(records);
    const MQBaseListAdapter<MQNameObject>& list = adapter;
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(2), nullptr);
    EXPECT_EQ(adapter.GetAt(-1), nullptr);

    // Inserting at the count, here 2, appends. LATER then moves from 2 to 3 when DAWN goes in at
    // the front.
    adapter.InsertAt(2, MQNameObject("LATER"));
    adapter.InsertAt(0, MQNameObject("DAWN"));
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetAt(0)->GetName(), "DAWN");
    EXPECT_EQ(list.GetAt(3)->GetName(), "LATER");

    adapter.RemoveAt(3);
    adapter.RemoveAt(7);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].GetName(), "DAWN");
    EXPECT_EQ(records[2].GetName(), "NIGHT");
    adapter.GetAt(1)->SetName("MORNING");
    EXPECT_EQ(records[1].GetName(), "MORNING");
}

class MQScriptTextParsersTest : public ScriptTextTest {};

TEST_F(MQScriptTextParsersTest, ParsersReadTheParagraphAtTheSelection)
{
    Script({{"Scene Heading", "int. house - day"}, {"Character", "JOHN (V.O.) (CONT'D)"}});
    Text().GetTextData().GetSmartTypeExtensions() = Names({"(V.O.)"});
    // The heading takes 16 characters and its return, so the cue starts at 17; offset 2 is in the
    // first paragraph and 20 in the second.
    Text().SetSelection(MQRangeSpec(2), 0);
    const MQSceneHeading heading(Text());
    EXPECT_EQ(heading.GetText(), "INT. HOUSE - DAY");
    EXPECT_EQ(heading.GetLocation(), "HOUSE");
    Text().SetSelection(MQRangeSpec(20), 0);
    const MQCharacterElement cue(Text());
    EXPECT_EQ(cue.GetName(), "JOHN");
    EXPECT_EQ(cue.GetExtension(), "(V.O.)");
    EXPECT_EQ(cue.GetContinuedStart(), 12);
    // A text passed in is parsed in place of the paragraph at the selection, which is still the
    // cue.
    const MQSceneHeading given(Text(), "ext. road - night");
    EXPECT_EQ(given.GetTimeOfDay(), "NIGHT");
}

TEST_F(MQScriptTextParsersTest, SmartTypeWordsGoToTheScriptsIgnoreList)
{
    MQSPTextData& data = Text().GetTextData();
    data.GetSmartTypeCharacters().emplace_back("MCKAY");
    data.GetSmartTypeLocations() = Names({"ZORBA'S (BACK) ROOM"});
    data.GetSmartTypeExtensions() = Names({"(V.O.)"});
    LearnSmartTypeWords(&Text());
    const std::set<std::string>& words = Text().GetSpellCheckDocData().GetIgnoredWords();
    // MCKAY is learned in capitals, with one capital and in lower case. The location is split into
    // words and loses its parentheses but not its apostrophe; the continued text is kept whole,
    // parentheses included.
    for (const char* word : {"MCKAY", "Mckay", "mckay", "ZORBA'S", "BACK", "ROOM", "V.O.", "(CONT'D)"})
        EXPECT_EQ(words.count(word), 1u) << word;
    EXPECT_EQ(words.count("(BACK)"), 0u);

    // The list is emptied first; otherwise a (CONT'D) left from the first call could make the next
    // check fail.
    Text().GetSpellCheckDocData() = MQSpellCheckDocData();
    Text().GetMoreContinued().AutomaticCharacterContinueds = false;
    LearnSmartTypeWords(&Text());
    EXPECT_EQ(Text().GetSpellCheckDocData().GetIgnoredWords().count("(CONT'D)"), 0u);
    LearnSmartTypeWords(nullptr);
}
