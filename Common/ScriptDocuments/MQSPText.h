// The text of a screenplay: every paragraph of a script, with its
// paragraph data, for the script that made it and owns it. Edits that the
// other copies of a shared script must repeat are offered to the command
// delegate first and run only when it lets them.
#pragma once

#include "Common/ScriptDocuments/MQDualDialogueObject.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSmartTypeLists.h"
#include "Common/ScriptDocuments/MQSPParagraphDataMgr.h"
#include "Common/ScriptDocuments/MQSPTextDelegateToken.h"

#include "Common/ScriptModel/MQMoreContinued.h"

#include "Common/Framework/MQNamedColor.h"

#include "TelaText/Common/MQTelaText.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class MQDeletionMgr;
class MQElementList;
class MQEmbeddedDualDialogue;
class MQKey;
class MQKeyEvent;
class MQRangeSpec;
class MQRevisionMgr;
class MQScript;
class MQScriptNoteMgr;
class MQSPTextCommandDelegate;
class MQUndoMgr;

class MQSPText : public MQTelaText {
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

    // The SmartType lists and the MORE/CONT'D settings the paragraph
    // parsers read.
    MQSmartTypeLists& GetSmartTypeLists() { return mSmartTypeLists; }
    const MQSmartTypeLists& GetSmartTypeLists() const { return mSmartTypeLists; }
    MQMoreContinued& GetMoreContinued() { return mMoreContinued; }
    const MQMoreContinued& GetMoreContinued() const { return mMoreContinued; }

    // The production-state managers this text's dual dialogues and omitted
    // scenes consult; not owned, each null until set.
    MQScriptNoteMgr* GetScriptNoteMgr() const { return mScriptNoteMgr; }
    void SetScriptNoteMgr(MQScriptNoteMgr* manager) { mScriptNoteMgr = manager; }
    MQRevisionMgr* GetRevisionMgr() const { return mRevisionMgr; }
    void SetRevisionMgr(MQRevisionMgr* manager) { mRevisionMgr = manager; }
    MQDeletionMgr* GetDeletionMgr() const { return mDeletionMgr; }
    void SetDeletionMgr(MQDeletionMgr* manager) { mDeletionMgr = manager; }
    // The named colours scenes are coloured with, by index.
    std::vector<MQNamedColor>& GetNamedColors() { return mNamedColors; }
    const std::vector<MQNamedColor>& GetNamedColors() const { return mNamedColors; }
    // The dual dialogue toggle's group is a plain record of its replay.
    std::unique_ptr<MQUndoObject> NewUndoObject(std::int32_t changeType) override;
    // The page label (number text) of the page holding the position.
    virtual std::string PageLabelAt(const MQTextPosition& position, int mode) const;
    // Where the dual dialogues stood while they are expanded; empty
    // otherwise. Saved with the text's data.
    std::vector<MQDualDialogueObject>& GetDualDialogueRecord() { return mDualDialogueRecord; }
    const std::vector<MQDualDialogueObject>& GetDualDialogueRecord() const { return mDualDialogueRecord; }

    MQAbstractParagraphDataMgr& GetParagraphDataMgr() override { return mParagraphData; }
    MQSPParagraphDataMgr& GetSPParagraphDataMgr() { return mParagraphData; }

    // The element of the paragraph where the range resolves; null (a copy
    // of the default element, type 0) when the paragraph has none.
    const MQElement* FindElementAt(const MQRangeSpec& range) const;
    MQElement GetElementAt(const MQRangeSpec& range) const;
    std::int32_t GetElementTypeAt(const MQRangeSpec& range) const;

    // Gives the range's paragraphs the element, unless the first of them
    // holds alternates: then one alert and nothing changes (false).
    bool ChangeElement(const MQElement& element, const MQRangeSpec& range, bool keepText, bool record);
    // The same without the alternates test, offered as "ApplyElement".
    void ApplyElement(const MQElement& element, const MQRangeSpec& range, bool keepText, bool record);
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

private:
    // The token flag of every edit the text offers itself.
    static constexpr std::uint8_t kOfferedFlag = 1;

    MQGenericRange<int> Resolved(const MQRangeSpec& range) const;

    MQScript* mScript;
    MQSPTextCommandDelegate* mCommandDelegate = nullptr;
    MQSPParagraphDataMgr mParagraphData;
    MQSmartTypeLists mSmartTypeLists;
    MQMoreContinued mMoreContinued;
    MQScriptNoteMgr* mScriptNoteMgr = nullptr;
    MQRevisionMgr* mRevisionMgr = nullptr;
    MQDeletionMgr* mDeletionMgr = nullptr;
    std::vector<MQDualDialogueObject> mDualDialogueRecord;
    std::vector<MQNamedColor> mNamedColors;
};
