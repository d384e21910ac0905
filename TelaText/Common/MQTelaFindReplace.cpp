// Find and replace over the target text object.
#include "TelaText/Common/MQTelaFindReplace.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQDrawPrepGuard.h"
#include "Common/Framework/MQUndoGroup.h"

#include <limits>

namespace {

// The start lies beyond the end, so no offset can fall inside this range.
constexpr MQRange kNoRange{std::numeric_limits<std::int32_t>::max(), 0};

} // namespace

MQTelaFindReplace::MQTelaFindReplace(TargetFinder finder) : mFinder(std::move(finder)) {}

MQTelaFindReplace::~MQTelaFindReplace() = default;

MQTextInterface* MQTelaFindReplace::GetTarget() const
{
    // Calling an empty std::function throws, so a missing finder is answered as no target.
    return mFinder ? mFinder() : nullptr;
}

MQTelaText* MQTelaFindReplace::GetTargetText() const
{
    return dynamic_cast<MQTelaText*>(GetTarget());
}

// Works on Mac Roman codes. In "don't" the apostrophe is no boundary, so a whole-word search for
// "don" does not match there.
bool MQTelaFindReplace::IsWordBoundary(unsigned char c)
{
    if (MQMacRoman::IsSpace(c) || c == 210 || c == 211)
        return true;
    return MQMacRoman::IsPunct(c) && c != 212 && c != '\'' && c != 213;
}

bool MQTelaFindReplace::AcceptMatch(bool wholeWords, const MQRange& match)
{
    const MQTelaText* text = GetTargetText();
    if (!text)
        return false;
    if (!wholeWords)
        return true;
    // The tests for the text's two ends come first and keep GetCharAt from being asked for offset
    // -1 or for the one past the last character. For "cat" in "a cat.", the range 2 to 5 has a
    // space before it and a full stop after it, so it is accepted.
    const bool startOk = match.start == 0 || IsWordBoundary(GetCharAt(match.start - 1));
    const bool endOk = match.end == text->GetTextLength() || IsWordBoundary(GetCharAt(match.end));
    return startOk && endOk;
}

MQRange MQTelaFindReplace::GetDocumentRange() const
{
    const MQTelaText* text = GetTargetText();
    return text ? text->DocumentRange() : kNoRange;
}

unsigned char MQTelaFindReplace::GetCharAt(std::int32_t offset) const
{
    const MQTelaText* text = GetTargetText();
    // The cast keeps codes above 127 positive for the comparisons in IsWordBoundary. With no text
    // the answer is a space, which counts as a boundary.
    return text ? static_cast<unsigned char>(text->GetCharAt(offset)) : ' ';
}

MQRange MQTelaFindReplace::GetSelectionRange() const
{
    const MQTelaText* text = GetTargetText();
    return text ? text->SelectionRange() : kNoRange;
}

void MQTelaFindReplace::SelectRange(const MQRangeSpec& range)
{
    // Inside a Replace All the text is drawn once at its end: the caret is
    // not drawn at each match on the way.
    if (MQTelaText* text = GetTargetText())
        text->SetSelection(range, text->IsDrawingSuppressed() ? 0 : 1);
}

MQString MQTelaFindReplace::MatchCase(const MQString& found, const MQString& replacement)
{
    if (found == replacement)
        return replacement;
    MQString upper = found;
    upper.MakeUpper();
    MQString result = replacement;
    // "CAT" replaced by "dog" gives "DOG". "Cat" fails this test but has a capital followed by a
    // small letter, so it gives "Dog"; "cat" leaves the replacement as typed. A single capital
    // such as "I" is caught here and makes the whole replacement capitals.
    if (upper == found) {
        result.MakeUpper();
    } else if (found.length() >= 2 && !MQMacRoman::IsLower(static_cast<unsigned char>(found[0]))
               && MQMacRoman::IsLower(static_cast<unsigned char>(found[1]))) {
        result.MakeUpper(0, 1);
    }
    return result;
}

void MQTelaFindReplace::ReplaceSelectedText(const MQString& replacement, const MQString& search)
{
    MQTelaText* text = GetTargetText();
    if (search.empty() || !text || text->IsReadOnly())
        return;
    MQString selected = text->GetText(MQSelectionRangeSpec(), false, false);
    MQString found = search;
    // Only these copies are straightened, for the comparison; the replacement keeps the quotes it
    // was given.
    selected.StraightenQuotes();
    found.StraightenQuotes();
    if (!selected.EqualsNoCase(found))
        return;
    MQDrawPrepGuard guard(text->GetDisplay());
    // Declared after the drawing guard, so the undo group closes before the guard is released.
    MQUndoGroup group(text, kMQUndoReplace, false);
    text->ReplaceText(MatchCase(selected, replacement), MQSelectionRangeSpec());
}

void MQTelaFindReplace::RevealSelection()
{
    MQTelaText* text = GetTargetText();
    if (!text || text->IsDrawingSuppressed())
        return;
    text->ScrollToRange(1, MQSelectionRangeSpec());
}

void MQTelaFindReplace::BeginReplaceAll()
{
    if (MQTelaText* text = GetTargetText()) {
        text->BeginNoDraw();
        mReplaceAllGroup = std::make_unique<MQUndoGroup>(text, kMQUndoReplace, false);
    }
}

void MQTelaFindReplace::EndReplaceAll()
{
    // Ends in the reverse order of BeginReplaceAll: the undo group closes while drawing is still
    // held back, and only then may the text draw again.
    mReplaceAllGroup.reset();
    if (MQTelaText* text = GetTargetText())
        text->EndNoDraw(1);
}
