// The script report dialog between its options and controls.
#include "Common/Reports/MQScriptReportDialog.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include <algorithm>

// Shows the script report's options as ticked element rows and a format choice, and reads both
// back. The options store the excluded elements while the rows tick the included ones, so
// ShowOptions and ApplyOptions each turn the list round. Without a document there are no rows, and
// applying leaves the stored exclusions alone but still stores the format.
MQScriptReportDialog::MQScriptReportDialog(std::int32_t command, MQSPDocument* document)
    : MQReportDialog(command, document), mOptions(std::make_shared<MQScriptReportPrefs>())
{
}

MQScriptReportDialog::~MQScriptReportDialog() = default;

void MQScriptReportDialog::ShowOptions()
{
    std::vector<MQCheckListItem> rows;
    if (GetDocument() != nullptr) {
        // By name: an element the options never saw is included.
        const std::vector<MQElement>& excluded = mOptions->GetElementList().GetItems();
        for (const MQElement& element : GetDocument()->GetScript().GetText().GetElementVector())
            rows.push_back(MQCheckListItem{element.GetName(), FindElementByName(excluded, element.GetName()) == nullptr});
    }
    SetElementList(rows);
    // A stored value other than the text format shows as the script choice.
    SetReportFormat(mOptions->GetReportFormat() == MQScriptReportPrefs::kTextFormat ? MQScriptReportPrefs::kTextFormat
                                                                                     : MQScriptReportPrefs::kScriptFormat);
}

void MQScriptReportDialog::ApplyOptions()
{
    if (GetDocument() != nullptr) {
        const std::vector<MQElement>& elements = GetDocument()->GetScript().GetText().GetElementVector();
        // Ticked names are turned into localized names, and the exclusion is decided by those.
        // With elements A, B and C and only A and C ticked, B alone is stored. A ticked name the
        // document doesn't know is passed over.
        std::vector<std::string> included;
        for (const std::string& name : GetSelectedElements())
            if (const MQElement* element = FindElementByName(elements, name))
                included.push_back(element->GetLocalizedName());
        std::vector<MQElement> excluded;
        for (const MQElement& element : elements)
            if (std::find(included.begin(), included.end(), element.GetLocalizedName()) == included.end())
                excluded.push_back(element);
        MQElementList list;
        list.SetItems(std::move(excluded));
        mOptions->SetElementList(list);
    }
    mOptions->SetReportFormat(IsReportFormatScript() ? MQScriptReportPrefs::kScriptFormat
                                                     : MQScriptReportPrefs::kTextFormat);
}
