/*
 * Turns menu commands into changes of a text object's selection and works out the state of the
 * menu items. Paragraph commands run through one shared helper and most font commands through
 * another, which refuse a read-only text and open the undo group. Dialog commands ask first and
 * change the text only when confirmed. The update side reads the same font and paragraph
 * descriptions and checks an item when the whole range read agrees on its value. A null text
 * object counts as read-only, so that one test also guards the pointer.
 */
#include "TelaText/Common/MQTelaCmdHandler.h"

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQSmartRanges.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQCommonDialogFactory.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQInputResult.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Framework/NumberRangeFilter.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The selection's font is measured over at most this many characters past its start.
constexpr std::int32_t kFontMeasureSpan = 10000;
// Spacing counts 0x10000 to a line: 0x18000 is 1.5 lines and 0x20000 is 2.
constexpr std::int32_t kOneAndHalfLines = 0x18000;
constexpr std::int32_t kTwoLines = 0x20000;

// Gives the usage event name for a single style bit, with 0 for plain text. Any other value, a
// combination of bits included, gives null, and the caller then sends no event.
const char* StyleEvent(std::uint32_t bit)
{
    switch (bit) {
    case 0: return "Plain Text";
    case 0x1: return "Bold";
    case 0x2: return "Italic";
    case 0x4: return "Underline";
    case 0x80: return "Double Underline";
    case 0x100: return "Word underline";
    case 0x200: return "Dotted Underline";
    case 0x800: return "Strike Out";
    case 0x1000: return "Superscript";
    case 0x2000: return "Subcript";
    case 0x8000: return "ALL CAPS";
    case 0x10000: return "All Lower Case";
    case 0x20000: return "Small Caps";
    default: return nullptr;
    }
}

// Drawing held off for a change, and given back also when the change throws.
class NoDrawScope {
public:
    NoDrawScope(MQTelaText& text, int redraw) : mText(text), mRedraw(redraw) { mText.BeginNoDraw(); }
    NoDrawScope(const NoDrawScope&) = delete;
    NoDrawScope& operator=(const NoDrawScope&) = delete;
    ~NoDrawScope()
    {
        // A destructor must not let an exception out: during unwinding from a failed change that
        // would end the program. The failure is reported instead.
        try {
            mText.EndNoDraw(mRedraw);
        } catch (...) {
            MQTelaText::ReportFailure("redrawing after a format change failed");
        }
    }

private:
    MQTelaText& mText;
    const int mRedraw;
};

} // namespace

// The cast gives null both for a null interface and for a text of another kind. The interface
// itself is kept either way, so GetTextInterface still returns it.
MQTelaCmdHandler::MQTelaCmdHandler(MQTextInterface* text)
    : mInterface(text), mText(dynamic_cast<MQTelaText*>(text))
{
}

MQTelaCmdHandler::~MQTelaCmdHandler() = default;

bool MQTelaCmdHandler::IsTextReadOnly() const
{
    return mText == nullptr || mText->IsReadOnly();
}

void MQTelaCmdHandler::PostTextChanged()
{
    // The cast makes the subject the address of the MQTextInterface base, the same form the
    // spelling messages use for their subject.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kTextChanged,
                                                         static_cast<MQTextInterface*>(mText));
}

MQFontDesc MQTelaCmdHandler::SelectionFontDesc() const
{
    const MQRange selection = mText->ResolveRange(MQSelectionRangeSpec());
    // With nothing selected, the selection spec itself is passed on in place of a range without
    // characters.
    if (selection.start >= selection.end)
        return mText->GetFontDesc(MQSelectionRangeSpec());
    // Bounds the cost on a long selection: one from 500 to 50000 is read from 500 to 10500 only,
    // so a different font further on goes unnoticed.
    const std::int32_t end = std::min(selection.end, selection.start + kFontMeasureSpan);
    return mText->GetFontDesc(MQRangeSpec(selection.start, end));
}

// The break belongs to the paragraph at the selection's start: reading the
// whole selection would see a mixed value and never toggle a break off.
bool MQTelaCmdHandler::StartsNewPage() const
{
    const MQRange selection = mText->ResolveRange(MQSelectionRangeSpec());
    return mText->GetParagraphDesc(MQRangeSpec(selection.start)).GetNewPage();
}

MQParagraphDesc MQTelaCmdHandler::SelectionParagraphDesc() const
{
    return mText->GetParagraphDesc(MQSelectionRangeSpec());
}

// ---- Do operations.

bool MQTelaCmdHandler::ToggleInvisibles()
{
    if (!mText)
        return false;
    SendUsageEvent("Invisibles");
    mText->SetShowInvisibles(!mText->IsShowInvisibles());
    mText->Redraw();
    return true;
}

// The shared path of the alignment, spacing and leading commands. The read-only test comes first,
// so a refused command sends no usage event; a null event name sends none either.
bool MQTelaCmdHandler::SetParagraph(const char* event, std::int32_t undoType, const MQParagraphDesc& desc)
{
    if (IsTextReadOnly())
        return false;
    if (event)
        SendUsageEvent(event);
    {
        // The inner scope closes the undo group before the change is announced, so listeners are
        // called when the step is complete.
        MQUndoGroup group(mText, undoType, false);
        mText->SetParagraphDesc(desc, MQSelectionRangeSpec());
    }
    PostTextChanged();
    return true;
}

bool MQTelaCmdHandler::AlignLeft()
{
    return SetParagraph("Alignment Left", kMQUndoAlignment, MQParagraphDesc::MakeAlignment(0));
}

bool MQTelaCmdHandler::AlignCenter()
{
    return SetParagraph("Alignment Center", kMQUndoAlignment, MQParagraphDesc::MakeAlignment(1));
}

bool MQTelaCmdHandler::AlignRight()
{
    return SetParagraph("Alignment Right", kMQUndoAlignment, MQParagraphDesc::MakeAlignment(2));
}

bool MQTelaCmdHandler::AlignFull()
{
    return SetParagraph(nullptr, kMQUndoAlignment, MQParagraphDesc::MakeAlignment(3));
}

bool MQTelaCmdHandler::SpacingSingle()
{
    // Single spacing is set as 0, not as one line of 0x10000.
    return SetParagraph("Spacing 1", kMQUndoSpacing, MQParagraphDesc::MakeSpacing(0));
}

bool MQTelaCmdHandler::SpacingOneAndHalf()
{
    return SetParagraph("Spacing 1.5", kMQUndoSpacing, MQParagraphDesc::MakeSpacing(kOneAndHalfLines));
}

bool MQTelaCmdHandler::SpacingDouble()
{
    return SetParagraph("Spacing 2", kMQUndoSpacing, MQParagraphDesc::MakeSpacing(kTwoLines));
}

bool MQTelaCmdHandler::LeadingVeryTight()
{
    return SetParagraph("Leading Very Tight", kMQUndoLeading, MQParagraphDesc::MakeLeading(-2));
}

bool MQTelaCmdHandler::LeadingTight()
{
    return SetParagraph("Leading Tight", kMQUndoLeading, MQParagraphDesc::MakeLeading(-1));
}

bool MQTelaCmdHandler::LeadingRegular()
{
    return SetParagraph("Leading Regular", kMQUndoLeading, MQParagraphDesc::MakeLeading(0));
}

bool MQTelaCmdHandler::LeadingLoose()
{
    return SetParagraph("Leading Loose", kMQUndoLeading, MQParagraphDesc::MakeLeading(1));
}

bool MQTelaCmdHandler::SetFont(std::int32_t undoType, const MQFontDesc& desc)
{
    // This test also covers a missing text, so the lines below can use the pointer.
    if (IsTextReadOnly())
        return false;
    MQUndoGroup group(mText, undoType, false);
    mText->SetFontDesc(desc, MQSelectionRangeSpec(), true);
    return true;
}

bool MQTelaCmdHandler::ApplyFontName(const std::string& name)
{
    return SetFont(kMQUndoFontName, MQFontDesc::FromName(name));
}

// The clamp holds for every caller, not just the dialog: a parsed size of 250 becomes 200 and one
// of -4 becomes 1.
bool MQTelaCmdHandler::ApplyFontSize(const std::string& size)
{
    // A size of 0 would make the text vanish: what does not parse takes the smallest size.
    return SetFont(kMQUndoFontSize, MQFontDesc::FromSize(std::clamp<std::int32_t>(StringToInt(size), 1, kMaxFontSize)));
}

bool MQTelaCmdHandler::ApplyTextColor(const MQColor& color)
{
    return SetFont(kMQUndoTextColor, MQFontDesc::FromTextColor(color));
}

bool MQTelaCmdHandler::ApplyHighlightColor(const MQColor& color)
{
    // Highlighting shares the undo kind of the text colour.
    return SetFont(kMQUndoTextColor, MQFontDesc::FromBackgroundColor(color));
}

bool MQTelaCmdHandler::SetFontSize(const std::string& size)
{
    // ApplyFontSize makes this test again, but it has to come first here so that a refused command
    // is not counted as used.
    if (IsTextReadOnly())
        return false;
    SendUsageEvent("Size");
    return ApplyFontSize(size);
}

bool MQTelaCmdHandler::ChooseFont()
{
    if (IsTextReadOnly())
        return false;
    SendUsageEvent("Font Dialog");
    // The dialog runs before the undo group opens, so cancelling leaves no undo step behind. The
    // usage event has been sent by then in either case.
    const std::optional<MQFontDesc> chosen = RunFontDialog(SelectionFontDesc(), true);
    if (!chosen)
        return false;
    MQUndoGroup group(mText, kMQUndoFontName, false);
    // Declared after the group and so destroyed before it: drawing is given back first, then the
    // undo group closes.
    const NoDrawScope noDraw(*mText, 0);
    mText->SetFontDesc(*chosen, MQSelectionRangeSpec(), true);
    return true;
}

bool MQTelaCmdHandler::ChooseOtherFontSize()
{
    if (IsTextReadOnly())
        return false;
    const MQFontDesc current = SelectionFontDesc();
    // A selection of mixed sizes has no single size to offer, so the field starts empty.
    const std::string value = current.IsSizeValid() ? IntToString(current.GetSize()) : std::string();
    NumberRangeFilter filter({1, kMaxFontSize});
    const MQInputResult result = ShowInputDialog("Size", "&Size:", value, "OK", filter);
    if (result.GetButton() != MQInputResult::kConfirmed)
        return false;
    // Going back through the string form reuses the read-only test, the usage event and the clamp
    // of SetFontSize.
    return SetFontSize(IntToString(result.GetInt()));
}

bool MQTelaCmdHandler::ToggleStyle(std::uint32_t styleBit)
{
    if (IsTextReadOnly())
        return false;
    if (const char* event = StyleEvent(styleBit))
        SendUsageEvent(event);
    // Bit 0 resets the whole style to plain. Otherwise the change names just the one bit: with
    // bold and italic on, toggling 0x1 asks for bold to be cleared and does not mention italic.
    MQFontDesc change;
    if (styleBit == 0)
        change = MQFontDesc::FromStyle(0);
    else if ((SelectionFontDesc().GetStyle() & styleBit) != 0)
        change = MQFontDesc::ClearStyleMask(styleBit);
    else
        change = MQFontDesc::FromStyleMask(styleBit);
    return SetFont(kMQUndoFontStyle, change);
}

bool MQTelaCmdHandler::ToggleCase()
{
    if (IsTextReadOnly())
        return false;
    SendUsageEvent("tOGGLE cASE");
    const MQRange selection = mText->ResolveRange(MQSelectionRangeSpec());
    // A bare caret has no letters to swap, so the command ends here, after its usage event but
    // before any undo group opens.
    if (selection.start >= selection.end)
        return false;
    // Outside the group's scope, so that the undo step is closed before drawing resumes.
    const NoDrawScope noDraw(*mText, 1);
    {
        MQUndoGroup group(mText, kMQUndoToggleCase, false);
        // The selection's own format goes back over it first so that the
        // paste below restores it as one recorded change.
        mText->SetFontDesc(mText->GetFontDesc(MQSelectionRangeSpec()), MQSelectionRangeSpec(), true);
        // The letters are swapped in a separate copy; the text itself receives them in the single
        // paste at the end.
        const std::unique_ptr<MQTelaText> copy = mText->CopyRange(MQSelectionRangeSpec());
        const std::int32_t length = copy->GetTextLength();
        for (std::int32_t i = 0; i < length; ++i) {
            // Unsigned, because Mac Roman has letters above 127 that would be negative in a signed
            // char: 0x8A is a small a with diaeresis, and its capital is 0x80.
            const auto byte = static_cast<unsigned char>(copy->GetCharAt(i));
            if (!MQMacRoman::IsLetter(byte))
                continue;
            const unsigned char swapped = MQMacRoman::IsUpper(byte) ? MQMacRoman::ToLower(byte)
                                                                    : MQMacRoman::ToUpper(byte);
            // One character takes the place of one, so the index and the length read before the
            // loop stay right. A letter that the conversion leaves unchanged is skipped, which
            // spares a needless edit.
            if (swapped != byte)
                copy->InsertTextAt(MQString(std::string(1, static_cast<char>(swapped))), MQRangeSpec(i, i + 1), true,
                                   0);
        }
        mText->PasteText(*copy, MQSelectionRangeSpec());
    }
    return true;
}

bool MQTelaCmdHandler::TogglePageBreak()
{
    if (IsTextReadOnly())
        return false;
    SendUsageEvent("Page Break");
    const MQRange selection = mText->ResolveRange(MQSelectionRangeSpec());
    // Read before the change, from the same paragraph that is then set, so that a second call
    // undoes the first.
    const bool newPage = StartsNewPage();
    {
        MQUndoGroup group(mText, kMQUndoPageBreak, false);
        mText->SetParagraphDesc(MQParagraphDesc::MakeNewPage(!newPage), MQRangeSpec(selection.start));
    }
    // Adding or removing a break can move the text after it, so the selection is brought into view
    // once the change is complete.
    mText->ScrollToRange(1, MQSelectionRangeSpec());
    return true;
}

bool MQTelaCmdHandler::SetSpaceBefore(std::int32_t lines)
{
    if (IsTextReadOnly())
        return false;
    // Only 0 to 3 have an event of their own; a larger number from the dialog is covered by the
    // event sent there.
    if (lines >= 0 && lines <= 3)
        SendUsageEvent("Space Before " + IntToString(lines));
    const MQRange selection = mText->ResolveRange(MQSelectionRangeSpec());
    {
        MQUndoGroup group(mText, kMQUndoSpaceBefore, false);
        // Only the paragraph at the selection's start changes, even when several are selected. A
        // request for 40 lines sets 30, and a negative one sets 0.
        mText->SetSpaceBeforeLines(std::clamp<std::int32_t>(lines, 0, kMaxSpaceBeforeLines),
                                   MQRangeSpec(selection.start));
    }
    PostTextChanged();
    return true;
}

bool MQTelaCmdHandler::ChooseOtherSpaceBefore()
{
    if (IsTextReadOnly())
        return false;
    SendUsageEvent("Space Before Other");
    NumberRangeFilter filter({0, kMaxSpaceBeforeLines});
    const MQInputResult result = ShowInputDialog("Lines of space before", "Space Before",
                                                 IntToString(mText->GetSpaceBeforeLines(MQSelectionRangeSpec())),
                                                 "OK", filter);
    if (result.GetButton() != MQInputResult::kConfirmed)
        return false;
    // A confirmed value of 0 to 3 sends a second usage event from SetSpaceBefore, after the one
    // for the dialog.
    return SetSpaceBefore(result.GetInt());
}

bool MQTelaCmdHandler::Copy()
{
    // Copying leaves the text as it is, so a read-only text is not refused.
    return mText && mText->CopySelectionToClipboard();
}

bool MQTelaCmdHandler::Cut()
{
    return mText && mText->CutSelectionToClipboard();
}

bool MQTelaCmdHandler::Paste()
{
    // The test on the left is true for a missing text, so the call on the right is reached only
    // with a valid pointer.
    return !IsTextReadOnly() && mText->PasteFromClipboard();
}

bool MQTelaCmdHandler::PastePlainText()
{
    return !IsTextReadOnly() && mText->PastePlainTextFromClipboard();
}

bool MQTelaCmdHandler::Clear(const MQRangeSpec& range)
{
    if (IsTextReadOnly())
        return false;
    // Clear shares the undo kind (and title) of deleting a word.
    MQUndoGroup group(mText, kMQUndoDeleteWord, false);
    // The given range is wrapped in a smart extension, so what gets deleted is what that extension
    // resolves to, not necessarily the bare range.
    mText->DeleteRange(MQSmartExtendRangeSpec(range, false));
    return true;
}

// ---- Update operations.

bool MQTelaCmdHandler::Enabled(const MQCommandUIObject& item, bool enabled) const
{
    // The result says whether there is a text to read, not whether the item was enabled. An item
    // greyed out for a read-only text therefore still gets its check mark from the caller, while
    // without a text the mark is cleared here.
    item.SetEnabled(mText != nullptr && enabled);
    if (!mText)
        item.SetChecked(false);
    return mText != nullptr;
}

void MQTelaCmdHandler::UpdateInvisibles(const MQCommandUIObject& item)
{
    if (Enabled(item, true))
        item.SetTitle(mText->IsShowInvisibles() ? "Hide Invisibles" : "Show Invisibles");
}

void MQTelaCmdHandler::UpdateAlignment(const MQCommandUIObject& item, std::int32_t value)
{
    if (!Enabled(item, true))
        return;
    const MQParagraphDesc desc = SelectionParagraphDesc();
    // A selection of mixed alignments has no valid value, so none of the alignment items is
    // checked; spacing and leading work the same way.
    item.SetChecked(desc.IsAlignmentValid() && desc.GetAlignment() == value);
}

void MQTelaCmdHandler::UpdateSpacing(const MQCommandUIObject& item, std::int32_t value)
{
    if (!Enabled(item, true))
        return;
    const MQParagraphDesc desc = SelectionParagraphDesc();
    item.SetChecked(desc.IsSpacingValid() && desc.GetSpacing() == value);
}

void MQTelaCmdHandler::UpdateLeading(const MQCommandUIObject& item, std::int32_t value)
{
    if (!Enabled(item, true))
        return;
    const MQParagraphDesc desc = SelectionParagraphDesc();
    item.SetChecked(desc.IsLeadingValid() && desc.GetLeading() == value);
}

void MQTelaCmdHandler::UpdateFontName(const MQCommandUIObject& item, const std::string& name)
{
    if (!Enabled(item, !IsTextReadOnly()))
        return;
    const MQFontDesc desc = SelectionFontDesc();
    // The name counts only when the measured part of the selection has one font throughout.
    item.SetChecked(desc.IsFontValid() && desc.GetName() == name);
}

void MQTelaCmdHandler::UpdateFontSize(const MQCommandUIObject& item, std::int32_t size)
{
    if (!Enabled(item, !IsTextReadOnly()))
        return;
    const MQFontDesc desc = SelectionFontDesc();
    item.SetChecked(desc.IsSizeValid() && desc.GetSize() == size);
}

void MQTelaCmdHandler::UpdateStyle(const MQCommandUIObject& item, std::uint32_t styleBit)
{
    if (!Enabled(item, !IsTextReadOnly()))
        return;
    const MQFontDesc desc = SelectionFontDesc();
    // Plain needs every style bit to be both known and off. If half the selection is bold, the
    // bold bit is not valid, and neither Plain nor Bold is checked.
    if (styleBit == 0)
        item.SetChecked(desc.GetStyle() == 0
                        && (desc.GetValidStyles() & MQFontDesc::kAllStyles) == MQFontDesc::kAllStyles);
    else
        item.SetChecked((desc.GetValidStyles() & styleBit) != 0 && (desc.GetStyle() & styleBit) != 0);
}

void MQTelaCmdHandler::UpdateTextColor(const MQCommandUIObject& item, const MQColor& color)
{
    if (!Enabled(item, true))
        return;
    const MQFontDesc desc = SelectionFontDesc();
    item.SetChecked(desc.IsSizeValid() && desc.GetTextColor() == color);
}

void MQTelaCmdHandler::UpdateHighlightColor(const MQCommandUIObject& item, const MQColor& color)
{
    if (!Enabled(item, true))
        return;
    const MQFontDesc desc = SelectionFontDesc();
    item.SetChecked(desc.IsSizeValid() && desc.GetBackgroundColor() == color);
}

void MQTelaCmdHandler::UpdatePageBreak(const MQCommandUIObject& item)
{
    // Shows the state of the paragraph at the selection's start, the one TogglePageBreak acts on.
    if (Enabled(item, true))
        item.SetChecked(StartsNewPage());
}

void MQTelaCmdHandler::UpdateSpaceBefore(const MQCommandUIObject& item, std::int32_t lines)
{
    if (!Enabled(item, true))
        return;
    // The number of lines is compared only if the selection agrees on it; a mixed selection marks
    // none of the numbered items.
    item.SetSelected(SelectionParagraphDesc().IsSpaceBeforeValid()
                     && mText->GetSpaceBeforeLines(MQSelectionRangeSpec()) == lines);
}

void MQTelaCmdHandler::UpdateOtherSpaceBefore(const MQCommandUIObject& item)
{
    if (!Enabled(item, true))
        return;
    // Takes what the items for 0 to 3 lines cannot show: a mixed selection, or a value such as 4.
    // At 3 it stays unchecked.
    item.SetChecked(!SelectionParagraphDesc().IsSpaceBeforeValid()
                    || mText->GetSpaceBeforeLines(MQSelectionRangeSpec()) > 3);
}

void MQTelaCmdHandler::EnableOnRange(const MQCommandUIObject& item)
{
    // A caret has equal start and end and so disables the item. Without a text the second half is
    // not evaluated, which keeps the null pointer from being used.
    const bool range = mText && mText->ResolveRange(MQSelectionRangeSpec()).start
                                    < mText->ResolveRange(MQSelectionRangeSpec()).end;
    Enabled(item, range);
}

void MQTelaCmdHandler::EnableIfWritable(const MQCommandUIObject& item)
{
    // A missing text reads as read-only, so it disables the item as well.
    Enabled(item, !IsTextReadOnly());
}

void MQTelaCmdHandler::EnableIfWritableRange(const MQCommandUIObject& item)
{
    const bool range = mText && mText->ResolveRange(MQSelectionRangeSpec()).start
                                    < mText->ResolveRange(MQSelectionRangeSpec()).end;
    // Both conditions are needed: a selection in a read-only text and a caret in a writable one
    // each leave the item disabled.
    Enabled(item, !IsTextReadOnly() && range);
}

void MQTelaCmdHandler::EnableAlways(const MQCommandUIObject& item)
{
    // Still disabled without a text, since Enabled adds that condition itself.
    Enabled(item, true);
}
