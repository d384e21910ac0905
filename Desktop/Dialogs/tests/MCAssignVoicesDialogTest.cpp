// The assign voices sheet: no actors, new actors' names, renames refused
// with a beep or followed by every character and the Narrator, the slider
// codes, the Narrator's elements, Cancel, and previews spoken for real into
// a capture sink.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCAssignVoicesDialog.h"

#include "Common/Editor/MQTextToSpeechPlayer.h"
#include "Common/Framework/MQUserLiason.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/WritingTools/MQESpeakEngine.h"
#include "Common/WritingTools/MQTextToSpeechEngine.h"
#include "Common/WritingTools/MQWavCaptureSink.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

namespace dialogstest {
namespace {

// Turns each beep into a count, so a test can read a refusal as a number. Prompts are ignored.
class VoicesBeeps : public MQUserLiason {
public:
    void Beep(int) override { ++beeps; }
    void ShowPrompt(const MQString&, const MQGenericPoint<int>&) override {}
    void RemovePrompt() override {}
    int beeps = 0;
};

// Starts every test from two actors, one character for each, and a Narrator who speaks with
// Maria's voice. The open sheet edits this same script data as the user works, so the tests read
// Data() while the sheet is still up as well as after OK or Cancel.
class AssignVoicesTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // The raw pointer is taken before ownership moves into the engine. It lets a test read the
        // last request spoken and stays valid only until TearDown resets the engine.
        auto imp = std::make_unique<MQESpeakEngine>(std::make_shared<MQWavCaptureSink>(), "en");
        espeak = imp.get();
        engine = std::make_unique<MQTextToSpeechEngine>(std::move(imp));
        // Handed over in the same way: beeps points into the installed liaison and must not be
        // used after DeleteInstance.
        auto liaison = std::make_unique<VoicesBeeps>();
        beeps = liaison.get();
        MQUserLiason::SetInstance(std::move(liaison));
        MQSPTextData& data = Data();
        // The order matters, since the tests select by row: row 0 is Johnny and row 1 is Maria.
        data.GetActors() = {MQActor("Johnny", MQVoiceSpec("en-us+m3", "", 4, 2, 0, 2)),
                            MQActor("Maria", MQVoiceSpec("en-us+f3", "", 1, 2, 1, 2))};
        MQCharacter john("JOHN");
        john.SetActorName("Johnny");
        MQCharacter mary("MARY");
        mary.SetActorName("Maria");
        data.GetSmartTypeCharacters() = {john, mary};
        MQVoicePrefs prefs;
        MQCharacter narrator(MQAssignVoicesDialog::kNarratorName);
        narrator.SetActorName("Maria");
        prefs.SetNarrator(narrator);
        // Element names are stored in upper case here. The test of the Narrator's elements
        // upper-cases the script's names before it compares them.
        prefs.SetSkippedElements({"ACTION", "SCENE HEADING"});
        data.GetVoicePrefs() = prefs;
    }
    void TearDown() override
    {
        // A test may end with its sheet still open. It is cancelled first, and Settle then runs
        // the deferred deletions, so the sheet is gone before the liaison and the engine are
        // destroyed.
        if (MCAssignVoicesDialog::current() != nullptr)
            Sheet().cancel();
        Settle();
        MQUserLiason::DeleteInstance();
        engine.reset();
        DialogsTest::TearDown();
    }
    MQSPTextData& Data() { return Text().GetTextData(); }
    void Open()
    {
        MCAssignVoicesDialog::RunAssignVoicesDialog(*core);
        Settle();
        ASSERT_NE(MCAssignVoicesDialog::current(), nullptr);
    }
    // Usable only between Open and the end of the sheet, because current() is dereferenced
    // unchecked.
    MCAssignVoicesDialogController& Sheet() { return MCAssignVoicesDialog::current()->controller(); }
    std::vector<std::string> ActorNames()
    {
        std::vector<std::string> names;
        for (const MQActor& actor : Data().GetActors())
            names.push_back(actor.GetName());
        return names;
    }
    // Answers "(none)" for a character that is not listed, which keeps it apart from a listed
    // character with an empty actor name.
    std::string ActorOf(const std::string& character)
    {
        for (const MQCharacter& entry : Data().GetSmartTypeCharacters())
            if (entry.GetName() == character)
                return entry.GetActorName();
        return "(none)";
    }
    // Makes the row current and also selects it explicitly, so the result does not depend on the
    // list's selection mode. The row must exist, as item() answers null outside the list.
    static void Select(QListWidget& list, int row)
    {
        list.setCurrentRow(row);
        list.item(row)->setSelected(true);
    }

    MQESpeakEngine* espeak = nullptr;
    std::unique_ptr<MQTextToSpeechEngine> engine;
    VoicesBeeps* beeps = nullptr;
};

TEST(VoiceSliderTest, TheFiveStopsAreTheCodesAndAnyOtherValueIsFour)
{
    // The stops lie 20 apart and the code is value / 20 - 1, so 60 gives 2. A value between stops
    // is not rounded to a neighbour: 39.5 gives 4, not 1, and so does 0.
    const struct {
        double value;
        int code;
    } cases[] = {{20, 0}, {40, 1}, {60, 2}, {80, 3}, {100, 4}, {50, 4}, {0, 4}, {39.5, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(MQAssignVoicesDialog::CodeForSliderValue(c.value), c.code) << c.value;
    // The way back has to land exactly on a stop. If SliderValueForCode(1) were off by a fraction,
    // the code would come back as 4.
    for (int code = 0; code < 5; ++code)
        EXPECT_EQ(MQAssignVoicesDialog::CodeForSliderValue(MQAssignVoicesDialog::SliderValueForCode(code)), code);
}

TEST_F(AssignVoicesTest, OpeningTellsThePlayerAndWithoutActorsTheNarratorHasNone)
{
    // Must observe before Open, or the notice sent while the sheet opens would be missed.
    NoticeCounter editing(kEditingVoices);
    // The Narrator's preferences still name Maria, who no longer exists. OK has to replace that
    // name with an empty one and keep the Narrator itself.
    Data().GetActors().clear();
    Open();
    EXPECT_EQ(editing.parameters.size(), 1u);
    EXPECT_FALSE(Sheet().naratorPreviewButton()->isEnabled());
    Sheet().ok();
    Settle();
    EXPECT_EQ(Data().GetVoicePrefs().GetNarrator().GetName(), "Narrator");
    EXPECT_EQ(Data().GetVoicePrefs().GetNarrator().GetActorName(), "");
}

TEST_F(AssignVoicesTest, ANewActorTakesTheFirstFreeNumber)
{
    // With Actor 3 present the next names are Actor 4 and Actor 5. Numbers 1 and 2 are not handed
    // out, although no actor bears them.
    Data().GetActors().push_back(MQActor("Actor 3"));
    Open();
    // Page 2 has the actors' controls and page 1 the Narrator's. The characters' tables are used
    // on the page the sheet opens with.
    Sheet().multiPanelView()->setCurrentIndex(2);
    Sheet().newButton()->click();
    EXPECT_EQ(ActorNames(), (std::vector<std::string>{"Johnny", "Maria", "Actor 3", "Actor 4"}));
    // The new actor's row becomes current and its name fills the field, ready to be typed over.
    EXPECT_EQ(Sheet().actorsTable()->currentRow(), 3);
    EXPECT_EQ(Sheet().actorsName()->text(), "Actor 4");
    Sheet().newButton()->click();
    EXPECT_EQ(ActorNames().back(), "Actor 5");
}

TEST_F(AssignVoicesTest, TypingAnotherActorsNameBeepsAndKeepsTheNameBefore)
{
    Open();
    Sheet().multiPanelView()->setCurrentIndex(2);
    Select(*Sheet().actorsTable(), 1);
    EXPECT_EQ(Sheet().actorsName()->text(), "Maria");
    Sheet().actorsName()->selectAll();
    // Each key is an edit of its own, so the actor is renamed to J, Jo, Joh and so on up to Johnn.
    // None of these is taken, hence no beep.
    QTest::keyClicks(Sheet().actorsName(), QStringLiteral("Johnn"));
    EXPECT_EQ(beeps->beeps, 0);
    EXPECT_EQ(ActorNames()[1], "Johnn");
    // The last letter completes the name of the actor in row 0. The edit is refused, and what
    // stays is the last accepted name, Johnn, not the Maria that the typing began with.
    QTest::keyClick(Sheet().actorsName(), 'y');
    EXPECT_EQ(beeps->beeps, 1);
    EXPECT_EQ(ActorNames(), (std::vector<std::string>{"Johnny", "Johnn"}));
    // A name set by the sheet itself renames nothing.
    Sheet().actorsName()->setText(QStringLiteral("Somebody"));
    // QLineEdit sends textEdited for the user's typing but not for setText, which sets the two
    // cases apart.
    EXPECT_EQ(ActorNames()[1], "Johnn");
}

TEST_F(AssignVoicesTest, ARenamedActorKeepsTheCharactersAndTheNarratorItSpeaksFor)
{
    Open();
    Sheet().multiPanelView()->setCurrentIndex(2);
    Select(*Sheet().actorsTable(), 0);
    Sheet().actorsName()->selectAll();
    // Three renames in a row: Johnny to B, to BO, to BOB. JOHN has to follow at every step, since
    // one missed step would leave the character with a name that no actor has.
    QTest::keyClicks(Sheet().actorsName(), QStringLiteral("BOB"));
    EXPECT_EQ(ActorOf("JOHN"), "BOB");
    // Maria speaks for MARY and for the Narrator, so this rename has to reach both.
    Select(*Sheet().actorsTable(), 1);
    Sheet().actorsName()->selectAll();
    QTest::keyClicks(Sheet().actorsName(), QStringLiteral("Ann"));
    EXPECT_EQ(ActorOf("MARY"), "Ann");
    Sheet().multiPanelView()->setCurrentIndex(1);
    EXPECT_EQ(Sheet().naratorVoiceTable()->currentRow(), 1) << "the Narrator's actor, renamed";
    Sheet().ok();
    Settle();
    EXPECT_EQ(ActorOf("JOHN"), "BOB");
    EXPECT_EQ(Data().GetVoicePrefs().GetNarrator().GetActorName(), "Ann");

    // A second sheet is built from what OK stored. It must find BOB for JOHN again and offer the
    // preview.
    Open();
    Select(*Sheet().characterTable(), 0);
    EXPECT_EQ(Sheet().actorsCharacterTable()->currentItem()->text(), "BOB");
    EXPECT_TRUE(Sheet().characterPreviewButton()->isEnabled());
}

// The stored set is of the elements the Narrator skips, as the player
// reads it: a ticked box is an element read aloud.
TEST_F(AssignVoicesTest, TheNarratorsElementsAreStoredOnOkOnly)
{
    // Held by value, so that it still shows the old state after the sheet has run.
    const MQVoicePrefs::ElementSet before = Data().GetVoicePrefs().GetSkippedElements();
    Open();
    Sheet().multiPanelView()->setCurrentIndex(1);
    QListWidget& read = *Sheet().naratorReadTable();
    ASSERT_GT(read.count(), 2);
    // Toggles the tick of the row. Cancel must leave the stored set untouched whichever way the
    // tick went.
    Sheet().changeElementSelect(2);
    Sheet().cancel();
    Settle();
    EXPECT_EQ(Data().GetVoicePrefs().GetSkippedElements(), before);

    Open();
    Sheet().multiPanelView()->setCurrentIndex(1);
    // Row n of the table is element n of the script, so the index serves both.
    const std::vector<MQElement>& elements = Text().GetElementVector();
    for (int row = 0; row < Sheet().naratorReadTable()->count(); ++row) {
        std::string name = elements[static_cast<std::size_t>(row)].GetName();
        // The cast keeps toupper defined for bytes above 127 where char is signed.
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const bool skipped = name == "ACTION" || name == "SCENE HEADING";
        EXPECT_EQ(Sheet().naratorReadTable()->item(row)->checkState(), skipped ? Qt::Unchecked : Qt::Checked)
            << name;
        // Ticking both skipped rows empties the set. The single toggle after the loop then leaves
        // exactly one skipped element, whichever element stands third.
        if (skipped)
            Sheet().changeElementSelect(row);
    }
    // Every element read but the third.
    Sheet().changeElementSelect(2);
    // Copied before OK, because elements refers to the script's own list.
    const std::string third = elements[2].GetName();
    Sheet().ok();
    Settle();
    std::string upper = third;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Data().GetVoicePrefs().GetSkippedElements(), MQVoicePrefs::ElementSet{upper});
}

TEST_F(AssignVoicesTest, CancelGivesEachCharacterItsActorBack)
{
    Open();
    Select(*Sheet().characterTable(), 0);
    // Picking an actor writes to the script at once, as the next line shows. Cancel therefore has
    // to restore the former state and cannot merely drop the sheet.
    Select(*Sheet().actorsCharacterTable(), 1);
    EXPECT_EQ(ActorOf("JOHN"), "Maria");
    Sheet().multiPanelView()->setCurrentIndex(2);
    // Adds an actor as well, so Cancel has two kinds of change to undo: an assignment and a longer
    // list.
    Sheet().newButton()->click();
    Sheet().cancel();
    Settle();
    EXPECT_EQ(ActorOf("JOHN"), "Johnny");
    EXPECT_EQ(ActorNames(), (std::vector<std::string>{"Johnny", "Maria"}));
}

TEST_F(AssignVoicesTest, ThePreviewsSpeakWithTheChosenVoice)
{
    Open();
    Sheet().multiPanelView()->setCurrentIndex(2);
    Select(*Sheet().actorsTable(), 0);
    // 60 is the third stop and is stored as rate 2. 50 lies between stops and is stored as 4.
    // doSetCurrentActorInfo takes the sliders' values over into the selected actor.
    Sheet().speedSlider()->setValue(60);
    Sheet().doSetCurrentActorInfo();
    EXPECT_EQ(Data().GetActors()[0].GetVoiceSpec().GetRate(), 2);
    Sheet().speedSlider()->setValue(50);
    Sheet().doSetCurrentActorInfo();
    EXPECT_EQ(Data().GetActors()[0].GetVoiceSpec().GetRate(), 4);
    Sheet().actorsPreview()->click();
    const std::string spoken = espeak->GetLastRequest().text;
    // rfind with position 0 is a test for a beginning, so the request may hold more text after the
    // phrase. The phrase is normalized first because the request holds the text in that form.
    EXPECT_EQ(spoken.rfind(MQTextToSpeechEngine::NormalizeText(MQAssignVoicesDialog::kPreviewPhrase), 0), 0u)
        << spoken;

    Sheet().multiPanelView()->setCurrentIndex(1);
    Select(*Sheet().naratorVoiceTable(), 1);
    Sheet().naratorPreviewButton()->click();
    // Searched in lower case, the form in which the name reaches the speech engine.
    EXPECT_NE(espeak->GetLastRequest().text.find("maria"), std::string::npos) << espeak->GetLastRequest().text;
}

} // namespace
} // namespace dialogstest
