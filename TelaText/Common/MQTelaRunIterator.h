// The walk over a text's style runs inside a range, handing out views of
// each run's style, font and paragraph format. An iterator keeps the engine
// record's tables locked for its life: it must end before the text changes.
#pragma once

#include "TelaText/Common/MQStyleSheetID.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQColor.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <cstdint>
#include <string>
#include <string_view>

class MQRangeSpec;
class MQTelaText;

// A view of the run the iterator stands on; valid until it moves.
class MQTelaRun {
public:
    MQTelaRun() = default;
    MQTelaRun(const TeWalker* walker, std::int32_t start, std::int32_t limit)
        : mWalker(walker), mStart(start), mLimit(limit) {}

    void Clear() { mWalker = nullptr; }
    bool IsValid() const { return mWalker != nullptr; }
    explicit operator bool() const { return IsValid(); }

    // Both ends lie inside the iterated range.
    std::int32_t GetStart() const;
    std::int32_t GetEnd() const;
    MQRange GetRange() const { return MQRange{GetStart(), GetEnd()}; }
    std::int32_t GetLength() const { return GetEnd() - GetStart(); }

    MQString GetFontName() const;
    // The same, read in place: valid while the walk lasts.
    std::string_view GetFontNameView() const;
    std::int32_t GetFontRecordValue() const;
    std::int32_t GetSize() const;
    std::uint32_t GetStyleBits() const;
    bool IsAllCaps() const;
    bool IsLowerCaseForm() const;
    MQColor GetTextColor() const;
    MQColor GetBackgroundColor() const;
    std::int16_t GetCustomStyle() const;
    std::int16_t GetAdornmentStyle() const;
    MQStyleSheetID GetStyleSheetID() const;
    // The run's embedded object, or none for plain text.
    TeMemRef GetEmbedRef() const;
    // Paragraph values: 0 when the walk has no paragraphs.
    std::int16_t GetAlignment() const;
    std::int32_t GetLeftIndent() const;
    std::int32_t GetRightIndent() const;
    std::int32_t GetFirstIndent() const;
    std::int32_t GetSpaceBefore() const;
    // 1 single (stored as 0 or 1.0), 2 one and a half, 3 any other spacing.
    int GetSpacingKind() const;
    // 16.16 lines; single spacing reads 1.0 however it is stored.
    std::int32_t GetSpacing() const;

private:
    const TeWalker* mWalker = nullptr;
    std::int32_t mStart = 0;
    std::int32_t mLimit = 0;
};

class MQTelaRunIterator {
public:
    // kind 0 walks styles only; any other kind brings paragraph formats along.
    MQTelaRunIterator(const MQTelaText& text, const MQRangeSpec& range, std::int16_t kind = 1);
    MQTelaRunIterator(const MQTelaRunIterator&) = delete;
    MQTelaRunIterator& operator=(const MQTelaRunIterator&) = delete;
    ~MQTelaRunIterator();

    // The first run, then each following one; invalid past the range.
    MQTelaRun Next();
    // The backward twin, from the range's end.
    MQTelaRun Previous();

private:
    friend class MQTelaParagraphRunIterator;

    TeMemRef mRecord = kTeNoBlock;
    std::int32_t mStart = 2147483647;
    std::int32_t mEnd = 0;
    TeWalker mWalker{};
    bool mStarted = false;
    std::int16_t mKind = 1;
};

// The style runs of a range cut at every paragraph end, forwards, with the
// range's characters read once: an export that writes a group for each run
// of each paragraph walks the text once, not once for every paragraph.
// Each piece's paragraph values are those at its start. The same rules as
// the iterator above: it ends before the text changes.
class MQTelaParagraphRunIterator {
public:
    MQTelaParagraphRunIterator(const MQTelaText& text, const MQRangeSpec& range);
    MQTelaParagraphRunIterator(const MQTelaParagraphRunIterator&) = delete;
    MQTelaParagraphRunIterator& operator=(const MQTelaParagraphRunIterator&) = delete;
    ~MQTelaParagraphRunIterator();

    // The first piece, then each following one; invalid past the range.
    MQTelaRun Next();
    // Whether the piece holds its paragraph's end (the break itself, or
    // the text's end).
    bool EndsParagraph() const { return mEndsParagraph; }
    // The piece's characters as stored.
    std::string_view GetBytes() const;

private:
    const MQTelaText& mText;
    MQTelaRunIterator mRuns;
    // The characters of the range; mRuns.mStart is the first one's offset.
    std::string mBytes;
    bool mDefaultBoundaries = true;
    std::uint8_t mMark = '\r';
    std::int32_t mPieceStart = 0;
    std::int32_t mPieceEnd = 0;
    // The end of the paragraph of the piece, when the text's own hook
    // found it; -1 when none is known.
    std::int32_t mParagraphEnd = -1;
    bool mEndsParagraph = false;
};
