// How each range specification resolves, cloning, and the program-wide
// specifications.
#include "TelaText/Common/MQRangeSpec.h"

namespace {

constexpr signed char kReturn = 13;
constexpr signed char kSpace = 32;
constexpr signed char kTab = 9;

MQRange Caret(int32_t offset)
{
    return MQRange{offset, offset};
}

bool IsTerminator(signed char c)
{
    return c == '.' || c == '!' || c == '?';
}

// The classes of the C library's default table: characters from 128 up
// are neither, whatever the machine's locale says.
bool IsPunctuation(signed char c)
{
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

bool IsWhiteSpace(signed char c)
{
    return c == kSpace || (c >= 9 && c <= 13);
}

template <class T>
std::unique_ptr<MQRangeSpec> Make()
{
    return std::make_unique<T>();
}

} // namespace

// Takes off one return at most. The emptiness test comes first so that no character before the
// paragraph is read; a last paragraph without a return comes back unchanged.
MQRange MQRangeSpecAccessor::WithoutReturn(MQRange paragraph) const
{
    if (paragraph.end > paragraph.start && CharAt(paragraph.end - 1) == '\r')
        --paragraph.end;
    return paragraph;
}

// The accessor supplies the text facts and the specification the rule: each Resolve calls back
// into the accessor, and nested specifications come through here again for their inner one.
MQRange MQRangeSpecAccessor::ResolveRange(const MQRangeSpec& spec) const
{
    return spec.Resolve(*this);
}

int32_t MQRangeSpecAccessor::ResolvePosition(const MQTextPosition& position) const
{
    return position.ResolveAgainst(*this);
}

// A relative position is worked out anew at every call, so it follows the selection or text its
// specification refers to. Which() 0 takes the start of the inner range, anything else the end.
int32_t MQTextPosition::ResolveAgainst(const MQRangeSpecAccessor& accessor) const
{
    if (!mRelative)
        return mOffset;
    const MQRange range = mSpec.ResolveInnerRange(accessor);
    return mSpec.Which() == 0 ? range.start : range.end;
}

// A position takes precedence over the stored offsets and always gives an empty range.
MQRange MQRangeSpec::Resolve(const MQRangeSpecAccessor& accessor) const
{
    if (mPosition != nullptr)
        return Caret(accessor.ResolvePosition(*mPosition));
    return MQRange{mStart, mEnd};
}

std::unique_ptr<MQRangeSpec> MQRangeSpec::NewEmpty() const
{
    return Make<MQRangeSpec>();
}

void MQRangeSpec::CopyInto(MQRangeSpec& target) const
{
    target.mStart = mStart;
    target.mEnd = mEnd;
    target.mPosition = mPosition;
}

// Copies without knowing the concrete type: NewEmpty makes an object of the same class, then
// CopyInto fills it. A derived class must override NewEmpty, and CopyInto as well if it adds
// fields; the static_casts in the CopyInto overrides rely on the target coming from the matching
// NewEmpty.
std::unique_ptr<MQRangeSpec> MQRangeSpec::Clone(const MQRangeSpec& spec)
{
    std::unique_ptr<MQRangeSpec> copy = spec.NewEmpty();
    spec.CopyInto(*copy);
    return copy;
}

MQRange MQSelectionRangeSpec::Resolve(const MQRangeSpecAccessor& accessor) const
{
    return accessor.SelectionRange();
}

std::unique_ptr<MQRangeSpec> MQSelectionRangeSpec::NewEmpty() const
{
    return Make<MQSelectionRangeSpec>();
}

MQRange MQVisibleRangeSpec::Resolve(const MQRangeSpecAccessor& accessor) const
{
    return accessor.VisibleRange();
}

std::unique_ptr<MQRangeSpec> MQVisibleRangeSpec::NewEmpty() const
{
    return Make<MQVisibleRangeSpec>();
}

MQRange MQDocumentRangeSpec::Resolve(const MQRangeSpecAccessor& accessor) const
{
    return MQRange{0, accessor.DocumentRange().end};
}

std::unique_ptr<MQRangeSpec> MQDocumentRangeSpec::NewEmpty() const
{
    return Make<MQDocumentRangeSpec>();
}

MQRange MQPageRangeSpec::Resolve(const MQRangeSpecAccessor& accessor) const
{
    return accessor.PageRange(mPage);
}

std::unique_ptr<MQRangeSpec> MQPageRangeSpec::NewEmpty() const
{
    return Make<MQPageRangeSpec>();
}

void MQPageRangeSpec::CopyInto(MQRangeSpec& target) const
{
    MQRangeSpec::CopyInto(target);
    static_cast<MQPageRangeSpec&>(target).mPage = mPage;
}

// Gives one edge of the selection as a caret: the moving one when mWhich is not 0, else the
// anchored one. For a selection 4 to 9 with the anchor at 9, 4 is below 9, so the moving edge is 4
// and the anchored edge 9; with the anchor at 4 the two swap.
MQRange MQAnchoredRangeSpec::Resolve(const MQRangeSpecAccessor& accessor) const
{
    const MQRange selection = accessor.SelectionRange();
    const int32_t anchor = accessor.SelectionAnchor();
    // Extended backwards, the start moves and the end stays.
    const bool backwards = selection.start < anchor;
    const int32_t moving = backwards ? selection.start : selection.end;
    const int32_t anchored = backwards ? selection.end : selection.start;
    return Caret(mWhich != 0 ? moving : anchored);
}

std::unique_ptr<MQRangeSpec> MQAnchoredRangeSpec::NewEmpty() const
{
    return Make<MQAnchoredRangeSpec>();
}

void MQAnchoredRangeSpec::CopyInto(MQRangeSpec& target) const
{
    MQRangeSpec::CopyInto(target);
    static_cast<MQAnchoredRangeSpec&>(target).mWhich = mWhich;
}

// The range runs from the offset at the origin to the offset at the opposite corner. A rectangle
// with neither width nor height stands for a point and gives a caret.
MQRange MQRectangleRangeSpec::Resolve(const MQRangeSpecAccessor& accessor) const
{
    const int32_t first = accessor.OffsetAtPoint(mRect.origin);
    if (mRect.size.width == 0 && mRect.size.height == 0)
        return Caret(first);
    return MQRange{first, accessor.OffsetAtPoint(MQPoint{mRect.origin.x + mRect.size.width,
                                                         mRect.origin.y + mRect.size.height})};
}

std::unique_ptr<MQRangeSpec> MQRectangleRangeSpec::NewEmpty() const
{
    return Make<MQRectangleRangeSpec>();
}

void MQRectangleRangeSpec::CopyInto(MQRangeSpec& target) const
{
    MQRangeSpec::CopyInto(target);
    static_cast<MQRectangleRangeSpec&>(target).mRect = mRect;
}

// Each nested specification owns its inner one, so copying clones it and the two objects share
// nothing through it. A null inner stays null.
MQNestedRangeSpec::MQNestedRangeSpec(const MQNestedRangeSpec& other)
    : MQRangeSpec(other), mInner(other.mInner != nullptr ? Clone(*other.mInner) : nullptr)
{
}

MQNestedRangeSpec& MQNestedRangeSpec::operator=(const MQNestedRangeSpec& other)
{
    if (this != &other) {
        MQRangeSpec::operator=(other);
        mInner = other.mInner != nullptr ? Clone(*other.mInner) : nullptr;
    }
    return *this;
}

void MQNestedRangeSpec::CopyInto(MQRangeSpec& target) const
{
    auto& nested = static_cast<MQNestedRangeSpec&>(target);
    nested.mInner = mInner != nullptr ? Clone(*mInner) : nullptr;
}

// With no inner specification the result is the unset range, whose start lies above its end;
// callers that use only the start then work with 2147483647.
MQRange MQNestedRangeSpec::ResolveInner(const MQRangeSpecAccessor& accessor) const
{
    return mInner != nullptr ? accessor.ResolveRange(*mInner) : kUnsetRange;
}

// Only the start of the inner range counts, so a selection across several paragraphs gives the
// first. Mode 0 returns the paragraph with its return, any other mode without it.
MQRange MQParagraphRangeSpec::Resolve(const MQRangeSpecAccessor& accessor) const
{
    const MQRange paragraph = accessor.ParagraphRangeAt(ResolveInner(accessor).start);
    if (mMode == 0)
        return paragraph;
    // A paragraph that is not the last always ends in a return, so it is cut without a look. The
    // last one may lack it, which is why its final character is read below.
    if (paragraph.end != accessor.DocumentRange().end)
        return MQRange{paragraph.start, paragraph.end - 1};
    if (paragraph.end > paragraph.start && accessor.CharAt(paragraph.end - 1) == kReturn)
        return MQRange{paragraph.start, paragraph.end - 1};
    return paragraph;
}

std::unique_ptr<MQRangeSpec> MQParagraphRangeSpec::NewEmpty() const
{
    return Make<MQParagraphRangeSpec>();
}

void MQParagraphRangeSpec::CopyInto(MQRangeSpec& target) const
{
    MQNestedRangeSpec::CopyInto(target);
    static_cast<MQParagraphRangeSpec&>(target).mMode = mMode;
}

// Without mMode the word at the inner start is returned as it is. With mMode a caret picks a word
// only from strictly inside: for a word 3 to 8, a caret at 5 gives 3 to 8, while a caret at 3 or 8
// stays a caret. A range that is not empty gives the word at its start.
MQRange MQWordRangeSpec::Resolve(const MQRangeSpecAccessor& accessor) const
{
    const MQRange inner = ResolveInner(accessor);
    const MQRange word = accessor.WordRangeAt(inner.start);
    if (!mMode || inner.start < inner.end || (word.start < inner.start && inner.end < word.end))
        return word;
    return inner;
}

std::unique_ptr<MQRangeSpec> MQWordRangeSpec::NewEmpty() const
{
    return Make<MQWordRangeSpec>();
}

void MQWordRangeSpec::CopyInto(MQRangeSpec& target) const
{
    MQNestedRangeSpec::CopyInto(target);
    static_cast<MQWordRangeSpec&>(target).mMode = mMode;
}

// Looks for the sentence around the inner start within its paragraph. In "Hi. Yo. Go" with the
// caret at 5, the first loop puts the start at 4 and the second the end at 8, so the space after
// "Yo." belongs to the sentence.
MQRange MQSentenceRangeSpec::Resolve(const MQRangeSpecAccessor& accessor) const
{
    const int32_t a = ResolveInner(accessor).start;
    const MQRange paragraph = accessor.ParagraphRangeAt(a);
    const int32_t documentEnd = accessor.ResolvePosition(MQTextPosition(DocumentEndSpec));
    // The last sentence that begins before the caret.
    int32_t start = paragraph.start;
    for (int32_t i = paragraph.start; i < paragraph.end;) {
        if (IsTerminator(accessor.CharAt(i)) && i + 1 < a && accessor.CharAt(i + 1) == kSpace) {
            int32_t j = i + 1;
            while (j < a && accessor.CharAt(j) == kSpace)
                ++j;
            // Blanks that reach the caret start no new sentence. In "Hi. Yo. Go" a caret at 4,
            // just before the Y, therefore still belongs to "Hi.".
            if (j < a)
                start = j;
            i = j;
        } else {
            ++i;
        }
    }
    // The terminator nearest after the caret, with the blanks behind it.
    int32_t end = paragraph.end != documentEnd ? paragraph.end - 1 : paragraph.end;
    // Runs backwards and overwrites end at each terminator, so the one closest after the caret
    // remains at the finish.
    for (int32_t j = paragraph.end - 1; j > a; --j) {
        if (!IsTerminator(accessor.CharAt(j)))
            continue;
        end = j + 1;
        if (j + 1 < paragraph.end && accessor.CharAt(j + 1) == kSpace) {
            int32_t k = j + 1;
            while (k < paragraph.end && accessor.CharAt(k) == kSpace)
                ++k;
            // Blanks that run up to the paragraph's end are left out, and the sentence then stops
            // right behind its terminator.
            end = k < paragraph.end ? k : j + 1;
        }
    }
    return MQRange{start, end};
}

std::unique_ptr<MQRangeSpec> MQSentenceRangeSpec::NewEmpty() const
{
    return Make<MQSentenceRangeSpec>();
}

MQRange MQLineRangeSpec::Resolve(const MQRangeSpecAccessor& accessor) const
{
    int32_t a = ResolveInner(accessor).start;
    const MQRange paragraph = accessor.ParagraphRangeAt(a);
    // An empty paragraph has no last character to read, so it is answered before the look-ups
    // below.
    if (paragraph.start >= paragraph.end)
        return paragraph;
    const int32_t documentEnd = accessor.DocumentRange().end;
    // The caret at the very end belongs to the last line.
    if (a > 0 && a == documentEnd)
        --a;
    const MQRange line = accessor.LineRangeAt(a);
    int32_t end = line.end;
    if (line.end == documentEnd && line.start < line.end) {
        if (accessor.CharAt(paragraph.end - 1) == kReturn)
            end = paragraph.end - 1;
    } else if (line.start < line.end) {
        end = line.end - 1;
    }
    return MQRange{line.start, end};
}

std::unique_ptr<MQRangeSpec> MQLineRangeSpec::NewEmpty() const
{
    return Make<MQLineRangeSpec>();
}

// The selection is the inner specification by default, so a new object resolves without further
// set-up; CopyInto replaces it when cloning.
MQRangeSpecStartOrEnd::MQRangeSpecStartOrEnd() : MQNestedRangeSpec(MQSelectionRangeSpec()) {}

MQRange MQRangeSpecStartOrEnd::Resolve(const MQRangeSpecAccessor& accessor) const
{
    const MQRange inner = ResolveInner(accessor);
    return Caret(mWhich == 0 ? inner.start : inner.end);
}

std::unique_ptr<MQRangeSpec> MQRangeSpecStartOrEnd::NewEmpty() const
{
    auto empty = std::make_unique<MQRangeSpecStartOrEnd>();
    return empty;
}

void MQRangeSpecStartOrEnd::CopyInto(MQRangeSpec& target) const
{
    MQNestedRangeSpec::CopyInto(target);
    static_cast<MQRangeSpecStartOrEnd&>(target).mWhich = mWhich;
}

MQSmartExtendRangeSpec::MQSmartExtendRangeSpec() : MQNestedRangeSpec(MQSelectionRangeSpec()) {}

// Widens a range so that a cut or similar operation takes the fitting space or break along. The
// cases are tried in order and the first match wins; each adds a single character, on one side
// only, and without a match the inner range comes back.
MQRange MQSmartExtendRangeSpec::Resolve(const MQRangeSpecAccessor& accessor) const
{
    const MQRange inner = ResolveInner(accessor);
    const MQRange document = accessor.DocumentRange();
    if (inner == document)
        return inner;
    const int32_t s = inner.start;
    const int32_t e = inner.end;
    // Mode 1 leaves the return out, so pe is where the paragraph's text ends. A range reaching
    // past its first paragraph takes pe from the paragraph at its own end instead.
    const MQRange paragraph = accessor.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(s)));
    int32_t pe = paragraph.end;
    if (pe < e)
        pe = accessor.ResolvePosition(
            MQTextPosition(MQRangeSpecStartOrEnd(1, MQParagraphRangeSpec(1, MQRangeSpec(e)))));
    const bool notLast = pe < document.end;
    // Whole paragraphs take their break along: in a text "one two" followed by a return and more,
    // 0 to 7 becomes 0 to 8. The last paragraph is excluded because nothing follows it.
    if (notLast && mMode && s == paragraph.start && e == pe)
        return MQRange{s, e + 1};
    // With a boundary on the left, the blank on the right goes too: "one" in "one two" grows from
    // 0 to 3 into 0 to 4. Testing s for 0 first keeps offset -1 from being read.
    if (s == 0 || IsPunctuation(accessor.CharAt(s - 1)) || IsWhiteSpace(accessor.CharAt(s - 1))) {
        // A return counts as white space, so without the comparison with pe the range would
        // swallow the paragraph's break.
        if (e != pe && IsWhiteSpace(accessor.CharAt(e)))
            return MQRange{s, e + 1};
    }
    // At the end of the text a word takes the space before it; never the
    // paragraph's break, nor a letter of the word before.
    if (e == document.end && s > paragraph.start
        && (accessor.CharAt(s - 1) == kSpace || accessor.CharAt(s - 1) == kTab))
        return MQRange{s - 1, e};
    // Before punctuation the blank on the left goes instead, so that none is left in front of the
    // mark: "big" in "a big, red" grows from 2 to 5 into 1 to 5.
    if (IsPunctuation(accessor.CharAt(e)) && s > 0
        && (accessor.CharAt(s - 1) == kSpace || accessor.CharAt(s - 1) == kTab))
        return MQRange{s - 1, e};
    return inner;
}

std::unique_ptr<MQRangeSpec> MQSmartExtendRangeSpec::NewEmpty() const
{
    return Make<MQSmartExtendRangeSpec>();
}

void MQSmartExtendRangeSpec::CopyInto(MQRangeSpec& target) const
{
    MQNestedRangeSpec::CopyInto(target);
    static_cast<MQSmartExtendRangeSpec&>(target).mMode = mMode;
}

MQCharacterRangeSpec::MQCharacterRangeSpec() : MQNestedRangeSpec(MQSelectionRangeSpec()) {}

// Covers the one character behind the inner start; the inner end plays no part.
MQRange MQCharacterRangeSpec::Resolve(const MQRangeSpecAccessor& accessor) const
{
    const int32_t start = ResolveInner(accessor).start;
    return MQRange{start, start + 1};
}

std::unique_ptr<MQRangeSpec> MQCharacterRangeSpec::NewEmpty() const
{
    return Make<MQCharacterRangeSpec>();
}

// In the order each may use the ones before it.
const MQSelectionRangeSpec SelectionSpec;
const MQTextPosition SelectionStartPosition(MQRangeSpecStartOrEnd(0, SelectionSpec));
const MQTextPosition SelectionEndPosition(MQRangeSpecStartOrEnd(1, SelectionSpec));
// The anchored specification already resolves to a caret, so its start and end are the same offset
// and the 0 here selects nothing further. The argument inside, 1 for the moving edge and 0 for the
// anchor, makes the difference.
const MQTextPosition SelectionMovingEndPosition(MQRangeSpecStartOrEnd(0, MQAnchoredRangeSpec(1)));
const MQTextPosition SelectionAnchorPosition(MQRangeSpecStartOrEnd(0, MQAnchoredRangeSpec(0)));
const MQDocumentRangeSpec DocumentSpec;
const MQRangeSpecStartOrEnd DocumentStartSpec(0, DocumentSpec);
const MQRangeSpecStartOrEnd DocumentEndSpec(1, DocumentSpec);
const MQParagraphRangeSpec SelectionParagraphSpec(0, SelectionSpec);
const MQRangeSpecStartOrEnd SelectionParagraphStartSpec(0, SelectionParagraphSpec);
const MQRangeSpecStartOrEnd SelectionParagraphEndSpec(1, SelectionParagraphSpec);
// Mode 1 ends before the paragraph's return, while SelectionParagraphSpec with mode 0 ends after
// it. For a paragraph 0 to 8 with a return at 7, SelectionParagraphEndSpec gives 8 and
// SelectionParagraphTextEndSpec gives 7; the start specifications agree.
const MQParagraphRangeSpec SelectionParagraphTextSpec(1, SelectionSpec);
const MQRangeSpecStartOrEnd SelectionParagraphTextStartSpec(0, SelectionParagraphTextSpec);
const MQRangeSpecStartOrEnd SelectionParagraphTextEndSpec(1, SelectionParagraphTextSpec);
const MQSentenceRangeSpec SelectionSentenceSpec(SelectionSpec);
const MQVisibleRangeSpec VisibleSpec;
