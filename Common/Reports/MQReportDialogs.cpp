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
#include <iterator>

// Carries report choices between an options object and abstract controls, then starts the report.
// Show fills the font pop-up and calls ShowOptions; Run reads everything back through Apply and
// passes document, command and options to the free function RunReport. The base reaches the
// options through the virtual GetOptions, so each concrete dialog makes its own options object in
// its constructor. The document is a borrowed pointer and may be null: the lists taken from it are
// then empty and no report runs.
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
    // The items have to be in the pop-up before one can be selected by its title.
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
    // The leading :: is needed: inside the class the plain name finds this one-argument member and
    // hides the free function. Without a document nothing is written, though Run has already
    // copied the choices into the options.
    if (mDocument != nullptr)
        ::RunReport(factory, *mDocument, mCommand, &GetOptions());
}

void MQReportDialog::Run(MQReportFactory& factory)
{
    // The report reads the options object and not the controls, so the controls must be copied
    // first.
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
    // The entries are consecutive string numbers with both ends included. The sort order is stored
    // as the item's text, not its number, so the selection below matches by text.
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

// Asks the note manager again on every call, so ApplyOptions works with the authors present at
// that moment, not with those listed by ShowOptions.
std::vector<std::string> MQScriptNoteReportDialog::GetAuthors() const
{
    if (GetDocument() == nullptr)
        return {};
    return GetDocument()->GetScript().GetText().GetScriptNoteMgr().GetAuthors();
}

void MQScriptNoteReportDialog::ShowOptions()
{
    const std::vector<std::string> excludedAuthors = mOptions->GetExcludedAuthors();
    std::vector<MQCheckListItem> authors;
    // With script authors A and B and B excluded, A is on and B is off. An excluded name that has
    // no note in this script gets no row.
    for (const std::string& author : GetAuthors())
        authors.push_back(MQCheckListItem{
            author, std::find(excludedAuthors.begin(), excludedAuthors.end(), author) == excludedAuthors.end()});
    SetAuthorList(authors);
    // The excluded columns are stored in column order: each is matched only
    // by a column after the one the previous matched.
    const std::vector<std::string> excludedFields = mOptions->GetExcludedFields();
    // One pass with a single cursor. For titles A, B, C and stored A, C: A matches and moves the
    // cursor to C, B differs and stays on, C matches and is off. Stored as C, A, only C would be
    // off, because A has already gone by when the cursor reaches it.
    auto next = excludedFields.begin();
    std::vector<MQCheckListItem> fields;
    for (const std::string& title : MQScriptNoteReport::FieldTitles()) {
        const bool excluded = next != excludedFields.end() && *next == title;
        if (excluded)
            ++next;
        fields.push_back(MQCheckListItem{title, !excluded});
    }
    SetFieldList(fields);
    SelectSortChoice(mOptions->GetSortOrder());
}

void MQScriptNoteReportDialog::ApplyOptions()
{
    const std::vector<std::string> scriptAuthors = GetAuthors();
    std::vector<std::string> authors;
    // An unchecked row counts when its name is still among the script's authors; a row whose name
    // has gone adds nothing. The result holds names from this script alone, not exclusions left
    // from another one.
    for (const MQCheckListItem& item : GetAuthorList())
        if (!item.on)
            std::copy_if(scriptAuthors.begin(), scriptAuthors.end(), std::back_inserter(authors),
                         [&item](const std::string& author) { return author == item.name; });
    mOptions->SetExcludedAuthors(authors);
    std::vector<std::string> fields;
    // The names are collected in the order of the rows. ShowOptions relies on that being the
    // column order when it matches them again, so the controls must return the rows as they were
    // given.
    for (const MQCheckListItem& item : GetFieldList())
        if (!item.on && !item.name.empty())
            fields.push_back(item.name);
    mOptions->SetExcludedFields(fields);
    // An empty choice keeps the sort order already in the options, unlike the location report,
    // where it is stored.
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
        // Without a document this is skipped: the list stays empty and the empty name is selected.
        for (const MQCastEntry& entry : cast.GetScriptCast())
            names.push_back(entry.name);
        // Byte order: the list shows the names as they are stored.
        std::sort(names.begin(), names.end());
    }
    // The stored name may come from another script. If the cast is ANNA and BEN and CARL is
    // stored, ANNA is selected, the first after sorting.
    std::string selected = mOptions->GetCharacterName();
    if (std::find(names.begin(), names.end(), selected) == names.end())
        selected = names.empty() ? std::string() : names.front();
    SetCharacters(names, selected);
    SetFlags(mOptions->GetSceneHeadings(), mOptions->GetDialogue(), mOptions->GetArcBeats());
}

void MQCharacterReportDialog::ApplyOptions()
{
    mOptions->SetCharacterName(GetSelectedCharacter());
    // GetFlags fills these through references; a flag it leaves alone keeps the value given here.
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
    // The starting values hold for a flag that GetFlags does not set: profanity is left out, the
    // other two sections are written.
    bool characters = true;
    bool scenes = true;
    bool profanity = false;
    GetFlags(characters, scenes, profanity);
    mOptions->SetCharacterStatistics(characters);
    mOptions->SetSceneStatistics(scenes);
    mOptions->SetProfanityStatistics(profanity);
}
