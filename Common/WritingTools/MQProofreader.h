// The Format Assistant's checker: five rules over the paragraphs of a
// script (no empty paragraph, no leading space, a cue followed by
// dialogue, no character speaking twice in a row, dialogue after a cue or
// a parenthetical), one finding at a time with the paragraph selected, a
// fix for three of them, and findings the user chose to ignore.
#pragma once

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQIncrementalActionTaker.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class MQTelaText;

class MQProofreader {
public:
    // Entries of the "Marrowquill" string list: findings, corrections, the
    // wrap and no-finding texts and the scan's progress message.
    enum Entry : std::int32_t {
        kInitialSpace = 506,
        kInitialSpaceFix = 507,
        kEmptyElement = 508,
        kEmptyElementFix = 509,
        kCueWithoutDialogue = 510,
        kCueWithoutDialogueFix = 511,
        kSameSpeakerTwice = 512,
        kDialogueWithoutCue = 513,
        kNoFix = 514,
        kWrapped = 515,
        kNoFinding = 516,
        kScanMessage = 519,
    };
    static std::string EntryText(std::int32_t entry);

    // Over the text the user works on; null finds nothing.
    explicit MQProofreader(MQTelaText* text);

    void Reset();
    // From the paragraph after (before, backward) the selection's, the
    // first paragraph with a finding, selected; the wrap text when the walk
    // came back to where it started.
    std::string FindNext(bool backward = false);
    // The paragraph holding the selection.
    void CheckParagraph();
    // The correction of the current finding; empty for any other message.
    std::string GetCorrection() const;
    // Hides the current finding's rule in the current paragraph's range.
    void Ignore();
    // Deletes an empty paragraph or a cue without dialogue, removes leading
    // spaces; raises MQAssert for the two findings that have no fix.
    void Fix();
    bool HasError() const;
    bool IsCurrentRuleDisabled() const;
    bool HasFix() const;

    void SetNoEmptyElement(bool on) { mNoEmptyElement = on; }
    void SetNoInitialSpace(bool on) { mNoInitialSpace = on; }
    void SetCharHaveDlg(bool on) { mCharHaveDlg = on; }
    void SetNoConsecDlg(bool on) { mNoConsecDlg = on; }
    void SetCharPrecedeDlg(bool on) { mCharPrecedeDlg = on; }

    const std::string& GetMessage() const { return mMessage; }
    MQRange GetRange() const { return mRange; }
    bool IsWrapped() const { return mWrapped; }
    MQTelaText* GetText() const { return mText; }

private:
    std::int32_t ElementTypeAt(std::int32_t offset) const;
    // The paragraph with its closing return (the last has none).
    MQRange ParagraphWithReturn(std::int32_t offset) const;
    MQRange SelectCurrentParagraph();
    MQRange MoveToParagraph(bool forward);
    std::int32_t MoveAndReadType(bool forward);
    // The paragraph's characters without its closing return; false for the
    // empty last paragraph, which has none.
    bool CopyParagraph(const MQRange& range, std::string& copy, bool dropPlaceholders) const;
    bool IsIgnored(std::int32_t entry, const MQRange& range) const;
    bool IsMessage(std::int32_t entry) const { return mMessage == EntryText(entry); }
    void RemoveLeadingSpaces();
    void DeleteCurrentParagraph();

    MQTelaText* mText;
    std::map<std::string, std::vector<MQRange>> mIgnored;
    std::string mMessage;
    bool mHasCopy = false;
    std::string mCopy;
    MQRange mRange{2147483647, 0};
    std::int32_t mElementType = -1;
    bool mNoEmptyElement = true;
    bool mNoInitialSpace = true;
    bool mCharHaveDlg = true;
    bool mNoConsecDlg = true;
    bool mCharPrecedeDlg = true;
    bool mWrapped = true;
    MQRange mWrapRange{2147483647, 0};
};

// The pre-print scan: a search a step, each paragraph with a finding counted
// once, until the search comes back to the first finding or wraps.
class MQProofreaderIncrementalActionTaker : public MQIncrementalActionTaker {
public:
    explicit MQProofreaderIncrementalActionTaker(MQTelaText* text);

    bool TakeStep(int* progress) override;
    int GetTotalSteps() override;
    void OnStopped() override {}

    std::int32_t GetFindingCount() const { return mFindingCount; }
    std::int32_t GetFirstFindingEnd() const { return mFirstFindingEnd; }
    MQProofreader& GetProofreader() { return mProofreader; }

private:
    MQProofreader mProofreader;
    std::int32_t mFindingCount = 0;
    std::int32_t mFirstFindingEnd = -1;
};
