// The text of a screenplay: every paragraph of a script, with its
// paragraph data, for the script that made it and owns it. Edits that the
// other copies of a shared script must repeat are offered to the command
// delegate first and run only when it lets them.
#pragma once

#include "Common/ScriptDocuments/MQDualDialogueObject.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQMacroObject.h"
#include "Common/ScriptDocuments/MQMarrowquillTelaUndo.h"
#include "Common/ScriptDocuments/MQSPParagraphDataMgr.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptDocuments/MQSPTextDelegateToken.h"

#include "Common/ScriptModel/MQSPScrapNoteScrapItem.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQStyleSheetID.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQNotificationCenterSwitch.h"
#include "Common/Foundation/MQObserver.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class MQDeletionMgr;
class MQElementList;
class MQEmbeddedDualDialogue;
class MQKey;
class MQKeyEvent;
class MQMoreContinued;
class MQRangeSpec;
class MQRevisionMgr;
class MQScript;
class MQScriptNoteMgr;
class MQSPTextCommandDelegate;
class MQSPScrapText;
class MQSPTextUndoMgrDelegate;
class MQTextKeyEvent;
class MQUndoMgr;
struct MQSmartTypeLists;

class MQSPText : public MQTelaText, public MQObserver {
public:
    // Only a script makes its text; the script is never null and outlives it.
    MQSPText(MQScript* script, MQUndoMgr* undoMgr);
    MQSPText(const MQSPText&) = delete;
    MQSPText& operator=(const MQSPText&) = delete;
    // Tells the command delegate that the text goes.
    ~MQSPText() override;

    // A script text is never made a copy of another text: its paragraphs'
    // elements and data belong to its own script. Raises MQException and
    // changes nothing.
    MQTelaWrapper& Assign(const MQTelaWrapper& other) override;

    MQScript* GetScript() const { return mScript; }
    void SetScript(MQScript* script) { mScript = script; }
    const std::vector<MQElement>& GetElementVector() const;
    // The start of the paragraph after the one at start; -1 after the last.
    std::int32_t NextParagraphStart(std::int32_t start) const;

    MQAbstractParagraphDataMgr& GetParagraphDataMgr() override { return mTextData.GetParagraphData(); }
    MQSPParagraphDataMgr& GetSPParagraphDataMgr() { return mTextData.GetParagraphData(); }

    // ---- The saved data and the production-state managers it holds
    // (MQSPTextData.cpp, MQSPTextManagers.cpp).
    MQSPTextData& GetTextData() { return mTextData; }
    const MQSPTextData& GetTextData() const { return mTextData; }
    MQSceneNumberMgr& GetSceneNumberMgr() { return mTextData.GetSceneNumberMgr(); }
    MQLockedPageMgr& GetLockedPageMgr() { return mTextData.GetLockedPageMgr(); }
    MQScriptNoteMgr& GetScriptNoteMgr() { return mTextData.GetScriptNoteMgr(); }
    const MQScriptNoteMgr& GetScriptNoteMgr() const { return mTextData.GetScriptNoteMgr(); }
    MQAltManager& GetAltManager() { return mTextData.GetAltManager(); }
    MQRevisionMgr& GetRevisionMgr() { return mTextData.GetRevisionMgr(); }
    // The owning script's.
    MQMoreContinued& GetMoreContinued();
    const MQMoreContinued& GetMoreContinued() const;
    MQDeletionMgr& GetDeletionMgr();
    // Offsets kept beside the text (locked pages, deleted-text runs) and
    // the scene casts follow every engine edit.
    void TextChangedAt(std::int32_t offset, std::int32_t count) override;
    // The SmartType lists (kept in the text data) as the paragraph parsers
    // read them.
    MQSmartTypeLists GetSmartTypeLists() const;
    // The page label (number text) of the page holding the position.
    virtual std::string PageLabelAt(const MQTextPosition& position, int mode) const;

    // The element of the paragraph where the range resolves; null (a copy
    // of the default element, type 0) when the paragraph has none.
    const MQElement* FindElementAt(const MQRangeSpec& range) const;
    MQElement GetElementAt(const MQRangeSpec& range) const;
    std::int32_t GetElementTypeAt(const MQRangeSpec& range) const;
    // The run of the paragraph at the offset, null when it has none.
    MQSPParagraphRun* GetParagraphRunAt(std::int32_t offset);

    // Gives the range's paragraphs the element, unless the first of them
    // holds alternates: then one alert and nothing changes (false).
    bool ChangeElement(const MQElement& element, const MQRangeSpec& range, bool keepText, bool record);
    // The same without the alternates test, offered as "ApplyElement".
    void ApplyElement(const MQElement& element, const MQRangeSpec& range, bool keepText, bool record);
    // Offered as "SmartTypeEnabled": whether SmartType offers its lists in
    // paragraphs of the type (Scene Heading, Character, Transition); false
    // when refused or while no SmartType is installed.
    bool IsSmartTypeEnabledFor(std::int32_t elementType);
    // After an element change: an empty paragraph at the selection gets the
    // SmartType list at once when SmartType is on for Character paragraphs.
    // True when the list was offered.
    bool OfferSmartTypeAfterElementChange();
    // Replaces the script's element table. Paragraphs of an element the new
    // table drops become the new table's Action (else General) paragraphs,
    // alternates or not; when some of them held alternates one alert says so.
    void SetElements(const MQElementList& elements, bool refresh);

    // The collaboration session's delegate; not owned, null outside one.
    void SetCollabCommandDelegate(MQSPTextCommandDelegate* delegate) { mCommandDelegate = delegate; }
    MQSPTextCommandDelegate* GetCollabCommandDelegate() const { return mCommandDelegate; }
    // False without a delegate.
    bool BeginCollabCommand(MQSPTextDelegateTokenBase& token);
    void EndCollabCommand(MQSPTextDelegateTokenBase& token);

    // Edits offered to the delegate ("TypeText", "DeleteText",
    // "ShowInvisibles", "SmartQuotes", "SetText"); refused ones do nothing.
    void TypeText(const MQString& text) override;
    void DeleteRange(const MQRangeSpec& range) override;
    void SetShowInvisibles(bool show) override;
    void SetSmartQuotes(bool smart) override;
    // With a delegate and smart quotes on, the token carries the string
    // with straight quotes; the local text always gets the caller's string.
    void InsertTextAt(const MQString& text, const MQRangeSpec& range, bool keepFormat, int redraw) override;
    // Offered as "CharTyped". Keys that become edits with tokens of their
    // own (with Command or Option, Tab, a Return ending a paragraph) are
    // not sent to the other copies as keys.
    void KeyDown(MQKeyEvent& event) override;
    // Return with a selection, or at the end of the paragraph's text.
    bool IsReturnAtParagraphEnd(const MQKey& key) const;
    // Only offers "ScrollTo": the receiving copies scroll to their own
    // selection. Changes neither the text nor the selection.
    void ScrollTo(const std::string& what, const MQRangeSpec& range);
    using MQTelaText::ScrollTo;

    // Formatting edits offered to the delegate ("TheFontDesc", "FontDesc",
    // "ParagraphDesc", "SetStyleSheetID", "BackgroundColor",
    // "InvisiblesColor", "ForegroundColor"); refused ones change nothing,
    // and a refused ApplyFontDesc answers false.
    bool ApplyFontDesc(const MQFontDesc& desc, const MQRangeSpec& range, bool recordUndo) override;
    void SetFontDesc(const MQFontDesc& desc, const MQRangeSpec& range, bool recordUndo) override;
    void SetParagraphDesc(const MQParagraphDesc& desc, const MQRangeSpec& range) override;
    void ApplyStyleSheet(const MQStyleSheetID& id, const MQRangeSpec& range) override;
    void SetBackgroundColor(const MQColor& color) override;
    void SetInvisiblesColor(const MQColor& color);
    void SetForegroundColor(const MQColor& color);

    // ---- Dual dialogue and omitted scenes (MQSPTextDualDialogue.cpp).
    // Every dual dialogue becomes paragraphs, its position recorded (for
    // export, comparison and conversions); nothing while some are recorded.
    // Revision marking is off meanwhile, so neither adds marks.
    void ExpandDualDialogues();
    // Rebuilds a block at every recorded position and empties the record.
    void CollapseDualDialogues();
    // Offered as "ExpandDualDialogue": the block's former offset, -1 when refused.
    std::int32_t ExpandDualDialogue(MQEmbeddedDualDialogue& block, const MQRangeSpec& position);
    // Offered as "InsertDualDialogue": the new block's offset, -2 when it
    // was no pair of speeches (the user was told), -1 when refused.
    std::int32_t CollapseDualDialogueAt(const MQRangeSpec& position);
    // Runs a modal alert: asks whether to restore the omitted scene at the position or
    // to show its text, and does so.
    void Unomit(const MQRangeSpec& position);
    // The omitted scene's text in its own window.
    void ShowOmittedSceneText(std::int32_t position);

protected:
    // A text saved with its dual dialogues expanded gets them back.
    void DidRead() override;

public:
    // ---- Undo (MQSPTextUndo.cpp). Every step also puts back the script's
    // production state as it was before the step.
    std::unique_ptr<MQUndoObject> NewUndoObject(std::int32_t changeType) override;
    // The text's own paragraph runs, locked pages and ScriptNotes, and the
    // owning script's deletion runs.
    MQScriptStateRefs GetScriptStateRefs();
    // The first "Selection Changed" once the text has an undo manager
    // installs the undo-manager delegate, which stays for the text's life.
    void Notify(const MQNotification& notification) override;
    MQSPTextUndoMgrDelegate* GetUndoMgrDelegate() const { return mUndoMgrDelegate.get(); }
    // A collaboration session exchanges the delegate with its own.
    void SwapCollabUndoMgrDelegate(std::unique_ptr<MQSPTextUndoMgrDelegate>& delegate);

    // ---- Copy and paste of script passages (MQSPTextScrap.cpp): the scrap
    // carries the elements, ScriptNotes and alternates of what was copied,
    // and a paste gives its paragraphs the target's elements of the same
    // names, adding those the target lacks.
    // A script scrap without a kind or for the script scrap's kind.
    std::unique_ptr<MQTelaScrapText> NewScrap(const MQTelaScrapBase* kind) override;
    // The scrap must be a script scrap (MQAssert after the text's copy).
    void CopyToScrap(MQTelaScrapText& scrap, const MQRangeSpec& range) override;
    using MQTelaText::CopyToScrap;
    std::int32_t AdjustScrapForPaste(MQTelaScrapText& scrap, std::int32_t offset) override;
    void AfterScrapPaste(MQTelaScrapText& scrap, std::int32_t offset) override;
    void ScrapPasteFailed(MQTelaScrapText& scrap) override;

    // Runs the edit when the token may run; the token ends its command
    // when this returns, also when the edit throws.
    template <class Token, class Edit>
    bool Offer(Token& token, Edit&& edit)
    {
        if (!token.CanExecute())
            return false;
        std::forward<Edit>(edit)();
        return true;
    }

    // ---- Typing rules (MQSPTextTyping.cpp). A key runs the rule chain
    // before the text object handles it and KeyProcessed after it.
    bool PreprocessKey(MQKeyEvent& event);
    void KeyProcessed(MQKeyEvent& event);
    // The caret's paragraph is empty, or is a Parenthetical holding only
    // "()" or "(".
    bool IsEmptyParenthetical() const;
    // The position of an empty paragraph made at the range's start: before
    // the paragraph at its start, after it at its end, between its halves
    // inside; an empty paragraph is used as it is.
    std::int32_t OpenParagraphAt(const MQRangeSpec& range);
    // Repeats the speaker of the dialogue at the position as a Character
    // paragraph after it (with the continued text when the script asks for
    // automatic continueds); false when no speaker is found.
    bool InsertContinuedCue(std::int32_t position);
    // A new paragraph after the selection with the element that follows
    // the given one on Return; without one, the engine's line break.
    void StartNextParagraph(const MQElement* element);
    // The handlers of the chain, each true when it consumed the key.
    bool HandleElementShortcut(MQTextKeyEvent& event);
    bool HandleReturn(MQTextKeyEvent& event);
    bool HandleDeleteKeys(MQTextKeyEvent& event);
    bool HandlePunctuation(MQTextKeyEvent& event);
    bool HandleTypedCharacter(MQTextKeyEvent& event);
    // Delete or FwdDelete at the boundary of two non-empty paragraphs of
    // different elements (a caret only).
    bool RefusesParagraphJoin(const MQKey& key);
    bool HandleBackspace(std::int32_t elementType, bool shift, bool command);
    // "int", "i/e" or "ext" alone in an Action paragraph becomes a Scene Heading.
    bool PromoteToSceneHeading(std::int32_t elementType);
    // A Scene Heading or Action line such as "CUT TO" or "FADE IN" followed
    // by the typed character becomes a Transition; true when it typed it.
    bool DetectTransition(std::int32_t elementType, char typed);

    // ---- Macros (MQSPTextMacros.cpp).
    const MQMacroList& GetMacroList() const { return mMacros; }
    // Replaces every macro; a pending alias confirmation is dropped.
    void SetMacroList(const MQMacroList& macros);
    // Function keys, or keys with Command or Option: the first macro of the
    // list whose key matches runs.
    bool HandleMacroKey(MQTextKeyEvent& event);
    // Types the macro at the selection as one undo step; the typed word
    // (empty for keys) only gives its letter case.
    void RunMacro(const MQMacroObject& macro, const std::string& typedWord);
    // An alias waiting for Return: the macro (of the list) and the range of
    // the typed alias that the confirmation replaces.
    void SetPendingAlias(const MQMacroObject* macro, const MQRange& range);
    bool IsAliasConfirmationPending() const { return mPendingAlias != nullptr; }
    void ShowAliasConfirmation();
    void CancelAliasConfirmation();

    // The text object's key hooks.
    void HandleNavigationKey(MQKeyEvent& event) override;
    // Typed sentence starts are capitalised when the user's setting says
    // so; the application installs where it reads it (off until then).
    static void SetAutoCapitalsSetting(std::function<bool()> setting);
    bool IsAutoCapitalizeOn() const override;

protected:
    void BeforeReplaceSelection() override;
    void AfterReplaceSelection() override;
    void AfterKey(MQKeyEvent& event) override;

private:
    // Enter with an alias pending: the alias is replaced by its macro.
    void ConfirmAlias();
    void InsertAtCaret(const std::string& text);

    // The token flag of every edit the text offers itself.
    static constexpr std::uint8_t kOfferedFlag = 1;

    MQGenericRange<int> Resolved(const MQRangeSpec& range) const;

    // The text data follows the text's own data in its stream; a stream
    // without it reads with the defaults.
    void ReadOwnData(MQIStream& stream) override;
    void WriteOwnData(MQOStream& stream) const override;

    void RemoveUndoMgrDelegate();
    // The scrap's paragraph sheets mapped to the target's elements of the
    // same name (ignoring case); elements the target lacks are added.
    void MapScrapStyles(const MQSPScrapText& scrap);
    void EndPaste();

    MQScript* mScript;
    MQSPTextCommandDelegate* mCommandDelegate = nullptr;
    MQSPTextData mTextData;
    MQMacroList mMacros;
    // Not owned: it lives in mMacros.
    const MQMacroObject* mPendingAlias = nullptr;
    MQRange mPendingAliasRange = kUnsetRange;
    // The element the caret's paragraph had before a deletion key.
    std::optional<MQElement> mDeletionElement;
    // The sheet of the first paragraph of a selection a key replaces.
    std::optional<MQStyleSheetID> mReplacedParagraphSheet;
    std::unique_ptr<MQSPTextUndoMgrDelegate> mUndoMgrDelegate;

    // Only between the two halves of one paste.
    std::map<std::int32_t, std::int32_t> mPasteStyleMap;
    std::optional<MQNotificationCenterSwitch> mPasteQuiet;
    // The notes of the paragraph pasted into: they move to the pasted
    // paragraph once the insertion went through, and stay where they are
    // when it did not.
    std::vector<MQSPScrapNoteScrapItem> mPasteMovedNotes;
};
