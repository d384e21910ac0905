// Signatures of the procedures that engine records keep as ids: style and
// paragraph procedures, hooks, file procedures. A slot's procedure is
// called through TeCallProc<Signature>.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeDevice;
struct TeFontRecord;
struct TeGlobals;
struct TeLayoutChange;
struct TeLineRecord;
struct TeLineState;
struct TeParInfo;
struct TePoint;
struct TeRect;
struct TeSelectPair;
struct TeSelectPoint;
struct TeStyleRecord;
struct TeTextBlock;
struct TeWalker;

// Style procedures (slot numbers from 1).
using TeStyleInitProc = std::int32_t(TeMemRef record, TeStyleRecord* style, TeFontRecord* font);
using TeStyleInstallProc = void(TeMemRef record, TeStyleRecord* style, TeFontRecord* font, TeStyleRecord* outCopy,
                                std::int32_t sheet, std::int32_t reserved);
using TeStyleCharInfoProc = std::uint32_t(TeMemRef record, TeWalker* walker, const std::uint8_t* text,
                                          std::int32_t textOffset, std::int32_t reserved, std::int32_t length,
                                          std::int32_t index, std::uint32_t mask);
using TeStyleDuplicateProc = void(TeMemRef other, TeMemRef record, std::int16_t reason, TeMemRef table,
                                  TeStyleRecord* style);
using TeStyleReleaseProc = void(TeMemRef record, TeGlobals* globals, std::int16_t reason, TeMemRef table,
                                TeStyleRecord* style);
using TeStyleChangeProc = void(TeMemRef record, const TeStyleRecord* oldStyle, const TeStyleRecord* newStyle,
                               const TeStyleRecord* mask);
using TeStylePrepareStoreProc = void(TeMemRef record, TeStyleRecord* copy);
// Slot 11: the first text notification, with the caller's context.
using TeStyleTextNotifyProc = void(TeMemRef record, void* context, std::int16_t value, std::int32_t runStart,
                                   std::int32_t position, const std::uint8_t* text, std::int32_t length);
// Slot 12: the second text notification.
using TeStyleTextNotify2Proc = void(TeMemRef record, std::int16_t value, std::int32_t runStart,
                                    std::int32_t position, const std::uint8_t* text, std::int32_t length);
using TeStyleContinueProc = std::int32_t(TeMemRef record, TeStyleRecord* style, std::int32_t offset);
// Slot 15: activation of a range of a flagged run.
using TeStyleActivateProc = void(TeMemRef record, std::int32_t start, std::int32_t end, const std::uint8_t* text,
                                 std::int32_t firstState, std::int32_t secondState, std::int16_t drawFlag);
// Slots 16 and 17: text conversion; the font argument is not used by the defaults.
using TeStyleConvertProc = std::int32_t(const void* source, void* destination, const TeFontRecord* font,
                                        std::int32_t count);

// Paragraph procedures.
using TeParDuplicateProc = void(TeMemRef other, TeMemRef record, std::int16_t reason, TeMemRef table,
                                TeParInfo* par);
using TeParReleaseProc = void(TeMemRef record, TeGlobals* globals, std::int16_t reason, TeMemRef table,
                              TeParInfo* par);
using TeParChangeProc = void(TeMemRef record, const TeParInfo* oldPar, const TeParInfo* newPar);

// Hooks used by this layer (others are declared with their callers).
using TeLoadTextHook = void(TeMemRef record, TeTextBlock* block);
using TeFontInitHook = void(TeMemRef record, TeFontRecord* font);
// Page hook, also the area hook of shape walks: page walks pass the scale
// record as argument and the offset point as context.
using TePageHook = std::int32_t(TeMemRef record, std::int32_t page, TeRect* rect, const void* argument,
                                const void* context, std::int16_t verb, std::int32_t* state);
// Segment limit of line building: answers the characters allowed.
using TeSegmentLimitHook = std::int32_t(TeMemRef record, void* lineState, const std::uint8_t* text,
                                        void* lineRecord, std::int32_t offset, std::int32_t count);

// File procedures: (buffer, verb, position in/out, length, file reference).
// Verb 1 passes a pointer to a TeMemRef as the buffer.
using TeFileProc = std::int32_t(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                                std::uint32_t fileRef);

// Line building and hit-testing hooks.
using TeLineNotifyHook = void(TeMemRef record, TeLineState* state, std::int16_t verb);
// Hook slot 33: the format to lay out, draw and hit-test with where a walk
// meets a paragraph run (formats: the record's locked format table; own: the
// run's format, at formats[index]). The answer must stay valid while the
// table is locked.
using TeParFormatHook = TeParInfo*(TeMemRef record, TeParInfo* formats, TeParInfo* own, std::int32_t index);
using TePointToOffsetHook = void(TeMemRef record, const TePoint* point, std::int16_t flag, TeSelectPoint* out);
// Paragraph boundary hook: with a pair, the paragraph around its first value.
using TeBoundaryHook = std::int32_t(TeMemRef record, TeSelectPair* pair);
// Paragraph slot 7: a paragraph made from a changed sheet, before the copy.
using TeParSheetChangeProc = void(TeMemRef record, const TeParInfo* sheet, TeParInfo* par, const TeParInfo* mask);
using TeSplitPointHook = std::int32_t(TeMemRef record, TeTextBlock* block);
// Style slot 3: count + 1 positions (entry 0 holds the start) and classes.
using TeStyleMeasureProc = void(TeMemRef record, TeWalker* walker, const std::uint8_t* text, std::int32_t count,
                                std::int32_t extra, std::int32_t* positions, std::uint16_t* classes,
                                std::int16_t direction, std::int32_t textOffset, std::int16_t scaleMode,
                                std::int32_t lastPiece);
using TeWordWrapHook = std::int32_t(TeMemRef record, TeTextBlock* block, TeWalker* walker, const std::uint8_t* text,
                                    std::int32_t lineStart, std::int32_t* breakOffset, const std::int32_t* positions,
                                    const std::uint16_t* classes, std::int32_t* extra, std::int16_t exclusion);
// Measuring filter (slot 30): the final class bits of a character.
using TeMeasureFilterHook = std::uint32_t(TeMemRef record, const std::uint8_t* text, std::int32_t length,
                                          const TeStyleRecord* style, const TeFontRecord* font, std::uint32_t bits);
// Slot 28: 0 begins drawing into the device with the colour, 1 ends it.
using TeDrawingHook = void(TeMemRef record, std::int16_t verb, TeDevice* device, const TeColor* color);
// Slot 29: the four margins (top, left, bottom, right) of a page.
using TeNewPageHook = void(TeMemRef record, std::int32_t page, std::int32_t* margins);
// Layout procedures.
using TeLineAdjustHook = void(TeMemRef record, TeLineState* state, TeLineRecord* first, std::int32_t count,
                              TeRect* box, const TeParInfo* par);
using TePageBreakHook = void(TeMemRef record, TeTextBlock* block, TeLayoutChange* change, std::int32_t first,
                             std::int32_t end, std::int16_t result);
// Paragraph slot 2: where the text after a tab starts.
using TeTabPositionProc = std::int32_t(TeMemRef record, TeWalker* walker, std::int32_t position,
                                       std::int32_t textOffset, std::int32_t lineLeft, const std::uint8_t* text,
                                       std::int32_t count, const std::int32_t* positions, std::int32_t* tabWord);
// Slot 26: after every insertion (delta > 0) and deletion.
using TeTextChangedHook = void(TeMemRef record, std::int32_t offset, std::int32_t delta);
