// The lists dialog's model: live edits that Cancel gives back, the sorting
// and which lists keep to capitals.
#include "Common/WritingTools/MQSmartTypeDialog.h"

#include "Common/WritingTools/tests/MQSmartTypeTestSupport.h"

#include "Common/ScriptDocuments/MQElementList.h"

#include <gtest/gtest.h>

namespace {

// Puts all six lists into one string, so that a single comparison covers names, order and actors.
class SmartTypeDialogTest : public SmartTypeTest {
public:
    // Every list in the dialog's order, characters with their actors.
    std::string AllLists()
    {
        std::string out;
        for (const MQCharacter& c : Data().GetSmartTypeCharacters())
            out += c.GetName() + "/" + c.GetActorName() + " ";
        for (auto* list : {&Data().GetSmartTypeExtensions(), &Data().GetSmartTypeSceneIntros(),
                           &Data().GetSmartTypeLocations(), &Data().GetSmartTypeTimesOfDay(),
                           &Data().GetSmartTypeTransitions()}) {
            // The bar comes before an empty list too, so a name can't seem to belong to the list
            // next to it. Five empty lists read "|||||".
            out += "|";
            for (const MQNameObject& name : *list)
                out += " " + name.GetName();
        }
        return out;
    }
};

TEST_F(SmartTypeDialogTest, CancelGivesBackEveryListWithItsActors)
{
    Start({{"Character", "ZED"}, {"Dialogue", "Hi."}, {"Scene Heading", "INT. ATTIC - DAY"}});
    MQCharacter bob("BOB");
    bob.SetActorName("Bert");
    Data().GetSmartTypeCharacters() = {MQCharacter("CARL"), bob};
    Data().GetSmartTypeExtensions() = Names({"(V.O.)"});
    Data().GetSmartTypeSceneIntros() = Names({"INT", "EXT"});
    Data().GetSmartTypeLocations() = Names({"YARD", "HALL"});
    Data().GetSmartTypeTimesOfDay() = Names({"NIGHT", "DAY"});
    Data().GetSmartTypeTransitions() = Names({"CUT TO:"});
    // Taken after the lists are filled and before the dialog exists, since the dialog's edits go
    // straight into the same lists.
    const std::string before = AllLists();
    {
        MQSmartTypeDialog dialog(Text());
        // A new dialog starts on the characters, so this takes out CARL.
        dialog.GetCurrentList().RemoveAt(0);
        dialog.SetCurrentList(MQSmartTypeMgrImp::kLocationList);
        // The script's only location is ATTIC, which is not among YARD and HALL.
        dialog.RebuildList();
        dialog.SetCurrentList(MQSmartTypeMgrImp::kTimeOfDayList);
        // NIGHT before DAY is out of order, so the sorting has something to change.
        dialog.AlphabetizeList();
        dialog.SetCurrentList(MQSmartTypeMgrImp::kTransitionList);
        dialog.GetCurrentList().RemoveAt(0);
        // Without this the last comparison would also pass if the edits had never reached the
        // lists.
        ASSERT_NE(AllLists(), before);
        dialog.RestoreLists();
    }
    EXPECT_EQ(AllLists(), before);
}

TEST_F(SmartTypeDialogTest, AlphabetizingIgnoresCaseAndKeepsActors)
{
    Start({{"Character", ""}});
    MQCharacter bob("bob");
    bob.SetActorName("Bert");
    Data().GetSmartTypeCharacters() = {MQCharacter("CARL"), bob, MQCharacter("ANN")};
    MQSmartTypeDialog dialog(Text());
    dialog.AlphabetizeList();
    // A plain byte comparison would put the lower-case "bob" after "CARL". Bert has to move along
    // with his character.
    EXPECT_EQ(AllLists(), "ANN/ bob/Bert CARL/ |||||");
}

TEST_F(SmartTypeDialogTest, TransitionsInMixedCaseWhileCharactersStayCapitals)
{
    Start({{"Character", ""}});
    MQElementList elements = script->GetElements();
    // The items are a copy: changes reach the text only through SetItems and SetElements, and the
    // dialog is made after both.
    std::vector<MQElement> items = elements.GetItems();
    for (MQElement& element : items) {
        // Only the capitals bit is cleared or set; the other style bits stay as they were.
        if (element.GetType() == MQElement::kTransitionType)
            element.GetFontSpec().SetStyle(element.GetFontSpec().GetStyle() & ~MQFontSpec::kAllCaps);
        if (element.GetType() == MQElement::kCharacterType)
            element.GetFontSpec().SetStyle(element.GetFontSpec().GetStyle() | MQFontSpec::kAllCaps);
    }
    elements.SetItems(items);
    Text().SetElements(elements, false);
    MQSmartTypeDialog dialog(Text());
    // Just the cue and transition styles were changed above, and only the transition list gives up
    // its capitals. A number such as 99, beside the named lists, is expected to keep to them.
    const struct {
        std::int32_t list;
        bool caps;
    } cases[] = {{MQSmartTypeMgrImp::kCharacterList, true},
                 {MQSmartTypeMgrImp::kExtensionList, true},
                 {MQSmartTypeMgrImp::kSceneIntroList, true},
                 {MQSmartTypeMgrImp::kTransitionList, false},
                 {99, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        dialog.SetCurrentList(c.list);
        EXPECT_EQ(dialog.IsCurrentListAllCaps(), c.caps);
    }
}

} // namespace
