// The script commands of a script document: validating the script menu
// and toolbar items by their command id, and carrying out the commands the
// platform's action methods call (character extensions, reverting
// paragraphs, revisions, scene numbers and labels, ScriptNotes, alternates,
// omitted scenes, locked pages). A mix-in: the script document and the
// script view derive from it and name their document and script.
#pragma once

#include "Common/Framework/MQCommandUIObject.h"

#include <cstdint>
#include <functional>
#include <string>

class MQDocument;
class MQElement;
class MQScript;
class MQSPParagraphRun;
class MQSPText;

// Command ids the handler validates besides the framework's.
namespace MQSPCommandIDs {
inline constexpr std::int32_t kUndo = 11;
inline constexpr std::int32_t kRedo = 28;
inline constexpr std::int32_t kAddContdExtension = 1505;
inline constexpr std::int32_t kAddOSExtension = 1506;
inline constexpr std::int32_t kAddLowerOSExtension = 1507;
inline constexpr std::int32_t kAddVOExtension = 1508;
inline constexpr std::int32_t kAddLowerVOExtension = 1509;
inline constexpr std::int32_t kMarkRevised = 2200;
inline constexpr std::int32_t kClearRevision = 2201;
inline constexpr std::int32_t kRevisionMode = 2202;
inline constexpr std::int32_t kToggleScriptNotes = 2402;
inline constexpr std::int32_t kLockPages = 2500;
inline constexpr std::int32_t kUnlockAPages = 2501;
inline constexpr std::int32_t kUnlockAllPages = 2502;
inline constexpr std::int32_t kRelockPages = 2503;
inline constexpr std::int32_t kAdjustLockedPage = 2504;
inline constexpr std::int32_t kEditLockedPageNumber = 2505;
inline constexpr std::int32_t kAddLockedPage = 2506;
inline constexpr std::int32_t kUnlockPage = 2507;
inline constexpr std::int32_t kAddAlt = 2700;
inline constexpr std::int32_t kRemoveAlt = 2701;
inline constexpr std::int32_t kCollabSession = 7500;
} // namespace MQSPCommandIDs

// Undo group types of the commands.
inline constexpr std::int32_t kMQUndoExtension = 16;
inline constexpr std::int32_t kMQUndoRevisionMarking = 1011;
inline constexpr std::int32_t kMQUndoRevertParagraph = 1012;
inline constexpr std::int32_t kMQUndoOmitScene = 1017;
inline constexpr std::int32_t kMQUndoAddScriptNote = 1023;

class MQSPCommandHndlr {
public:
    // What the handler asks of the application, the collaboration service
    // and the alternates code, which live above it; installed at start-up.
    // Unset, no session runs, speech is not available and the alternate
    // commands do nothing.
    using AlternateCommand = std::function<void(MQSPParagraphRun& run, MQSPText& text)>;
    struct Services {
        std::function<bool()> isSessionActive;
        std::function<bool()> isSpeechAvailable;
        AlternateCommand addAlt;
        AlternateCommand removeAlt;
    };
    static void SetServices(Services services);

    MQSPCommandHndlr() = default;
    MQSPCommandHndlr(const MQSPCommandHndlr&) = delete;
    MQSPCommandHndlr& operator=(const MQSPCommandHndlr&) = delete;
    virtual ~MQSPCommandHndlr();

    // The document the commands act on and its script; never null while
    // commands run.
    virtual MQDocument* GetDocument() = 0;
    virtual MQScript* GetCommandScript() = 0;

    // Enables, checks and titles the item by its tag; false (nothing
    // changed) when the tag is none of the handler's.
    bool UpdateCommand(const MQCommandUIObject& item);
    void UpdateEditLockedPageNumber(const MQCommandUIObject& item);
    void UpdateAddLockedPage(const MQCommandUIObject& item);

    // Character extensions, on Character paragraphs only: a second use
    // takes the cue's trailing extensions off.
    void AddContdExtension();
    void AddOSExtension();
    void AddLowerOSExtension();
    void AddVOExtension();
    void AddLowerVOExtension();
    void AddExtension(const std::string& extension, bool clearCaps);

    // The selected paragraphs, last first, get their element's formatting
    // back; with clearFormatting (Alt held) their own formatting goes first.
    void RevertParagraph(bool clearFormatting);

    void MarkRevised();
    void ClearRevision();
    void ToggleRevisionMode();

    void EditSceneNumber();
    void Label();
    void DeleteSceneNumbers(const MQElement& element);
    void RenumberScenes(const MQElement& element, bool keepExisting, const std::string& startNumber,
                        bool fromCaret);

    void ToggleScriptNotes();
    void SetScriptNotesHidden(bool hidden);
    void ToggleOmittedScenes();
    // Kind 1 a note in the script, 0 a general note.
    void AddScriptNote(int kind);

    void AddAlt();
    void RemoveAlt();

    void OmitScene();

    void LockPages();
    void UnlockAPages();
    void UnlockAllPages();
    void RelockPages();
    void AdjustCurrentLockedPage();
    void EditLockedPageNumber();
    void AddLockedPage();
    void UnlockPage();

    // Not secure and not the shared script of a collaboration session.
    bool IsEditable();

private:
    MQSPText& Text();
    bool IsSharedScript();
    bool HasControl();
    bool CanUseExtensions();
    bool CanUseAlternates(bool needAlts);
    bool CanUnlockPageAtCaret();
    std::int32_t CaretPosition();
    void MarkModified();
    void ClearUndo();
    void UnlockPages(bool all);
};
