// The paragraph pass, the word passes and the marked runs of a comparison.
#include "Common/Reports/MQCompareDocument.h"

#include "Common/Reports/MQCommonSubsequence.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQProgressDialog.h"

#include <iostream>

namespace {

// "Additional Strings": the window's message (the message window of the
// dialog factory has no title of its own, so 427 is not shown), the
// paragraph pass, an unmatched word stretch.
constexpr std::int32_t kProgressMessage = 432;
constexpr std::int32_t kParagraphPassCaption = 429;
constexpr std::int32_t kWordStretchCaption = 431;

constexpr std::uint32_t kStrikeout = 0x800;

// Collapses the dual dialogues a comparison expanded, however it ends.
class ExpandedDualDialogues {
public:
    // Expanding changes the texts, so it has to come before any offsets are taken from them. The
    // scripts are held by reference and must outlive this object.
    ExpandedDualDialogues(MQScript& first, MQScript& second) : mFirst(first), mSecond(second)
    {
        mFirst.GetText().ExpandDualDialogues();
        mSecond.GetText().ExpandDualDialogues();
    }
    // A copy would collapse the dialogues a second time.
    ExpandedDualDialogues(const ExpandedDualDialogues&) = delete;
    ExpandedDualDialogues& operator=(const ExpandedDualDialogues&) = delete;
    ~ExpandedDualDialogues()
    {
        // Each script has its own try, so a failure in the first does not keep the second from
        // being collapsed, and no such failure leaves the destructor.
        for (MQScript* script : {&mFirst, &mSecond}) {
            try {
                script->GetText().CollapseDualDialogues();
            } catch (const std::exception& e) {
                // The positions not rebuilt stay recorded for the next collapse.
                std::cerr << "The dual dialogues could not all be rebuilt: " << e.what() << '\n';
            }
        }
    }

private:
    MQScript& mFirst;
    MQScript& mSecond;
};

// Moves x to the first element equal to *common, or to the end if common is null or nothing equals
// it. The equality has to hold across sides: Diff marks the matched elements of the first sequence
// as common but not those of the second.
template <class Iterator, class Element>
void AdvanceToMatch(Iterator& x, const Element* common, Iterator end)
{
    if (common == nullptr) {
        x = end;
        return;
    }
    while (x != end && !(*x == *common))
        ++x;
}

} // namespace

MQCompareDocument::MQCompareDocument(MQScript* first, MQScript* second, MQSPText* output)
    : mFirst(first), mSecond(second), mOutput(output)
{
    // Without a dialog factory there is no window; the comparison then runs without captions and
    // cannot be cancelled.
    if (MQDialogFactory* factory = MQDialogFactory::GetInstance())
        mProgress = factory->NewProgressDialogWithMessage(MQString(AdditionalString(kProgressMessage)), false, {});
    if (mOutput != nullptr)
        mOutput->SetComparisonResult(true);
}

MQCompareDocument::~MQCompareDocument() = default;

void MQCompareDocument::SetCaption(const MQString& text)
{
    if (mProgress)
        mProgress->ShowMessage(text);
}

bool MQCompareDocument::IsCancelled() { return mProgress && mProgress->WasCancelled(); }

MQString MQCompareDocument::GetPassCaption() const
{
    return mPass == 1 ? MQString(AdditionalString(kParagraphPassCaption)) : MQString();
}

// Answers false on a cancel and throws if a script or the output is null. Paragraphs are compared
// first, and only the stretches where both scripts differ go on to a comparison by words.
bool MQCompareDocument::Compare()
{
    if (mFirst == nullptr || mSecond == nullptr || mOutput == nullptr)
        throw MQException("A comparison needs two scripts and an output.");
    mOutput->BeginNoDraw();
    // A failure leaves the output drawn again for the caller to discard; a
    // cancel leaves it undrawn.
    struct Drawing {
        MQSPText* output;
        bool suspended = true;
        ~Drawing()
        {
            if (suspended)
                output->EndNoDraw(0);
        }
    } drawing{mOutput};
    MergeElements();
    // Declared after the drawing guard, so on a failure the scripts are collapsed before the
    // output is drawn again. Offsets in the sequences below, and those CopyRun takes from them,
    // hold only while the dialogues stay expanded.
    const ExpandedDualDialogues expanded(*mFirst, *mSecond);

    MQParagraphSequence first;
    BuildParagraphSequence(*mFirst, first, 0, mFirst->GetText().GetTextLength(), MQSequenceElement::kFirst);
    if (IsCancelled()) {
        drawing.suspended = false;
        return false;
    }
    MQParagraphSequence second;
    BuildParagraphSequence(*mSecond, second, 0, mSecond->GetText().GetTextLength(), MQSequenceElement::kSecond);
    mCounts.paragraphs = first.size() + second.size();
    if (IsCancelled() || !Diff(first, second, 1)) {
        // The common text still held back is written on a cancel too, so the partial output has
        // every run found so far.
        FlushCommon();
        drawing.suspended = false;
        return false;
    }
    // Has to come before the length is read: if the scripts end alike, their last common run is
    // still pending and not in the output.
    FlushCommon();
    // The last run ended a script, so a carriage return followed it.
    if (const std::int32_t length = mOutput->GetTextLength(); length > 0)
        mOutput->DeleteRange(MQRangeSpec(length - 1, length));
    ClearCustomStyle();
    mOutput->SetSelection(MQRangeSpec(0), 0);
    mOutput->SetMoreContinued(mFirst->GetText().GetMoreContinued());
    // Cleared before drawing resumes, so the guard does not end the suspension a second time.
    drawing.suspended = false;
    mOutput->EndNoDraw(1);
    return true;
}

void MQCompareDocument::MergeElements()
{
    if (mOutput == nullptr || mFirst == nullptr || mSecond == nullptr)
        return;
    // The first script's elements come first and win where names agree; the second adds the names
    // still lacking. Action and Dialogue merged with Dialogue and Shot give Action, the first
    // script's Dialogue, and Shot. The search covers elements already added, so a name repeated in
    // the second script is added once.
    std::vector<MQElement> merged = mFirst->GetElements().GetItems();
    for (const MQElement& element : mSecond->GetElements().GetItems()) {
        bool found = false;
        for (std::size_t i = 0; i < merged.size() && !found; ++i)
            found = merged[i].GetName() == element.GetName();
        if (!found)
            merged.push_back(element);
    }
    ReplaceOutputElements(merged);
}

void MQCompareDocument::ReplaceOutputElements(const std::vector<MQElement>& elements)
{
    mOutput->GetScript()->GetElements().SetItems(elements);
}

void MQCompareDocument::ClearCustomStyle()
{
    MQFontDesc desc;
    desc.SetCustomStyle(0);
    mOutput->SetFontDesc(desc, MQDocumentRangeSpec(), false);
}

// Text of the second script alone turns blue, text of the first alone red and struck out, and
// every other kind black.
void MQCompareDocument::MarkRange(std::int32_t kind, std::int32_t start, std::int32_t end)
{
    MQFontDesc desc;
    desc.SetBackgroundColor(MQColor::kWhite);
    switch (kind) {
    case MQSequenceElement::kSecond:
        desc.SetTextColor(MQColor::kBlue);
        break;
    case MQSequenceElement::kFirst:
        desc.SetTextColor(MQColor::kRed);
        // Only the strikeout bit is valid: bold, italic and underline stay.
        desc.SetStyle(kStrikeout);
        break;
    default:
        desc.SetTextColor(MQColor::kBlack);
        break;
    }
    mOutput->SetFontDesc(desc, MQRangeSpec(start, end), false);
}

template <class Iterator>
void MQCompareDocument::AppendRun(Iterator begin, Iterator end, std::int32_t kind)
{
    // The run must not be empty, since its last element is read here. Callers test for that first.
    const auto& last = *std::prev(end);
    ++mCounts.runs;
    if (kind == MQSequenceElement::kCommon) {
        PendingCommon& pending = mPendingCommon;
        // Common runs are held back and joined while they touch, so paragraphs at 0 to 10 and 10
        // to 25 are copied once, as 0 to 25. Their offsets must be those of the first script,
        // which FlushCommon copies from. A run that ends the text is not extended, as it gets a
        // return of its own.
        if (pending.active && !pending.endsText && pending.end == begin->GetStart()) {
            pending.end = last.GetEnd();
            pending.endsText = last.EndsText();
            return;
        }
        FlushCommon();
        pending = {true, begin->GetStart(), last.GetEnd(), last.EndsText()};
        return;
    }
    // The common text held back stands before this run and has to reach the output first.
    FlushCommon();
    CopyRun(kind == MQSequenceElement::kSecond ? *mSecond : *mFirst, begin->GetStart(), last.GetEnd(), last.EndsText(),
            kind);
}

// Writes the held common run, if there is one. Calling it again without a new run does nothing, so
// it can be called wherever the output has to be up to date.
void MQCompareDocument::FlushCommon()
{
    if (!mPendingCommon.active)
        return;
    mPendingCommon.active = false;
    CopyRun(*mFirst, mPendingCommon.start, mPendingCommon.end, mPendingCommon.endsText, MQSequenceElement::kCommon);
}

void MQCompareDocument::CopyRun(MQScript& source, std::int32_t start, std::int32_t end, bool endsText,
                                std::int32_t kind)
{
    const std::unique_ptr<MQTelaText> copy = source.GetText().CopyRange(MQRangeSpec(start, end));
    const std::int32_t at = mOutput->GetTextLength();
    mOutput->InsertTextObject(*copy, at);
    // A run that ends its script's text still ends its paragraph; the
    // return takes the run's last character's look and the run's mark, not
    // whatever style the caret last had.
    if (endsText) {
        const std::int32_t length = mOutput->GetTextLength();
        mOutput->InsertTextAt(MQString("\r"), MQRangeSpec(length), true, 0);
        // An empty copy has no last character whose look the return could take.
        if (length > at)
            mOutput->SetFontDesc(mOutput->GetFontDesc(MQRangeSpec(length - 1, length)), MQRangeSpec(length, length + 1),
                                 false);
    }
    // The mark comes last and covers the added return, so the look just copied onto the return
    // cannot undo its colour.
    MarkRange(kind, at, mOutput->GetTextLength());
    ++mCounts.copies;
}

// Moves x up to the next common element and writes what it passed as one run. An empty gap writes
// nothing.
template <class Element>
void MQCompareDocument::AppendWordGap(typename std::vector<Element>::iterator& x, const Element* common,
                                      std::vector<Element>& sequence, std::int32_t kind)
{
    const auto from = x;
    SetCaption(MQString(AdditionalString(kWordStretchCaption)));
    AdvanceToMatch(x, common, sequence.end());
    if (x != from)
        AppendRun(from, x, kind);
}

// Handles what lies between two common elements and leaves a and b on the next one, or at their
// ends if common is null. The values d and e are the text offsets where the gap begins in each
// script. Answers false only when a comparison by words was cancelled.
template <class Element>
bool MQCompareDocument::CompareGap(std::vector<Element>& first, std::vector<Element>& second,
                                   typename std::vector<Element>::iterator& a,
                                   typename std::vector<Element>::iterator& b, const Element* common, std::int32_t d,
                                   std::int32_t e)
{
    // Words are not split further: the first script's stretch is written, then the second's.
    if (mPass != 1) {
        AppendWordGap(a, common, first, MQSequenceElement::kFirst);
        AppendWordGap(b, common, second, MQSequenceElement::kSecond);
        return true;
    }
    const auto fromA = a;
    const auto fromB = b;
    AdvanceToMatch(a, common, first.end());
    AdvanceToMatch(b, common, second.end());
    // The gap ends where the match starts, or at the last element's end if none is left. Reading
    // back() needs sequences that are not empty, which holds because Diff comes here only after
    // finding a common element.
    const std::int32_t f = a == first.end() ? first.back().GetEnd() : a->GetStart();
    const std::int32_t g = b == second.end() ? second.back().GetEnd() : b->GetStart();
    // Text on both sides is compared by words; text on one side only is a plain run. With 120 to
    // 180 in the first script and 100 to 100 in the second, the first's paragraphs are written as
    // removed.
    if (d < f && e < g)
        return CompareRangesByWords(d, f, e, g);
    if (d < f)
        AppendRun(fromA, a, MQSequenceElement::kFirst);
    if (e < g)
        AppendRun(fromB, b, MQSequenceElement::kSecond);
    return true;
}

// Pass 1 compares paragraphs and pass 2 words. The pass is kept in mPass, where CompareGap reads
// it to choose between a comparison by words and writing the gap.
template <class Element>
bool MQCompareDocument::Diff(std::vector<Element>& first, std::vector<Element>& second, std::int32_t pass)
{
    mPass = pass;
    SetCaption(GetPassCaption());
    const MQCommonSubsequence common = FindCommonSubsequence(first, second);
    mCounts.common += common.first.size();
    mCounts.matches += common.matches;
    mCounts.nodes += common.nodes;
    for (const std::int32_t at : common.first)
        first[static_cast<std::size_t>(at)].SetSide(MQSequenceElement::kCommon);

    // With nothing in common, paragraphs fall back to comparing the whole texts by words, while
    // words are written out as one stretch a side. This branch also takes empty sequences, for
    // which front() and back() below would not be valid.
    if (common.first.empty()) {
        if (pass == 1)
            return CompareRangesByWords(0, mFirst->GetText().GetTextLength(), 0, mSecond->GetText().GetTextLength());
        SetCaption(MQString(AdditionalString(kWordStretchCaption)));
        if (!first.empty())
            AppendRun(first.begin(), first.end(), MQSequenceElement::kFirst);
        if (!second.empty())
            AppendRun(second.begin(), second.end(), MQSequenceElement::kSecond);
        return true;
    }

    // The common elements are found again greedily in each sequence; their
    // text comes from the places the trace-back chose.
    auto at = [&](std::size_t r) { return &first[static_cast<std::size_t>(common.first[r])]; };
    auto a = first.begin();
    auto b = second.begin();
    std::size_t r = 0;
    if (!CompareGap(first, second, a, b, at(r), first.front().GetStart(), second.front().GetStart()))
        return false;
    // Each turn writes one common element and the gap after it. With two common elements the order
    // is gap, common, gap, common, gap, and the last gap runs to both ends because no element is
    // passed to stop it.
    for (;;) {
        const Element* element = at(r);
        AppendRun(element, element + 1, MQSequenceElement::kCommon);
        ++r;
        if (a != first.end())
            ++a;
        if (b != second.end())
            ++b;
        // A sequence that is used up gives its last element's end, so its side of the gap has no
        // length.
        const std::int32_t d = a == first.end() ? first.back().GetEnd() : a->GetStart();
        const std::int32_t e = b == second.end() ? second.back().GetEnd() : b->GetStart();
        if (r == common.first.size())
            return CompareGap(first, second, a, b, static_cast<const Element*>(nullptr), d, e);
        if (!CompareGap(first, second, a, b, at(r), d, e))
            return false;
    }
}

bool MQCompareDocument::CompareRangesByWords(std::int32_t firstStart, std::int32_t firstEnd, std::int32_t secondStart,
                                             std::int32_t secondEnd)
{
    // Cancelling is checked before each of the costly steps, and false travels up through Diff to
    // Compare.
    if (IsCancelled())
        return false;
    MQWordSequence first;
    BuildWordSequence(*mFirst, first, firstStart, firstEnd, MQSequenceElement::kFirst);
    if (IsCancelled())
        return false;
    MQWordSequence second;
    BuildWordSequence(*mSecond, second, secondStart, secondEnd, MQSequenceElement::kSecond);
    if (IsCancelled())
        return false;
    mCounts.words += first.size() + second.size();
    ++mCounts.wordPasses;
    // The inner Diff sets mPass to 2. It is put back because the paragraph pass goes on after this
    // gap, and its later gaps would otherwise be written whole and not compared by words. Pass 2
    // never comes back here, so the nesting is one level deep.
    const std::int32_t pass = mPass;
    const bool done = Diff(first, second, 2);
    mPass = pass;
    return done;
}

// The template's body is only in this file, so both forms are instantiated here for callers
// elsewhere to link to.
template bool MQCompareDocument::Diff(MQParagraphSequence&, MQParagraphSequence&, std::int32_t);
template bool MQCompareDocument::Diff(MQWordSequence&, MQWordSequence&, std::int32_t);
