// The Format Assistant's rules, search, fixes and scan.
#include "Common/WritingTools/MQProofreader.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>

namespace {

// Its start lies beyond its end, which no real paragraph has, so equality with it means that no
// paragraph has been checked yet.
constexpr MQRange kUnset{2147483647, 0};

// Tabs, returns and spaces off both ends.
std::string Trimmed(std::string text)
{
    Trim(text, kWhitespaceChars);
    return text;
}

} // namespace

// The returned text doubles as an identity: findings are kept as text, FindNext compares it and
// the ignored ranges are filed under it. Two rules with the same wording could not be told apart.
std::string MQProofreader::EntryText(std::int32_t entry)
{
    return MarrowquillString(entry);
}

MQProofreader::MQProofreader(MQTelaText* text) : mText(text) {}

// Clears the last check only; the ignored ranges and the wrap state survive, so FindNext can call
// this before every paragraph.
void MQProofreader::Reset()
{
    mHasCopy = false;
    mCopy.clear();
    mMessage.clear();
    mRange = kUnset;
    mElementType = -1;
}

std::int32_t MQProofreader::ElementTypeAt(std::int32_t offset) const
{
    const auto* script = dynamic_cast<const MQSPText*>(mText);
    return script != nullptr ? script->GetElementTypeAt(MQRangeSpec(offset)) : 0;
}

MQRange MQProofreader::ParagraphWithReturn(std::int32_t offset) const
{
    return mText->ParagraphRangeAt(offset);
}

MQRange MQProofreader::SelectCurrentParagraph()
{
    const MQRange selection = mText->ResolveRange(SelectionSpec);
    const MQRange paragraph = ParagraphWithReturn(selection.start);
    mText->SetSelectionRange(MQRangeSpec(paragraph.start, paragraph.end), 0);
    return paragraph;
}

// Starts from the paragraph holding the selection's start and leaves the new one selected, so
// successive calls walk the text. With paragraphs 0-10, 10-20 and 20-30, forward from the last
// goes to 0, and backward from the second looks up offset 9, inside the first.
MQRange MQProofreader::MoveToParagraph(bool forward)
{
    const std::int32_t length = mText->GetTextLength();
    const MQRange selection = mText->ResolveRange(SelectionSpec);
    const MQRange current = ParagraphWithReturn(selection.start);
    std::int32_t at = 0;
    // Every move wraps at the ends of the text.
    if (forward)
        at = current.end >= length ? 0 : current.end;
    else
        at = current.start <= 0 ? length : current.start - 1;
    const MQRange paragraph = ParagraphWithReturn(std::clamp(at, 0, length));
    mText->SetSelectionRange(MQRangeSpec(paragraph.start, paragraph.end), 0);
    return paragraph;
}

std::int32_t MQProofreader::MoveAndReadType(bool forward)
{
    return ElementTypeAt(MoveToParagraph(forward).start);
}

// Fails only for an empty range at the end of the text and then leaves copy untouched.
// CheckParagraph therefore does not report the empty place after the last return as an empty
// element.
bool MQProofreader::CopyParagraph(const MQRange& range, std::string& copy, bool dropPlaceholders) const
{
    if (range.end <= range.start && range.end >= mText->GetTextLength())
        return false;
    copy = mText->GetText(MQRangeSpec(range.start, range.end), false, dropPlaceholders).str();
    return true;
}

// An ignored range covers whatever lies wholly inside it, for that one rule: 40-60 covers 45-55
// but not 40-61.
bool MQProofreader::IsIgnored(std::int32_t entry, const MQRange& range) const
{
    const auto found = mIgnored.find(EntryText(entry));
    if (found == mIgnored.end())
        return false;
    return std::any_of(found->second.begin(), found->second.end(), [&range](const MQRange& ignored) {
        return ignored.start <= range.start && range.end <= ignored.end;
    });
}

// Leaves one message at most, from the first rule that fails. The neighbour checks move the real
// selection, so each move must be undone before returning, or FindNext would go on from the wrong
// paragraph.
void MQProofreader::CheckParagraph()
{
    mMessage.clear();
    if (mText == nullptr)
        return;
    mRange = SelectCurrentParagraph();
    mHasCopy = CopyParagraph(mRange, mCopy, false);
    mElementType = ElementTypeAt(mRange.start);
    auto fail = [this](std::int32_t entry) { mMessage = EntryText(entry); };

    // Tested before the initial space rule, so a paragraph of nothing but spaces counts as empty.
    // A rule that is off or ignored here lets the later ones have their turn.
    if (mNoEmptyElement && !IsIgnored(kEmptyElement, mRange) && mHasCopy && Trimmed(mCopy).empty()) {
        fail(kEmptyElement);
    } else if (mNoInitialSpace && !IsIgnored(kInitialSpace, mRange) && mHasCopy && !mCopy.empty()
               && mCopy.front() == ' ') {
        fail(kInitialSpace);
    } else if (mElementType == MQElement::kDialogueType) {
        if (mCharPrecedeDlg && !IsIgnored(kDialogueWithoutCue, mRange)) {
            const std::int32_t before = MoveAndReadType(false);
            MoveToParagraph(true);
            if (before != MQElement::kCharacterType && before != MQElement::kParentheticalType)
                fail(kDialogueWithoutCue);
        }
    } else if (mElementType == MQElement::kCharacterType) {
        bool passed = true;
        if (mCharHaveDlg && !IsIgnored(kCueWithoutDialogue, mRange)) {
            std::int32_t next = MoveAndReadType(true);
            // One parenthetical may stand between the cue and its dialogue. The extra step forward
            // is taken back here, the first one below.
            if (next == MQElement::kParentheticalType) {
                next = MoveAndReadType(true);
                MoveToParagraph(false);
            }
            MoveToParagraph(false);
            if (next != MQElement::kDialogueType) {
                fail(kCueWithoutDialogue);
                passed = false;
            }
        }
        // Skipped once the cue has failed for lack of dialogue, so that finding is not
        // overwritten.
        if (passed && mNoConsecDlg && !IsIgnored(kSameSpeakerTwice, mRange)) {
            std::string name;
            if (mHasCopy)
                CopyParagraph(mRange, name, true);
            name = Trimmed(name);
            int moved = 0;
            std::string other;
            bool copied = false;
            // Counts each step back so that the loop below takes exactly as many forward. Passing
            // dialogue, a parenthetical and the earlier cue makes three.
            auto back = [&] {
                ++moved;
                return MoveToParagraph(false);
            };
            // Only an unbroken speech counts: dialogue directly before this cue, at most one
            // parenthetical before that, then the earlier cue. Any other element in between ends
            // the look without a finding.
            const MQRange first = back();
            if (ElementTypeAt(first.start) == MQElement::kDialogueType) {
                const MQRange second = back();
                const std::int32_t secondType = ElementTypeAt(second.start);
                if (secondType == MQElement::kParentheticalType) {
                    const MQRange third = back();
                    if (ElementTypeAt(third.start) == MQElement::kCharacterType)
                        copied = CopyParagraph(third, other, true);
                } else if (secondType == MQElement::kCharacterType) {
                    copied = CopyParagraph(second, other, true);
                }
            }
            for (; moved > 0; --moved)
                MoveToParagraph(true);
            // Without an earlier cue copied stays false, so an empty name is not matched against
            // the empty other.
            if (copied && CompareIgnoringCase(name, Trimmed(other)) == 0)
                fail(kSameSpeakerTwice);
        }
    }
    if (mMessage.empty())
        mMessage = EntryText(kNoFinding);
}

// Moves before it checks, so the current paragraph comes last. From A in a text of A, B and C it
// checks B, C and A, and meeting B again means the text has no finding.
std::string MQProofreader::FindNext(bool backward)
{
    std::string result = EntryText(kNoFinding);
    if (mText == nullptr) {
        mWrapped = false;
        return result;
    }
    // Paragraph after paragraph is selected: drawn once, at the end.
    mText->BeginNoDraw();
    MQRange first = kUnset;
    bool wrapped = false;
    while (result == EntryText(kNoFinding)) {
        Reset();
        MoveToParagraph(!backward);
        CheckParagraph();
        // The first round falls through to the second test, since no real range equals kUnset;
        // from then on first stays fixed as the mark for a full circle.
        if (mRange == first)
            wrapped = true;
        else if (first == kUnset)
            first = mRange;
        result = mMessage;
        if (wrapped)
            break;
    }
    mText->EndNoDraw(1);
    if (wrapped) {
        result = EntryText(kWrapped);
        mMessage = result;
        mWrapped = true;
        mWrapRange = mRange;
    } else {
        mWrapped = false;
    }
    return result;
}

std::string MQProofreader::GetCorrection() const
{
    if (IsMessage(kInitialSpace))
        return EntryText(kInitialSpaceFix);
    if (IsMessage(kEmptyElement))
        return EntryText(kEmptyElementFix);
    if (IsMessage(kCueWithoutDialogue))
        return EntryText(kCueWithoutDialogueFix);
    if (IsMessage(kSameSpeakerTwice) || IsMessage(kDialogueWithoutCue))
        return EntryText(kNoFix);
    return {};
}

// Files the range under the current message, so later checks skip that rule there while the other
// rules still apply.
void MQProofreader::Ignore()
{
    if (mText == nullptr || mRange == kUnset)
        return;
    mIgnored[mMessage].push_back(mRange);
}

bool MQProofreader::HasFix() const
{
    return IsMessage(kEmptyElement) || IsMessage(kCueWithoutDialogue) || IsMessage(kInitialSpace);
}

// The caret goes just before the deleted paragraph, so that the next forward search reaches the
// text that moved up: after deleting 20-30 it stands at 19, and the move goes to 20.
void MQProofreader::DeleteCurrentParagraph()
{
    const MQRange paragraph = SelectCurrentParagraph();
    mText->DeleteRange(MQRangeSpec(paragraph.start, paragraph.end));
    const std::int32_t caret = std::max(paragraph.start - 1, 0);
    mText->SetSelectionRange(MQRangeSpec(caret, caret), 0);
}

// Counts the spaces in the copy made by CheckParagraph, so the selection must still be in the
// paragraph that was checked. With two leading spaces at 20, 20-22 is deleted and the caret set to
// 19, which lets a forward search check the same paragraph again.
void MQProofreader::RemoveLeadingSpaces()
{
    if (!mHasCopy)
        return;
    const MQRange paragraph = SelectCurrentParagraph();
    std::int32_t count = 0;
    while (count < static_cast<std::int32_t>(mCopy.size()) && mCopy[static_cast<std::size_t>(count)] == ' ')
        ++count;
    if (count > 0)
        mText->DeleteRange(MQRangeSpec(paragraph.start, paragraph.start + count));
    const std::int32_t caret = std::max(paragraph.start - 1, 0);
    mText->SetSelectionRange(MQRangeSpec(caret, caret), 0);
}

void MQProofreader::Fix()
{
    if (mText == nullptr)
        return;
    // The window never offers a fix for these.
    MQ_ASSERT(!IsMessage(kSameSpeakerTwice) && !IsMessage(kDialogueWithoutCue));
    if (IsMessage(kEmptyElement) || IsMessage(kCueWithoutDialogue))
        DeleteCurrentParagraph();
    else if (IsMessage(kInitialSpace))
        RemoveLeadingSpaces();
    // Comes last because the branches above still need the message and the copy. Afterwards there
    // is no finding until the next check.
    Reset();
}

// A finding outlives the switch that produced it; when its rule is turned off afterwards, this
// makes HasError drop it without a new check.
bool MQProofreader::IsCurrentRuleDisabled() const
{
    return (IsMessage(kEmptyElement) && !mNoEmptyElement) || (IsMessage(kInitialSpace) && !mNoInitialSpace)
           || (IsMessage(kCueWithoutDialogue) && !mCharHaveDlg) || (IsMessage(kSameSpeakerTwice) && !mNoConsecDlg)
           || (IsMessage(kDialogueWithoutCue) && !mCharPrecedeDlg);
}

bool MQProofreader::HasError() const
{
    if (mMessage.empty() || IsMessage(kNoFinding) || IsMessage(kWrapped))
        return false;
    return !IsCurrentRuleDisabled();
}

MQProofreaderIncrementalActionTaker::MQProofreaderIncrementalActionTaker(MQTelaText* text) : mProofreader(text) {}

// The total is the text's length because TakeStep reports progress as the end offset of the
// paragraph it reached.
int MQProofreaderIncrementalActionTaker::GetTotalSteps()
{
    return mProofreader.GetText() != nullptr ? mProofreader.GetText()->GetTextLength() : 0;
}

// Each step runs one forward search from the current selection and returns false when there is
// nothing new to count.
bool MQProofreaderIncrementalActionTaker::TakeStep(int* progress)
{
    MQTelaText* text = mProofreader.GetText();
    if (text == nullptr)
        return false;
    mProofreader.FindNext(false);
    const MQRange selection = text->ResolveRange(SelectionSpec);
    const std::int32_t end = text->ParagraphRangeAt(selection.start).end;
    *progress = end;
    // The end of the first finding marks the full circle. With findings ending at 50 and 90, two
    // steps count them and the third meets 50 again and stops. A text without findings stops at
    // once, since the wrapped message is no error.
    if (end != mFirstFindingEnd && mProofreader.HasError()) {
        if (mFirstFindingEnd == -1)
            mFirstFindingEnd = end;
        ++mFindingCount;
        return true;
    }
    return false;
}
