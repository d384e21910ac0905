/*
 * Turns two consecutive speeches of a script into one embedded object that shows them side by
 * side, and turns such an object back into paragraphs. CreateFromParagraphs finds the speeches and
 * ReplaceParagraphs copies them into columns, measures them and puts the object in their place;
 * Expand goes the other way. Read and Write carry the columns and the width from and to a record,
 * and StoredWidth walks the same form without building the columns. Measure and Draw share
 * LayOutColumn and must agree on the column width, or the height found would not fit what is
 * drawn.
 */
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQEmbeddedRecordReading.h"
#include "Common/ScriptDocuments/MQNoteAnchors.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQStyleSheetID.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringResource.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// Lengths are in points, 72 to the inch. Each column gives up 9 beside the middle, which leaves a
// gap of 18 between the two.
constexpr std::int32_t kEighthInch = 9;
constexpr std::int32_t kQuarterInch = 18;

std::shared_ptr<MQTelaText> NewColumn()
{
    return std::make_shared<MQTelaText>(nullptr, nullptr);
}

// Null when the script defines no element of the type, so callers test the result before using it.
const MQElement* ElementOfType(const MQSPText& text, std::int32_t type)
{
    return FindElementByType(text.GetElementVector(), type);
}

// The paragraphs [from, to) of text as a column, to being the return that
// ends the column's last paragraph or the text's end. A copy ending in a
// return has an empty last paragraph that nothing copied formats: it takes
// the format the text gives that paragraph, or it would fall to the one
// before it and lose its element.
std::shared_ptr<MQTelaText> CopyColumn(const MQSPText& text, std::int32_t from, std::int32_t to)
{
    std::shared_ptr<MQTelaText> column(text.CopyRange(MQRangeSpec(from, to)));
    const std::int32_t length = column->GetTextLength();
    // With the text "ANN\r\r" and the range [0, 4) the copy is "ANN\r": its empty last paragraph,
    // at 4 in the copy, takes the format found at 4 in the text. The length test keeps CharAt off
    // an empty copy.
    if (length > 0 && column->CharAt(length - 1) == '\r') {
        TeParInfo par;
        TeParInfo mask;
        const TeSelectPair source{to, to};
        TeGetParInfo(text.GetEngineRef(), &source, 0, par, mask);
        const TeSelectPair end{length, length};
        TeSetParInfo(column->GetEngineRef(), &end, par, mask, kTeDrawNone);
    }
    return column;
}

// Callers return -2 straight after this, before anything in the script has been touched.
void RefuseWithResource(std::int32_t id)
{
    ShowAlert(MQString(MQStringResource(id).GetString()), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0),
              nullptr, MQString(), MQString());
}

} // namespace

namespace {

// The stored form up to the width, the columns passed over unread.
class StoredWidth : public MQEmbeddedRef {
public:
    // Loading waits for the constructor body: a virtual Read reached from the base constructor
    // would not be this class's override, and width would not have its initial 0 yet.
    explicit StoredWidth(const TeEmbedRecord& embed) : MQEmbeddedRef(kTeNoBlock, Deferred{}) { LoadFromRecord(embed); }
    void Read(MQIStream& stream) override
    {
        // Follows the order in which Write puts the values down. A change to the stored form has
        // to be made here, in MQEmbeddedDualDialogue::Read and in Write together.
        RequireRecordBytes(stream, 8);
        MQEmbeddedRef::Read(stream);
        if (GetKind() != kMQEmbedDualDialogue)
            MQIStream::ThrowCorruptedFile();
        SkipRequiredText(stream);
        SkipRequiredText(stream);
        RequireRecordBytes(stream, 4);
        stream >> width;
    }
    std::int32_t width = 0;
};

} // namespace

std::int32_t MQEmbeddedDualDialogue::ReadStoredWidth(const TeEmbedRecord& embed)
{
    return StoredWidth(embed).width;
}

// Reading makes the columns; empty ones only when there is nothing to read
// (every text made and disposed of costs a walk over the engine's blocks).
MQEmbeddedDualDialogue::MQEmbeddedDualDialogue(MQSPText* text, TeMemRef embed)
    : MQEmbeddedRef(embed, Deferred{}), mText(text)
{
    // Without a record there is nothing to load, and the object starts with two empty columns.
    if (embed != kTeNoBlock)
        LoadFromRecord(*TeBlockPtr<TeEmbedRecord>(embed));
    EnsureColumns();
}

MQEmbeddedDualDialogue::MQEmbeddedDualDialogue(MQSPText* text, const TeEmbedRecord& embed)
    : MQEmbeddedRef(kTeNoBlock, Deferred{}), mText(text)
{
    // The base was given kTeNoBlock rather than this record, so the object stays unbound and
    // StoreInRecord has nothing to write into.
    LoadFromRecord(embed);
    EnsureColumns();
}

// Fills in whichever column is missing and leaves the other alone. Every constructor ends with two
// columns, which is why Write, Measure and Draw use them without a null test.
void MQEmbeddedDualDialogue::EnsureColumns()
{
    if (!mLeft)
        mLeft = NewColumn();
    if (!mRight)
        mRight = NewColumn();
}

MQEmbeddedDualDialogue::MQEmbeddedDualDialogue(MQSPText* text, std::shared_ptr<MQTelaText> left,
                                               std::shared_ptr<MQTelaText> right)
    : MQEmbeddedRef(kMQEmbedDualDialogue, 0, 0), mLeft(std::move(left)), mRight(std::move(right)), mText(text)
{
    // Comes before Measure, which copies both columns and so cannot meet a null one.
    EnsureColumns();
    Measure();
}

MQEmbeddedDualDialogue::MQEmbeddedDualDialogue(MQSPText* text)
    : MQEmbeddedRef(kMQEmbedDualDialogue, 0, 0), mLeft(NewColumn()), mRight(NewColumn()), mText(text)
{
}

// Gives up the right column before the left. A column that a caller obtained through GetLeftText
// or GetRightText lives on for as long as that caller holds it.
MQEmbeddedDualDialogue::~MQEmbeddedDualDialogue()
{
    mRight.reset();
    mLeft.reset();
}

// ---- Stored form

bool MQEmbeddedDualDialogue::HoldsBlockObjects(const MQTelaText& column)
{
    // The two kinds are searched for separately, each from the start of the column. ScriptNote
    // objects are not looked for and do not count as block objects.
    for (const std::int32_t kind : {kMQEmbedDualDialogue, kMQEmbedOmittedScene}) {
        std::int32_t at = 0;
        if (!column.FindEmbeddedRef(0, at, kind).IsEmpty())
            return true;
    }
    return false;
}

void MQEmbeddedDualDialogue::Read(MQIStream& stream)
{
    RequireRecordBytes(stream, 8);
    MQEmbeddedRef::Read(stream);
    if (GetKind() != kMQEmbedDualDialogue)
        MQIStream::ThrowCorruptedFile();
    // Into new columns first: a damaged record changes nothing.
    std::shared_ptr<MQTelaText> left = NewColumn();
    std::shared_ptr<MQTelaText> right = NewColumn();
    // Each column is checked as soon as it is read, so a left column holding a block object ends
    // the reading before the right one is begun.
    for (MQTelaText* column : {left.get(), right.get()}) {
        ReadRequiredText(stream, *column);
        if (HoldsBlockObjects(*column))
            MQIStream::ThrowCorruptedFile();
    }
    RequireRecordBytes(stream, 4);
    std::int32_t width = 0;
    stream >> width;
    // Reached only when every value has been read and checked. From here on there are just moves
    // and assignments.
    mLeft = std::move(left);
    mRight = std::move(right);
    mWidth = width;
    // The stored form has no height, so a loaded object reports 0 until Measure has laid the
    // columns out.
    mHeight = 0;
}

// The columns are dereferenced without a test, relying on EnsureColumns. The width comes before
// the reserved bytes, so both readers can stop once they have it.
void MQEmbeddedDualDialogue::Write(MQOStream& stream) const
{
    MQEmbeddedRef::Write(stream);
    stream.WriteObject(*mLeft);
    stream.WriteObject(*mRight);
    stream << mWidth;
    WriteReserved(stream);
}

MQDimension MQEmbeddedDualDialogue::GetSize(MQGraphics&) const
{
    return GetSize();
}

void MQEmbeddedDualDialogue::StoreInRecord()
{
    ReplaceRecordData();
}

// ---- Layout

void MQEmbeddedDualDialogue::LayOutColumn(MQTelaText& column, const MQSPText& text)
{
    // Style sheet ids are compared by absolute value. A result of 0 means no sheet, so a paragraph
    // without one is never taken for a parenthetical, even when the script has no Parenthetical
    // element.
    const MQElement* parenthetical = ElementOfType(text, MQElement::kParentheticalType);
    const std::int32_t parentheticalSheet =
        parenthetical ? std::abs(parenthetical->GetParagraphSpec().GetStyleSheetID().GetParagraphStyleID()) : 0;
    column.BeginNoDraw();
    MQParagraphDesc centred;
    centred.SetAlignment(1);
    column.SetParagraphDesc(centred, MQRangeSpec(0));
    std::int32_t offset = 0;
    // Runs at least once, so an empty column gets its indents too.
    do {
        const MQRect area = column.GetPageRect();
        const std::int32_t sheet = std::abs(column.GetStyleSheetID(MQRangeSpec(offset)).GetParagraphStyleID());
        const bool isParenthetical = sheet != 0 && sheet == parentheticalSheet;
        MQParagraphDesc indents;
        indents.SetFirstIndent(0);
        indents.SetLeftIndent(isParenthetical ? kQuarterInch : 0);
        // The right indent is a position measured from the left edge, not a margin. In a page
        // rectangle 207 wide starting at 0, a parenthetical runs from 18 to 189 and other
        // paragraphs from 0 to 207. The page rectangle must therefore be set before this method is
        // called.
        indents.SetRightIndent(area.origin.x + area.size.width - (isParenthetical ? kQuarterInch : 0));
        column.SetParagraphDesc(indents, MQRangeSpec(offset));
        // Should a paragraph end no further on than it began, the offset jumps to the text's end,
        // so the loop cannot stand still.
        const std::int32_t next = column.ParagraphRangeAt(offset).end;
        offset = next > offset ? next : column.GetTextLength();
    } while (offset < column.GetTextLength());
    column.EndNoDraw(0);
}

// Leaves width and height as they are when there is no script text or it has no General element.
void MQEmbeddedDualDialogue::Measure()
{
    const MQElement* general = mText ? ElementOfType(*mText, MQElement::kGeneralType) : nullptr;
    if (!general)
        return;
    const MQParagraphSpec& spec = general->GetParagraphSpec();
    mWidth = spec.GetRightIndent() - spec.GetLeftIndent();
    // With General indents of 72 and 504 the width is 432 and each column gets 432 / 2 - 9 = 207.
    const std::int32_t columnWidth = mWidth / 2 - kEighthInch;
    std::int32_t height = 0;
    for (const MQTelaText* column : {mLeft.get(), mRight.get()}) {
        // Works on a copy, so measuring leaves the page rectangle and indents of the real columns
        // alone.
        MQTelaText scratch(*column);
        scratch.SetPageRect(MQRect(0, 0, columnWidth, 0));
        LayOutColumn(scratch, *mText);
        const MQRect bounds = scratch.GetRangeRect(MQRangeSpec(scratch.DocumentRange()), true, false);
        height = std::max(height, bounds.size.height);
    }
    mHeight = height;
}

// The columns are engine records of their own: each is laid out at its
// column's width and drawn through the engine into the host's device.
void MQEmbeddedDualDialogue::Draw(MQGraphics&, const MQRect& rect) const
{
    // The host record supplies scale, colour and device, and mText the element that marks
    // parentheticals; without either, nothing is drawn.
    if (mHostRecord == kTeNoBlock || !mText)
        return;
    const TeDocRecord& host = TeRecordOf(mHostRecord);
    const bool printing = (host.attributes & kTeAttrPrintStyle) != 0;
    // Mode 1: the engine draws into its own alternate context (printing),
    // where the columns draw by themselves.
    const bool alternate = TeGlobalsOfRecord(mHostRecord).page_drawing_mode == 1;
    TeScale scale{};
    TeGetScale(mHostRecord, scale);
    TeColor colour{};
    TeGetRecordColor(mHostRecord, colour);
    const TeRect area = ToEngineRect(rect);
    // For an area from 72 to 504 the middle is 288: the left column spans 72 to 279 and the right
    // 297 to 504, each 207 wide as in Measure. An odd width gives its spare point to the right
    // column.
    const std::int32_t mid = area.left + (area.right - area.left) / 2;
    const TeRect columns[] = {TeRect{area.top, area.left, area.bottom, mid - kEighthInch},
                              TeRect{area.top, mid + kEighthInch, area.bottom, area.right}};
    MQTelaText* const texts[] = {mLeft.get(), mRight.get()};
    for (int i = 0; i < 2; ++i) {
        MQTelaText& column = *texts[i];
        const TeMemRef record = column.GetEngineRef();
        // Indents are laid out against the column's width from 0, before
        // the column can draw anywhere.
        column.BeginNoDraw();
        // LayOutColumn reads the page rectangle to place the right indents, so the width has to be
        // in place first. Unlike Measure, this changes the columns themselves; the method is const
        // only as to the pointers.
        column.SetPageRect(MQRect(0, 0, columns[i].right - columns[i].left, 0));
        LayOutColumn(column, *mText);
        column.EndNoDraw(0);
        TeDevice device{};
        TeOpenDeviceLike(mHostRecord, device);
        TeSetGraphicsDevice(record, device);
        TeDocRecord& r = TeRecordOf(record);
        // Replaces just the print style bit by the host's and keeps the column's other attributes.
        r.attributes = (r.attributes & ~kTeAttrPrintStyle) | (printing ? kTeAttrPrintStyle : 0);
        TeSetScale(record, scale, kTeDrawNone);
        if (!printing)
            TeSetRecordColor(record, colour);
        TeDrawInRect(record, columns[i], alternate ? kTeNoBlock : mHostRecord,
                     alternate ? kTeDrawPreferred : kTeDrawTextOnly);
    }
}

// ---- Building and expanding

std::vector<std::int32_t> MQEmbeddedDualDialogue::DetachNotes(std::int32_t from, std::int32_t to)
{
    return DetachNoteAnchors(*mText, from, to);
}

void MQEmbeddedDualDialogue::AttachNotes(const std::vector<std::int32_t>& ids)
{
    AttachNoteAnchors(*mText, ids);
}

std::int32_t MQEmbeddedDualDialogue::CreateFromParagraphs(const MQRangeSpec& position)
{
    MQSPText& text = *mText;
    const std::int32_t length = text.GetTextLength();
    // Clamped so that a position outside the text still names a paragraph to test.
    const std::int32_t at = std::clamp(text.ResolveRange(position).start, 0, length);
    const MQRange first = text.ParagraphRangeAt(at);
    const bool firstEndsInReturn = first.end > first.start && text.CharAt(first.end - 1) == '\r';
    const std::int32_t firstContent = first.end - first.start - (firstEndsInReturn ? 1 : 0);
    // The block must start at a cue with something in it. A cue holding only its return has a
    // length of 1 - 1 = 0 and is refused.
    if (text.GetElementTypeAt(MQRangeSpec(at)) != MQElement::kCharacterType || firstContent <= 0) {
        RefuseWithResource(2);
        return -2;
    }
    const std::int32_t start = first.start;
    std::int32_t next = first.end;
    bool secondCue = false;
    std::int32_t secondStart = 0;
    std::int32_t end = -1;
    bool notAtEnd = true;
    // Walks paragraph by paragraph until the end of the second speech is known. In
    // "ANN\rHi.\rBOB\rYo.\rHe leaves." the second cue is found at 8 and the Action paragraph at 16
    // ends the block: start 0, secondStart 8, end 16. A cue needs no dialogue after it to count as
    // a speech.
    while (end < 0) {
        if (next >= length || !firstEndsInReturn) {
            RefuseWithResource(3);
            return -2;
        }
        const std::int32_t type = text.GetElementTypeAt(MQRangeSpec(next));
        if (type == MQElement::kCharacterType) {
            // A third cue belongs to the next speech and closes the block just before itself.
            if (secondCue) {
                end = next;
                break;
            }
            // The second speech needs a speaker as the first does.
            const MQRange cue = text.ParagraphRangeAt(next);
            const bool cueEndsInReturn = cue.end > cue.start && text.CharAt(cue.end - 1) == '\r';
            if (cue.end - cue.start - (cueEndsInReturn ? 1 : 0) <= 0) {
                RefuseWithResource(2);
                return -2;
            }
            secondCue = true;
            secondStart = next;
        } else if (type != MQElement::kParentheticalType && type != MQElement::kDialogueType) {
            // Any other element ends the block once both cues are found; before that it means
            // there is no second speech beside the first.
            if (!secondCue) {
                RefuseWithResource(3);
                return -2;
            }
            end = next;
            break;
        }
        const std::int32_t after = text.ParagraphRangeAt(next).end;
        next = after > next ? after : length;
        notAtEnd = next != length;
        if (!notAtEnd) {
            if (!secondCue) {
                RefuseWithResource(3);
                return -2;
            }
            end = length;
        }
    }
    // A text ending in a return ends the block there, with the return kept.
    if (end == length && length > 0 && text.CharAt(length - 1) == '\r')
        notAtEnd = true;
    // Done only after the last possible refusal, so a refused call leaves the notes where they
    // were, and before the copying, while the paragraphs still stand.
    const std::vector<std::int32_t> ids = DetachNotes(start, end);
    ReplaceParagraphs(start, secondStart, notAtEnd, end);
    AttachNotes(ids);
    return start;
}

void MQEmbeddedDualDialogue::ReplaceParagraphs(std::int32_t start, std::int32_t secondStart, bool notAtEnd,
                                               std::int32_t end)
{
    MQSPText& text = *mText;
    MQTextUpdateGuard batch(&text, true);
    // Neither column keeps the return that closes its speech. In the example above the right
    // column is [8, 15), "BOB\rYo.", and the left [0, 7), "ANN\rHi.". Both must be copied before
    // the deletion below.
    const std::int32_t cut = notAtEnd ? end - 1 : end;
    mRight = CopyColumn(text, secondStart, cut);
    mLeft = CopyColumn(text, start, secondStart - 1);
    Measure();
    // The empty paragraph that ends the text after the block: deleting the
    // block up to it gives it the format before the block when it shared
    // the block's last format.
    const MQElement* emptyLast =
        end == text.GetTextLength() && notAtEnd ? text.FindElementAt(MQRangeSpec(end)) : nullptr;
    // Copied by value, since the element is needed after the text has been changed.
    const std::optional<MQElement> lastElement =
        emptyLast ? std::optional<MQElement>(*emptyLast) : std::nullopt;
    // The whole block goes, its last return included, and a new return
    // follows the object: deleting up to a return that stays would give
    // the paragraph after the block the format of the block's last one.
    text.MQTelaText::DeleteRange(MQRangeSpec(start, end));
    text.SetSelection(MQRangeSpec(start), 0);
    text.InsertEmbeddedObject(*this, MQTextPosition(start), true);
    if (notAtEnd)
        text.InsertText(MQString("\r"), MQRangeSpec(start + 2));
    MQScript& script = *text.GetScript();
    // The text's end lies beyond the newly inserted return, so this formats the empty last
    // paragraph and not the block's own.
    if (lastElement)
        script.ApplyElement(*lastElement, MQRangeSpec(text.GetTextLength()), true, false);
    // The block's paragraph takes the General element, the one whose indents gave the block its
    // width in Measure.
    if (const MQElement* general = ElementOfType(text, MQElement::kGeneralType))
        script.ApplyElement(*general, MQRangeSpec(start), true, false);
    // A plain range: extending a caret over the object would click it.
    text.SetSelectionRange(MQRangeSpec(start, start + 2), 0);
    // Follows ApplyElement so that the cue's space before is what the paragraph ends up with, as
    // if the speech still began there.
    if (const MQElement* character = ElementOfType(text, MQElement::kCharacterType))
        text.SetSpaceBeforeLines(character->GetParagraphSpec().GetSpaceBefore(), MQRangeSpec(start));
    // The selection ends on the object because AttachNotes, called next by CreateFromParagraphs,
    // anchors to the paragraph at the selection.
    text.SetSelectionRange(MQRangeSpec(start, start + 2), 1);
}

// The position has to be the start of the object, which takes up two characters. That is not
// checked here.
std::int32_t MQEmbeddedDualDialogue::Expand(const MQRangeSpec& position)
{
    MQSPText& text = *mText;
    MQTextUpdateGuard batch(&text, true);
    const std::int32_t offset = std::clamp(text.ResolveRange(position).start, 0, text.GetTextLength());
    const std::vector<std::int32_t> ids = DetachNotes(offset, offset + 2);
    // Removes the object but not the return after it, which then closes the last paragraph put
    // back.
    text.MQTelaText::DeleteRange(MQRangeSpec(offset, offset + 2));
    text.SetSelection(MQRangeSpec(offset), 0);
    MQScript& script = *text.GetScript();
    const std::vector<MQElement>& elements = text.GetElementVector();
    // The end of the column is its last paragraph, empty ones included.
    auto elementOfColumnEnd = [&](const MQTelaText& column) {
        return FindElementByStyleSheet(elements, column.GetStyleSheetID(MQRangeSpec(column.GetTextLength())));
    };
    // A column's last paragraph has no return of its own and ends at the one already in the
    // script, so that paragraph is given its element before the text goes in.
    if (const MQElement* element = elementOfColumnEnd(*mLeft))
        script.ApplyElement(*element, MQRangeSpec(offset), true, false);
    text.InsertTextObject(*mLeft, offset);
    // An empty right column adds nothing, not even a return, and leaves a single speech.
    if (mRight->GetTextLength() > 0) {
        // With "ANN\rHi." put back at 0, the return goes in at 7 and the right column at 8.
        const std::int32_t at = offset + mLeft->GetTextLength();
        text.InsertText(MQString("\r"), MQRangeSpec(at));
        const MQElement* element = elementOfColumnEnd(*mRight);
        if (!element)
            element = ElementOfType(text, MQElement::kDialogueType);
        if (element)
            script.ApplyElement(*element, MQRangeSpec(at + 1), true, false);
        text.InsertTextObject(*mRight, at + 1);
    }
    // Puts the caret in the first cue, where AttachNotes then anchors all the notes taken off the
    // object.
    text.SetSelection(MQRangeSpec(offset), 0);
    AttachNotes(ids);
    return offset;
}
