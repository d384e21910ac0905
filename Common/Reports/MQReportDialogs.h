// The report dialogs' logic, whatever draws them: each makes the options
// of its report (which load the last choices), copies them into its
// controls when shown, copies the controls back when applied, and runs the
// report. The platform gives the controls through the virtual operations;
// the options store themselves when the dialog goes.
#pragma once

#include "Common/Reports/MQReportPrefs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQReportFactory;
class MQSPDocument;

// One row of a check list.
struct MQCheckListItem {
    std::string name;
    bool on = false;
    friend bool operator==(const MQCheckListItem&, const MQCheckListItem&) = default;
};

class MQReportDialog {
public:
    MQReportDialog(std::int32_t command, MQSPDocument* document);
    MQReportDialog(const MQReportDialog&) = delete;
    MQReportDialog& operator=(const MQReportDialog&) = delete;
    virtual ~MQReportDialog();

    // The font pop-up.
    virtual void AddFontItem(const std::string& title) = 0;
    virtual void SelectFontItem(const std::string& title) = 0;
    // Empty when none is selected.
    virtual std::string GetSelectedFont() const = 0;

    virtual MQReportPrefs& GetOptions() = 0;

    // The installed families into the font pop-up, the report font selected,
    // then the report's own controls.
    void Show();
    // The report's own controls into the options, then the font (no
    // selected font stores the empty name).
    void Apply();
    // The report of the dialog's command into a new document.
    void RunReport(MQReportFactory& factory);
    // The confirmation: Apply, then RunReport.
    void Run(MQReportFactory& factory);

    std::int32_t GetCommand() const { return mCommand; }
    MQSPDocument* GetDocument() const { return mDocument; }

protected:
    virtual void ShowOptions() {}
    virtual void ApplyOptions() {}

private:
    std::int32_t mCommand;
    MQSPDocument* mDocument;
};

// The sort pop-up of the dialogs that have one.
class MQReportDialogHasSortCombo {
public:
    virtual ~MQReportDialogHasSortCombo();
    virtual void AddSortItem(const std::string& title) = 0;
    // A title no item has changes nothing.
    virtual void SelectSortItem(const std::string& title) = 0;
    virtual std::string GetSelectedSort() const = 0;
};

class MQLocationReportDialog : public MQReportDialog, public MQReportDialogHasSortCombo {
public:
    MQLocationReportDialog(std::int32_t command, MQSPDocument* document);
    ~MQLocationReportDialog() override;
    MQReportPrefs& GetOptions() override { return *mOptions; }
    MQLocationReportPrefs& GetLocationOptions() { return *mOptions; }

protected:
    // The texts of the six sort entries, the stored one selected.
    void ShowOptions() override;
    void ApplyOptions() override;

private:
    std::shared_ptr<MQLocationReportPrefs> mOptions;
};

class MQScriptNoteReportDialog : public MQReportDialog {
public:
    MQScriptNoteReportDialog(std::int32_t command, MQSPDocument* document);
    ~MQScriptNoteReportDialog() override;
    MQReportPrefs& GetOptions() override { return *mOptions; }
    MQScriptNoteReportPrefs& GetNoteOptions() { return *mOptions; }

    // The authors of the script's notes, each on unless excluded.
    virtual void SetAuthorList(const std::vector<MQCheckListItem>& items) = 0;
    virtual std::vector<MQCheckListItem> GetAuthorList() const = 0;
    // The seven field titles in block order, each on unless excluded.
    virtual void SetFieldList(const std::vector<MQCheckListItem>& items) = 0;
    virtual std::vector<MQCheckListItem> GetFieldList() const = 0;
    virtual void SelectSortChoice(const std::string& text) = 0;
    virtual std::string GetSortChoice() const = 0;

    // The note manager's authors; none without a document.
    std::vector<std::string> GetAuthors() const;

protected:
    void ShowOptions() override;
    void ApplyOptions() override;

private:
    std::shared_ptr<MQScriptNoteReportPrefs> mOptions;
};

// The character report's choices: the character (from the script's cast)
// and what to write about it.
class MQCharacterReportDialog : public MQReportDialog {
public:
    MQCharacterReportDialog(std::int32_t command, MQSPDocument* document);
    ~MQCharacterReportDialog() override;
    MQReportPrefs& GetOptions() override { return *mOptions; }
    MQCharacterReportPrefs& GetCharacterOptions() { return *mOptions; }

    // The cast's names, alphabetically, and the one to select.
    virtual void SetCharacters(const std::vector<std::string>& names, const std::string& selected) = 0;
    virtual std::string GetSelectedCharacter() const = 0;
    // Scene headings, dialogue, arc beats.
    virtual void SetFlags(bool headings, bool dialogue, bool arcBeats) = 0;
    virtual void GetFlags(bool& headings, bool& dialogue, bool& arcBeats) const = 0;

protected:
    void ShowOptions() override;
    void ApplyOptions() override;

private:
    std::shared_ptr<MQCharacterReportPrefs> mOptions;
};

// The statistics report's choices: which of the character, scene and
// profanity sections to write.
class MQStatReportSheet : public MQReportDialog {
public:
    MQStatReportSheet(std::int32_t command, MQSPDocument* document);
    ~MQStatReportSheet() override;
    MQReportPrefs& GetOptions() override { return *mOptions; }
    MQStatisticsReportPrefs& GetStatisticsOptions() { return *mOptions; }

    virtual void SetFlags(bool characters, bool scenes, bool profanity) = 0;
    virtual void GetFlags(bool& characters, bool& scenes, bool& profanity) const = 0;

protected:
    void ShowOptions() override;
    void ApplyOptions() override;

private:
    std::shared_ptr<MQStatisticsReportPrefs> mOptions;
};
