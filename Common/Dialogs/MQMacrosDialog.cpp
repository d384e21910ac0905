// The macros dialog's model.
#include "Common/Dialogs/MQMacrosDialog.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPText.h"

MQMacrosDialog::MQMacrosDialog(MQSPText& text) : mText(text) {}

MQMacrosDialog::~MQMacrosDialog() = default;

void MQMacrosDialog::LoadMacros() { mMacros = mText.GetMacroList(); }

std::string MQMacrosDialog::GetRowLabel(std::int32_t row, const std::string& title)
{
    // Rows count from 0: row 0 is Opt-1, row 9 is Opt-0 since 10 % 10 is 0, row 10 is Opt-Shift-1
    // and row 19 is Opt-Shift-0.
    std::string label = row < 10 ? "Opt-" : "Opt-Shift-";
    label += std::to_string((row + 1) % 10);
    label += title.empty() ? std::string(":") : ": " + title;
    return label;
}

std::vector<std::string> MQMacrosDialog::GetElementTitles() const
{
    std::vector<std::string> titles;
    for (const MQElement& element : mText.GetElementVector())
        titles.push_back(element.GetLocalizedName());
    return titles;
}

std::string MQMacrosDialog::GetElementTitle(const std::string& stored) const
{
    const MQElement* element = FindElementByName(mText.GetElementVector(), stored);
    return element != nullptr ? element->GetLocalizedName() : stored;
}

std::string MQMacrosDialog::GetStoredElement(std::int32_t item, const std::string& title) const
{
    // The item's position decides, not its title, so an element displayed as "None" can still be
    // chosen further down.
    if (item <= 0)
        return kNoElement;
    const MQElement* element = FindElementByLocalizedName(mText.GetElementVector(), title);
    return element != nullptr ? element->GetName() : title;
}

void MQMacrosDialog::AssignKeyCodes(MQMacroList& macros)
{
    if (macros.size() != kFullSet)
        return;
    for (std::size_t n = 0; n < macros.size(); ++n) {
        // Both branches run 1 to 9 and then 0: index 0 gets "0111", index 9 "0110", index 10
        // "1111" and index 19 "1110".
        const std::size_t digit = n < 10 ? (n + 1) % 10 : (n - 9) % 10;
        macros[n].SetShortcut((n < 10 ? "011" : "111") + std::to_string(digit));
    }
}

void MQMacrosDialog::Apply()
{
    // Keys go into the working copy first, so the dialog's list and the script's carry the same
    // codes afterwards.
    AssignKeyCodes(mMacros);
    mText.SetMacroList(mMacros);
}
