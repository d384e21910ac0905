// The ScriptNotes of a script, one block a step: name and type, scene and
// page, the two times and the note's text, in the order the options
// choose, without the authors and fields they leave out.
#pragma once

#include "Common/Reports/MQReportImp.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQScriptNote;

// Whether the first note sorts before the second.
bool CompareNotesByName(const MQScriptNote& a, const MQScriptNote& b);
bool CompareNotesByType(const MQScriptNote& a, const MQScriptNote& b);
bool CompareNotesByPage(const MQScriptNote& a, const MQScriptNote& b);
bool CompareNotesBySceneNumber(const MQScriptNote& a, const MQScriptNote& b);
bool CompareNotesByDateCreated(const MQScriptNote& a, const MQScriptNote& b);
bool CompareNotesByDateModified(const MQScriptNote& a, const MQScriptNote& b);

class MQScriptNoteReport : public MQReportImp {
public:
    // The field titles the options leave out by, in block order.
    static const std::vector<std::string>& FieldTitles();
    // The sort choices the report knows, "Script Order" first.
    static const std::vector<std::string>& SortChoices();

    MQScriptNoteReport(const MQString& title, MQSPText* source, MQTelaText* output, MQReportPrefs* options);
    ~MQScriptNoteReport() override;

    // The step value is the index of the next note.
    bool DoStep(int& step) override;
    int GetStepCount() override;
    MQString GetReportName() const override;
    MQString GetProgressMessage() const override;
    MQString GetTitleSuffix() const override;

    const std::vector<std::shared_ptr<MQScriptNote>>& GetNotes() const { return mNotes; }

private:
    void CollectNotes();
    void CollectUnanchoredNotes();
    void CollectAnchoredNotes();
    void InsertSorted(const std::shared_ptr<MQScriptNote>& note, bool (*before)(const MQScriptNote&, const MQScriptNote&));
    void WriteNote(const MQScriptNote& note);
    bool IsAuthorIncluded(const MQScriptNote& note) const;
    MQReportStyle GetFieldElement(std::int32_t step) const;
    bool IsFieldShown(std::int32_t step) const;

    std::vector<std::shared_ptr<MQScriptNote>> mNotes;
    bool mCollected = false;
};
