// Style runs over a range and the views of each.
#include "TelaText/Common/MQTelaRunIterator.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"

#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Walks the style runs of a range through one engine walker. The run iterator resolves and clamps
// the range when built, starts the walk on the first Next or Previous, and closes it in its
// destructor. The runs it hands out hold only a pointer to that walker and the range's ends, so
// they change as the iterator moves, and they clip the walker's run to the range. The paragraph
// iterator drives the same walker by offset instead of run by run, and cuts each style run where a
// paragraph ends.
std::int32_t MQTelaRun::GetStart() const
{
    return std::max(mWalker->style_run->start, mStart);
}

std::int32_t MQTelaRun::GetEnd() const
{
    return std::min(mWalker->next_style_run->start, mLimit);
}

MQString MQTelaRun::GetFontName() const
{
    const TeFontRecord& font = *mWalker->font;
    return MQString(reinterpret_cast<const char*>(TeFontNameChars(font, 0)),
                    static_cast<std::size_t>(TeFontNameLength(font, 0)));
}

std::string_view MQTelaRun::GetFontNameView() const
{
    const TeFontRecord& font = *mWalker->font;
    return std::string_view(reinterpret_cast<const char*>(TeFontNameChars(font, 0)),
                            static_cast<std::size_t>(TeFontNameLength(font, 0)));
}

std::int32_t MQTelaRun::GetFontRecordValue() const
{
    const TeFontRecord& font = *mWalker->font;
    // Word 1 becomes the high half and word 2 the low half. The casts to 16 bits keep a negative
    // low word from spreading its sign over the high half: words 1 and -1 give 0x0001FFFF.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(font.font_words[1])) << 16)
                                     | static_cast<std::uint16_t>(font.font_words[2]));
}

std::int32_t MQTelaRun::GetSize() const
{
    // The low 16 bits are dropped: a word of 0x000C8000 gives 12.
    return mWalker->style->style_words[1] >> 16;
}

std::uint32_t MQTelaRun::GetStyleBits() const
{
    return TeMaskFromFlags(*mWalker->style);
}

bool MQTelaRun::IsAllCaps() const
{
    return mWalker->style->attributes[kTeAttrAllCaps] != 0;
}

bool MQTelaRun::IsLowerCaseForm() const
{
    return mWalker->style->attributes[kTeAttrLowercase] != 0;
}

MQColor MQTelaRun::GetTextColor() const
{
    return EngineColorToRGB(mWalker->style->foreground);
}

MQColor MQTelaRun::GetBackgroundColor() const
{
    return EngineColorToRGB(mWalker->style->background);
}

std::int16_t MQTelaRun::GetCustomStyle() const
{
    return mWalker->style->attributes[kTeAttrCustom];
}

std::int16_t MQTelaRun::GetAdornmentStyle() const
{
    return mWalker->style->attributes[kTeAttrAdornment];
}

MQStyleSheetID MQTelaRun::GetStyleSheetID() const
{
    const std::int32_t paragraphSheet = mWalker->paragraph ? mWalker->paragraph->par_style_sheet_id : 0;
    return MQStyleSheetID(std::abs(mWalker->style->style_sheet_id), std::abs(paragraphSheet), true);
}

TeMemRef MQTelaRun::GetEmbedRef() const
{
    return static_cast<TeMemRef>(mWalker->style->user_words[kTeEmbedWordRecord]);
}

std::int16_t MQTelaRun::GetAlignment() const
{
    return mWalker->paragraph ? mWalker->paragraph->alignment : 0;
}

std::int32_t MQTelaRun::GetLeftIndent() const
{
    return mWalker->paragraph ? mWalker->paragraph->left_indent : 0;
}

std::int32_t MQTelaRun::GetRightIndent() const
{
    return mWalker->paragraph ? mWalker->paragraph->right_indent : 0;
}

std::int32_t MQTelaRun::GetFirstIndent() const
{
    return mWalker->paragraph ? mWalker->paragraph->first_indent : 0;
}

std::int32_t MQTelaRun::GetSpaceBefore() const
{
    return mWalker->paragraph ? mWalker->paragraph->space_before : 0;
}

int MQTelaRun::GetSpacingKind() const
{
    const std::int32_t spacing = mWalker->paragraph ? mWalker->paragraph->spacing : 0x10000;
    // The engine stores single spacing as 0 (the Format menu's "Single").
    if (spacing == 0x10000 || spacing == 0)
        return 1;
    // 0x18000 is 1.5 in 16.16.
    if (spacing == 0x18000)
        return 2;
    return 3;
}

std::int32_t MQTelaRun::GetSpacing() const
{
    const std::int32_t spacing = mWalker->paragraph ? mWalker->paragraph->spacing : 0;
    return spacing == 0 ? 0x10000 : spacing;
}

MQTelaRunIterator::MQTelaRunIterator(const MQTelaText& text, const MQRangeSpec& range, std::int16_t kind)
    : mRecord(text.GetEngineRef()), mKind(kind)
{
    const MQRange r = text.ResolveRange(range);
    const std::int32_t size = text.GetTextLength();
    // The start is clamped first and bounds the end, so mStart never passes mEnd: 50 to 20 in a
    // text of 30 becomes the empty range 30 to 30.
    mStart = std::clamp(r.start, 0, size);
    mEnd = std::clamp(r.end, mStart, size);
}

MQTelaRunIterator::~MQTelaRunIterator()
{
    // Only a started walk is closed, with no walker and the same paragraph choice it was started
    // with.
    if (mStarted)
        TeStartWalk(mRecord, 0, nullptr, mKind != 0);
}

MQTelaRun MQTelaRunIterator::Next()
{
    if (!mStarted) {
        TeStartWalk(mRecord, mStart, &mWalker, mKind != 0);
        mStarted = true;
        return mWalker.offset < mEnd ? MQTelaRun(&mWalker, mStart, mEnd) : MQTelaRun();
    }
    // The test comes before the step. For the range 5 to 20 over runs starting at 0, 12 and 20,
    // the calls give 5 to 12, then 12 to 20, then an invalid run.
    if (mWalker.next_style_run->start >= mEnd || !TeWalkNextStyleRun(mWalker))
        return MQTelaRun();
    return MQTelaRun(&mWalker, mStart, mEnd);
}

MQTelaRun MQTelaRunIterator::Previous()
{
    if (!mStarted) {
        // On the last character of the range, so the run is the one that ends it.
        TeStartWalk(mRecord, std::max(mEnd - 1, 0), &mWalker, mKind != 0);
        mStarted = true;
        return mStart < mEnd ? MQTelaRun(&mWalker, mStart, mEnd) : MQTelaRun();
    }
    // A run that starts at or before the range's start is the last one going backward.
    if (mStart >= mWalker.style_run->start || !TeWalkPrevStyleRun(mWalker))
        return MQTelaRun();
    return MQTelaRun(&mWalker, mStart, mEnd);
}

MQTelaParagraphRunIterator::MQTelaParagraphRunIterator(const MQTelaText& text, const MQRangeSpec& range)
    : mText(text), mRuns(text, range, 1)
{
    mBytes = text.GetStoredBytes(mRuns.mStart, mRuns.mEnd);
    mDefaultBoundaries = TeHasDefaultBoundaries(mRuns.mRecord);
    mMark = TeParagraphMark(mRuns.mRecord);
    // With both ends at the range's start the first Next begins there, and GetBytes before it
    // gives an empty view.
    mPieceStart = mRuns.mStart;
    mPieceEnd = mRuns.mStart;
}

MQTelaParagraphRunIterator::~MQTelaParagraphRunIterator() = default;

MQTelaRun MQTelaParagraphRunIterator::Next()
{
    const std::int32_t at = mPieceEnd;
    const std::int32_t end = mRuns.mStart + static_cast<std::int32_t>(mBytes.size());
    if (at >= end)
        return MQTelaRun();
    TeWalker& walker = mRuns.mWalker;
    if (!mRuns.mStarted) {
        TeStartWalk(mRuns.mRecord, at, &walker, true);
        mRuns.mStarted = true;
    } else {
        // A piece cut at a paragraph end leaves the walker inside the same style run, so it is
        // moved to an offset and not to the next run.
        TeWalkTo(walker, at);
    }
    std::int32_t pieceEnd = std::min(TeWalkStyleRunEnd(walker), end);
    // A piece takes at least one character; otherwise a caller's loop would never end.
    if (pieceEnd <= at)
        pieceEnd = at + 1;
    mEndsParagraph = false;
    if (mDefaultBoundaries) {
        // A paragraph character ends a paragraph unless its style says not.
        if (TeStyleBreaksParagraphs(*walker.style)) {
            const char* bytes = mBytes.data() + (at - mRuns.mStart);
            const void* hit = std::memchr(bytes, mMark, static_cast<std::size_t>(pieceEnd - at));
            if (hit != nullptr) {
                // The piece includes the mark: with the mark third in the bytes from offset 10, it
                // runs from 10 to 13.
                pieceEnd = at + static_cast<std::int32_t>(static_cast<const char*>(hit) - bytes) + 1;
                mEndsParagraph = true;
            }
        }
    } else {
        // The end is looked up again only when the walk has reached it, so several style runs in
        // one paragraph cost one lookup.
        if (mParagraphEnd <= at)
            mParagraphEnd = std::max(mText.ParagraphRangeAt(at).end, at + 1);
        if (mParagraphEnd <= pieceEnd) {
            pieceEnd = mParagraphEnd;
            mEndsParagraph = true;
        }
    }
    if (pieceEnd >= mText.GetTextLength())
        mEndsParagraph = true;
    mPieceStart = at;
    mPieceEnd = pieceEnd;
    // The piece's own ends serve as the limits, so the view is clipped to the piece even when the
    // style run is longer.
    return MQTelaRun(&walker, at, pieceEnd);
}

std::string_view MQTelaParagraphRunIterator::GetBytes() const
{
    return std::string_view(mBytes).substr(static_cast<std::size_t>(mPieceStart - mRuns.mStart),
                                           static_cast<std::size_t>(mPieceEnd - mPieceStart));
}
