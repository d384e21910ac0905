/*
 * Works out where the caret or the moving end of a selection goes for words, paragraphs, display
 * lines, pages and the ends of the text. The Handle methods return false without a text; otherwise
 * they compute a target offset with shared helpers that resolve range specs against the text.
 * Navigators pass the offset to CaretTo, which selects through the pane; extenders turn it into a
 * distance for the text. Page moves scroll first and then look for the offset at the caret's place
 * in the view.
 */
#include "Common/Editor/MQTextNavigatorImp.h"

#include "Common/Editor/MQTextPane.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQScrollable.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextInterface.h"

#include "Common/Foundation/MQMacRoman.h"

namespace {

constexpr unsigned char kApostrophe = 39;
constexpr unsigned char kReturnByte = 13;
constexpr unsigned char kOpenDoubleQuote = 210;
constexpr unsigned char kCloseDoubleQuote = 211;
constexpr unsigned char kOpenSingleQuote = 212;
constexpr unsigned char kCloseSingleQuote = 213;

// Scroll codes of MQScrollable::ScrollByUnits.
constexpr int kScrollViewDown = 3;
constexpr int kScrollViewUp = 4;

} // namespace

// ---- Shared reference points.

MQTextInterface* MQTextNavigatorImp::GetText() const
{
    return mPane != nullptr ? mPane->GetTextInterface() : nullptr;
}

MQRange MQTextNavigatorImp::Resolve(const MQRangeSpec& range) const
{
    MQTextInterface* text = GetText();
    // Without a text a range reads as 0 to 0, so offset 0 would pass for both ends of the
    // document; callers test GetText first.
    return text != nullptr ? text->ResolveRange(range) : MQRange{0, 0};
}

bool MQTextNavigatorImp::IsPunctuationAt(std::int32_t offset) const
{
    MQTextInterface* text = GetText();
    if (text == nullptr)
        return false;
    // Unsigned, because the curly quotes lie above 127 and would be negative in a signed char.
    // Single quotes are ruled out before the table is asked, so the apostrophe in don't is no
    // punctuation.
    const auto c = static_cast<unsigned char>(text->GetCharAt(offset));
    if (c == kApostrophe || c == kOpenSingleQuote || c == kCloseSingleQuote)
        return false;
    if (c == kOpenDoubleQuote || c == kCloseDoubleQuote)
        return true;
    return MQMacRoman::IsPunct(c);
}

bool MQTextNavigatorImp::IsSpaceAt(std::int32_t offset) const
{
    MQTextInterface* text = GetText();
    if (text == nullptr)
        return false;
    const auto c = static_cast<unsigned char>(text->GetCharAt(offset));
    // A Return is not a blank here, so a walk over blanks stops at the paragraph's edge.
    return c != kReturnByte && MQMacRoman::IsSpace(c);
}

std::int32_t MQTextNavigatorImp::DocumentStart() const
{
    return Resolve(MQDocumentRangeSpec()).start;
}

std::int32_t MQTextNavigatorImp::DocumentEnd() const
{
    return Resolve(MQDocumentRangeSpec()).end;
}

bool MQTextNavigatorImp::IsAtDocumentStart(std::int32_t offset) const
{
    return offset == DocumentStart();
}

bool MQTextNavigatorImp::IsAtDocumentEnd(std::int32_t offset) const
{
    return offset == DocumentEnd();
}

MQRange MQTextNavigatorImp::ParagraphAt(std::int32_t offset) const
{
    // The handlers below take the end as lying before the closing Return and the next paragraph as
    // starting one further: in ab, Return, cd the paragraphs are 0 to 2 and 3 to 5.
    return Resolve(MQParagraphRangeSpec(1, MQRangeSpec(offset)));
}

bool MQTextNavigatorImp::IsAtParagraphStart(std::int32_t offset) const
{
    return ParagraphAt(offset).start == offset;
}

bool MQTextNavigatorImp::IsAtParagraphEnd(std::int32_t offset) const
{
    return ParagraphAt(offset).end == offset;
}

std::int32_t MQTextNavigatorImp::SelectionStart() const
{
    return Resolve(MQSelectionRangeSpec()).start;
}

std::int32_t MQTextNavigatorImp::MovingEnd() const
{
    // The end that ExtendSelectionBy moves. It can lie before the anchor, so extenders measure
    // from here and not from SelectionStart.
    return Resolve(MQAnchoredRangeSpec(1)).start;
}

void MQTextNavigatorImp::SelectAndShow(const MQRangeSpec& range)
{
    if (mPane == nullptr)
        return;
    mPane->SetSelection(range, true);
    mPane->ScrollToSelection();
}

void MQTextNavigatorImp::CaretTo(std::int32_t offset)
{
    SelectAndShow(MQRangeSpec(offset));
}

void MQTextNavigatorImp::ExtendBy(std::int32_t delta)
{
    MQTextInterface* text = GetText();
    if (text == nullptr)
        return;
    // Goes to the text and not through the pane's SetSelection, so a display's cache catches up in
    // the CheckSelection that DispatchKeyEvent runs after the handler.
    text->ExtendSelectionBy(delta, 1);
    mPane->ScrollToSelection();
}

void MQTextNavigatorImp::ExtendTo(std::int32_t offset)
{
    ExtendBy(offset - MovingEnd());
}

// ---- Words.

std::int32_t MQNextWordNavigator::WordEndAt(std::int32_t offset) const
{
    return Resolve(MQWordRangeSpec(MQRangeSpec(offset), false)).end;
}

std::int32_t MQNextWordNavigator::NextStop(std::int32_t offset) const
{
    const std::int32_t end = DocumentEnd();
    if (offset != end && IsAtParagraphEnd(offset))
        return offset + 1;
    // From 0 in "one two" the word ends at 3 and the blank is skipped, which gives 4. An r equal
    // to the offset means no word lies ahead here, and a punctuation run is tried instead.
    std::int32_t r = WordEndAt(offset);
    // A run of punctuation counts as one step.
    if (r == offset) {
        while (r != end && IsPunctuationAt(r))
            ++r;
    }
    while (r != end && IsSpaceAt(r) && !IsAtParagraphEnd(r))
        ++r;
    return r;
}

bool MQNextWordStartNavigator::Handle()
{
    if (GetText() == nullptr)
        return false;
    CaretTo(MQNextWordNavigator::NextStop(SelectionStart()));
    return true;
}

std::int32_t MQNextWordEndNavigator::NextStop(std::int32_t offset) const
{
    // The qualified call is needed: a plain NextStop would call this method again without end. A
    // stop at a paragraph's end is moved over the Return, so that NextWordEnd looks for its word
    // in the next paragraph.
    const std::int32_t r = MQNextWordNavigator::NextStop(offset);
    if (r != DocumentEnd() && IsAtParagraphEnd(r))
        return r + 1;
    return r;
}

std::int32_t MQNextWordEndNavigator::NextWordEnd() const
{
    std::int32_t a = MovingEnd();
    // Inside a word its own end is the answer; at a word's end the walk goes to the next stop
    // first. In "one two", 1 gives 3, and 3 goes by way of 4 to 7.
    if (WordEndAt(a) == a)
        a = NextStop(a);
    return WordEndAt(a);
}

bool MQNextWordEndNavigator::Handle()
{
    if (GetText() == nullptr)
        return false;
    CaretTo(NextWordEnd());
    return true;
}

bool MQNextWordStartSelectionExtender::Handle()
{
    if (GetText() == nullptr)
        return false;
    ExtendTo(MQNextWordNavigator::NextStop(MovingEnd()));
    return true;
}

bool MQNextWordEndSelectionExtender::Handle()
{
    if (GetText() == nullptr)
        return false;
    ExtendTo(NextWordEnd());
    return true;
}

std::int32_t MQPreviousWordNavigator::WordStartAt(std::int32_t offset) const
{
    return Resolve(MQWordRangeSpec(MQRangeSpec(offset), false)).start;
}

std::int32_t MQPreviousWordNavigator::PreviousWordStart() const
{
    std::int32_t a = MovingEnd();
    // Crossing a Return is a step of its own: from 3 in ab, Return, cd this gives 2, the end of
    // the paragraph above.
    if (IsAtParagraphStart(a) && !IsAtDocumentStart(a))
        return a - 1;
    // The character before the position is tested, hence a - 1. In "one two", 4 goes back over the
    // blank to 3 and then to the word's start at 0. A punctuation run is passed as a whole: from 5
    // in "ab..." the result is 2.
    while (!IsAtDocumentStart(a) && IsSpaceAt(a - 1)) {
        if (IsAtParagraphStart(a))
            break;
        --a;
    }
    if (IsAtDocumentStart(a) || !IsPunctuationAt(a - 1))
        return IsAtParagraphStart(a) ? a : WordStartAt(a);
    while (!IsAtDocumentStart(a) && IsPunctuationAt(a - 1))
        --a;
    return a;
}

bool MQPreviousWordNavigator::Handle()
{
    if (GetText() == nullptr)
        return false;
    CaretTo(PreviousWordStart());
    return true;
}

bool MQPreviousWordSelectionExtender::Handle()
{
    if (GetText() == nullptr)
        return false;
    ExtendTo(PreviousWordStart());
    return true;
}

// ---- Paragraphs.

bool MQPreviousParagraphNavigator::Handle()
{
    if (GetText() == nullptr)
        return false;
    const std::int32_t a = SelectionStart();
    // Here the key counts as not handled, whereas the extender below returns true and moves by 0.
    if (IsAtDocumentStart(a))
        return false;
    // From 4 in ab, Return, cd the caret goes to 3, its own paragraph's start; from 3 it steps
    // over the Return and lands on 0.
    const std::int32_t p = IsAtParagraphStart(a) ? a - 1 : a;
    CaretTo(ParagraphAt(p).start);
    return true;
}

bool MQPreviousParagraphSelectionExtender::Handle()
{
    if (GetText() == nullptr)
        return false;
    const std::int32_t a = MovingEnd();
    const std::int32_t b = IsAtParagraphStart(a) && !IsAtDocumentStart(a) ? a - 1 : a;
    ExtendTo(ParagraphAt(b).start);
    return true;
}

bool MQNextParagraphNavigator::Handle()
{
    if (GetText() == nullptr)
        return false;
    const std::int32_t e = ParagraphAt(SelectionStart()).end;
    // The last paragraph has no successor, so the caret goes to its end; e + 1 would lie past the
    // text.
    CaretTo(IsAtDocumentEnd(e) ? e : ParagraphAt(e + 1).start);
    return true;
}

bool MQNextParagraphSelectionExtender::Handle()
{
    if (GetText() == nullptr)
        return false;
    const std::int32_t a = MovingEnd();
    const std::int32_t e = ParagraphAt(a).end;
    ExtendBy(IsAtDocumentEnd(e) ? e - a : e + 1 - a);
    return true;
}

bool MQNextParagraphEndNavigator::Handle()
{
    if (GetText() == nullptr)
        return false;
    const std::int32_t a = SelectionStart();
    if (IsAtDocumentEnd(a))
        return false;
    // Without the step over the Return a repeated key would stay put: from 2 in ab, Return, cd the
    // caret goes on to 5.
    CaretTo(ParagraphAt(IsAtParagraphEnd(a) ? a + 1 : a).end);
    return true;
}

bool MQNextParagraphEndSelectionExtender::Handle()
{
    if (GetText() == nullptr)
        return false;
    const std::int32_t a = MovingEnd();
    const std::int32_t b = IsAtParagraphEnd(a) && !IsAtDocumentEnd(a) ? a + 1 : a;
    ExtendTo(ParagraphAt(b).end);
    return true;
}

// ---- Display lines.

bool MQLineStartNavigator::Handle()
{
    if (GetText() == nullptr)
        return false;
    CaretTo(Resolve(MQLineRangeSpec(MQSelectionRangeSpec())).start);
    return true;
}

bool MQLineEndNavigator::Handle()
{
    if (GetText() == nullptr)
        return false;
    CaretTo(Resolve(MQLineRangeSpec(MQSelectionRangeSpec())).end);
    return true;
}

bool MQStartOfLineSelectionExtender::Handle()
{
    if (GetText() == nullptr)
        return false;
    // Takes the line of the moving end, not of the selection, which may span several lines.
    ExtendTo(Resolve(MQLineRangeSpec(MQRangeSpec(MovingEnd()))).start);
    return true;
}

bool MQEndOfLineSelectionExtender::Handle()
{
    if (GetText() == nullptr)
        return false;
    ExtendTo(Resolve(MQLineRangeSpec(MQRangeSpec(MovingEnd()))).end);
    return true;
}

// ---- The ends of the text.

bool MQDocStartNavigator::Handle()
{
    if (GetText() == nullptr)
        return false;
    CaretTo(DocumentStart());
    return true;
}

bool MQDocEndNavigator::Handle()
{
    if (GetText() == nullptr)
        return false;
    CaretTo(DocumentEnd());
    return true;
}

bool MQDocStartSelectionExtender::Handle()
{
    if (GetText() == nullptr)
        return false;
    ExtendTo(DocumentStart());
    return true;
}

bool MQDocEndSelectionExtender::Handle()
{
    if (GetText() == nullptr)
        return false;
    ExtendTo(DocumentEnd());
    return true;
}

// ---- Pages.

void MQPageUpDownNavigator::Navigate()
{
    // Must come first: the visible rectangle and range below are those after the scroll, while the
    // caret still has its old offset. If the text is no MQTelaText, the view scrolls and the caret
    // stays.
    ScrollPage();
    auto* text = dynamic_cast<MQTelaText*>(GetText());
    if (text == nullptr)
        return;
    const MQRect view = text->GetVisibleRect();
    // The middle of the caret's line, so that the point never falls on the
    // boundary between two lines.
    const MQRect caret = text->GetDefaultCharRect(MQTextPosition(MovingEnd()));
    MQPoint point{caret.origin.x, caret.origin.y + caret.size.height / 2};
    const std::int32_t a = Resolve(MQRectangleRangeSpec(MQRect(point.x, point.y, 0, 0))).start;
    const MQRange shown = Resolve(MQVisibleRangeSpec());
    // A caret left above the view moves down by the view's height, one left below moves up, and
    // one still in view keeps its line. With a height of 300, y 46 becomes 346; x is unchanged.
    if (a < shown.start)
        point.y += view.size.height;
    else if (a > shown.end)
        point.y -= view.size.height;
    MoveCaretTo(Resolve(MQRectangleRangeSpec(MQRect(point.x, point.y, 0, 0))).start);
}

bool MQPageUpDownNavigator::PageUp()
{
    MQScrollable* scrollable = GetPane() != nullptr ? GetPane()->GetScrollable() : nullptr;
    if (GetText() == nullptr || scrollable == nullptr)
        return false;
    // At the top there is nothing left to scroll, so the key takes the caret to the document's
    // start; PageDown mirrors this at the bottom.
    if (scrollable->GetScrollValues().y != 0)
        Navigate();
    else
        MoveCaretTo(DocumentStart());
    return true;
}

bool MQPageUpDownNavigator::PageDown()
{
    MQScrollable* scrollable = GetPane() != nullptr ? GetPane()->GetScrollable() : nullptr;
    if (GetText() == nullptr || scrollable == nullptr)
        return false;
    if (scrollable->GetScrollValues().y != scrollable->GetScrollMaxima().y)
        Navigate();
    else
        MoveCaretTo(DocumentEnd());
    return true;
}

void MQPreviousPageNavigator::ScrollPage()
{
    GetPane()->Scroll(0, kScrollViewUp);
}

void MQPreviousPageNavigator::MoveCaretTo(std::int32_t offset)
{
    // Leaves out the ScrollToSelection that CaretTo adds, since the page has already been
    // scrolled.
    GetPane()->SetSelection(MQRangeSpec(offset), true);
}

void MQNextPageNavigator::ScrollPage()
{
    GetPane()->Scroll(0, kScrollViewDown);
}

void MQNextPageNavigator::MoveCaretTo(std::int32_t offset)
{
    GetPane()->SetSelection(MQRangeSpec(offset), true);
}

void MQPreviousPageSelectionExtender::ScrollPage()
{
    GetPane()->Scroll(0, kScrollViewUp);
}

void MQNextPageSelectionExtender::ScrollPage()
{
    GetPane()->Scroll(0, kScrollViewDown);
}
