// The Elements dialog's logic.
#include "Common/Dialogs/MQElementsDialog.h"

#include "Common/Dialogs/MQFontSpecText.h"
#include "Common/Dialogs/MQInchMeasure.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Common/XMLFormat/MQXMLElementNodeReader.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Framework/MQCommonDialogFactory.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/MQUsageEventSender.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>

namespace {

// Edits a working copy of an element table on behalf of a window. Each control's handler asks the
// window for the selected position, changes the element there in the copy and, where the shown
// value may differ, pushes it back through the virtual display operations. Refresh and
// ShowBehaviour go the other way, from the copy to the window. ApplyTo finally compares the copy
// with the script's table and either hands over the whole table or updates just the elements that
// differ.
constexpr std::int32_t kOneAndAHalf = 0x18000;
// Both values count in units of 0x10000 to the line: 0x18000 is 1.5 and 0x20000 is 2. Single
// spacing is stored as 0, not as 0x10000.
constexpr std::int32_t kDouble = 0x20000;

// The base of a new element's name.
std::string NewElementBase()
{
    // The base must not be empty: MakeUniqueName compares by prefix, and every name begins with an
    // empty one.
    const std::string base = MQStringResource(241).GetString();
    return base.empty() ? std::string("New Element") : base;
}

void Alert(const char* message, const char* informative, std::int32_t style)
{
    ShowAlert(MQString(message), MQString(informative), kMQButtonsOK, MQDialogType::GetConstant(style), nullptr,
              MQString(), MQString());
}

} // namespace

MQElementsDialog::MQElementsDialog(const std::vector<MQElement>& elements) : mElements(elements) {}

MQElementsDialog::~MQElementsDialog() = default;

MQElement* MQElementsDialog::Selected()
{
    // The position is asked of the window each time, so none is kept here that a deletion could
    // make stale. The handlers take null as no selection and do nothing.
    return mElements.ModifyElementAt(GetSelectedElement());
}

void MQElementsDialog::Start()
{
    SendUsageEvent(MQString("Elements..."));
    // The list needs its rows before position 0 can be selected, and Refresh reads that selection
    // back through GetSelectedElement.
    PopulateElementsList();
    SelectElement(0);
    Refresh();
    LoadPaginatePopup();
    LoadElementPopup();
    // Refresh ran before the two popups had their items, so the values they show are set once
    // more.
    ShowBehaviour();
}

void MQElementsDialog::Refresh()
{
    const std::int32_t selected = GetSelectedElement();
    const MQElement* element = mElements.GetElementAt(selected);
    // Set before the null check, so the controls are right even without an element. Position 6 is
    // the last fixed one and disables them; 7 enables them.
    EnableElementName(selected >= kFixedCount);
    EnableDeleteButton(selected >= kFixedCount);
    if (element == nullptr)
        return;
    ShowElementName(element->GetName());
    ShowBehaviour();
    ShowFont(FormatFontSpecText(element->GetFontSpec()));
    const MQParagraphSpec& paragraph = element->GetParagraphSpec();
    // The element holds points while the window works in inches; the field gets formatted text and
    // the stepper the number itself.
    const double left = MQInchMeasure::InchesFromPoints(paragraph.GetLeftIndent());
    const double right = MQInchMeasure::InchesFromPoints(paragraph.GetRightIndent());
    ShowLeftIndent(MQInchMeasure::FormatInches(left));
    ShowLeftIndentStepper(left);
    ShowRightIndent(MQInchMeasure::FormatInches(right));
    ShowRightIndentStepper(right);
    ShowSpaceBefore(paragraph.GetSpaceBefore());
    ShowAlignment(paragraph.GetAlignment());
    ShowSpacing(SpacingIndex(paragraph.GetSpacing()));
}

void MQElementsDialog::ShowBehaviour()
{
    const std::int32_t selected = GetSelectedElement();
    const MQElement* element = mElements.GetElementAt(selected);
    EnablePaginateAsPopup(selected >= kFixedCount);
    if (element == nullptr)
        return;
    ShowStartNewPage(element->GetParagraphSpec().GetNewPage());
    // The element stores the type it paginates as, not a name, so the name is looked up in the
    // working copy. The popup gets empty text when no element has that type.
    const MQElement* paginateAs = FindElementByType(mElements.GetItems(), element->GetPaginateAsType());
    ShowPaginateAs(paginateAs != nullptr ? paginateAs->GetName() : std::string());
    ShowShortcut(element->GetShortcut());
    ShowNextElement(element->GetNextElement());
}

bool MQElementsDialog::OnNameChanged()
{
    MQElement* element = Selected();
    if (element == nullptr)
        return true;
    const std::string text = GetElementNameText();
    // An unchanged name must be let through before the search below, which would find the selected
    // element itself and report a duplicate.
    if (text == element->GetName())
        return true;
    if (FindElementByName(mElements.GetItems(), text) != nullptr) {
        Alert("A style with that name already exists.", "Duplicate Style", 1);
        return false;
    }
    // Empty text is not stored: the old name stays, and the change still counts as accepted.
    if (!text.empty())
        element->SetName(text);
    return true;
}

void MQElementsDialog::OnShortcutChanged(const std::string& text)
{
    MQElement* element = Selected();
    if (element == nullptr)
        return;
    // A shortcut in use is handed to RejectInput and the stored one stays, which keeps shortcuts
    // unique in the copy.
    if (FindElementByShortcut(mElements.GetItems(), text) != nullptr) {
        RejectInput(text);
        return;
    }
    element->SetShortcut(text);
}

void MQElementsDialog::OnNewPage(bool on)
{
    // Only switching the box on is reported; the value is stored either way.
    if (on)
        SendUsageEvent(MQString("New Page checkbox"));
    if (MQElement* element = Selected())
        element->GetParagraphSpec().SetNewPage(on);
}

void MQElementsDialog::OnPaginateAs(const std::string& name)
{
    if (MQElement* element = Selected())
        element->SetPaginateAs(name);
}

void MQElementsDialog::OnNextElement(const std::string& name)
{
    if (MQElement* element = Selected())
        element->SetNextElement(name);
}

void MQElementsDialog::OnSetFont()
{
    SendUsageEvent(MQString("Set Font"));
    MQElement* element = Selected();
    if (element == nullptr)
        return;
    MQFontDesc desc(element->GetFontSpec());
    // One element's font has no mixed values. A style that is set but not marked valid would count
    // as mixed (see StateOfStyle in MQFontDialogChoices).
    desc.SetAllValid(true);
    // Every style may be chosen: the common factory's dialog offers them all.
    if (const std::optional<MQFontDesc> chosen = RunFontDialog(desc, false))
        element->GetFontSpec() = static_cast<const MQFontSpec&>(*chosen);
    // Written from the stored font, so a cancelled dialog shows the old description again.
    ShowFont(FormatFontSpecText(element->GetFontSpec()));
}

void MQElementsDialog::OnApplyFontToAll()
{
    SendUsageEvent(MQString("Apply Font/Size all"));
    const MQElement* selected = Selected();
    if (selected == nullptr)
        return;
    // Copies, because the loop also writes to the selected element's own font. Just family and
    // size are spread; each element keeps its styles such as bold.
    const std::string family = selected->GetFontSpec().GetName();
    const std::int32_t size = selected->GetFontSpec().GetSize();
    for (std::int32_t i = 0; i < mElements.GetCount(); ++i) {
        MQFontSpec& font = mElements.ModifyElementAt(i)->GetFontSpec();
        font.SetName(family);
        font.SetSize(size);
    }
}

bool MQElementsDialog::OnLeftIndent(double inches)
{
    MQElement* element = Selected();
    if (element == nullptr)
        return true;
    MQParagraphSpec& paragraph = element->GetParagraphSpec();
    // Both indents are measured from the same edge, so their difference is the gap. With the right
    // indent at 6 inches, a left indent of 5 leaves 1000 thousandths and is taken; 5.125 leaves
    // 875 and is refused with nothing shown or stored.
    const double right = MQInchMeasure::InchesFromPoints(paragraph.GetRightIndent());
    // In whole thousandths: 2.5 - 1.5 is a gap of exactly one inch.
    if (std::lround((right - inches) * 1000) < std::lround(kLeftGap * 1000))
        return true;
    ShowLeftIndent(MQInchMeasure::FormatInches(inches));
    paragraph.SetLeftIndent(MQInchMeasure::PointsFromInches(inches));
    return false;
}

bool MQElementsDialog::OnRightIndent(double inches)
{
    MQElement* element = Selected();
    if (element == nullptr)
        return true;
    MQParagraphSpec& paragraph = element->GetParagraphSpec();
    const double left = MQInchMeasure::InchesFromPoints(paragraph.GetLeftIndent());
    // Here the limit itself is refused, unlike for the left indent. With the left indent at 1.5, a
    // right indent of 2.375 leaves exactly 875 thousandths and is refused; 2.5 leaves 1000 and is
    // taken.
    if (std::lround((inches - left) * 1000) <= std::lround(kRightGap * 1000))
        return true;
    ShowRightIndent(MQInchMeasure::FormatInches(inches));
    paragraph.SetRightIndent(MQInchMeasure::PointsFromInches(inches));
    return false;
}

void MQElementsDialog::OnAlignment(std::int32_t index)
{
    if (MQElement* element = Selected())
        element->GetParagraphSpec().SetAlignment(index);
}

void MQElementsDialog::OnSpacing(std::int32_t index)
{
    if (MQElement* element = Selected())
        element->GetParagraphSpec().SetSpacing(SpacingForIndex(index));
}

void MQElementsDialog::OnSpaceBefore(std::int32_t value)
{
    if (MQElement* element = Selected())
        element->GetParagraphSpec().SetSpaceBefore(value);
}

bool MQElementsDialog::IsSpaceBeforeText(const std::string& text)
{
    // Signs and blanks fail as well, so "-5" and "5 " are refused.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // Empty text gets past the digit test and would make stoi throw, so it is answered first.
    if (text.empty())
        return true;
    // Long runs of digits are over the limit whatever they read as.
    return text.size() <= 9 && std::stoi(text) <= kMaxSpaceBefore;
}

void MQElementsDialog::ShowSpaceBeforeError()
{
    // The limit is written out in the message and has to change together with kMaxSpaceBefore.
    Alert("Enter a number between 0 and 30.", "", 0);
}

std::int32_t MQElementsDialog::SpacingIndex(std::int32_t spacing)
{
    if (spacing == 0)
        return 0;
    // Any nonzero value other than one and a half is shown as double.
    return spacing == kOneAndAHalf ? 1 : 2;
}

std::int32_t MQElementsDialog::SpacingForIndex(std::int32_t index)
{
    if (index == 0)
        return 0;
    // The inverse of SpacingIndex for 0, 1 and 2; any further index also gives double.
    return index == 1 ? kOneAndAHalf : kDouble;
}

std::string MQElementsDialog::MakeUniqueName(const std::string& base, const std::vector<MQElement>& elements)
{
    // Zero means that no name begins with the base, and the base is then free as it stands.
    int largest = 0;
    for (const MQElement& element : elements) {
        const std::string& name = element.GetName();
        if (name.compare(0, base.size(), base) != 0)
            continue;
        int number = 0;
        // A name without a number after the base counts as 1. With "New Element" and "New Element
        // 3" the numbers are 1 and 3, and the result is "New Element 4"; with "New Element" alone
        // it is "New Element 2".
        if (std::sscanf(name.c_str() + base.size(), "%d", &number) != 1)
            number = 1;
        largest = std::max(largest, number);
    }
    return largest == 0 ? base : base + " " + std::to_string(largest + 1);
}

std::string MQElementsDialog::FirstFreeShortcut(const std::vector<MQElement>& elements)
{
    // Tries the single bytes from 48 to 255 in order: with "0" and "1" taken the result is "2".
    // When all 208 are taken the text is empty.
    for (int code = '0'; code < 256; ++code) {
        const std::string candidate(1, static_cast<char>(code));
        if (FindElementByShortcut(elements, candidate) == nullptr)
            return candidate;
    }
    return {};
}

void MQElementsDialog::NewElement()
{
    SendUsageEvent(MQString("New custom element"));
    const MQElement* action = mElements.GetActionElement();
    // The new element starts as a copy of the action element, so its name and shortcut must be
    // replaced before it joins the list or both would be there twice.
    MQElement element = action != nullptr ? *action : MQElement::DefaultElement();
    element.SetName(MakeUniqueName(NewElementBase(), mElements.GetItems()));
    element.SetShortcut(FirstFreeShortcut(mElements.GetItems()));
    element.SetPaginateAs("Action");
    // No style sheet yet: new to the document.
    element.GetParagraphSpec().SetStyleSheetID(MQStyleSheetID());
    mElements.Append(element);
    PopulateElementsList();
    // Append puts the element last, so its position is the count less one; the list must already
    // show the new row.
    SelectElement(mElements.GetCount() - 1);
    // Loaded before Refresh, so that the popup already has its new items when the values are
    // shown.
    LoadElementPopup();
    Refresh();
    FocusElementName();
}

void MQElementsDialog::DeleteElement()
{
    const std::int32_t selected = GetSelectedElement();
    const MQElement* element = mElements.GetElementAt(selected);
    // The position is tested here too, so a fixed element stays even if the button's state is
    // ignored.
    if (element == nullptr || selected < kFixedCount)
        return;
    const std::string name = element->GetName();
    // Next elements are stored by name, so each reference to the deleted name is turned to
    // "Action" before the element goes. Pagination is kept by type and needs no such pass.
    for (std::int32_t i = 0; i < mElements.GetCount(); ++i) {
        MQElement* other = mElements.ModifyElementAt(i);
        if (other->GetNextElement() == name)
            other->SetNextElement("Action");
    }
    mElements.Remove(selected);
    PopulateElementsList();
    LoadElementPopup();
    // Otherwise the following element has moved up into the position. Deleting position 8 of nine
    // leaves eight elements, and position 7 is selected.
    if (selected >= mElements.GetCount())
        SelectElement(mElements.GetCount() - 1);
    Refresh();
}

void MQElementsDialog::ApplyElementsFromFile(const MQFileSpec& file)
{
    SendUsageEvent(MQString("Apply a Template"));
    if (!file.Exists())
        return;
    const std::unique_ptr<MQXMLDocument> document = MQXMLDocumentFactory::Get().OpenFile(file);
    if (!document)
        throw MQFileException("The elements of \xD2" + file.GetName() + "\xD3 could not be read.");
    // The reader fills a separate table, so an exception on the way leaves the working copy as it
    // was.
    std::vector<MQElement> read;
    BuildElementTable(read);
    MQXMLElementNodeReader(read, document->GetRoot()).ReadAll();
    // The script's paragraphs stay on the elements of the same name.
    for (MQElement& element : read) {
        // An element with a name the copy does not have keeps the ID it was read with.
        // ChangedInPlace compares these IDs, so carrying them over lets a file with the same
        // names, types and order be applied as edits in place.
        if (const MQElement* same = FindElementByName(mElements.GetItems(), element.GetName()))
            element.GetParagraphSpec().SetStyleSheetID(same->GetParagraphSpec().GetStyleSheetID());
    }
    // No display operation is called here; the window shows the new elements only after its list
    // and popups are loaded again and Refresh is called.
    mElements = MQElementList(std::move(read));
}

namespace {

// The elements a dual dialogue's columns are made of.
bool InDualDialogue(const MQElement& element)
{
    // Judged by the paginate-as type, so an element of the writer's own that paginates as dialogue
    // counts too.
    const std::int32_t type = element.GetPaginateAsType();
    return type == MQElement::kCharacterType || type == MQElement::kParentheticalType
           || type == MQElement::kDialogueType;
}

// The positions of the elements the copy changed, when the copy is the
// script's table with nothing added, removed, renamed or moved; none when
// the table itself changed.
std::optional<std::vector<std::int32_t>> ChangedInPlace(const MQElementList& table, const MQElementList& copy)
{
    // No value and an empty list differ: the first asks for a whole new table, the second says
    // that nothing was edited.
    if (table.GetCount() != copy.GetCount())
        return std::nullopt;
    std::vector<std::int32_t> changed;
    for (std::int32_t i = 0; i < copy.GetCount(); ++i) {
        const MQElement& held = *table.GetElementAt(i);
        const MQElement& edited = *copy.GetElementAt(i);
        const MQStyleSheetID a = held.GetParagraphSpec().GetStyleSheetID();
        const MQStyleSheetID b = edited.GetParagraphSpec().GetStyleSheetID();
        // Position by position, name, style sheet IDs and type must agree. A renamed element
        // therefore ends the comparison, while one with only a new indent goes into the list.
        if (held.GetName() != edited.GetName() || a.GetStyleID() != b.GetStyleID()
            || a.GetParagraphStyleID() != b.GetParagraphStyleID() || held.GetType() != edited.GetType())
            return std::nullopt;
        if (!held.Equals(edited))
            changed.push_back(i);
    }
    return changed;
}

} // namespace

void MQElementsDialog::ApplyTo(MQSPDocument& document) const
{
    MQScript& script = document.GetScript();
    MQSPText& text = script.GetText();
    {
        // One batch: the elements' passes over the text are drawn once.
        const MQTextUpdateGuard batch(&text, true);
        // Must be worked out before the script's table is touched, since it compares that table
        // with the copy.
        const std::optional<std::vector<std::int32_t>> changed = ChangedInPlace(script.GetElements(), mElements);
        if (!changed) {
            // Taking a new table applies every element to its paragraphs
            // (the script text's SetElements): a second pass would only
            // double the work.
            document.ReplaceElements(mElements);
        } else if (!changed->empty()) {
            // The same table with some elements edited: only their
            // paragraphs take the new format, and dual dialogues are laid
            // out as paragraphs only when their columns' elements changed.
            const bool columns = std::any_of(changed->begin(), changed->end(), [this](std::int32_t i) {
                return InDualDialogue(*mElements.GetElementAt(i));
            });
            // The dialogues are expanded before the first element is updated and collapsed after
            // the last, under the same condition, so the two calls stay paired.
            if (columns)
                text.ExpandDualDialogues();
            MQElementList& table = script.GetElements();
            for (std::int32_t i : *changed) {
                MQElement* element = table.ModifyElementAt(i);
                // The script's own element is overwritten where it stands, and UpdateElement then
                // passes that element on, not the dialog's copy.
                element->Assign(*mElements.GetElementAt(i));
                script.UpdateElement(*element, true);
            }
            if (columns)
                text.CollapseDualDialogues();
            // Posted once after all updates, so observers find the table complete; with nothing
            // edited it is not posted.
            MQNotificationCenter::GetInstance().PostNotification(MQString(kMQElementsChangedNotification), &script);
        }
    }
    // Outside the block on purpose of order: the guard has ended its batch by now.
    text.Redraw();
    document.SetModified(true);
}
