// SmartType as the writer meets it: the sessions of headings and cues, and
// what each key does to the suggestion, the popup and the text, typed
// through the script pane's key handlers.
#include "Common/WritingTools/tests/MQSmartTypeTestSupport.h"

#include "Common/ScriptDocuments/MQAltCommands.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Types into a script pane and reads back the text, the ghosted rest of the suggestion and the
// popup's rows. The mode is 0 when nothing is on offer, 1 for SmartType's own suggestions, 2 for
// the list of elements and 3 for the alternates.
class SmartTypeKeysTest : public SmartTypeTest {
public:
    std::int32_t Mode() const { return manager->GetMode(); }
};

// ---- Sessions.

TEST_F(SmartTypeKeysTest, AnEmptyParagraphCompletesItsFirstPart)
{
    // A part whose list is empty is passed over. A heading tries intros, then locations, then
    // times: without intros but with HOUSE it starts at the location, and with neither it starts
    // at the time. A cue starts at the name, or at the extension when there are no characters.
    const struct {
        const char* name;
        const char* element;
        std::vector<const char*> intros, locations;
        bool characters;
        std::int32_t part;
    } cases[] = {
        {"intros there", "Scene Heading", {"INT"}, {"HOUSE"}, false, MQSmartTypeSession::kIntroPart},
        {"only locations", "Scene Heading", {}, {"HOUSE"}, false, MQSmartTypeSession::kLocationPart},
        {"neither", "Scene Heading", {}, {}, false, MQSmartTypeSession::kTimePart},
        {"a cue without characters", "Character", {}, {}, false, MQSmartTypeSession::kExtensionPart},
        {"a cue with characters", "Character", {}, {}, true, MQSmartTypeSession::kNamePart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewScriptPane();
        Start({{c.element, ""}});
        for (const char* intro : c.intros)
            Data().GetSmartTypeSceneIntros().emplace_back(intro);
        for (const char* location : c.locations)
            Data().GetSmartTypeLocations().emplace_back(location);
        if (c.characters)
            Data().GetSmartTypeCharacters() = Cast({"BOB"});
        // The lists must be filled before this call, because the session picks its first part by
        // what they hold.
        manager->SelectSession(&Text(), Text().GetElementTypeAt(MQRangeSpec(0)));
        EXPECT_EQ(manager->GetCurrentPart(), c.part);
    }
}

TEST_F(SmartTypeKeysTest, AnAcceptedIntroGetsItsSeparatorAndTheCaretWaitsForTheLocation)
{
    Start({{"Scene Heading", ""}});
    Data().GetSmartTypeSceneIntros() = Names({"INT", "EXT"});
    Type("IN");
    // The ghost holds the missing letter together with the separator ". " that follows an intro.
    EXPECT_EQ(Ghost(), "T. ");
    Press(MQKey::kRightArrow);
    EXPECT_EQ(Dump(), "Scene Heading:INT. ");
    // Behind the separator, since "INT. " is 5 characters long. The location can be typed at once.
    EXPECT_EQ(CaretAt(), 5);
    EXPECT_EQ(Mode(), 0);
}

TEST_F(SmartTypeKeysTest, TheTimeListTwoCharactersAfterTheLocationAddsTheSeparatorsLastCharacter)
{
    // The separator before the time is " - ". Two of its three characters are already there, so
    // showing the list has to add just the last blank, not a second separator.
    Start({{"Scene Heading", "INT. HOUSE -"}});
    Data().GetSmartTypeLocations() = Names({"HOUSE"});
    Data().GetSmartTypeTimesOfDay() = Names({"DAY", "NIGHT"});
    manager->SelectSession(&Text(), MQElement::kSceneHeadingType);
    ASSERT_TRUE(manager->ShowPartList(""));
    EXPECT_EQ(Dump(), "Scene Heading:INT. HOUSE - ");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"DAY", "NIGHT"}));
}

TEST_F(SmartTypeKeysTest, AnEmptyCueGuessesTheSpeakerTwoCuesBack)
{
    // In an exchange the speakers take turns: the last cue before the empty one is BOB, the one
    // before that is ANN, so ANN is guessed. In the second case the scene heading stands between
    // the two, only BOB has spoken since, and there is no guess.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> script;
        std::string guess;
    } cases[] = {
        {"an exchange",
         {{"Character", "BOB"}, {"Dialogue", "Hi."}, {"Character", "ANN"}, {"Dialogue", "Hello."},
          {"Character", "BOB"}, {"Dialogue", "Well."}, {"Character", ""}},
         "ANN"},
        {"a scene between",
         {{"Character", "BOB"}, {"Dialogue", "Hi."}, {"Character", "ANN"}, {"Dialogue", "Hello."},
          {"Scene Heading", "EXT. YARD - DAY"}, {"Character", "BOB"}, {"Dialogue", "Well."}, {"Character", ""}},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewScriptPane();
        Start(c.script);
        Data().GetSmartTypeCharacters() = Cast({"BOB", "ANN"});
        EXPECT_EQ(manager->GuessAtSelection(Text()), !c.guess.empty());
        EXPECT_EQ(manager->GetCharacterGuess(), c.guess);
        // Nothing has been typed into the cue yet, so the ghost is the whole name.
        EXPECT_EQ(Ghost(), c.guess);
    }
}

// The landed hook after Tab or Return into an empty cue asks for the list;
// SmartType answers with the guess when it has one, else with the names.
TEST_F(SmartTypeKeysTest, AnEmptyCueAfterAnElementChangeShowsTheGuessOrElseTheNames)
{
    Start({{"Character", "BOB"}, {"Dialogue", "Hi."}, {"Character", "ANN"}, {"Dialogue", "Hello."},
           {"Character", "BOB"}, {"Dialogue", "Well."}, {"Character", ""}});
    Data().GetSmartTypeCharacters() = Cast({"BOB", "ANN"});
    EXPECT_TRUE(Text().OfferSmartTypeAfterElementChange());
    EXPECT_EQ(Ghost(), "ANN");
    // The guess stands alone: the popup stays shut while there is one.
    EXPECT_FALSE(PopupShown());
    // Right takes the guess.
    Press(MQKey::kRightArrow);
    const std::string dump = Dump();
    // Dump joins the paragraphs with " | ", which is 3 characters long, so this cuts out the last
    // paragraph.
    EXPECT_EQ(dump.substr(dump.rfind(" | ") + 3), "Character:ANN");

    NewScriptPane();
    // The first cue after a heading has no earlier speaker to guess from, so the names are listed
    // in their stored order.
    Start({{"Scene Heading", "INT. HALL - DAY"}, {"Character", ""}});
    Data().GetSmartTypeCharacters() = Cast({"BOB", "ANN"});
    EXPECT_TRUE(Text().OfferSmartTypeAfterElementChange());
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"BOB", "ANN"}));
    EXPECT_EQ(Mode(), 1);
}

TEST_F(SmartTypeKeysTest, AnOpeningParenthesisStartsTheExtensionOnce)
{
    Start({{"Character", "MARY"}});
    Data().GetSmartTypeCharacters() = Cast({"MARY"});
    Data().GetSmartTypeExtensions() = Names({"(V.O.)", "(O.S.)"});
    Type("(");
    // Only "(" was typed; the blank between the name and the extension was put in for the writer.
    EXPECT_EQ(Dump(), "Character:MARY (");
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"(V.O.)", "(O.S.)"}));

    NewScriptPane();
    Start({{"Character", "MARY (CONT'D)"}});
    Data().GetSmartTypeCharacters() = Cast({"MARY"});
    // The cue already has a parenthesis, so no further blank is added. "MARY " is 5 characters,
    // the "(" goes in at 5 and the caret ends at 6.
    Type("(");
    // The caret went before the continued text, where "(" is typed.
    EXPECT_EQ(Dump(), "Character:MARY ((CONT'D)");
    EXPECT_EQ(CaretAt(), 6);
}

// ---- Keys.

TEST_F(SmartTypeKeysTest, ASpaceOpensTheIntrosOnlyInAnEmptyHeading)
{
    Start({{"Scene Heading", ""}});
    Data().GetSmartTypeSceneIntros() = Names({"INT", "EXT"});
    // The space is taken as a request for the list and does not get into the text.
    Type(" ");
    EXPECT_EQ(Dump(), "Scene Heading:");
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"INT", "EXT"}));

    Press(MQKey::kEsc);
    // The heading is no longer empty when this space arrives, so it is typed like any other
    // character.
    Type("INT ");
    EXPECT_EQ(Dump(), "Scene Heading:INT ");
}

TEST_F(SmartTypeKeysTest, LeftDismissesRightAcceptsReturnAcceptsLearnsAndGoesOn)
{
    // Left leaves "LOC" as typed and still moves the caret, from 3 to 2. Right completes the word
    // and puts the caret at its end, 8. Return completes the time and opens the Action paragraph
    // that follows a heading; the caret of -1 means that its place is not checked.
    const struct {
        const char* name;
        std::uint32_t key;
        std::string after;
        std::int32_t caret;
    } cases[] = {
        {"Left", MQKey::kLeftArrow, "Scene Heading:LOC", 2},
        {"Right", MQKey::kRightArrow, "Scene Heading:LOCATION", 8},
        {"Return", MQKey::kEnter, "Scene Heading:LOCATION - NIGHT | Action:", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewScriptPane();
        Start({{"Scene Heading", ""}});
        Data().GetSmartTypeLocations() = Names({"LOCATION"});
        Data().GetSmartTypeTimesOfDay() = Names({"NIGHT"});
        // Return gets a heading typed as far as the time, the last part, so that accepting it
        // finishes the heading.
        if (c.key == MQKey::kEnter) {
            Type("LOCATION - NIG");
            EXPECT_EQ(Ghost(), "HT");
        } else {
            Type("LOC");
            EXPECT_EQ(Ghost(), "ATION");
        }
        Press(c.key);
        EXPECT_EQ(Dump(), c.after);
        // Whichever key ended the offer, no mode and no ghost may be left behind.
        EXPECT_EQ(Mode(), 0);
        EXPECT_EQ(Ghost(), "");
        if (c.caret >= 0) {
            EXPECT_EQ(CaretAt(), c.caret);
        }
    }
}

TEST_F(SmartTypeKeysTest, TheFirstLetterTypedAgainCyclesThroughItsNames)
{
    Start({{"Character", ""}});
    Data().GetSmartTypeCharacters() = Cast({"JACK", "JANE", "JOHN"});
    Type("J");
    EXPECT_EQ(Selected(), "JACK");
    std::vector<std::string> picked;
    // Starting from JACK, three more presses give JANE, JOHN and then JACK again, so the third one
    // tests the way round from the last name to the first.
    for (int i = 0; i < 3; ++i) {
        Type("J");
        picked.push_back(Selected());
    }
    EXPECT_EQ(picked, (std::vector<std::string>{"JANE", "JOHN", "JACK"}));
    // The repeated letters only moved the selection: a single J is in the text, and the ghost
    // completes it to the name now selected.
    EXPECT_EQ(Dump(), "Character:J");
    EXPECT_EQ(Ghost(), "ACK");
}

TEST_F(SmartTypeKeysTest, TabStaysAfterAnIntroOrANameButNotInATransition)
{
    // In each case Tab takes the suggestion. After an intro or a name more of the paragraph can
    // follow, so the caret stays in it; a transition is complete, and Tab goes on to a new Scene
    // Heading.
    const struct {
        const char* name;
        const char* element;
        const char* typed;
        std::string after;
    } cases[] = {
        {"an intro", "Scene Heading", "IN", "Scene Heading:INT. "},
        {"a name", "Character", "JO", "Character:JOHN"},
        {"a transition", "Transition", "CU", "Transition:CUT TO: | Scene Heading:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewScriptPane();
        Start({{c.element, ""}});
        Data().GetSmartTypeSceneIntros() = Names({"INT"});
        Data().GetSmartTypeCharacters() = Cast({"JOHN"});
        Data().GetSmartTypeTransitions() = Names({"CUT TO:"});
        // Two letters are enough, as each list holds a single entry that begins with them.
        Type(c.typed);
        Press(MQKey::kTab);
        EXPECT_EQ(Dump(), c.after);
    }
}

TEST_F(SmartTypeKeysTest, ReturnInAnEmptyParagraphListsTheElementsByTheirLetters)
{
    Start({{"Dialogue", "Hi."}, {"Scene Heading", ""}});
    Press(MQKey::kEnter);
    EXPECT_EQ(Mode(), 2);
    const std::vector<std::string> rows = Rows();
    const auto has = [&](const std::string& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); };
    EXPECT_TRUE(has("[S] Scene Heading"));
    EXPECT_TRUE(has("[A] Action"));
    // S already belongs to Scene Heading, so Shot answers to H.
    EXPECT_TRUE(has("[H] Shot"));
    // The letter is a choice from the list and not text, in either case: the empty heading turns
    // into Action where it stands and no "a" appears.
    Type("a");
    EXPECT_EQ(Dump(), "Dialogue:Hi. | Action:");
    EXPECT_EQ(Mode(), 0);
    EXPECT_FALSE(PopupShown());
    // One undo step gives the heading back.
    undo.Undo();
    EXPECT_EQ(Dump(), "Dialogue:Hi. | Scene Heading:");
}

TEST_F(SmartTypeKeysTest, BackspaceUpdatesTheOfferAndAClickEndsIt)
{
    Start({{"Character", ""}});
    Data().GetSmartTypeCharacters() = Cast({"JACK", "JOHN"});
    Type("JO");
    EXPECT_EQ(Ghost(), "HN");
    // This key deletes backwards: "JO" becomes "J", which both names match again. The first of
    // them, JACK, takes over the ghost from JOHN.
    Press(MQKey::kDelete);
    EXPECT_EQ(Mode(), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"JACK", "JOHN"}));
    EXPECT_EQ(Ghost(), "ACK");
    // The click comes in through the shared offer object, not through the manager, yet it is the
    // manager's mode and popup that must end.
    MQSmartTypeOffer::GetInstance()->MouseDown(Text());
    EXPECT_EQ(Mode(), 0);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Ghost(), "");
}

TEST_F(SmartTypeKeysTest, WithoutThePopupTheSuggestionStillShowsAndReturnTakesIt)
{
    // Turns off the popup alone. The ghost must not depend on it, nor may the keys that accept a
    // suggestion.
    manager->GetSettings().useWindow = false;
    Start({{"Character", ""}});
    Data().GetSmartTypeCharacters() = Cast({"JOHN"});
    Type("JO");
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Ghost(), "HN");
    Press(MQKey::kEnter);
    // Return both completes the name and opens the Dialogue paragraph that follows a cue.
    EXPECT_EQ(Dump(), "Character:JOHN | Dialogue:");
}

TEST_F(SmartTypeKeysTest, CommandAndFunctionKeysAreNeverTaken)
{
    for (const bool command : {true, false}) {
        SCOPED_TRACE(command ? "command" : "F5");
        NewScriptPane();
        Start({{"Character", ""}});
        Data().GetSmartTypeCharacters() = Cast({"JOHN"});
        Type("JO");
        MQKeyEvent event = command ? Char('j', true) : Key(MQKey::kF1 + 4);
        // The event goes straight to the manager instead of through Press, because the test needs
        // the result: false leaves the key to be handled elsewhere.
        MQTextKeyEvent textEvent(event, Text().FindElementAt(MQSelectionRangeSpec()), &Text());
        EXPECT_FALSE(manager->HandleKey(textEvent));
        // The completion was taken on the way.
        EXPECT_EQ(Dump(), "Character:JOHN");
        EXPECT_EQ(Mode(), 0);
    }
}

TEST_F(SmartTypeKeysTest, TheAlternatesListShowsTheVersionsAndPicksOne)
{
    Start({{"Character", "BOB"}, {"Dialogue", "First."}});
    // The start of the dialogue, the paragraph after BOB. The alternate is added to that paragraph
    // and becomes the current one, so "Second." is typed into it while "First." is kept as the
    // other version.
    const std::int32_t start = Text().NextParagraphStart(0);
    ASSERT_TRUE(AltsAddAlt(Text(), start));
    Select(start, start);
    Type("Second.");
    // The list is asked for from inside the paragraph, not just from its start.
    Select(start + 2, start + 2);
    ASSERT_TRUE(MQSmartTypeOffer::GetInstance()->ShowAlternates(Text()));
    EXPECT_EQ(Mode(), 3);
    EXPECT_EQ(manager->GetWindow()->GetTitle(), "Current Alts");
    EXPECT_EQ(manager->GetWindow()->GetRowImage(), MQSmartTypeWindow::kAlternateRowImage);
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Selected(), "Second.");
    // The row that is not selected, whichever of the two it is, so the test does not depend on
    // their order. Its text is read before SelectRow changes the selection.
    const std::string other = Rows()[Selected() == Rows()[0] ? 1 : 0];
    manager->GetWindow()->SelectRow(Selected() == Rows()[0] ? 1 : 0);
    manager->AcceptChoice();
    EXPECT_EQ(Mode(), 0);
    // The picked version replaces "Second." in the same paragraph; no paragraph is added.
    EXPECT_EQ(Dump(), "Character:BOB | Dialogue:" + other);
}

} // namespace
