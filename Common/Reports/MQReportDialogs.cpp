// The report dialogs between the options and the controls.
#include "Common/Reports/MQReportDialogs.h"

#include "Common/Reports/MQReports.h"
#include "Common/Reports/MQScriptNoteReport.h"

#include "Common/Navigator/MQScriptCast.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Common/Framework/MQFontTable.h"

#include <algorithm>

MQReportDialog::MQReportDialog(std::int32_t command, MQSPDocument* document)
    : mCommand(command), mDocument(document)
{
}

MQReportDialog::~MQReportDialog() = default;

void MQReportDialog::Show()
{
    const MQFontTable& fonts = MQFontTable::Instance();
    for (int i = 0; i < fonts.GetCount(); ++i)
        AddFontItem(*fonts.GetEntry(i));
    SelectFontItem(GetOptions().GetFontName());
    ShowOptions();
}

void MQReportDialog::Apply()
{
    ApplyOptions();
    GetOptions().SetFontName(GetSelectedFont());
}

void MQReportDialog::RunReport(MQReportFactory& factory)
{
    if (mDocument != nullptr)
        ::RunReport(factory, *mDocument, mCommand, &GetOptions());
}

void MQReportDialog::Run(MQReportFactory& factory)
{
    Apply();
    RunReport(factory);
}

MQReportDialogHasSortCombo::~MQReportDialogHasSortCombo() = default;

// ---- Location report.

MQLocationReportDialog::MQLocationReportDialog(std::int32_t command, MQSPDocument* document)
    : MQReportDialog(command, document), mOptions(std::make_shared<MQLocationReportPrefs>())
{
}

MQLocationReportDialog::~MQLocationReportDialog() = default;

void MQLocationReportDialog::ShowOptions()
{
    for (std::int32_t entry = MQLocationReportPrefs::kFirstSortEntry; entry <= MQLocationReportPrefs::kLastSortEntry;
         ++entry)
        AddSortItem(MarrowquillString(entry));
    SelectSortItem(mOptions->GetSortOrder());
}

void MQLocationReportDialog::ApplyOptions()
{
    // No selection stores the empty choice: the report keeps script order.
    mOptions->SetSortOrder(GetSelectedSort());
}

// ---- ScriptNote report.

MQScriptNoteReportDialog::MQScriptNoteReportDialog(std::int32_t command, MQSPDocument* document)
    : MQReportDialog(command, document), mOptions(std::make_shared<MQScriptNoteReportPrefs>())
{
}

MQScriptNoteReportDialog::~MQScriptNoteReportDialog() = default;

std::vector<std::string> MQScriptNoteReportDialog::GetNoteTypes() const
{
    std::vector<std::string> types;
    if (GetDocument() != nullptr)
        types = GetDocument()->GetScript().GetText().GetScriptNoteMgr().GetNoteTypes();
    // Notes without a type are filtered as "None", so it is always offered.
    types.erase(std::remove(types.begin(), types.end(), MQScriptNoteReport::kNoType), types.end());
    types.insert(types.begin(), MQScriptNoteReport::kNoType);
    return types;
}

void MQScriptNoteReportDialog::ShowOptions()
{
    const auto contains = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    const std::vector<std::string> excludedTypes = mOptions->GetExcludedNoteTypes();
    std::vector<MQCheckListItem> types;
    for (const std::string& type : GetNoteTypes())
        types.push_back(MQCheckListItem{type, !contains(excludedTypes, type)});
    SetNoteTypeList(types);
    const std::vector<std::string> excludedFields = mOptions->GetExcludedFields();
    std::vector<MQCheckListItem> fields;
    for (const std::string& title : MQScriptNoteReport::FieldTitles())
        fields.push_back(MQCheckListItem{title, !contains(excludedFields, title)});
    SetFieldList(fields);
    SelectSortChoice(mOptions->GetSortOrder());
}

void MQScriptNoteReportDialog::ApplyOptions()
{
    std::vector<std::string> types;
    for (const MQCheckListItem& item : GetNoteTypeList())
        if (!item.on)
            types.push_back(item.name);
    mOptions->SetExcludedNoteTypes(types);
    std::vector<std::string> fields;
    for (const MQCheckListItem& item : GetFieldList())
        if (!item.on && !item.name.empty())
            fields.push_back(item.name);
    mOptions->SetExcludedFields(fields);
    const std::string sort = GetSortChoice();
    if (!sort.empty())
        mOptions->SetSortOrder(sort);
}

// ---- Character report.

MQCharacterReportDialog::MQCharacterReportDialog(std::int32_t command, MQSPDocument* document)
    : MQReportDialog(command, document), mOptions(std::make_shared<MQCharacterReportPrefs>())
{
}

MQCharacterReportDialog::~MQCharacterReportDialog() = default;

void MQCharacterReportDialog::ShowOptions()
{
    std::vector<std::string> names;
    if (GetDocument() != nullptr) {
        MQScript& script = GetDocument()->GetScript();
        const MQScriptCast cast(&script);
        for (const MQCastEntry& entry : cast.GetScriptCast())
            names.push_back(entry.name);
        // Byte order: the list shows the names as they are stored.
        std::sort(names.begin(), names.end());
    }
    std::string selected = mOptions->GetCharacterName();
    if (std::find(names.begin(), names.end(), selected) == names.end())
        selected = names.empty() ? std::string() : names.front();
    SetCharacters(names, selected);
    SetFlags(mOptions->GetSceneHeadings(), mOptions->GetDialogue(), mOptions->GetArcBeats());
}

void MQCharacterReportDialog::ApplyOptions()
{
    mOptions->SetCharacterName(GetSelectedCharacter());
    bool headings = true;
    bool dialogue = true;
    bool arcBeats = true;
    GetFlags(headings, dialogue, arcBeats);
    mOptions->SetSceneHeadings(headings);
    mOptions->SetDialogue(dialogue);
    mOptions->SetArcBeats(arcBeats);
}

// ---- Statistics report.

MQStatReportSheet::MQStatReportSheet(std::int32_t command, MQSPDocument* document)
    : MQReportDialog(command, document), mOptions(std::make_shared<MQStatisticsReportPrefs>())
{
}

MQStatReportSheet::~MQStatReportSheet() = default;

void MQStatReportSheet::ShowOptions()
{
    SetFlags(mOptions->GetCharacterStatistics(), mOptions->GetSceneStatistics(), mOptions->GetProfanityStatistics());
}

void MQStatReportSheet::ApplyOptions()
{
    bool characters = true;
    bool scenes = true;
    bool profanity = false;
    GetFlags(characters, scenes, profanity);
    mOptions->SetCharacterStatistics(characters);
    mOptions->SetSceneStatistics(scenes);
    mOptions->SetProfanityStatistics(profanity);
}
