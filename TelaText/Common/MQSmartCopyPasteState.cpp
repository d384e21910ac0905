// The edge facts of a copied range.
#include "TelaText/Common/MQSmartCopyPasteState.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQSentence.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

// Derives the edge flags once, at construction, by comparing the range's resolved ends with the
// paragraphs, characters and sentences around them. The flags are plain values without a tie to
// the text, so Read and Write can carry them through a stream.
MQSmartCopyPasteState::MQSmartCopyPasteState(const MQTelaText& text, const MQRangeSpec& range)
{
    const MQRange r = text.ResolveRange(range);
    const MQRange paragraph = text.ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(r.start, r.end)));
    const std::int32_t paragraphTextEnd = text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(r.end))).end;
    startsParagraph = r.start == paragraph.start;
    endsWithReturn = r.end > 0 && text.CharAt(r.end - 1) == '\r';
    // A range that takes a return ends that paragraph, however many
    // paragraphs before it the range holds.
    endsParagraph = r.end == paragraphTextEnd || r.end == paragraph.end || (r.start < r.end && endsWithReturn);
    startsWithReturn = text.CharAt(r.start) == '\r';
    const TeMemRef record = text.GetEngineRef();
    // The text's edges are tested first, so IsBlankAt is not asked about offset -1 or one past the
    // end.
    blankBefore = r.start == 0 || IsBlankAt(record, r.start - 1);
    blankAfter = r.end >= text.GetTextLength() || IsBlankAt(record, r.end);

    const MQSentence s1 = text.GetSentenceAt(r.start);
    const MQSentence s2 = text.GetSentenceAt(r.end);
    const MQRange trimmed2 = s2.GetTrimmedRange();
    // From a sentence's start, reaching its trimmed end is enough; otherwise a full sentence must
    // lie inside. With sentences (0, 5), (5, 10) and (10, 14), range (2, 12) passes as 5 < 10, and
    // (2, 7) fails as 5 < 5.
    if (r.start == s1.GetRange().start)
        wholeSentences = r.end >= s1.GetTrimmedRange().end;
    else if (r.end == trimmed2.end && trimmed2.start < trimmed2.end)
        wholeSentences = s2.GetRange().start >= r.start;
    else
        wholeSentences = s1.GetRange().end < s2.GetRange().start;
}

void MQSmartCopyPasteState::Read(MQIStream& stream)
{
    // Keep the order the same as in Write; it is not the members' declaration order.
    stream >> startsParagraph >> endsParagraph >> blankBefore >> blankAfter >> wholeSentences >> startsWithReturn
        >> endsWithReturn;
}

void MQSmartCopyPasteState::Write(MQOStream& stream) const
{
    stream << startsParagraph << endsParagraph << blankBefore << blankAfter << wholeSentences << startsWithReturn
           << endsWithReturn;
}
