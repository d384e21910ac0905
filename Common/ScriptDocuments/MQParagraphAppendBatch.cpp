#include "Common/ScriptDocuments/MQParagraphAppendBatch.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Edit/TeAppendBatch.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

long gCollected = 0;

template <class T>
void AppendBytes(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// The format of the characters from..to when one style run holds them all.
bool UniformFormatAt(TeMemRef record, std::int32_t from, std::int32_t to, TeStyleRecord& style, TeFontRecord& font)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t k = TeFindRun(r.style_runs, from);
    const TeRunEntry run = *TeBlockPtr<TeRunEntry>(r.style_runs, k);
    const TeRunEntry next = *TeBlockPtr<TeRunEntry>(r.style_runs, k + 1);
    if (next.start < to || run.run_flags != 0 || run.index >= TeBlockCount(r.style_records))
        return false;
    style = *TeBlockPtr<TeStyleRecord>(r.style_records, run.index);
    const std::int32_t fontIndex = std::max<std::int32_t>(style.font_index, 0);
    if (fontIndex >= TeBlockCount(r.font_records))
        return false;
    font = *TeBlockPtr<TeFontRecord>(r.font_records, fontIndex);
    // Fonts are found again by value when appended; use counts are the
    // tables' bookkeeping.
    style.font_index = 0;
    style.use_count = 0;
    return true;
}

bool ParagraphFormatAt(TeMemRef record, std::int32_t offset, TeParInfo& par)
{
    const TeDocRecord& r = TeRecordOf(record);
    const TeRunEntry run = *TeBlockPtr<TeRunEntry>(r.par_runs, TeFindRun(r.par_runs, offset));
    if (run.run_flags != 0 || run.index >= TeBlockCount(r.par_records))
        return false;
    par = *TeBlockPtr<TeParInfo>(r.par_records, run.index);
    par.use_count = 0;
    return true;
}

} // namespace

MQParagraphAppendBatch::MQParagraphAppendBatch(MQSPText& text) : mText(text) {}

long MQParagraphAppendBatch::GetCollectedTotal() { return gCollected; }

bool MQParagraphAppendBatch::Usable() const
{
    const MQRange selection = mText.SelectionRange();
    return selection.start == selection.end && selection.end <= mText.GetTextLength();
}

bool MQParagraphAppendBatch::CaretAtEnd() const
{
    const MQRange selection = mText.SelectionRange();
    return selection.start == selection.end && selection.end == mText.GetTextLength();
}

int MQParagraphAppendBatch::CurrentState()
{
    if (mState < 0)
        mState = StateAt(mText.GetTextLength());
    return mState;
}

const MQParagraphAppendBatch::Outcome* MQParagraphAppendBatch::Find(const std::string& key) const
{
    const auto found = mOutcomes.find(key);
    return found != mOutcomes.end() ? &found->second : nullptr;
}

bool MQParagraphAppendBatch::InsertionFormat(Format& format) const
{
    const TeMemRef record = mText.GetEngineRef();
    const TeDocRecord& r = TeRecordOf(record);
    if (r.insertion_style == kTeNoRecord || r.insertion_style >= TeBlockCount(r.style_records))
        return false;
    format.style = *TeBlockPtr<TeStyleRecord>(r.style_records, r.insertion_style);
    const std::int32_t fontIndex = std::max<std::int32_t>(format.style.font_index, 0);
    if (fontIndex >= TeBlockCount(r.font_records))
        return false;
    format.font = *TeBlockPtr<TeFontRecord>(r.font_records, fontIndex);
    format.style.font_index = 0;
    format.style.use_count = 0;
    return true;
}

int MQParagraphAppendBatch::StateAt(std::int32_t length)
{
    // What the next paragraph starts from: the last character's format, the
    // last paragraph's, and whether the text ends in a return.
    std::string bytes;
    const TeMemRef record = mText.GetEngineRef();
    TeStyleRecord style{};
    TeFontRecord font{};
    TeParInfo par{};
    const bool known = length > 0 && UniformFormatAt(record, length - 1, length, style, font)
                       && ParagraphFormatAt(record, length, par);
    if (known) {
        AppendBytes(bytes, style);
        AppendBytes(bytes, font);
        AppendBytes(bytes, par);
        AppendBytes(bytes, TeRecordOf(record).attributes & kTeAttrFinalParagraph);
        // Text put in at the caret takes the typing style.
        Format insertion{};
        const bool atEnd = CaretAtEnd();
        const bool typing = atEnd && InsertionFormat(insertion);
        bytes += atEnd ? (typing ? '\2' : '\1') : '\0';
        if (typing)
            AppendBytes(bytes, insertion);
    } else {
        // A state of its own that no other end shares.
        AppendBytes(bytes, static_cast<std::uint64_t>(mStates.size()));
        bytes += '\1';
    }
    return mStates.emplace(std::move(bytes), static_cast<int>(mStates.size())).first->second;
}

const MQParagraphAppendBatch::Outcome* MQParagraphAppendBatch::Learn(std::string key, std::int32_t before,
                                                                     const std::vector<std::int32_t>& pieceLengths)
{
    std::int32_t expected = before + 1;
    for (const std::int32_t length : pieceLengths)
        expected += length;
    const std::int32_t after = mText.GetTextLength();
    if (before <= 0 || after != expected)
        return nullptr;
    const TeMemRef record = mText.GetEngineRef();
    Outcome outcome;
    if (!UniformFormatAt(record, before, before + 1, outcome.breakFormat.style, outcome.breakFormat.font)
        || !ParagraphFormatAt(record, before + 1, outcome.paragraph))
        return nullptr;

    std::int32_t at = before + 1;
    for (const std::int32_t length : pieceLengths) {
        Format format;
        if (!UniformFormatAt(record, at, at + length, format.style, format.font))
            return nullptr;
        outcome.pieces.push_back(format);
        at += length;
    }
    outcome.hasInsertion = CaretAtEnd() && InsertionFormat(outcome.insertion);
    outcome.after = StateAt(after);
    mState = outcome.after;
    return &mOutcomes.emplace(std::move(key), std::move(outcome)).first->second;
}

std::int32_t MQParagraphAppendBatch::Collect(const Outcome& outcome, const std::string& characters,
                                             const std::vector<std::int32_t>& pieceLengths)
{
    mBytes += '\r';
    const auto start = static_cast<std::int32_t>(mBytes.size());
    mBytes += characters;
    mPending.push_back(Pending{&outcome, pieceLengths});
    mState = outcome.after;
    ++gCollected;
    return start;
}

std::int32_t MQParagraphAppendBatch::Flush()
{
    if (mPending.empty())
        return -1;
    const std::vector<Pending> pending = std::move(mPending);
    const std::string bytes = std::move(mBytes);
    mPending.clear();
    mBytes.clear();

    const TeMemRef record = mText.GetEngineRef();
    const std::int32_t offset = mText.GetTextLength();
    // Putting paragraphs in alone leaves a caret before the end where it
    // was, and one at the end after the text.
    const bool atEnd = CaretAtEnd();
    const std::uint16_t selectionCount = TeRecordOf(record).selection_count;
    std::array<TeSelectPoint, 2> selection{};
    std::memcpy(selection.data(), TeBlockPtr<TeSelectPoint>(TeRecordOf(record).selection_list),
                sizeof(TeSelectPoint) * selection.size());

    TeBeginAppend(record, offset);
    const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::int32_t at = 0;
    const Format* style = nullptr;
    const TeParInfo* paragraph = nullptr;
    // Bytes that change no format go on with the bytes before them: one
    // append for a paragraph's characters and the break after them. Runs
    // start where a format is passed, so they come out as appended alone.
    std::int32_t heldFrom = 0;
    const auto appendHeld = [&] {
        if (at > heldFrom)
            TeAppendText(record, text + heldFrom, at - heldFrom, nullptr, nullptr, nullptr, kTeDrawNone);
        heldFrom = at;
    };
    try {
        const auto append = [&](std::int32_t length, const Format& format, const TeParInfo* par) {
            // Formats are passed only where they change: each is looked up
            // in the text's tables.
            const bool newStyle = style == nullptr || std::memcmp(style, &format, sizeof(Format)) != 0;
            if (newStyle || par != nullptr) {
                appendHeld();
                // The batch keeps the font last passed: an equal one is not
                // looked up again.
                const bool newFont =
                    newStyle && (style == nullptr || std::memcmp(&style->font, &format.font, sizeof(TeFontRecord)) != 0);
                TeFontRecord font = format.font;
                TeAppendText(record, text + at, length, newFont ? &font : nullptr, newStyle ? &format.style : nullptr,
                             par, kTeDrawNone);
                heldFrom = at + length;
            }
            if (newStyle)
                style = &format;
            at += length;
        };
        for (const Pending& p : pending) {
            const Outcome& outcome = *p.outcome;
            append(1, outcome.breakFormat, nullptr);
            const bool newPar =
                paragraph == nullptr || std::memcmp(paragraph, &outcome.paragraph, sizeof(TeParInfo)) != 0;
            const TeParInfo* par = newPar ? &outcome.paragraph : nullptr;
            paragraph = &outcome.paragraph;
            if (p.pieceLengths.empty()) {
                // The format goes with the paragraph even without characters.
                if (par) {
                    appendHeld();
                    TeAppendText(record, text + at, 0, nullptr, nullptr, par, kTeDrawNone);
                }
                continue;
            }
            for (std::size_t i = 0; i < p.pieceLengths.size(); ++i)
                append(p.pieceLengths[i], outcome.pieces[i], i == 0 ? par : nullptr);
        }
        appendHeld();
    } catch (...) {
        TeEndAppend(record, false, kTeDrawNone);
        mState = -1;
        throw;
    }
    TeEndAppend(record, false, kTeDrawNone);
    if (atEnd) {
        const Outcome& last = *pending.back().outcome;
        std::uint16_t typing = kTeNoRecord;
        if (last.hasInsertion) {
            TeFontRecord font = last.insertion.font;
            TeStyleRecord style = last.insertion.style;
            style.font_index = TeAddFont(record, font);
            typing = TeAddStyleRecord(record, kTeNoBlock, kTeReasonInsertion, style);
        }
        TeRecordOf(record).insertion_style = typing;
    } else {
        TeDocRecord& r = TeRecordOf(record);
        r.selection_count = selectionCount;
        std::memcpy(TeBlockPtr<TeSelectPoint>(r.selection_list), selection.data(),
                    sizeof(TeSelectPoint) * selection.size());
    }
    // The paragraph data, spelling, page breaks and the script hear of the
    // text as of any insertion.
    TeCallProc<TeTextChangedHook>(TeRecordOf(record).hooks.procs[kTeHookTextChanged], record, offset, at);
    return offset;
}
