// Renaming a character throughout a script: the cue, action and dialogue,
// dual dialogue columns, omitted scenes, alternates, header, footer and
// title page, ScriptNotes and SmartType lists, scene titles, summaries,
// arc beats and casts, the highlights and the character table's columns.
// Possessive and quoted forms are rewritten too, with the script's
// apostrophe style. Not undoable: the undo history is emptied.
#pragma once

#include "Common/ScriptDocuments/MQSceneRef.h"

#include <string>
#include <utility>
#include <vector>

class MQScript;
class MQSPDocument;
class MQTelaText;

class MQReplaceCharacterDlg {
public:
    // The document (not owned, may be null) gives the title page.
    MQReplaceCharacterDlg(MQScript* script, MQSPDocument* document);

    // The script's cast by name: what the dialog offers; OK needs one.
    std::vector<std::string> GetNames() const;
    // OK pressed: false when the dialog stays open (a rename into an
    // existing name that was not confirmed), true when it closes, with
    // or without a change.
    bool Confirm(const std::string& oldName, const std::string& typedName);

    void ReplaceCharacter(const std::string& oldName, const std::string& newName, bool exists, MQTelaText& text);
    // One find text with its replacement over every target of the script.
    void ReplaceEverywhere(const std::string& find, const std::string& replacement, bool exists, MQTelaText& text);
    void ReplaceInScenes(const std::string& find, const std::string& replacement, bool exists);

    // Occurrences replaced in the script's texts (ScriptNotes, lists and
    // scene data not counted).
    long GetReplacedCount() const { return mReplaced; }

private:
    void ReplaceInWholeText(const std::string& find, const std::string& replacement, MQTelaText& text);
    void ReplaceInDualDialogues(const std::string& find, const std::string& replacement, MQTelaText& text);
    void ReplaceInOmittedScenes(const std::string& find, const std::string& replacement, MQTelaText& text);
    void FollowHighlights(const std::string& oldName, const std::string& newName);

    MQScript* mScript;
    MQSPDocument* mDocument;
    long mReplaced = 0;
};

// The names of the scene's kept cast that the replacement changes, as
// {name, changed name} pairs.
std::vector<std::pair<std::string, std::string>> CollectRenamedCastNames(const std::string& find,
                                                                         const std::string& replacement,
                                                                         const MQSceneRef& scene);
// Titles, summaries and arc beats, and the renamed cast names' entries.
void ReplaceInScene(const std::string& find, const std::string& replacement, const MQSceneRef& scene, bool exists);
