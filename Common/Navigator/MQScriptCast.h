// Who is in a script's scenes: the speaking characters found from the cues
// (both columns of dual dialogue too), the non-speaking ones the user
// entered and the scene keeps, and the edits of those with undo. Made on the
// stack wherever a cast question is asked; holds only its script.
//
// The script model rebuilds its stored casts through this class, so it is
// built into the script documents library (its files stay with the
// navigator's, whose tabs are its main users).
#pragma once

#include "Common/ScriptDocuments/MQCastEntry.h"
#include "Common/ScriptDocuments/MQSceneRef.h"

#include <string>

class MQScript;

// The name the cast helpers give a new character.
inline constexpr const char* kMQNewCharacterBase = "NEW CHARACTER";

class MQScriptCast {
public:
    // Not owned; may be null where an operation says so.
    explicit MQScriptCast(MQScript* script) : mScript(script) {}

    // The speaking characters afresh, then the scene's kept non-speaking
    // entries merged in (one that now speaks merges into its cue's entry).
    MQCastEntryList GetSceneCast(const MQSceneRef& scene) const;
    // Appends the scene's speaking characters, each once, in order of
    // first cue, with the arc beat the scene keeps for it. A cue's name is
    // the one the continueds and cue lists use: extensions off, an empty
    // cue nobody. An omitted scene answers its kept list.
    void CollectSpeakingCharacters(MQCastEntryList& list, const MQSceneRef& scene) const;
    // Every character once, at its first scene; speaking when it speaks
    // anywhere, with the beat of its first scene.
    MQCastEntryList GetScriptCast() const;

    void SortAlphabetically(MQCastEntryList& list) const;
    void SortByCustomOrder(MQCastEntryList& list) const;

    // Of the first kept entry of exactly that name; false when none.
    bool IsSpeakingInScene(const std::string& name, const MQSceneRef& scene) const;
    bool IsNonSpeakingInScene(const std::string& name, const MQSceneRef& scene) const;
    // Ignoring case.
    bool IsInScene(const std::string& name, const MQSceneRef& scene) const;
    // The name upper-cased is exactly a kept entry's.
    bool SceneHasCharacter(const std::string& name, const MQSceneRef& scene) const;
    std::string MakeNewCharacterName(const MQSceneRef& scene) const;
    // Alerts and answers false for a blank name or one the scene has.
    bool ValidateNonSpeakingName(const std::string& name, const MQSceneRef& scene) const;

    // Edits of the scene's non-speaking characters, each one undo step of
    // the scene's cast list, followed by "scene properties changed".
    void AddNonSpeakingCharacter(const std::string& name, const MQSceneRef& scene) const;
    bool RemoveNonSpeakingCharacter(const std::string& name, const MQSceneRef& scene) const;
    // Both names come back upper-cased. False when the scene has the new
    // name or lacks the old one.
    bool RenameNonSpeakingCharacter(std::string& oldName, std::string& newName, const MQSceneRef& scene,
                                    bool recordUndo) const;

    // The automatic cast list settings applied: off, or another element
    // chosen, turns the "Cast List" paragraphs into "General"; another
    // element chosen then becomes "Cast List". Nothing without a script.
    void ApplyCastListElement(bool on, const std::string& elementName) const;

private:
    void RecordSceneCast(const MQSceneRef& scene) const;
    void PostPropertiesChanged(const MQSceneRef& scene) const;

    MQScript* mScript;
};

// Every paragraph of one element becomes the other; nothing when the names
// are equal or either element is missing.
void ConvertElementParagraphs(const std::string& fromName, const std::string& toName, MQScript& script);
