// The SmartType lists as the manager keeps them: matching, filtering,
// learning, rebuilding, renaming and the settings' preferences.
#include "Common/WritingTools/tests/MQSmartTypeTestSupport.h"

#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/MQString.h"

#include "TelaText/Common/MQSpellCheckDocData.h"

#include <gtest/gtest.h>

namespace {

// Runs the manager that SmartTypeTest installs over a real script text. Most tests open a
// paragraph with Start, seed or read the lists through Data(), and then either type through the
// pane's key handlers or call the manager directly. What was typed shows in Rows, Ghost and
// PopupShown; what was learned, rebuilt or renamed shows in the lists of the script text. The
// settings test instead compares several managers that share one preferences folder, which the
// fixture points at a temporary place.
class SmartTypeListsTest : public SmartTypeTest {};

TEST_F(SmartTypeListsTest, TypedTextMatchesByTheMacRomanTablesAndFoldsCurlyQuotes)
{
    // The literals with \xD5 are split in two because B and b are hexadecimal digits: unsplit, the
    // escape would swallow them. \x83LODIE needs no split, as L is not such a digit. The last
    // three rows are the refusals: more typed than the candidate holds, nothing typed, and a
    // differing second letter.
    const struct {
        const char* candidate;
        const char* typed;
        bool matches;
    } cases[] = {
        {"JOHN", "john", true},
        {"O\xD5" "BRIEN", "O'B", true},  // curly apostrophe in the list
        {"O'BRIEN", "o\xD5" "b", true},  // curly apostrophe typed
        {"\x83LODIE", "\x8Elo", true},   // ÉLODIE, élo: the Mac Roman letters
        {"NIGHT", "NIGHTS", false},
        {"NIGHT", "", false},
        {"JOHN", "JA", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(MQSmartTypeMgrImp::IsPrefixMatch(c.candidate, c.typed), c.matches);
    }
}

TEST_F(SmartTypeListsTest, AListOfTheTypedNameAloneOffersNothing)
{
    Start({{"Scene Heading", ""}});
    Data().GetSmartTypeTimesOfDay() = Names({"NIGHT"});
    // The session is selected by hand because nothing is typed here and FilterList is called
    // directly.
    manager->SelectSession(&Text(), MQElement::kSceneHeadingType);
    MQDerivedListAdapter<MQNameObject, MQNameObject> times(Data().GetSmartTypeTimesOfDay());
    // NIGHT typed in full leaves nothing to complete, so the list comes back empty; one letter
    // less, NIGH, still brings NIGHT.
    EXPECT_TRUE(manager->FilterList(times, "NIGHT").empty());
    // An assertion that ends the test, since the next line takes the front of the list.
    ASSERT_EQ(manager->FilterList(times, "NIGH").size(), 1u);
    EXPECT_EQ(manager->FilterList(times, "NIGH").front().GetName(), "NIGHT");
}

TEST_F(SmartTypeListsTest, AlphabetizedRowsIgnoreCaseWhileTheBestMatchKeepsStoredOrder)
{
    Start({{"Character", ""}});
    Data().GetSmartTypeCharacters() = Cast({"JOHN", "jack", "JANE"});
    // From here the rows are sorted, although jack is stored in lower case between two names in
    // capitals.
    manager->GetSettings().alphabetize = true;
    Type("j");
    // The cue's capitals show in the rows.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"JACK", "JANE", "JOHN"}));
    // The ghost is the rest of the first row, JACK, after the one typed letter.
    EXPECT_EQ(Ghost(), "ACK");

    Press(MQKey::kEsc);
    // The order setting stays on; only the popup goes. The ghost then comes from the first stored
    // match, JOHN, and no longer from the first row.
    manager->GetSettings().useWindow = false;
    // Takes the first j out again, so that the next one is once more the whole prefix; with jj in
    // the paragraph no name would match.
    Press(MQKey::kDelete);
    Type("j");
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Ghost(), "OHN");
}

TEST_F(SmartTypeListsTest, LearningACueAddsItsNameAndExtensionOnce)
{
    Start({{"Character", ""}});
    // The cue is split at its extension: ANNA goes to the characters and (V.O.), with its
    // brackets, to the extensions.
    manager->LearnParagraph("ANNA (V.O.)", Text(), MQElement::kCharacterType);
    EXPECT_EQ(NamesOf(Data().GetSmartTypeCharacters()), std::vector<std::string>{"ANNA"});
    EXPECT_EQ(NamesOf(Data().GetSmartTypeExtensions()), std::vector<std::string>{"(V.O.)"});
    // The spelling of the script knows the name now.
    EXPECT_EQ(Text().GetSpellCheckDocData().GetIgnoredWords().count("ANNA"), 1u);

    // The name is already listed and this extension is not taken up, so neither list grows. The
    // literal is split because D is a hexadecimal digit.
    manager->LearnParagraph("ANNA (CONT\xD5" "D)", Text(), MQElement::kCharacterType);
    // A name that differs only in case counts as the same one, and the stored spelling stays.
    manager->LearnParagraph("anna", Text(), MQElement::kCharacterType);
    EXPECT_EQ(NamesOf(Data().GetSmartTypeCharacters()), std::vector<std::string>{"ANNA"});
    EXPECT_EQ(NamesOf(Data().GetSmartTypeExtensions()), std::vector<std::string>{"(V.O.)"});
}

TEST_F(SmartTypeListsTest, LearningAHeadingAddsItsThreeParts)
{
    Start({{"Scene Heading", ""}});
    // The intro is stored without its period and the dash goes with neither neighbour: INT,
    // KITCHEN and NIGHT.
    manager->LearnParagraph("INT. KITCHEN - NIGHT", Text(), MQElement::kSceneHeadingType);
    EXPECT_EQ(NamesOf(Data().GetSmartTypeSceneIntros()), std::vector<std::string>{"INT"});
    EXPECT_EQ(NamesOf(Data().GetSmartTypeLocations()), std::vector<std::string>{"KITCHEN"});
    EXPECT_EQ(NamesOf(Data().GetSmartTypeTimesOfDay()), std::vector<std::string>{"NIGHT"});
    // The place holder is never learned.
    manager->LearnParagraph("INT. UNKNOWN - DAY", Text(), MQElement::kSceneHeadingType);
    EXPECT_EQ(NamesOf(Data().GetSmartTypeLocations()), std::vector<std::string>{"KITCHEN"});
}

TEST_F(SmartTypeListsTest, ARebuildCountsCuesAndKeepsTheSilentCastAndActors)
{
    Start({{"Scene Heading", "INT. ROOM - DAY"},
           {"Character", "BOB"},
           {"Dialogue", "One."},
           {"Character", "ANN"},
           {"Dialogue", "Two."},
           {"Character", "BOB (V.O.)"},
           {"Dialogue", "Three."},
           {"Character", "BOB"},
           {"Dialogue", "Four."}});
    MQCharacter bob("BOB");
    bob.SetActorName("Bert");
    // The old list has CARL first and gives BOB an actor. Both matter: the rebuild must drop this
    // order but carry the actor over.
    Data().GetSmartTypeCharacters() = {MQCharacter("CARL"), bob};
    // CARL is in the scene without a word.
    Text().GetScript()->RebuildSceneList();
    // The scene list is rebuilt first, because the silent member is added to heading 0 of that
    // list.
    Text().GetScript()->GetSceneHeading(0).AddCastMember("CARL", "", false);
    manager->RebuildList(Text(), MQSmartTypeMgrImp::kCharacterList);
    const std::vector<MQCharacter>& rebuilt = Data().GetSmartTypeCharacters();
    // BOB has three cues, the one with (V.O.) included, ANN has one and CARL none, who stays
    // because the scene lists him.
    EXPECT_EQ(NamesOf(rebuilt), (std::vector<std::string>{"BOB", "ANN", "CARL"}));
    // The paragraphs name no actor, so Bert can only come from the entry that was there before the
    // rebuild.
    EXPECT_EQ(rebuilt[0].GetActorName(), "Bert");

    manager->RebuildList(Text(), MQSmartTypeMgrImp::kExtensionList);
    EXPECT_EQ(NamesOf(Data().GetSmartTypeExtensions()), std::vector<std::string>{"(V.O.)"});
}

TEST_F(SmartTypeListsTest, RenamingReplacesWholeWordsOnly)
{
    Start({{"Character", ""}});
    Data().GetSmartTypeCharacters() = Cast({"ANN", "ANNABEL"});
    Data().GetSmartTypeLocations() = Names({"ANN HOUSE", "ANNABEL'S CAR"});
    manager->RenameCharacter("ANN", "ANNE", Text());
    // The new name does not keep the old one's place: ANN stood before ANNABEL, ANNE comes after.
    // The locations below keep their order.
    EXPECT_EQ(NamesOf(Data().GetSmartTypeCharacters()), (std::vector<std::string>{"ANNABEL", "ANNE"}));
    // ANN is a word of its own in ANN HOUSE but only the beginning of ANNABEL'S, which must stay
    // whole.
    EXPECT_EQ(NamesOf(Data().GetSmartTypeLocations()), (std::vector<std::string>{"ANNE HOUSE", "ANNABEL'S CAR"}));
}

TEST_F(SmartTypeListsTest, TheTenSettingsRoundTripAndAMissingKeyKeepsItsValue)
{
    MQSmartTypeSettings& settings = manager->GetSettings();
    EXPECT_EQ(settings.color, MQColor(32896, 32896, 32896));
    EXPECT_EQ(settings.windowRect.size.width, 200);
    EXPECT_EQ(settings.windowRect.size.height, 150);
    settings.characters = false;
    settings.transitions = false;
    settings.sceneHeadings = false;
    settings.alphabetize = true;
    settings.windowRect = MQRect(10, 20, 300, 250);
    settings.color = MQColor(100, 200, 300);
    settings.guessCharacters = false;
    settings.tabToExtension = true;
    settings.autoPosition = false;
    settings.useWindow = false;
    manager->SavePreferences();

    // A second manager shares no memory with the first, so what it reads must have come through
    // the stored preferences.
    MQSmartTypeMgrImp fresh;
    fresh.LoadPreferences();
    const MQSmartTypeSettings& read = fresh.GetSettings();
    EXPECT_FALSE(read.characters);
    EXPECT_FALSE(read.transitions);
    EXPECT_FALSE(read.sceneHeadings);
    EXPECT_TRUE(read.alphabetize);
    EXPECT_EQ(read.windowRect, MQRect(10, 20, 300, 250));
    EXPECT_EQ(read.color, MQColor(100, 200, 300));
    EXPECT_FALSE(read.guessCharacters);
    EXPECT_TRUE(read.tabToExtension);
    EXPECT_FALSE(read.autoPosition);
    EXPECT_FALSE(read.useWindow);

    // The stored value was true. With its key gone, loading must leave the false set below alone,
    // while useWindow, whose key is still there, is read as before.
    MQPreference().Remove(MQString("SmartType Alphabetize SmartType"));
    MQSmartTypeMgrImp other;
    other.GetSettings().alphabetize = false;
    other.LoadPreferences();
    EXPECT_FALSE(other.GetSettings().alphabetize);
    EXPECT_FALSE(other.GetSettings().useWindow);
}

} // namespace
