/*
 * Carries settings between the dialog's controls and the scene number manager of the document's
 * script text. Changes go straight to the live manager, the font in SetFont and the rest in
 * Confirm, while mSaved keeps the clone made at construction for Cancel to copy back. The manager
 * is looked up anew for each use instead of being held.
 */
#include "Common/Dialogs/MQParagraphNumbersDialog.h"

#include "Common/Dialogs/MQFontSpecText.h"
#include "Common/Dialogs/MQInchMeasure.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

MQParagraphNumbersDialog::MQParagraphNumbersDialog(MQSPDocument& document)
    : mDocument(document), mSaved(GetManager().Clone())
{
}

MQParagraphNumbersDialog::~MQParagraphNumbersDialog() = default;

MQSceneNumberMgr& MQParagraphNumbersDialog::GetManager() const
{
    return mDocument.GetScript().GetText().GetSceneNumberMgr();
}

MQParagraphNumbersDialog::Choices MQParagraphNumbersDialog::GetInitialChoices() const
{
    const MQSceneNumberMgr& manager = GetManager();
    Choices choices;
    // A scheme other than 1 shows as 0, and Confirm narrows the choice the same way.
    choices.numberScheme = manager.GetNumberScheme() == 1 ? 1 : 0;
    choices.leftDraw = manager.ShowNumbersOnLeft;
    choices.rightDraw = manager.ShowNumbersOnRight;
    // Locations are whole points: 54 becomes 54 / 72 = 0.75 inches.
    choices.leftInches = MQInchMeasure::InchesFromPoints(manager.LeftLocation);
    choices.rightInches = MQInchMeasure::InchesFromPoints(manager.RightLocation);
    return choices;
}

std::vector<std::string> MQParagraphNumbersDialog::GetElementNames() const
{
    std::vector<std::string> names;
    for (const MQElement& element : mDocument.GetScript().GetText().GetElementVector())
        names.push_back(element.GetLocalizedName());
    return names;
}

const MQFontSpec& MQParagraphNumbersDialog::GetFont() const
{
    return GetManager().GetFontSpec();
}

std::string MQParagraphNumbersDialog::GetFontDescription() const
{
    return FormatFontSpecText(GetFont());
}

void MQParagraphNumbersDialog::SetFont(const MQFontSpec& font)
{
    GetManager().SetFontSettings(font);
}

void MQParagraphNumbersDialog::Confirm(const Choices& choices)
{
    MQSceneNumberMgr& manager = GetManager();
    manager.SetNumberScheme(choices.numberScheme == 1 ? 1 : 0);
    // Back to whole points, with fractions cut off: 7.375 inches give 531.
    manager.LeftLocation = MQInchMeasure::PointsFromInches(choices.leftInches);
    manager.RightLocation = MQInchMeasure::PointsFromInches(choices.rightInches);
    manager.ShowNumbersOnLeft = choices.leftDraw;
    manager.ShowNumbersOnRight = choices.rightDraw;
    const std::vector<MQElement>& elements = mDocument.GetScript().GetText().GetElementVector();
    // An index outside the element table ends the work here, with the settings above already
    // stored and no number touched.
    if (choices.elementIndex < 0 || choices.elementIndex >= static_cast<std::int32_t>(elements.size()))
        return;
    // A copy, so the element stays valid whatever the calls below do to the table.
    const MQElement element = elements[static_cast<std::size_t>(choices.elementIndex)];
    // Renumbering wins should both flags be set.
    if (choices.renumber)
        mDocument.RenumberScenes(element, choices.existingNumbers, choices.startingNumber, choices.currentScene);
    else if (choices.remove)
        mDocument.DeleteSceneNumbers(element);
}

void MQParagraphNumbersDialog::Cancel()
{
    GetManager().CopySettings(*mSaved);
}
