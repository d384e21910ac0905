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
#include "TelaText/Common/MQMultiPageText.h"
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
class MQHeaderFooterTimeHandler;
class MQElementList;
class MQGraphics;
class MQEmbeddedDualDialogue;
class MQKey;
class MQKeyEvent;
class MQMoreContinued;
class MQRangeSpec;
class MQRevisionMgr;
class MQScript;
class MQScriptNoteMgr;
class MQScriptPageBreaks;
class MQSPTextCommandDelegate;
class MQSPScrapText;
class MQSPTextUndoMgrDelegate;
class MQTextKeyEvent;
class MQUndoMgr;
struct MQPageDecorationExtents;
struct MQPageDecorationRects;
struct MQSmartTypeLists;

class MQSPText : public MQMultiPageText, public MQObserver {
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
    // Where the pages break: screenplay rules over the engine's pages.
    MQScriptPageBreaks& GetPageBreaks() { return *mPageBreaks; }
    // The page label (number text) of the page holding the position; with
    // locked pages the locked label (12A).
    virtual std::string PageLabelAt(const MQTextPosition& position, int mode) const;

    // ---- Pages (MQSPTextPages.cpp): the areas reserved for the header,
    // footer and continuation lines, their refresh, labels, revision marks.
    MQPageDecorationExtents GetPageDecorationExtents();
    // In view coordinates; all empty while the text has no visible area.
    MQPageDecorationRects GetPageDecorationRects(std::int32_t pageIndex);
    // The page layout's margins are the reserves.
    std::int32_t GetTopMargin() override { return GetTopReserve(); }
    std::int32_t GetBottomMargin() override { return GetBottomReserve(); }
    std::pair<std::int32_t, std::int32_t> GetTopAndBottomMargins() override;
    // Zoomed, the revision marks in the margin are not drawn where the
    // moved pixels put them.
    bool ZoomedScrollMovesPixels() override;
    std::int32_t GetTopReserve();
    std::int32_t GetBottomReserve();
    // Ascent plus descent of the MORE/CONT'D font, measured once.
    std::int32_t GetMoreContinuedLineHeight();
    void ResetMoreContinuedLineHeight() { mMoreContinuedLineHeight = -1; }
    // Change flags 1 or 4 schedule one refresh for the next time-handler pass.
    void ScheduleHeaderFooterRefresh(std::uint32_t flags);
    // Kind 0 headers and top lines, 1 footers too, 2 the bottom area of the
    // first visible page; only on visible pages from the position's page on.
    void RefreshPageDecorations(int kind, std::int32_t position);
    void RefreshHeaders(std::int32_t position) { RefreshPageDecorations(0, position); }
    void RefreshFooters(std::int32_t position) { RefreshPageDecorations(1, position); }
    void RefreshBottomLine(std::int32_t position) { RefreshPageDecorations(2, position); }
    // The refresh time handler's work.
    void RunHeaderFooterRefresh();
    std::int32_t GetDecorationRefreshPosition() const { return mDecorationRefreshPosition; }
    void SetDecorationRefreshPosition(std::int32_t position) { mDecorationRefreshPosition = position; }
    std::int32_t GetLineRefreshPosition() const { return mLineRefreshPosition; }
    // The lowest position wins until the refresh ran.
    void SetLineRefreshPosition(std::int32_t position) { mLineRefreshPosition = position; }
    bool IsTrackingHeaderFooter() const { return mTrackingHeaderFooter; }
    void SetTrackingHeaderFooter(bool on) { mTrackingHeaderFooter = on; }
    // Locked: the page whose label it is (the page count for none);
    // otherwise a plain number, -1 for anything else or past the last page.
    std::int32_t PageIndexFromLabel(const std::string& label);
    // Every label lookup of the text (print ranges, preview) goes the same way.
    std::int32_t ParsePageNumber(const std::string& label) const override;
    std::string PageLabelOf(std::int32_t pageIndex, int mode);
    // A locked page labelled with a letter after its number (12A).
    bool IsAPage(std::int32_t pageIndex);
    bool GetBreakDialogueAndActionAtSentences() const;
    // A new value lays the whole text out again.
    void SetBreakDialogueAndActionAtSentences(bool on);
    // The revision id is a character's custom style. True when the range
    // carries one id throughout.
    bool GetRevisionAt(const MQRangeSpec& range, std::int32_t& id) const;
    void SetRevisionAt(std::int32_t id, const MQRangeSpec& range);
    bool RangeHasRevision(std::int32_t id, const MQRangeSpec& range) const;
    // Marks of sets the revision manager no longer has become 0.
    void ClearStaleRevisionMarks();
    bool HasRevisionLevel(std::int32_t setIndex);
    bool PageHasRevision(std::int32_t pageIndex, std::int32_t revisionId);
    bool PageHasAnyRevision(std::int32_t pageIndex);
    std::int32_t GetPendingRevisionId() const { return mPendingRevisionId; }
    void SetPendingRevisionId(std::int32_t id) { mPendingRevisionId = id; }
    // Set on the text that shows a script comparison: its red and blue
    // highlighted lines get a change bar.
    bool IsComparisonResult() const { return mComparisonResult; }
    void SetComparisonResult(bool on) { mComparisonResult = on; }
    // The revision-set index a page shows: its text's and deletions'
    // highest, its locked page's, never below the last full revision.
    std::int32_t GetPageRevisionIndex(std::int32_t pageIndex);

    // ---- Continuation marks and page colours (MQSPTextMarks.cpp).
    MQColor GetPageColor(std::int32_t pageIndex) const override;
    // Shown, a page's colour is its latest revision's.
    bool PageColorsTellOfText() const override { return ShowsPageColors(); }
    MQColor GetPageFallbackColor(std::int32_t pageIndex) const override;
    // Set while the script is written as a PDF: pages are white then.
    bool IsSaving() const { return mSaving; }
    void SetSaving(bool saving) { mSaving = saving; }
    bool ShowsPageColors() const;
    // "Print Colored Text", read at each call.
    virtual bool PrintsColoredText() const;
    // "CONTINUED:", "JOHN (CONT'D)", "(MORE)" and "(CONTINUED)" in the
    // page's reserved areas; the page rectangle is the drawing's. Answers
    // whether any was due within the graphics' clip; with draw false,
    // draws none.
    bool DrawPageDecorations(MQGraphics& graphics, std::int32_t pageIndex, const MQRect& pageRect, bool draw = true);
    // The MORE/CONT'D font for a speaker's mark: the highlight or the cue's
    // own colours, then black or the text's colour.
    MQFontSpec GetMarkFont(const std::string& name, bool colored, std::int32_t cuePosition);
    // What the marks learnt of a page: whether it exists, its range, and
    // of its start whether a speech and a scene go on over it (the scene's
    // heading); -1 (-2 the heading): not asked yet.
    struct MarkPageFacts {
        std::int32_t page = -1;
        std::int8_t exists = -1;
        bool ranged = false;
        MQRange range;
        std::int8_t speechGoesOn = -1;
        std::int32_t sceneHeading = -2;
    };
    // The facts the marks keep of a page through one pass of the view
    // shift's page keys (TeViewShift::KeyingPass), for the key of the next
    // page too; null outside one.
    MarkPageFacts* KeyingPassFacts(std::int32_t page);
    // Replaces the script's MORE/CONT'D settings (through the script).
    void SetMoreContinued(const MQMoreContinued& settings);
    // Header and footer fields with the script's labels (scene, revisions).
    std::unique_ptr<MQHeaderDisplayObject> NewHeaderDisplayObject(std::int32_t fieldType) override;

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
    // The script's own table again, every paragraph formatted from it.
    void RefreshElements() override;
    // The speech under the cue at the selection start (its parentheticals
    // and dialogue), laid out and drawn again; nothing unless the selection
    // starts in a cue.
    void RelayoutSpeech() override;
    // Whether the key would enter text: on a read-only text anything but an
    // arrow or page key (so that it can be refused), otherwise a letter
    // typed without Command or Option.
    virtual bool IsTextEntryKey(const MQKeyEvent& event) const;
    // A new scale measures the revision marks again.
    void SetScale(std::int32_t permille) override;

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
    // Pastes offered as "PasteText", "ScrapMemoryPaste" and "ScrapPaste":
    // each carries its content in the clipboard's scrap form.
    MQRange PasteText(const MQTextInterface& source, const MQRangeSpec& range) override;
    MQRange ScrapMemoryPaste(MQMemObject& memory, const MQRangeSpec& range) override;
    MQRange ScrapPaste(MQTelaScrapText& scrap, const MQRangeSpec& range) override;
    // With a delegate each edit is offered on its own ("DeleteText",
    // "SetText"), last first, so the other copies see the same steps.
    MQRange ApplyEdits(std::vector<MQTextEdit> edits) override;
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
    // Rebuilds a block at every recorded position and empties the record;
    // when a rebuild fails, the positions not yet rebuilt stay recorded.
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
    // Closes that window, writing it back (before the display moves away).
    void ReleaseScriptNoteHelper();
    // Deactivating writes the open text window back into the script.
    void SetActive(bool active) override;

protected:
    // A text saved with its dual dialogues expanded gets them back.
    void DidRead() override;
    bool DrawPageExtras(MQGraphics& graphics, std::int32_t pageIndex, const MQRect& pageRect) override
    {
        return DrawPageDecorations(graphics, pageIndex, pageRect);
    }
    bool PageExtrasMeet(MQGraphics& graphics, std::int32_t pageIndex, const MQRect& pageRect) override
    {
        return DrawPageDecorations(graphics, pageIndex, pageRect, false);
    }
    // Elements place their right indents from the page's left edge.
    void PageWidthChanged() override;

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
    // Before the selection is deleted: narrows it so that a parenthetical
    // keeps its parentheses and a cue its own paragraph, deletes what the
    // same delete takes beyond it, and selects the narrowed range. False,
    // changing nothing, when the selection needs no adjustment.
    bool PrepareSmartDelete();
    // "int", "i/e" or "ext" alone in an Action paragraph becomes a Scene Heading.
    bool PromoteToSceneHeading(std::int32_t elementType);
    // A Scene Heading or Action line such as "CUT TO" or "FADE IN" followed
    // by the typed character becomes a Transition; true when it typed it.
    bool DetectTransition(std::int32_t elementType, char typed);

    // ---- Macros (MQSPTextMacros.cpp).
    const MQMacroList& GetMacroList() const { return mMacros; }
    // Replaces every macro; a pending alias confirmation is dropped.
    void SetMacroList(const MQMacroList& macros);
    // Every macro's element and follow-up element named oldName takes
    // newName; an element dropped from the table leaves them empty, so that
    // no macro applies an element the script no longer has.
    void RenameElementInMacros(const std::string& oldName, const std::string& newName);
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
    // Enter with an alias pending: the alias is replaced by its macro while
    // the alias and the word break after it still end at the caret;
    // otherwise the confirmation is dropped (false).
    bool ConfirmAlias();
    // SmartType before a key (true when it took it) and after it.
    bool OfferKeyToSmartType(MQKeyEvent& event);
    void SmartTypeAfterKey(MQKeyEvent& event);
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
    // Copies of the runs of the range's whole scenes (by their headings) and
    // whole dialogue paragraphs, their ranges relative to the range start.
    void CopyParagraphRuns(const MQRange& range, std::vector<MQSPParagraphRun>& into);
    void PlaceCaretAfterPastedReturn(const MQTelaText& content, std::int32_t offset);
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
    // The state the last undo step kept: the next one shares with it.
    std::shared_ptr<const MQScriptStateSnapshot> mLatestSnapshot;
    std::unique_ptr<MQScriptPageBreaks> mPageBreaks;

    // Only between the two halves of one paste.
    std::map<std::int32_t, std::int32_t> mPasteStyleMap;
    std::optional<MQNotificationCenterSwitch> mPasteQuiet;
    // The notes of the paragraph pasted into: they move to the pasted
    // paragraph once the insertion went through, and stay where they are
    // when it did not.
    std::vector<MQSPScrapNoteScrapItem> mPasteMovedNotes;
    // The content came with its closing return; the return was put into
    // the text right after where the content goes.
    bool mPasteEndsWithReturn = false;
    bool mPasteReturnMoved = false;

    // Page decorations: positions whose pages want a refresh (-1 none).
    std::int32_t mDecorationRefreshPosition = -1;
    std::int32_t mLineRefreshPosition = -1;
    bool mTrackingHeaderFooter = true;
    std::int32_t mMoreContinuedLineHeight = -1;
    // KeyingPassFacts': the pass they hold, a page in view or the next.
    std::uint32_t mMarkPass = 0;
    MarkPageFacts mMarkPassPages[4];
    std::int32_t mPendingRevisionId = -1;
    bool mComparisonResult = false;
    std::unique_ptr<MQHeaderFooterTimeHandler> mHeaderFooterHandler;
    bool mSaving = false;
};
