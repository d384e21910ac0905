// Layout text export, one display line a step.
#include "Common/Formats/MQLayoutTextExportObject.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaRunIterator.h"

#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeRun.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQOTextStream.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// TakeLine compares for equality with these two, so any other spacing adds no blank lines.
constexpr std::int32_t kDoubleSpacing = 0x20000;
constexpr std::int32_t kTripleSpacing = 0x30000;
constexpr char kFormFeed = 12;
constexpr std::int32_t kFlushLeft = 0;

// The result may be shorter than the range, so callers must not take its offsets for text offsets
// without comparing lengths.
std::string StraightText(const MQTelaText& text, const MQRangeSpec& range)
{
    MQString line = text.GetText(range, true, true);
    line.StraightenQuotes();
    return line.str();
}

} // namespace

MQLayoutTextExportObjectBase::MQLayoutTextExportObjectBase(MQTextInterface* text,
                                                           std::unique_ptr<MQOTextStream> stream,
                                                           const MQString& outputName, bool pageHeaders,
                                                           bool sceneNumbers, MQMemObject* memory)
    : MQExportObject(text, std::move(stream), outputName, memory), mPageHeaders(pageHeaders),
      mSceneNumbers(sceneNumbers), mPageRect(GetSourceText() ? GetSourceText()->GetPageRect() : MQRect()),
      mScript(GetScriptText())
{
}

// Progress is counted as an offset into the text, so the total is the text's length.
int MQLayoutTextExportObjectBase::GetTotalSteps() { return GetSourceText() ? GetSourceText()->GetTextLength() : 0; }

MQOTextStream& MQLayoutTextExportObjectBase::GetOutputStream() const
{
    // The cast holds because the constructor takes no other kind of stream.
    return static_cast<MQOTextStream&>(*GetStream());
}

// Ten columns to the inch of 72 points, cut towards zero: 108 points give 15 and 100 give 13. The
// product is taken in 64 bits so that it cannot overflow.
int MQLayoutTextExportObjectBase::Columns(int points)
{
    // Whole points give the same truncation as points / 72.0 * 10.0: the
    // quotient is never within rounding of a whole number it is not.
    return static_cast<int>(static_cast<std::int64_t>(points) * 10 / 72);
}

// A count of zero or less writes nothing. The header and scene number writers rely on this when
// their text is wider than the room for it.
void MQLayoutTextExportObjectBase::WriteSpaces(int count)
{
    if (count > 0)
        mLineOutput.append(static_cast<std::size_t>(count), ' ');
}

// Text goes through the virtual method so that a derived export can escape it; spaces and line
// ends are added directly.
void MQLayoutTextExportObjectBase::WriteText(std::string_view text) { AppendLineText(mLineOutput, text); }

void MQLayoutTextExportObjectBase::WriteLineEnd() { mLineOutput += "\r\n"; }

void MQLayoutTextExportObjectBase::AppendLineText(std::string& out, std::string_view text)
{
    AppendEncoded(out, text);
}

// The encoding flag is set by TakeStep from the stream, before the first line of the step is
// written.
void MQLayoutTextExportObjectBase::AppendEncoded(std::string& out, std::string_view text) const
{
    if (mUtf8)
        MQMacRoman::AppendToUtf8(out, text);
    else
        out += text;
}

// Fills mParagraph for the paragraph that holds the position, which must lie before the text's
// end. In "AB\rCD" position 3 gives 3 to 5, and position 2, the CR itself, gives 0 to 2. The raw
// text is fetched once and kept for the whole export.
void MQLayoutTextExportObjectBase::ReadParagraph(std::int32_t position)
{
    MQMultiPageText& text = *GetSourceText();
    // A paragraph runs from after one CR to the next, which it leaves out.
    if (mBytes.empty())
        mBytes = text.GetText(MQDocumentRangeSpec(), false, false).str();
    const std::size_t at = static_cast<std::size_t>(position);
    // The search starts one before the position, so a position on a CR belongs to the paragraph
    // which that CR closes.
    const std::size_t before = at == 0 ? std::string::npos : mBytes.rfind('\r', at - 1);
    const std::size_t after = mBytes.find('\r', at);
    const MQRange range{before == std::string::npos ? 0 : static_cast<std::int32_t>(before + 1),
                        after == std::string::npos ? static_cast<std::int32_t>(mBytes.size())
                                                   : static_cast<std::int32_t>(after)};
    mParagraph.start = range.start;
    mParagraph.end = range.end;
    // A paragraph of one format record reads that record's values, the same
    // for every paragraph of the record.
    const TeDocRecord& engine = TeRecordOf(text.GetEngineRef());
    mParRuns.Find(engine.par_runs, range.start);
    // The format run must reach past the paragraph's CR: for a paragraph from 10 to 20, a next run
    // at 21 allows the shared record, one at 15 does not.
    const bool oneFormat = mParRuns.HasNextStart() && mParRuns.NextStart() > range.end;
    const std::int32_t parIndex = mParRuns.Index();
    auto known = oneFormat ? mFormats.find(parIndex) : mFormats.end();
    if (known == mFormats.end()) {
        MQParagraphDesc read = text.GetParagraphDesc(MQRangeSpec(position));
        if (!oneFormat) {
            // A paragraph of mixed formats is read anew each time into the slot -1, which no
            // record uses as their indices are unsigned.
            mFormats[-1] = std::move(read);
            known = mFormats.find(-1);
        } else {
            known = mFormats.emplace(parIndex, std::move(read)).first;
        }
    }
    const MQParagraphDesc& format = known->second;
    mParagraph.spacing = format.GetSpacing();
    if (format.GetSpaceBefore() == 0) {
        mParagraph.spaceBefore = 0;
    } else {
        // The sheet is the style record's, or the caret's where the caret
        // stands.
        mStyleRuns.Find(engine.style_runs, position);
        const std::int32_t styleRecord = mStyleRuns.Index();
        // The selection is read at most once a step, as TakeStep clears the flag.
        if (!mSelectionRead) {
            mSelection = text.SelectionRange();
            mSelectionRead = true;
        }
        const MQRange selection = mSelection;
        std::int32_t sheet = 0;
        // The caret's sheet is not put into the map, since it need not be the sheet of the style
        // record there.
        if (selection.start == position && selection.end == position) {
            sheet = text.GetStyleSheetID(MQRangeSpec(position)).GetStyleID();
        } else {
            auto known = mStyleSheets.find(styleRecord);
            if (known == mStyleSheets.end())
                known = mStyleSheets.emplace(styleRecord, text.GetStyleSheetID(MQRangeSpec(position)).GetStyleID()).first;
            sheet = known->second;
        }
        // The line height is the sheet's, or without one the style's at
        // the paragraph's start: the same for the same style record.
        const std::int32_t style = sheet > 0 ? -sheet : styleRecord;
        const auto key = std::make_pair(style, format.GetSpaceBefore());
        auto found = mSpaceBeforeLines.find(key);
        if (found == mSpaceBeforeLines.end()) {
            found = mSpaceBeforeLines.emplace(key, text.GetSpaceBeforeLines(MQRangeSpec(position), format)).first;
        }
        mParagraph.spaceBefore = found->second;
    }
    // A flush-left line starts at its indent; other lines are measured.
    mParagraph.flushLeft = format.GetAlignment() == kFlushLeft;
    mParagraph.left = format.GetLeftIndent();
    mParagraph.firstLeft = format.GetLeftIndent() + format.GetFirstIndent();
    mParagraph.text = range.end > range.start ? ParagraphText(range) : std::string_view();
    // Removed marker pairs move the characters: such a paragraph is read
    // line by line.
    mParagraph.textFits = static_cast<std::int32_t>(mParagraph.text.size()) == range.end - range.start;
}

// Answers a view into the whole cased text, or into ownText when the paragraph must be read by
// itself. The second view holds only until another paragraph replaces ownText.
std::string_view MQLayoutTextExportObjectBase::ParagraphText(const MQRange& range)
{
    MQMultiPageText& text = *GetSourceText();
    if (!mCaseTextRead) {
        mCaseTextRead = true;
        const std::int32_t length = text.GetTextLength();
        std::string cased = text.GetText(MQDocumentRangeSpec(), true, false).str();
        // Offsets into the cased text are used as text offsets, which needs equal lengths.
        // Otherwise mCaseText stays empty and the size test below sends every paragraph to its own
        // read.
        if (static_cast<std::int32_t>(cased.size()) == length) {
            mCaseText = std::move(cased);
            StraightenQuotesRange(mCaseText.begin(), mCaseText.end());
        }
        MQTelaRunIterator runs(text, MQRangeSpec(0, length), 0);
        for (MQTelaRun run = runs.Next(); run.IsValid(); run = runs.Next()) {
            if (run.GetEmbedRef() != kTeNoBlock)
                mEmbedRuns.push_back(run.GetRange());
        }
    }
    // Finds the first embed run that ends after the paragraph's start; the runs were collected in
    // text order, as the search needs. With runs 5 to 6 and 30 to 31, a paragraph from 10 to 20
    // finds the second, which starts too late to count.
    const auto embed = std::lower_bound(mEmbedRuns.begin(), mEmbedRuns.end(), range.start,
                                        [](const MQRange& run, std::int32_t at) { return run.end <= at; });
    const bool holdsEmbed = embed != mEmbedRuns.end() && embed->start < range.end;
    if (holdsEmbed || static_cast<std::int32_t>(mCaseText.size()) < range.end) {
        mParagraph.ownText = StraightText(text, MQRangeSpec(range.start, range.end));
        return mParagraph.ownText;
    }
    return std::string_view(mCaseText).substr(static_cast<std::size_t>(range.start),
                                              static_cast<std::size_t>(range.end - range.start));
}

MQRange MQLayoutTextExportObjectBase::LineAt(std::int32_t position, std::int32_t length,
                                             const TeLineBoundsFinder& lines)
{
    // As MQLineRangeSpec resolves it, over the paragraph already read: the
    // display line without its last character (the CR or where it wraps).
    const bool closed = mParagraph.end < length;
    const std::int32_t paragraphEnd = mParagraph.end + (closed ? 1 : 0);
    if (mParagraph.start >= paragraphEnd)
        return MQRange{mParagraph.start, paragraphEnd};
    const std::int32_t at = position > 0 && position == length ? position - 1 : position;
    // Positions only grow within a step, so lines already passed are never looked at again. When
    // the held lines run out, a further chunk of them is fetched from this position on.
    while (mNextLine < mLines.size() && mLines[mNextLine].end <= at)
        ++mNextLine;
    if (mNextLine == mLines.size() || mLines[mNextLine].start > at) {
        mLines.clear();
        mNextLine = 0;
        lines.FindRun(at, at + kChunk, mLines);
    }
    const MQRange line{mLines[mNextLine].start, mLines[mNextLine].end};
    std::int32_t end = line.end;
    if (line.end == length && line.start < line.end) {
        if (closed)
            end = mParagraph.end;
    } else if (line.start < line.end) {
        end = line.end - 1;
    }
    return MQRange{line.start, end};
}

// Lines are mostly slices of the paragraph's text, without a copy. The fallback shares one buffer,
// so its view is good only until the next call that needs it.
std::string_view MQLayoutTextExportObjectBase::LineText(std::int32_t from, std::int32_t to)
{
    if (to <= from)
        return std::string_view();
    if (mParagraph.textFits && from >= mParagraph.start && to <= mParagraph.end)
        return mParagraph.text.substr(static_cast<std::size_t>(from - mParagraph.start),
                                      static_cast<std::size_t>(to - from));
    mLineText = StraightText(*GetSourceText(), MQRangeSpec(from, to));
    return mLineText;
}

// Each page but the first starts with a form feed. The header is set to end at kHeaderColumn,
// starts at the margin when it is longer than that, and is followed by one blank line.
void MQLayoutTextExportObjectBase::WritePageHeader(std::int32_t page)
{
    MQMultiPageText& text = *GetSourceText();
    std::unique_ptr<MQTelaText> header = text.GetHeaderMgr().CreateHeaderText(MQRect());
    if (page != 0)
        WriteText(std::string(1, kFormFeed));
    text.FillHeaderFields(*header, page);
    const std::string line = StraightText(*header, MQRangeSpec(0, header->GetTextLength()));
    WriteSpaces(kHeaderColumn - static_cast<int>(line.size()));
    WriteText(line);
    WriteLineEnd();
    WriteLineEnd();
}

// Puts the number inside the indent with at most five columns after it, and leaves in indent what
// is still to be filled. With an indent of 15 and number "12" it writes 8 spaces and the number
// and leaves 5. With an indent of 1 it leaves -1, so the text follows the number directly.
void MQLayoutTextExportObjectBase::WriteLeftSceneNumber(int& indent, const std::string& number)
{
    if (number.empty())
        return;
    int rest = indent - static_cast<int>(number.size());
    if (rest > 5) {
        WriteSpaces(rest - 5);
        rest = 5;
    }
    WriteText(number);
    indent = rest;
}

// Makes the number end at the right location, given the column where the text ended. At 540
// points, column 75, text ending at 40 and number "12" get 33 spaces between them. A number is
// only found through mScript, so that is set whenever the number is not empty.
void MQLayoutTextExportObjectBase::WriteRightSceneNumber(const std::string& number, int column)
{
    if (number.empty())
        return;
    WriteSpaces(Columns(mScript->GetSceneNumberMgr().RightLocation) - column - static_cast<int>(number.size()));
    WriteText(number);
}

bool MQLayoutTextExportObjectBase::TakeStep(int* progress)
{
    // A step per display line would cost more in progress than in writing.
    const int start = *progress;
    bool more = true;
    MQMultiPageText* text = GetSourceText();
    // TakeLine returns before it uses the finder in this case, so null will do.
    if (text == nullptr || *progress >= text->GetTextLength())
        return TakeLine(progress, nullptr);
    // One look-up bracket for the step's lines, not one a line.
    const TeLineBoundsFinder lines(text->GetEngineRef());
    MQOTextStream& stream = GetOutputStream();
    // Set before any line is taken, because AppendEncoded reads it.
    mUtf8 = stream.GetOutputEncoding() == MQOTextStream::Encoding::kUTF8;
    mSelectionRead = false;
    // Line bounds are not carried over from one step to the next; each step fetches its own with
    // its own finder.
    mLines.clear();
    mNextLine = 0;
    while (more && *progress - start < kChunk)
        more = TakeLine(progress, &lines);
    if (!mLineOutput.empty()) {
        // The buffer already holds bytes in the stream's encoding, and is emptied every step so
        // that a derived class can write after it.
        stream.WriteEncodedBytes(mLineOutput.data(), static_cast<std::int32_t>(mLineOutput.size()));
        mLineOutput.clear();
    }
    return more;
}

bool MQLayoutTextExportObjectBase::TakeLine(int* progress, const TeLineBoundsFinder* lines)
{
    MQMultiPageText* text = GetSourceText();
    const std::int32_t length = text ? text->GetTextLength() : 0;
    const std::int32_t p = *progress;
    if (p >= length) {
        *progress = length;
        return false;
    }
    // The paragraph's end, where its CR stands, still counts as inside it, so an empty last line
    // does not cause a new read.
    if (p < mParagraph.start || p > mParagraph.end)
        ReadParagraph(p);
    const MQRange line = LineAt(p, length, *lines);
    // Never less than p, so that progress moves forwards on each call.
    const std::int32_t lineEnd = std::max(line.end, p);
    const bool firstLine = line.start == mParagraph.start;
    const std::string_view lineText = LineText(p, lineEnd);

    if (mPageHeaders) {
        const std::int32_t page = text->GetPageIndexAt(MQTextPosition(p), false);
        // The header goes out before the first line of a new page, even when that line is empty.
        if (page != mLastPage) {
            mLastPage = page;
            if (page != 0 || text->GetHeaderMgr().IsHeaderOnFirstPage())
                WritePageHeader(page);
        }
    }
    // A line without text writes nothing, not even a line end; blank lines in the output come from
    // the spacing below.
    if (!lineText.empty()) {
        if (firstLine) {
            // Space before belongs to the paragraph and is written once, while the double and
            // triple spacing below is repeated before each display line.
            for (std::int32_t blank = mParagraph.spaceBefore; blank > 0; --blank)
                WriteLineEnd();
        }
        if (mParagraph.spacing == kDoubleSpacing)
            WriteLineEnd();
        else if (mParagraph.spacing == kTripleSpacing) {
            WriteLineEnd();
            WriteLineEnd();
        }
        const std::int32_t x = mParagraph.flushLeft
                                   ? (firstLine ? mParagraph.firstLeft : mParagraph.left)
                                   : text->GetCharRect(false, false, MQTextPosition(p)).origin.x - mPageRect.origin.x;
        const int left = Columns(x);
        int indent = left;
        // Only a paragraph's first display line can carry a scene number. With a null script both
        // sides are off and the number stays empty.
        MQSPText* script = mSceneNumbers && firstLine ? mScript : nullptr;
        const MQSceneNumberMgr* numbers = script ? &script->GetSceneNumberMgr() : nullptr;
        const bool onLeft = numbers && numbers->ShowNumbersOnLeft;
        const bool onRight = numbers && numbers->ShowNumbersOnRight;
        const std::string number = onLeft || onRight ? numbers->GetSceneNumberText(0, p) : std::string();
        if (onLeft)
            WriteLeftSceneNumber(indent, number);
        WriteSpaces(indent);
        WriteText(lineText);
        if (onRight) {
            const int textColumns = static_cast<int>(lineText.size()) - (lineText.back() == '\r' ? 1 : 0);
            // Counts from left, not indent, because the left number has already used up part of
            // the indent. A closing CR takes no column.
            WriteRightSceneNumber(number, left + textColumns);
        }
        WriteLineEnd();
    }
    *progress = lineEnd + 1;
    // The one added to lineEnd steps over the CR or the character at the wrap, which LineAt left
    // out of the line.
    return *progress < length;
}

// One flag turns on both page headers and scene numbers.
MQLayoutTextExportObject::MQLayoutTextExportObject(MQTextInterface* text, std::unique_ptr<MQOTextStream> stream,
                                                   const MQString& outputName, bool scriptBasedEditing,
                                                   MQMemObject* memory)
    : MQLayoutTextExportObjectBase(text, std::move(stream), outputName, scriptBasedEditing, scriptBasedEditing,
                                   memory)
{
}
