// Element questions about a range of a script text and the adjustment of a
// selection about to be deleted.
#include "Common/ScriptDocuments/MQSPTextRange.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include <algorithm>

namespace {

// Answers which elements a range of text touches, and narrows a selection before its delete. The
// constructor clamps the range once; the questions then go through ParaAt, TypeAt and CharAt,
// which read the text anew at each call. SmartAdjustForDelete is the one public method that
// changes the range: it picks one of two adjusters, which may hand over to each other and leave
// their result in mStart, mEnd and mExtra.
constexpr std::int32_t kSceneHeading = MQElement::kSceneHeadingType;
constexpr std::int32_t kCharacter = MQElement::kCharacterType;
constexpr std::int32_t kParenthetical = MQElement::kParentheticalType;
constexpr std::int32_t kDialogue = MQElement::kDialogueType;
// A guard against adjustments calling each other without end.
constexpr int kMaxDepth = 4;

} // namespace

bool IsSpeechPart(std::int32_t type)
{
    return type == kCharacter || type == kParenthetical || type == kDialogue;
}

MQSPTextRange::MQSPTextRange(MQSPText& text) : MQSPTextRange(text, MQSelectionRangeSpec()) {}

MQSPTextRange::MQSPTextRange(MQSPText& text, const MQRangeSpec& range) : mText(&text)
{
    const MQRange r = text.ResolveRange(range);
    const std::int32_t length = text.GetTextLength();
    // Keeps 0 <= mStart <= mEnd <= length, so a reversed range becomes an empty one at its start.
    mStart = std::clamp(r.start, 0, length);
    mEnd = std::clamp(r.end, mStart, length);
}

MQSPTextRange::Para MQSPTextRange::ParaAt(std::int32_t offset) const
{
    const std::int32_t length = mText->GetTextLength();
    const MQRange p = mText->ParagraphRangeAt(std::clamp(offset, 0, length));
    // The last paragraph counts as if it had its return.
    const bool closed = p.end > p.start && CharAt(p.end - 1) == '\r';
    // end - 1 is thus the place of the return even where the text has none: a last paragraph
    // 20..25 without one gets end 26, and 25 counts as its return.
    return Para{p.start, closed ? p.end : p.end + 1};
}

std::int32_t MQSPTextRange::TypeAt(std::int32_t offset) const
{
    const std::int32_t length = mText->GetTextLength();
    const MQElement* element = mText->FindElementAt(MQRangeSpec(std::clamp(offset, 0, length)));
    return element ? element->GetType() : -1;
}

unsigned char MQSPTextRange::CharAt(std::int32_t offset) const
{
    if (offset < 0 || offset >= mText->GetTextLength())
        return 0;
    return static_cast<unsigned char>(mText->CharAt(offset));
}

std::int32_t MQSPTextRange::FirstElementType() const
{
    return TypeAt(mStart);
}

std::int32_t MQSPTextRange::LastElementType() const
{
    // After a closing return mEnd already lies in the next paragraph, so the return itself is
    // asked about.
    return TypeAt(EndsWithReturn() ? mEnd - 1 : mEnd);
}

std::int32_t MQSPTextRange::NextElementType() const
{
    const Para last = EndPara();
    if (last.end > mText->GetTextLength())
        return -1;
    return TypeAt(last.end);
}

bool MQSPTextRange::Contains(std::int32_t type) const
{
    std::int32_t at = mStart;
    while (at < mEnd) {
        if (TypeAt(at) == type)
            return true;
        const Para p = ParaAt(at);
        if (p.end <= at)
            break;
        at = p.end;
    }
    return TypeAt(at) == type;
}

bool MQSPTextRange::ContainsSceneHeading() const
{
    return Contains(kSceneHeading);
}

bool MQSPTextRange::ContainsDialogue() const
{
    return Contains(kDialogue);
}

bool MQSPTextRange::StartsWithReturn() const
{
    return mStart < mEnd && CharAt(mStart) == '\r';
}

bool MQSPTextRange::EndsWithReturn() const
{
    return mStart < mEnd && CharAt(mEnd - 1) == '\r';
}

bool MQSPTextRange::ExtendsForward() const
{
    const std::int32_t first = FirstElementType();
    return (first == kCharacter && !StartsWithReturn()) || first == kParenthetical;
}

void MQSPTextRange::SmartAdjustForDelete()
{
    if (mStart >= mEnd || EndsWithReturn())
        return;
    const std::int32_t last = LastElementType();
    if (last == kDialogue) {
        if (ExtendsForward())
            AdjustCueAndDialogue(0);
        return;
    }
    if (last == kParenthetical)
        AdjustParenthetical(0);
}

void MQSPTextRange::AdjustParenthetical(int depth)
{
    if (depth > kMaxDepth)
        return;
    const Para startPara = StartPara();
    const Para endPara = EndPara();
    const std::int32_t first = FirstElementType();
    if (first == kCharacter && !StartsWithReturn()) {
        if (NextElementType() == kDialogue || mEnd < endPara.end - 1)
            AdjustCueAndDialogue(depth + 1);
        return;
    }
    if (first != kParenthetical)
        return;
    // With "(softly)" and its return at 10..19, a range 10..18 is left alone, 12..18 becomes
    // 12..17 and 10..15 becomes 11..15.
    if (mStart <= startPara.first && mEnd >= endPara.end - 1)
        return; // the whole parenthetical goes
    // The closing parenthesis of the paragraph the range ends in stays.
    if (mEnd + 1 == endPara.end && CharAt(endPara.end - 2) == ')')
        mEnd = std::max(mStart, endPara.end - 2);
    if (mStart == startPara.first && CharAt(mStart) == '(')
        mStart = std::min(mStart + 1, mEnd);
}

void MQSPTextRange::AdjustCueAndDialogue(int depth)
{
    if (depth > kMaxDepth)
        return;
    const Para startPara = StartPara();
    const Para endPara = EndPara();
    if (mStart != startPara.first && mStart != startPara.end - 1) {
        if (mStart >= startPara.end - 1)
            return;
        // The cue keeps its paragraph: what the range takes of the speech
        // after it goes on its own, and the range stops at the cue's end.
        std::int32_t q0 = startPara.end;
        // This asks about the old end, so it has to run before mEnd moves below.
        if (LastElementType() == kParenthetical && CharAt(q0) == '(')
            ++q0;
        const std::int32_t q1 =
            std::max(q0, mText->ResolveRange(MQSmartExtendRangeSpec(MQRangeSpec(startPara.end, mEnd), false)).end);
        if (q0 < q1)
            mExtra.push_back(MQRange{q0, std::min(q1, mText->GetTextLength())});
        // With a cue at 0..5, a range 2..7 shrinks to 2..4, and what it took of the speech is
        // removed from 5 on.
        mEnd = startPara.end - 1;
        if (LastElementType() == kParenthetical)
            AdjustParenthetical(depth + 1);
        return;
    }
    // Here the range starts at its paragraph's start or return. If part of the last paragraph
    // survives, only that paragraph is cut: over a cue at 0..5 and dialogue at 5..14, 0..7 becomes
    // 5..7. With a parenthetical taken to its end, the range starts at the cue's return instead,
    // so the parenthetical's return closes the cue.
    if (mEnd < endPara.end - 1)
        mStart = std::min(endPara.first, mEnd);
    else if (LastElementType() == kParenthetical)
        mStart = startPara.end - 1;
}
