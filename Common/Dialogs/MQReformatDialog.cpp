/*
 * Keeps a pair of offsets, mStart and mEnd, on one paragraph of the text and moves them as the
 * user steps, deletes or applies an element. The moving methods set the pair first, through
 * Advance or SetCurrent, and then call Update, which turns it into the visible selection. Edits
 * can shorten the text, so mStart is clamped to the length whenever it is used to look up a
 * paragraph. The public commands return at once on a null text; Advance has no such check and
 * relies on its callers.
 */
#include "Common/Dialogs/MQReformatDialog.h"

#include "Common/ScriptDocuments/MQChangeCurrentElementCommand.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Framework/MQUndoGroup.h"

#include "TelaText/Common/MQRangeSpec.h"

#include <algorithm>
#include "Common/Foundation/MQException.h"

namespace {

// The undo kind of a deletion.
constexpr std::int32_t kReformatDeleteUndo = 2;

} // namespace

MQReformatDialog::MQReformatDialog(MQSPText* text) : mText(text) {}

MQReformatDialog::~MQReformatDialog() = default;

std::vector<std::string> MQReformatDialog::GetElementButtonTitles() const
{
    // The result has twelve entries whatever the text holds: with 3 elements, 0 to 2 are filled
    // and 3 to 11 stay empty; with 15, the last three get no title.
    std::vector<std::string> titles(kElementButtons);
    if (mText == nullptr)
        return titles;
    const std::vector<MQElement>& elements = mText->GetElementVector();
    for (std::size_t i = 0; i < titles.size() && i < elements.size(); ++i)
        titles[i] = "[" + elements[i].GetShortcut() + "]" + elements[i].GetLocalizedName();
    return titles;
}

std::vector<std::string> MQReformatDialog::GetElementShortcuts() const
{
    std::vector<std::string> keys(kElementButtons);
    if (mText == nullptr)
        return keys;
    const std::vector<MQElement>& elements = mText->GetElementVector();
    for (std::size_t i = 0; i < keys.size() && i < elements.size(); ++i)
        keys[i] = elements[i].GetShortcut();
    return keys;
}

void MQReformatDialog::SetCurrent(std::int32_t start, std::int32_t end)
{
    mStart = start;
    mEnd = end;
}

void MQReformatDialog::SelectParagraphAt(std::int32_t offset)
{
    if (mText == nullptr)
        return;
    const MQRange paragraph = mText->ParagraphRangeAt(std::clamp(offset, 0, mText->GetTextLength()));
    SetCurrent(paragraph.start, paragraph.end);
    Update();
}

void MQReformatDialog::Update()
{
    if (mText == nullptr)
        return;
    const std::int32_t length = mText->GetTextLength();
    // An empty paragraph at offset 10 of a 30-character text gives 10 to 10, widened below to 10
    // to 11. At the very end of the text there is no return to take in, so the selection stays
    // empty.
    MQRange shown = mText->ParagraphTextRangeAt(std::clamp(mStart, 0, length));
    // An empty paragraph shows its return selected.
    if (shown.start == shown.end && shown.end < length)
        ++shown.end;
    mText->SetSelection(MQRangeSpec(shown.start, shown.end), 0);
    mText->ScrollSelectionIntoView();
    mText->Redraw();
}

void MQReformatDialog::Advance(bool reread)
{
    const std::int32_t length = mText->GetTextLength();
    // In a 30-character text an mEnd of 30 means the last paragraph is current. A reread skips
    // this test, since after a deletion the pair may touch the end without the user having stepped
    // past it.
    if (!reread && mEnd >= length) {
        if (mEndAlert)
            mEndAlert();
        const MQRange first = mText->ParagraphRangeAt(0);
        SetCurrent(first.start, first.end);
        return;
    }
    const MQRange here = mText->ParagraphRangeAt(std::clamp(mStart, 0, length));
    if (reread) {
        SetCurrent(here.start, here.end);
        return;
    }
    // The end of a range is exclusive, so a paragraph of 0 to 12 leads to the one that holds
    // offset 12.
    const MQRange next = mText->ParagraphRangeAt(std::min(here.end, length));
    SetCurrent(next.start, next.end);
}

void MQReformatDialog::Next()
{
    if (mText == nullptr)
        return;
    Advance(false);
    Update();
}

void MQReformatDialog::Back()
{
    if (mText == nullptr)
        return;
    const MQRange here = mText->ParagraphRangeAt(std::clamp(mStart, 0, mText->GetTextLength()));
    // One character before the start lies in the paragraph before: a start of 10 looks up 9. A
    // start of 0 looks up 0, so Back stays on the first paragraph.
    const MQRange before = mText->ParagraphRangeAt(std::max(here.start, 1) - 1);
    SetCurrent(before.start, before.end);
    Update();
}

void MQReformatDialog::Delete()
{
    if (mText == nullptr)
        return;
    {
        const MQUndoGroup group(mText, kReformatDeleteUndo, false);
        const MQRange here = mText->ParagraphRangeAt(std::clamp(mStart, 0, mText->GetTextLength()));
        mText->DeleteRange(MQRangeSpec(here.start, here.end));
    }
    // The paragraph after the deleted one now begins at mStart, so it is reread in place; a step
    // forward would skip it.
    mEnd = mStart;
    Advance(true);
    Update();
}

void MQReformatDialog::ApplyElement(std::int32_t index)
{
    if (mText == nullptr)
        return;
    const std::vector<MQElement>& elements = mText->GetElementVector();
    if (index < 0 || index >= static_cast<std::int32_t>(elements.size()))
        throw MQException("No element of that index");
    // A copy, so the element does not depend on the text's vector while the text is being changed.
    const MQElement element = elements[static_cast<std::size_t>(index)];
    {
        const MQUndoGroup group(mText, kMQUndoElementChange, false);
        mText->ChangeElement(element, MQRangeSpec(std::clamp(mStart, 0, mText->GetTextLength())), false, true);
    }
    Advance(false);
    Update();
}
