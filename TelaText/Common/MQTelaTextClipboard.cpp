// The text object's copy and paste: copies of ranges, scraps with their
// smart copy/paste state, pastes with smart spacing, the plain text of
// ranges and sentences, the Edit menu over the general pasteboard, and the
// text's own data in its stream form.
#include "TelaText/Common/MQTelaText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQSentence.h"
#include "TelaText/Common/MQSmartCopyPasteState.h"
#include "TelaText/Common/MQTelaRunIterator.h"
#include "TelaText/Common/MQTelaScrapText.h"
#include "TelaText/Common/MQTelaUndoAtom.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Common/MQTextProcessor.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFourCharCode.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQDrawPrepGuard.h"
#include "Common/Framework/MQUndoGroup.h"
#include "TelaText/Engine/Edit/TeCopyPaste.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeFailure.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <exception>

namespace {

// GetText takes this pair out only when the range holds an embedded object, so an ordinary text
// that contains the two characters keeps them.
constexpr char kBracketPair[] = "[]";

// A closing quote is no sentence end. In `"Go." Then` the sentence stops after the full stop, and
// the quote opens the next one.
bool IsSentenceEnd(unsigned char c)
{
    return c == '!' || c == '.' || c == '?';
}

// Gives adornment 0 to every character of a record.
void ClearAdornment(TeMemRef record, std::int32_t length)
{
    if (length <= 0)
        return;
    TeStyleRecord style{};
    TeStyleRecord mask{};
    TeFillStyle(style, 0);
    TeFillStyle(mask, 0);
    // The mask is zero everywhere but here, so all other attributes of the characters keep their
    // values.
    mask.attributes[kTeAttrAdornment] = -1;
    const TeSelectPair all{0, length};
    TeSetStyleRecord(record, &all, style, mask, 0);
}

// The failures a clipboard command reports instead of letting out.
template <class F>
bool Reporting(F&& action)
{
    try {
        return action();
    } catch (const TeFailure& failure) {
        MQTelaText::ReportFailure("text engine failure " + std::to_string(failure.Status()));
    } catch (const MQException& failure) {
        MQTelaText::ReportFailure(failure.GetMessage());
    } catch (const std::exception& failure) {
        MQTelaText::ReportFailure(failure.what());
    }
    return false;
}

// The general pasteboard's data of the type, or null when there is none or
// the text may not change.
std::unique_ptr<MQMemObject> PastableData(const MQTelaText& text, const MQFourCharCode& type)
{
    if (text.IsReadOnly())
        return nullptr;
    std::unique_ptr<MQMemObject> data = MQClipboard::GetData(type, MQClipboardImp::kGeneralPasteboard);
    if (!data || data->GetLength() == 0)
        return nullptr;
    return data;
}

} // namespace

// ---- The text's own data.

void MQTelaText::ReadOwnData(MQIStream& stream)
{
    stream.ReadObject(mData);
}

void MQTelaText::WriteOwnData(MQOStream& stream) const
{
    stream.WriteObject(mData);
}

// ---- Plain text.

std::string MQTelaText::GetStoredBytes(std::int32_t start, std::int32_t end) const
{
    const std::int32_t size = GetTextLength();
    // The end is clamped against the start, so a reversed range gives no bytes instead of a
    // negative length. With 10 characters, (-5, 40) becomes 0..10 and (8, 3) becomes 8..8.
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(end - start));
    for (std::int32_t p = start; p < end;) {
        TeMemRef block = kTeNoBlock;
        std::int32_t left = 0;
        // Each pass takes one contiguous piece. If 6 bytes are left in the first block of a
        // 10-byte range, the passes append 6 and then 4.
        const std::uint8_t* at = TeGetTextPointer(GetEngineRef(), p, block, &left);
        const std::int32_t n = at ? std::min(left, end - p) : 0;
        if (n > 0)
            bytes.append(reinterpret_cast<const char*>(at), static_cast<std::size_t>(n));
        // The unlock comes after the append, which still reads through the pointer, and before the
        // break below, so that no way out of the loop leaves the block locked.
        if (block != kTeNoBlock)
            TeUnlockBlock(block);
        // Without progress p would stay where it is and the loop would never end; what was
        // gathered so far is returned.
        if (n <= 0)
            break;
        p += n;
    }
    return bytes;
}

// With both flags off this gives the characters as stored. caseForms applies the capitals or lower
// case that live only in the style, and stripBrackets removes bracket pairs. The result can be
// shorter than the range, so its offsets need not match document positions.
MQString MQTelaText::GetText(const MQRangeSpec& range, bool caseForms, bool stripBrackets) const
{
    const MQRange r = ResolveRange(range);
    const std::int32_t size = GetTextLength();
    const std::int32_t start = std::clamp(r.start, 0, size);
    const std::int32_t end = std::clamp(r.end, start, size);
    MQString text(GetStoredBytes(start, end));
    if ((caseForms || stripBrackets) && size > 0 && start < end) {
        bool embeds = false;
        MQTelaRunIterator runs(*this, MQRangeSpec(start, end), 0);
        for (MQTelaRun run = runs.Next(); run; run = runs.Next()) {
            // Runs are in document positions while the string begins at start: for a range from
            // 100, a run at 105..110 changes characters 5..10.
            const int from = run.GetStart() - start;
            const int to = run.GetEnd() - start;
            if (caseForms && run.IsAllCaps())
                text.MakeUpper(from, to);
            else if (caseForms && run.IsLowerCaseForm())
                text.MakeLower(from, to);
            embeds = embeds || run.GetEmbedRef() != kTeNoBlock;
        }
        // This has to wait until the loop is done, because removing pairs shifts the characters
        // that the run offsets point at. One embedded object in the range is enough for all pairs
        // in it to go.
        if (stripBrackets && embeds)
            text = RemoveBrackets(text);
    }
    // The returned text stops before the first zero byte, whatever follows it in the range.
    const std::size_t nul = text.str().find('\0');
    if (nul != std::string::npos)
        text.str().resize(nul);
    return text;
}

signed char MQTelaText::GetCharAt(std::int32_t offset) const
{
    // A position outside the text reads as a space, so a caller looking at neighbours needs no
    // bounds check of its own.
    if (offset < 0 || offset >= GetTextLength())
        return ' ';
    // Searches read every character through here: only a letter looks at
    // its style, and without walking the runs.
    const auto c = static_cast<unsigned char>(CharAt(offset));
    if (!MQMacRoman::IsLetter(c))
        return static_cast<signed char>(c);
    const TeMemRef record = GetEngineRef();
    const TeStyleRecord* style = TeGetStyleRecordAt(record, offset);
    // Both flags are copied out before the style block is unlocked, since the pointer must not be
    // used after that. All caps wins over lower case, as in GetText.
    const bool upper = style->attributes[kTeAttrAllCaps] != 0;
    const bool lower = !upper && style->attributes[kTeAttrLowercase] != 0;
    TeUnlockBlock(TeRecordOf(record).style_records);
    if (upper)
        return static_cast<signed char>(MQMacRoman::ToUpper(c));
    return static_cast<signed char>(lower ? MQMacRoman::ToLower(c) : c);
}

MQString MQTelaText::RemoveBrackets(const MQString& text)
{
    return MQString(ReplaceAllExact(text.str(), kBracketPair, ""));
}

// Returns the sentence around a position together with its start. In "Hi. Go on." position 5 gives
// "Go on." from 4, while position 3, the space after the first full stop, still belongs to "Hi. "
// at 0..4.
MQSentence MQTelaText::GetSentenceAt(std::int32_t position) const
{
    const std::int32_t size = GetTextLength();
    position = std::clamp(position, 0, size);
    const auto at = [&](std::int32_t i) { return static_cast<unsigned char>(CharAt(i)); };
    const auto other = [&](unsigned char c) { return c != ' ' && !IsSentenceEnd(c); };

    std::int32_t start = 0;
    // Tells whether real text lies between the end mark found while walking back and the position.
    // Without it, a position on the spaces or repeated marks after a sentence would be cut off
    // from that sentence.
    bool textBetween = position < size && other(at(position));
    for (std::int32_t k = position - 1; k >= 0; --k) {
        const unsigned char c = at(k);
        if (c == '\r') {
            start = k + 1;
            break;
        }
        if (IsSentenceEnd(c) && textBetween) {
            std::int32_t j = k + 1;
            // Spaces after an end mark belong to the sentence before, so the start moves past
            // them, but no further than the position.
            while (j < position && at(j) == ' ')
                ++j;
            start = j;
            break;
        }
        textBetween = textBetween || other(c);
    }

    std::int32_t end = size;
    // If neither an end mark nor a paragraph break turns up, the sentence runs to the end of the
    // text.
    for (std::int32_t k = start; k < size; ++k) {
        const unsigned char c = at(k);
        if (c == '\r') {
            end = k + 1;
            break;
        }
        if (IsSentenceEnd(c)) {
            std::int32_t j = k;
            // Repeated marks and the spaces behind them are taken in together, so "Wait... " is
            // one sentence. A paragraph break stops this loop and is then included: in "Hi.
            // \rNext" the end is 5.
            while (j < size && !other(at(j)))
                ++j;
            end = j < size && at(j) == '\r' ? j + 1 : j;
            break;
        }
    }
    return MQSentence(GetText(MQRangeSpec(start, end), false, false), start);
}

// ---- Copying.

std::unique_ptr<MQTelaText> MQTelaText::CopyRange(const MQRangeSpec& range) const
{
    const MQRange r = ResolveRange(range);
    std::unique_ptr<MQTelaText> copy;
    // An empty range yields an empty text object, not null.
    if (r.start >= r.end) {
        copy = std::make_unique<MQTelaText>(nullptr, nullptr);
    } else {
        const TeSelectPair pair{r.start, r.end};
        const TeMemRef record = TeCopySelection(GetEngineRef(), &pair);
        if (record == kTeNoBlock)
            throw MQException("The text could not be copied.");
        // The copy is a text of its own: its whole text is what a paste of
        // it brings, not the copied ranges the engine noted (edits at its
        // end, such as a smart space, would fall outside them).
        TeDocRecord& copied = TeRecordOf(record);
        TeDisposeBlockIfAny(copied.range_list);
        // The reference is cleared along with the block, so the record does not point at something
        // already disposed.
        copied.range_list = kTeNoBlock;
        copy = std::make_unique<MQTelaText>(record, nullptr, nullptr);
    }
    ClearAdornment(copy->GetEngineRef(), copy->GetTextLength());
    copy->ReselectCaret();
    // The line adjustment is kept in mData and not in the engine record, so copying the record
    // alone would lose it.
    copy->mData.SetLineAdjustment(mData.GetLineAdjustment());
    return copy;
}

// The kind is ignored here and a fresh, empty scrap is returned. Callers nevertheless treat null
// as "no scrap".
std::unique_ptr<MQTelaScrapText> MQTelaText::NewScrap(const MQTelaScrapBase*)
{
    return std::make_unique<MQTelaScrapText>();
}

std::unique_ptr<MQTelaScrapText> MQTelaText::CopyToScrap(const MQRangeSpec& range)
{
    std::unique_ptr<MQTelaScrapText> scrap = NewScrap(nullptr);
    if (scrap)
        CopyToScrap(*scrap, range);
    return scrap;
}

void MQTelaText::CopyToScrap(MQTelaScrapText& scrap, const MQRangeSpec& range)
{
    MQDrawPrepGuard guard(mDisplay);
    scrap.SetContent(CopyRange(range));
    // The state is built from this text and not from the copy, which no longer has the characters
    // around the range.
    scrap.SetState(MQSmartCopyPasteState(*this, range));
}

// ---- Pasting.

MQRange MQTelaText::PasteText(const MQTextInterface& source, const MQRangeSpec& range)
{
    const auto* from = dynamic_cast<const MQTelaText*>(&source);
    if (!from || from == this)
        return kUnsetRange;
    MQDrawPrepGuard guard(mDisplay);
    BeginNoDraw();
    try {
        const MQRange r = ResolveRange(range);
        const MQRange selection = SelectionRange();
        // This must be settled before the deletion and the caret move below, both of which change
        // the selection.
        const bool atSelection = r.start == selection.start && r.end == selection.end;
        if (r.start < r.end)
            DeleteRange(MQRangeSpec(r.start, r.end));
        SetSelectionRange(MQRangeSpec(r.start), 0);
        // The position is read back from the selection, so the paste goes where the caret actually
        // landed.
        const std::int32_t p = SelectionRange().start;
        // Pasted at the end, the text's last paragraph takes the pasted
        // one's format, which taking the text out again leaves behind: the
        // formats from before come back after the undo of the paste.
        if (p == GetTextLength())
            RecordInUndoGroup(kMQChangeStyle, -1, -1);
        RecordInUndoGroup(kMQChangePaste, static_cast<std::int32_t>(from->GetEngineRef()), -1);
        TePasteRecord(GetEngineRef(), from->GetEngineRef(), p, kTePasteWithFormats, DrawArg());
        MQTextProcessor::NotifyTextProcessorsOfFormats(this, MQRange{p, p + from->GetTextLength()});
        PostNotification(MQNotificationNames::kSelectionChanged);
        PostNotification(MQNotificationNames::kTextChanged);
        NotifyTextChanged(atSelection ? kMQTextContentChanged | kMQTextAtSelection : kMQTextContentChanged, 0);
        EndNoDraw(1);
        // With p at 12 and a source of 5 characters the result is 12..17.
        return MQRange{p, p + from->GetTextLength()};
    } catch (...) {
        EndNoDraw(0);
        throw;
    }
}

// The bare insertion: unlike PasteText it deletes nothing, records no undo step and posts no
// notification, so all of that is up to the caller.
void MQTelaText::InsertTextObject(const MQTelaText& source, std::int32_t position)
{
    if (&source == this)
        return;
    const std::int32_t at = ResolveRange(MQRangeSpec(position)).start;
    TePasteRecord(GetEngineRef(), source.GetEngineRef(), at, kTePasteWithFormats, DrawArg());
    MQTextProcessor::NotifyTextProcessorsOfFormats(this, MQRange{at, at + source.GetTextLength()});
}

// The data is read twice. The first pass reads just the base part, which NewScrap gets to choose
// the object; after a rewind the second pass reads everything into that object.
MQRange MQTelaText::ScrapMemoryPaste(MQMemObject& memory, const MQRangeSpec& range)
{
    MQDrawPrepGuard guard(mDisplay);
    memory.SetPosition(0);
    MQTelaScrapBase kind;
    {
        MQIDataStream in(memory);
        if (!in.IsNativeFile())
            throw MQFileException(769);
        in.ReadObject(kind);
    }
    memory.SetPosition(0);
    std::unique_ptr<MQTelaScrapText> scrap = NewScrap(&kind);
    if (!scrap)
        return kUnsetRange;
    {
        MQIDataStream in(memory);
        in.ReadObject(*scrap);
    }
    // Data cut off before the scrap's record holds no scrap at all.
    if (!scrap->GetContent())
        MQIStream::ThrowCorruptedFile();
    return ScrapPaste(*scrap, range);
}

MQRange MQTelaText::ScrapPaste(MQTelaScrapText& scrap, const MQRangeSpec& range)
{
    MQTelaText* content = scrap.GetContent();
    if (!content)
        return kUnsetRange;
    MQDrawPrepGuard guard(mDisplay);
    BeginNoDraw();
    MQRange pasted = kUnsetRange;
    try {
        MQRange r = ResolveRange(range);
        // Example: "abc\r" at 10..14 in a longer text is replaced by "xyz". The range shrinks to
        // 10..13, otherwise the next paragraph would join the pasted one. A range of one character
        // is left alone, so a paragraph break selected by itself can still be replaced.
        if (r.end - r.start > 1 && ParagraphRangeAt(r.end - 1).end == r.end && r.end != GetTextLength()) {
            const MQString text = content->GetText(MQDocumentRangeSpec(), false, true);
            if (!text.empty() && text[text.length() - 1] != '\r')
                --r.end; // the target's paragraph break survives
        }
        if (r.start < r.end)
            DeleteRange(MQRangeSpec(r.start, r.end));
        // The old text must be gone by now, because the smart spaces depend on the characters that
        // will really stand beside the pasted text.
        const std::int32_t p = AdjustScrapForPaste(scrap, r.start);
        try {
            pasted = PasteText(*content, MQRangeSpec(p));
            AfterScrapPaste(scrap, p);
        } catch (...) {
            // Runs only for failures after the scrap was adjusted; the outer handler then restores
            // drawing for these and for earlier ones.
            ScrapPasteFailed(scrap);
            throw;
        }
    } catch (...) {
        EndNoDraw(0);
        throw;
    }
    EndNoDraw(1);
    ScrollToRange(1, MQSelectionRangeSpec());
    return pasted;
}

// Smart spaces go into the scrap and not into this text, so they are part of the paste and of the
// range it returns. Pasting "word" at offset 1 of "ab" with both flags set turns the scrap into "
// word ". At the very start or end of the text no space is added on that side.
std::int32_t MQTelaText::AdjustScrapForPaste(MQTelaScrapText& scrap, std::int32_t offset)
{
    MQTelaText* content = scrap.GetContent();
    if (!content)
        return offset;
    const MQSmartCopyPasteState& state = scrap.GetState();
    const TeMemRef scrapRecord = content->GetEngineRef();
    const MQString space(" ");
    if (state.blankBefore && offset > 0 && !IsBlankAt(scrapRecord, 0) && !IsBlankAt(GetEngineRef(), offset - 1))
        content->InsertTextAt(space, MQRangeSpec(0), false, 0);
    // The content's length is asked for afresh, since the space put in front may have made it
    // longer.
    if (state.blankAfter && offset < GetTextLength() && !IsBlankAt(scrapRecord, content->GetTextLength() - 1)
        && !IsBlankAt(GetEngineRef(), offset))
        content->InsertTextAt(space, MQRangeSpec(content->GetTextLength()), false, 0);
    return offset;
}

bool MQTelaText::EndsWithEmbeddedObject(const MQRangeSpec& range) const
{
    const MQRange r = ResolveRange(range);
    const std::int32_t size = GetTextLength();
    if (r.end != size || r.end - r.start <= 1)
        return false;
    // Looks at the last character but one: in a text of 20 characters, the run at 18..19.
    MQTelaRunIterator runs(*this, MQRangeSpec(size - 2, size - 1), 0);
    const MQTelaRun run = runs.Next();
    return run && run.GetEmbedRef() != kTeNoBlock;
}

// ---- The Edit menu over the general pasteboard.

bool MQTelaText::CopySelectionToClipboard()
{
    return Reporting([&] {
        const MQRange selection = SelectionRange();
        // Leaving here, before the pasteboard is cleared, keeps its old contents when nothing is
        // selected. Building the scrap first does the same when the copy fails.
        if (selection.start >= selection.end)
            return false;
        const std::unique_ptr<MQTelaScrapText> scrap = CopyToScrap(MQSelectionRangeSpec());
        if (!scrap || !scrap->GetContent())
            return false;
        const int32_t general = MQClipboardImp::kGeneralPasteboard;
        MQClipboard::Clear(general);
        MQClipboard::PutObject(MQClipboard::EngineScrapDataType(), *scrap, general);
        // The plain form shows the letters in their styled case and drops the bracket pairs of
        // embedded objects.
        MQClipboard::PutString(scrap->GetContent()->GetText(MQDocumentRangeSpec(), true, true).str(), general);
        return true;
    });
}

bool MQTelaText::CutSelectionToClipboard()
{
    return Reporting([&] {
        if (IsReadOnly() || !CopySelectionToClipboard())
            return false;
        // Reached only after a successful copy, so a failed one never costs the user the text. The
        // deletion uses the smart-extended range, while the scrap was made from the selection
        // itself.
        DeleteRange(MQSmartExtendRangeSpec(MQSelectionRangeSpec(), false));
        return true;
    });
}

bool MQTelaText::PasteFromClipboard()
{
    return Reporting([&] {
        const std::unique_ptr<MQMemObject> data = PastableData(*this, MQClipboard::EngineScrapDataType());
        if (!data)
            return false;
        // Opened only once there is data, so a paste with nothing to bring makes no undo group.
        MQUndoGroup group(this, kMQUndoPaste, false);
        const MQRange pasted = ScrapMemoryPaste(*data, MQSelectionRangeSpec());
        // An empty pasted range still counts as success; only a start beyond the end means that
        // nothing was pasted.
        return pasted.start <= pasted.end;
    });
}

bool MQTelaText::PastePlainTextFromClipboard()
{
    return Reporting([&] {
        const std::unique_ptr<MQMemObject> data = PastableData(*this, MQClipboard::TextDataType());
        if (!data)
            return false;
        MQUndoGroup group(this, kMQUndoPaste, false);
        // The length comes from the data object, so the bytes need no terminating zero.
        ReplaceText(MQString(data->GetDataConst(), static_cast<std::size_t>(data->GetLength())),
                    MQSelectionRangeSpec());
        return true;
    });
}
