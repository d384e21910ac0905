// The Elements dialog: the fixed elements, new names and shortcuts, what a
// deletion leaves, the indent bounds, space before, templates and files
// that cannot be read, OK and Cancel; the window's shortcut field and
// steppers.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCEditElementsDialogController.h"
#include "Desktop/Dialogs/MCMarginsStepperController.h"
#include "Desktop/Framework/tests/MCNoticeRecorder.h"

#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "TelaText/Common/MQParagraphDesc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>

namespace dialogstest {
namespace {

// The built element table followed by one element for each name. Shortcuts are paired with names
// by position, and a name without one gets an empty shortcut.
std::vector<MQElement> Named(const std::vector<std::string>& names, const std::vector<std::string>& shortcuts = {})
{
    std::vector<MQElement> elements;
    BuildElementTable(elements);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A copy, not a reference, because push_back may move the vector's elements.
        MQElement element = elements[2];
        element.SetName(names[i]);
        element.SetShortcut(i < shortcuts.size() ? shortcuts[i] : std::string());
        elements.push_back(element);
    }
    return elements;
}

TEST(MQElementsDialogTest, NewNamesCountOnFromTheLargestNumberBehindTheBase)
{
    struct Case {
        const char* name;
        std::vector<std::string> names;
        const char* expected;
    };
    // The answer is one more than the largest number found, and gaps are not filled: "base" and
    // "base 5" give "base 6". "bases" merely begins with the base, yet it counts as a taken name
    // without a number, so the result is "base 2" and not "base".
    const Case cases[] = {
        {"none yet", {}, "base"},
        {"the base taken", {"base"}, "base 2"},
        {"the base and 5", {"base", "base 5"}, "base 6"},
        {"a number with blanks before it", {"base   3"}, "base 4"},
        {"another name", {"bases"}, "base 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQElementsDialog::MakeUniqueName("base", Named(c.names)), c.expected);
    }
}

TEST(MQElementsDialogTest, TheFirstFreeShortcutFollowsTheCharacterCodes)
{
    std::vector<MQElement> table;
    BuildElementTable(table);
    std::vector<std::string> used;
    // Takes 0 to 8, which leaves 9 as the first free digit. Characters below 0, such as the slash,
    // are free too, so the search must not start before 0.
    for (char c = '0'; c <= '8'; ++c)
        used.emplace_back(1, c);
    std::vector<MQElement> elements = Named(std::vector<std::string>(used.size(), "x"), used);
    // Clears the shortcuts of the built table, so that only the nine added elements occupy
    // characters.
    for (MQElement& element : elements) {
        if (element.GetName() != "x")
            element.SetShortcut("");
    }
    // The built table's own empty shortcuts do not count as characters.
    EXPECT_EQ(MQElementsDialog::FirstFreeShortcut(elements), "9");
    elements.back().SetShortcut("8");
    // With 9 taken as well the search goes on by code and not to the letters: 9 has code 57, and
    // 58 is the colon.
    MQElement nine = elements.back();
    nine.SetShortcut("9");
    elements.push_back(nine);
    EXPECT_EQ(MQElementsDialog::FirstFreeShortcut(elements), ":");
}

TEST(MQElementsDialogTest, SpaceBeforeTakesDigitsUpTo30)
{
    // Signs, letters and blanks are refused even around a good number. The eleven digits do not
    // fit 32 bits and must be refused rather than wrap around to a small value.
    for (const char* refused : {"31", "-1", "1a", "99999999999", " 3"})
        EXPECT_FALSE(MQElementsDialog::IsSpaceBeforeText(refused)) << refused;
    // An empty text is accepted so that the field can be cleared while typing. Leading zeros do no
    // harm, as 007 is simply 7.
    for (const char* accepted : {"0", "30", "", "007"})
        EXPECT_TRUE(MQElementsDialog::IsSpaceBeforeText(accepted)) << accepted;
}

// Drives the real controller on a small script. Edits go to a working copy of the elements, and
// ok() carries them into the script, so the tests compare the copy and the script separately.
class ElementsTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        notices = &MCNoticeRecorder::Install();
        Script({{"Scene Heading", "INT. HALL - DAY"}, {"Action", "Rain."}, {"Character", "MARY"},
                {"Dialogue", "Now."}});
        // The fixture makes no folder of this name. The test of the template list points the
        // controller at folders itself.
        controller = std::make_unique<MCEditElementsDialogController>(*core, nullptr, Home().Path() / "none");
    }
    void TearDown() override
    {
        // Goes first, because the controller was made on the document that the base class takes
        // down.
        controller.reset();
        MQUserLiason::DeleteInstance();
        DialogsTest::TearDown();
    }
    MCElementsDialog& Logic() { return controller->elementsDialog(); }
    // Reads the working copy, not the script. Do not keep the reference across a call that adds or
    // deletes elements, since the list may move them.
    const MQElement& At(std::int32_t index) { return *Logic().GetElements().GetElementAt(index); }
    // The element name of each paragraph in order, with "?" for a paragraph that has none.
    // Comparing two such lists shows whether a change has moved a paragraph to another element.
    std::vector<std::string> ParagraphElements()
    {
        std::vector<std::string> names;
        const MQSPText& text = Text();
        const std::int32_t end = text.ResolveRange(MQDocumentRangeSpec()).end;
        for (std::int32_t at = 0; at < end;) {
            const MQElement* element = text.FindElementAt(MQRangeSpec(at));
            names.push_back(element != nullptr ? element->GetName() : "?");
            const MQRange paragraph = text.ParagraphRangeAt(at);
            // Steps at least one position forward, so an empty paragraph range cannot keep the
            // loop in place.
            at = std::max(paragraph.end, at + 1);
        }
        return names;
    }
    // Binary mode keeps the bytes exactly as given. The stream is a temporary, so the file is
    // closed and complete before the path is returned.
    std::filesystem::path Write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = Home().Path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    MCNoticeRecorder* notices = nullptr;
    std::unique_ptr<MCEditElementsDialogController> controller;
};

TEST_F(ElementsTest, TheSevenFirstElementsAreFixedAndLaterOnesFree)
{
    Logic().NewElement();
    const std::int32_t added = Logic().GetElements().GetCount() - 1;
    // Position 7 is used below and has to exist, which is why an element is added first.
    ASSERT_GE(added, 7);
    // The two sides of the border: 6 is the seventh and last fixed element, 7 the first free one.
    for (std::int32_t position : {6, 7}) {
        SCOPED_TRACE(position);
        Logic().SelectElement(position);
        Logic().Refresh();
        const bool free = position > 6;
        EXPECT_EQ(controller->elementEditField()->isEnabled(), free);
        EXPECT_EQ(controller->deleteButton()->isEnabled(), free);
        EXPECT_EQ(controller->paginatePopUp()->isEnabled(), free);
    }
    EXPECT_EQ(controller->paginatePopUp()->count(), 7);
}

TEST_F(ElementsTest, NewElementsAreNamedCopiesOfActionWithTheirOwnShortcut)
{
    Logic().NewElement();
    Logic().NewElement();
    const std::int32_t count = Logic().GetElements().GetCount();
    // Both references are taken only after the two additions, since a further addition could move
    // the elements.
    const MQElement& first = At(count - 2);
    const MQElement& second = At(count - 1);
    EXPECT_EQ(first.GetName(), "New Element");
    EXPECT_EQ(second.GetName(), "New Element 2");
    EXPECT_NE(first.GetShortcut(), second.GetShortcut());
    EXPECT_EQ(first.GetPaginateAsType(), MQElement::kActionType);
    EXPECT_EQ(controller->elementsTable().selectedRow(), count - 1);
    // The ids are 0 even though the element is otherwise made as a copy.
    EXPECT_EQ(first.GetParagraphSpec().GetStyleSheetID().GetStyleID(), 0);
    EXPECT_EQ(first.GetParagraphSpec().GetStyleSheetID().GetParagraphStyleID(), 0);
}

TEST_F(ElementsTest, DeletingLeavesActionAsNextAndSelectsTheNewLast)
{
    Logic().NewElement();
    Logic().NewElement();
    const std::int32_t count = Logic().GetElements().GetCount();
    // The name is copied as a string, because the element itself is about to be deleted.
    const std::string doomed = At(count - 1).GetName();
    Logic().SelectElement(count - 2);
    // Makes the last element but one point to the doomed one. After the deletion its next element
    // must fall back to Action and not keep a name that no longer exists.
    Logic().OnNextElement(doomed);
    Logic().SelectElement(count - 1);
    Logic().DeleteElement();
    EXPECT_EQ(Logic().GetElements().GetCount(), count - 1);
    EXPECT_EQ(At(count - 2).GetNextElement(), "Action");
    EXPECT_EQ(controller->elementsTable().selectedRow(), count - 2);
    // A fixed element stays.
    Logic().SelectElement(2);
    // Position 2 is among the fixed seven, so the call must do nothing even though it bypasses the
    // disabled button.
    Logic().DeleteElement();
    EXPECT_EQ(Logic().GetElements().GetCount(), count - 1);
}

TEST_F(ElementsTest, TheIndentsKeepTheirGaps)
{
    Logic().SelectElement(2);
    MQParagraphSpec& paragraph = Logic().GetWorkingCopy().ModifyElementAt(2)->GetParagraphSpec();
    paragraph.SetLeftIndent(72);
    paragraph.SetRightIndent(180);
    // Indents are stored in 72nds of an inch. 1.5 inches is 108, which leaves 72 to the right
    // indent at 180 and is stored. The result is false for a stored value and true for a refused
    // one.
    EXPECT_FALSE(Logic().OnLeftIndent(1.5));
    EXPECT_EQ(paragraph.GetLeftIndent(), 108);
    // 1.6 inches would be 115 and leave only about 65, so it is refused and 108 stays.
    EXPECT_TRUE(Logic().OnLeftIndent(1.6));
    EXPECT_EQ(paragraph.GetLeftIndent(), 108);
    // 2.375 inches is 171, only 63 from the left indent, and is refused. 2.4 inches is 172.8, cut
    // to 172, and is stored with a gap of 64. The left side already refused about 65, so the two
    // sides do not share one limit.
    EXPECT_TRUE(Logic().OnRightIndent(2.375));
    EXPECT_EQ(paragraph.GetRightIndent(), 180);
    EXPECT_FALSE(Logic().OnRightIndent(2.4));
    EXPECT_EQ(paragraph.GetRightIndent(), 172);
}

TEST_F(ElementsTest, ARefusedStepCapsTheStepperUntilAnAcceptedOne)
{
    Logic().SelectElement(2);
    Logic().GetWorkingCopy().ModifyElementAt(2)->GetParagraphSpec().SetLeftIndent(108);
    Logic().GetWorkingCopy().ModifyElementAt(2)->GetParagraphSpec().SetRightIndent(180);
    // The copy was changed behind the window's back, so the steppers must be filled again before
    // they are used.
    Logic().Refresh();
    MCMarginsStepperController* left = controller->leftStepper();
    EXPECT_EQ(left->maximum(), 8.0);
    // One step is 0.125 inch, or 9 units. It asks for 117, only 63 from the right indent at 180,
    // and is refused. The stepper stays at 1.5, which also becomes its maximum, so it cannot climb
    // further.
    left->stepBy(1);
    EXPECT_DOUBLE_EQ(left->inchesValue(), 1.5);
    EXPECT_DOUBLE_EQ(left->maximum(), 1.5);
    // The step down to 1.375 inches is accepted, stored as 99, and lifts the cap back to 8.
    left->stepBy(-1);
    EXPECT_DOUBLE_EQ(left->inchesValue(), 1.375);
    EXPECT_DOUBLE_EQ(left->maximum(), 8.0);
    EXPECT_EQ(At(2).GetParagraphSpec().GetLeftIndent(), 99);
}

TEST_F(ElementsTest, TheShortcutFieldKeepsTheNewCharacterOrBeeps)
{
    Logic().NewElement();
    Logic().NewElement();
    const std::int32_t count = Logic().GetElements().GetCount();
    // Only the two shortcuts of the cases are in use.
    for (std::int32_t i = 0; i < count; ++i)
        Logic().GetWorkingCopy().ModifyElementAt(i)->SetShortcut("");
    // The element before the last holds 7, and the last one, which is edited, holds 5. A typed 7
    // therefore meets a shortcut in use.
    Logic().GetWorkingCopy().ModifyElementAt(count - 2)->SetShortcut("7");
    Logic().GetWorkingCopy().ModifyElementAt(count - 1)->SetShortcut("5");
    Logic().SelectElement(count - 1);
    Logic().Refresh();
    QLineEdit* field = controller->shortcutKey();
    ASSERT_EQ(field->text().toStdString(), "5");

    struct Case {
        const char* name;
        const char* before;
        const char* typed;
        const char* shown;
        int beeps;
    };
    // A refused character leaves the old one in place and beeps once. When "abc" replaces "a", the
    // old character is passed over and b is the first new one, so b is kept.
    const Case cases[] = {
        {"a free digit over the old one", "5", "8", "8", 0},
        {"another element's digit", "5", "7", "5", 1},
        {"a digit in use", "8", "7", "8", 1},
        {"three letters pasted over one", "a", "abc", "b", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the starting shortcut anew, so that no case depends on the outcome of the one
        // before.
        Logic().GetWorkingCopy().ModifyElementAt(count - 1)->SetShortcut(c.before);
        Logic().Refresh();
        notices->Clear();
        field->selectAll();
        if (std::string(c.typed).size() == 1)
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
        else {
            // Imitates a paste: setText alone does not send textEdited, so the signal is sent by
            // hand with the whole text at once.
            field->setText(QString::fromLatin1(c.typed));
            emit field->textEdited(field->text());
        }
        EXPECT_EQ(field->text().toStdString(), c.shown);
        // The character is selected again after every edit, accepted or refused, so the next key
        // replaces it.
        EXPECT_EQ(field->selectedText().toStdString(), c.shown);
        EXPECT_EQ(At(count - 1).GetShortcut(), c.shown);
        EXPECT_EQ(notices->beeps, c.beeps);
    }
}

TEST_F(ElementsTest, SpaceBeforeRefusesWhatIsNotANumberUpTo30)
{
    Logic().SelectElement(2);
    Logic().Refresh();
    QComboBox* combo = controller->spaceBeforeCombo();
    combo->lineEdit()->clear();
    // Emptied after the field is cleared, so that only alerts raised by the typing are counted.
    dialogs->alerts.clear();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("3"));
    EXPECT_TRUE(dialogs->alerts.empty());
    EXPECT_EQ(At(2).GetParagraphSpec().GetSpaceBefore(), 3);
    // Typed behind the 3, this makes 31, which is above the limit. One alert is shown, the field
    // goes back to 3, and the stored value is unchanged.
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("1"));
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, "Enter a number between 0 and 30.");
    EXPECT_EQ(combo->currentText().toStdString(), "3");
    EXPECT_EQ(At(2).GetParagraphSpec().GetSpaceBefore(), 3);
    // An empty field counts as 0 and is stored without an alert.
    combo->lineEdit()->clear();
    EXPECT_EQ(At(2).GetParagraphSpec().GetSpaceBefore(), 0);
}

TEST_F(ElementsTest, ADuplicateNameIsToldAndNotStored)
{
    Logic().NewElement();
    const std::int32_t added = Logic().GetElements().GetCount() - 1;
    dialogs->alerts.clear();
    // The name is set whole and the signal sent by hand. Typed letter by letter, "Actio" would
    // have been accepted on the way, and the name kept would not be "New Element".
    controller->elementEditField()->setText(QStringLiteral("Action"));
    emit controller->elementEditField()->textEdited(QStringLiteral("Action"));
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, "A style with that name already exists.");
    EXPECT_EQ(dialogs->alerts[0].informative, "Duplicate Style");
    EXPECT_EQ(At(added).GetName(), "New Element");
    // Another case is another name.
    controller->elementEditField()->setText(QStringLiteral("action"));
    emit controller->elementEditField()->textEdited(QStringLiteral("action"));
    EXPECT_EQ(At(added).GetName(), "action");
    // The row in the table shows the accepted name as well.
    EXPECT_EQ(controller->elementsTable().nameAtRow(added), "action");
}

TEST_F(ElementsTest, ATemplateOfTheSameNamesKeepsTheParagraphsOnTheirElements)
{
    const std::vector<std::string> before = ParagraphElements();
    // Gives the working copy an element that the template lacks, which shows that applying a
    // template replaces the list and does not merge into it.
    Logic().NewElement();
    const std::filesystem::path screenplay = Resources() / "Data" / "Templates" / "Scripts" / "Screenplay.mqxt";
    ASSERT_TRUE(std::filesystem::exists(screenplay));
    controller->applyElementsFromFile(screenplay);
    // The element of no template is gone from the copy.
    EXPECT_EQ(FindElementByName(Logic().GetElements().GetItems(), "New Element"), nullptr);
    // Cleared after the template was applied, so the modified mark seen at the end can only come
    // from OK.
    core->SetModified(false);
    controller->ok();
    // The template has elements of the same names, so every paragraph must find its element again
    // by name in the replaced list.
    EXPECT_EQ(ParagraphElements(), before);
    EXPECT_TRUE(core->IsModified());
}

TEST_F(ElementsTest, AnEditedElementReformatsItsParagraphsOnly)
{
    // Scene heading, action, character, dialogue.
    const std::int32_t action = Text().ParagraphRangeAt(0).end;
    // The end of one paragraph is the start of the next, so the offsets are found without counting
    // characters.
    const std::int32_t cue = Text().ParagraphRangeAt(action).end;
    const std::int32_t cueIndent = Text().GetParagraphDesc(MQRangeSpec(cue)).GetLeftIndent();
    std::int32_t index = -1;
    // Finds Action by its name, so the test does not rest on its place in the list.
    for (std::int32_t i = 0; i < Logic().GetElements().GetCount(); ++i) {
        if (At(i).GetName() == "Action")
            index = i;
    }
    ASSERT_GE(index, 0);
    Logic().SelectElement(index);
    Logic().Refresh();
    const std::int32_t before = At(index).GetParagraphSpec().GetLeftIndent();
    // One step is an eighth of an inch, which adds 9 to the stored indent.
    controller->leftStepper()->stepBy(1);
    EXPECT_EQ(At(index).GetParagraphSpec().GetLeftIndent(), before + 9);
    core->SetModified(false);
    controller->ok();
    // The paragraph's own format must change, not just the element's definition. The character's
    // paragraph is the control: its element was not edited, so its indent has to stay.
    EXPECT_EQ(Text().GetParagraphDesc(MQRangeSpec(action)).GetLeftIndent(), before + 9);
    EXPECT_EQ(Text().GetParagraphDesc(MQRangeSpec(cue)).GetLeftIndent(), cueIndent);
    EXPECT_EQ(FindElementByName(Text().GetElementVector(), "Action")->GetParagraphSpec().GetLeftIndent(), before + 9);
    EXPECT_TRUE(core->IsModified());
}

TEST_F(ElementsTest, AFileThatCannotBeReadIsToldAndChangesNothing)
{
    Logic().NewElement();
    // Taken after the new element was added, so a failed file must leave unconfirmed edits intact
    // too and not fall back to the script's elements.
    const std::vector<MQElement> before = Logic().GetElements().GetItems();
    std::string big = "<?xml version=\"1.0\"?><MarrowquillDocument DocumentType=\"Script\">";
    // 70u << 20 is 73,400,320 blanks, or 70 MiB, behind an otherwise proper beginning.
    big += std::string(70u << 20, ' ');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated.mqx", "<?xml version=\"1.0\"?><MarrowquillDocument DocumentType=\"Script\"><ElementSett"},
        {"wrong root.mqx", "<?xml version=\"1.0\"?><html><body>ElementSettings</body></html>"},
        {"oversized.mqx", big},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->alerts.clear();
        controller->applyElementsFromFile(Write(c.name, c.bytes));
        ASSERT_EQ(dialogs->alerts.size(), 1u);
        // The alert has to name the file, so that the user knows which one failed.
        EXPECT_NE(dialogs->alerts[0].message.find(c.name), std::string::npos) << dialogs->alerts[0].message;
        // Fatal on purpose, as the loop below indexes both lists by the same position.
        ASSERT_EQ(Logic().GetElements().GetCount(), static_cast<std::int32_t>(before.size()));
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(Logic().GetElements().GetItems()[i].Equals(before[i])) << i;
    }
    // A file that is not there changes nothing and tells nothing.
    dialogs->alerts.clear();
    controller->applyElementsFromFile(Home().Path() / "missing.mqx");
    EXPECT_TRUE(dialogs->alerts.empty());
}

TEST_F(ElementsTest, CancelLeavesTheScriptAsItWas)
{
    const std::vector<std::string> before = ParagraphElements();
    // A copy of the script's own elements for the comparison after Cancel.
    const std::vector<MQElement> elements = Text().GetElementVector();
    core->SetModified(false);
    // Three kinds of edit before Cancel: an added element, a changed spacing, and a whole list
    // taken from a template.
    Logic().NewElement();
    Logic().SelectElement(2);
    Logic().OnSpacing(2);
    controller->applyElementsFromFile(Resources() / "Data" / "Templates" / "Scripts" / "Screenplay.mqxt");
    controller->cancel();
    EXPECT_EQ(ParagraphElements(), before);
    ASSERT_EQ(Text().GetElementVector().size(), elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        EXPECT_TRUE(Text().GetElementVector()[i].Equals(elements[i]));
    // Working in the dialog must not mark the document by itself, or Cancel would leave an
    // unchanged script that asks to be saved.
    EXPECT_FALSE(core->IsModified());
}

TEST_F(ElementsTest, TheTemplateListHoldsTheScriptFilesOfItsFolder)
{
    std::filesystem::create_directories(Home().Path() / "empty");
    controller->fillTemplatePopup(Home().Path() / "empty");
    // One entry is there even for an empty folder and stands for no file. The list of files is
    // therefore shorter than the popup by one.
    EXPECT_EQ(controller->applyTemplatePopUp()->count(), 1);
    controller->fillTemplatePopup(Resources() / "Data" / "Templates");
    EXPECT_GT(controller->applyTemplatePopUp()->count(), 1);
    EXPECT_EQ(controller->templateFiles().size(), static_cast<std::size_t>(controller->applyTemplatePopUp()->count() - 1));
}

} // namespace
} // namespace dialogstest
