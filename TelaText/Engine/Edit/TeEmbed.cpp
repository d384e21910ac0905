// Objects embedded in engine text.
#include "TelaText/Engine/Edit/TeEmbed.h"

#include "TelaText/Engine/Edit/TeAppendBatch.h"
#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Layout/TeParGeometry.h"
#include "TelaText/Engine/Draw/TePicture.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Edit/TeTrack.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint8_t kObjectText[2] = {kTeEmbedText0, kTeEmbedText1};
constexpr std::int32_t kInlineTextLimit = 43;

TeEmbedRecord& E(TeMemRef embed)
{
    return *TeBlockPtr<TeEmbedRecord>(embed);
}

bool IsTextKind(std::uint32_t kind)
{
    return kind == kTeEmbedText || kind == kTeEmbedCountedText || kind == kTeEmbedText28 || kind == kTeEmbedText29;
}

// Kinds whose data belongs to the client.
bool ClientData(std::uint32_t kind)
{
    return kind == kTeEmbedPlatformHandle || (kind >= 21 && kind <= 26) || kind == kTeEmbedText28
           || kind == kTeEmbedText29;
}

TeMemRef EmbedOf(const TeStyleRecord& style)
{
    return static_cast<TeMemRef>(style.user_words[kTeEmbedWordRecord]);
}

TeProcId CallbackOf(const TeStyleRecord& style)
{
    const auto callback = static_cast<TeProcId>(style.user_words[kTeEmbedWordCallback]);
    return callback != 0 ? callback : TeProcTable::Register<TeEmbedCallbackProc>(TeEmbedCallback);
}

std::int32_t Call(TeMemRef record, const TeStyleRecord& style, std::int16_t verb, std::intptr_t a1, std::intptr_t a2)
{
    const TeMemRef embed = EmbedOf(style);
    if (embed == kTeNoBlock)
        return 0;
    E(embed).refcon = style.user_words[kTeEmbedWordRefcon];
    return TeCallProc<TeEmbedCallbackProc>(CallbackOf(style), record, embed, TeEmbedKind(E(embed)), verb,
                                           style.user_words[kTeEmbedWordRefcon], a1, a2);
}

// Rounds a 16.16 value to a whole unit.
std::int32_t RoundFixed(std::int32_t value)
{
    return static_cast<std::int32_t>((static_cast<std::int64_t>(value) + 0x8000) >> 16);
}

// Frees the data of one record by kind.
void FreeData(TeMemRef embed)
{
    TeEmbedRecord& e = E(embed);
    const std::uint32_t kind = TeEmbedKind(e);
    if (!ClientData(kind) && kind != kTeEmbedPicture)
        TeDisposeBlockIfAny(e.data);
    TeDisposeBlockIfAny(E(embed).data_2);
    E(embed).data = kTeNoBlock;
    E(embed).data_2 = kTeNoBlock;
}

void FreeChain(TeMemRef embed)
{
    while (embed != kTeNoBlock) {
        FreeData(embed);
        const TeMemRef next = E(embed).next;
        TeDisposeBlock(embed);
        embed = next;
    }
}

// The style procedures of objects.
std::int32_t EmbedInit(TeMemRef record, TeStyleRecord* style, TeFontRecord* font)
{
    const TeProcId init = TeGlobalsOfRecord(record).default_style.Proc(kTeStyleInit);
    const std::int32_t result = TeCallProc<TeStyleInitProc>(init, record, style, font);
    const TeMemRef embed = EmbedOf(*style);
    if (embed == kTeNoBlock || (E(embed).kind_flags & kTeEmbedFullHeight) != 0)
        return result;
    const TeEmbedRecord& e = E(embed);
    style->ascent = static_cast<std::int16_t>(e.insets[0] + e.height - e.descent);
    style->descent = static_cast<std::int16_t>(e.insets[1] + e.descent - style->leading);
    return result;
}

// The string of a text object: its inline bytes or its block; kind 13
// asks its callback how much of it to use.
std::string ObjectString(TeMemRef record, const TeStyleRecord& style, TeMemRef embed)
{
    const TeEmbedRecord& e = E(embed);
    std::string text;
    if (e.data != kTeNoBlock) {
        const auto* bytes = TeBlockPtr<char>(e.data);
        text.assign(bytes, strnlen(bytes, static_cast<std::size_t>(TeBlockByteSize(e.data))));
    } else {
        const auto* bytes = reinterpret_cast<const char*>(e.inline_data);
        text.assign(bytes, strnlen(bytes, sizeof(e.inline_data)));
    }
    if (TeEmbedKind(e) == kTeEmbedCountedText) {
        const std::int32_t length =
            Call(record, style, kTeEmbedStringLength, reinterpret_cast<std::intptr_t>(text.c_str()), E(embed).param);
        const auto size = static_cast<std::int32_t>(text.size());
        text.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(length, 0, size)));
    }
    return text;
}

void EmbedMeasure(TeMemRef record, TeWalker* walker, const std::uint8_t* covered, std::int32_t count, std::int32_t,
                  std::int32_t* positions, std::uint16_t* classes, std::int16_t, std::int32_t, std::int16_t scaleMode,
                  std::int32_t)
{
    if (classes != nullptr)
        std::fill(classes, classes + count, std::uint16_t{0});
    const TeStyleRecord& style = *walker->style;
    const TeMemRef embed = EmbedOf(style);
    std::int32_t advance = 0;
    if (embed != kTeNoBlock) {
        const std::uint32_t kind = TeEmbedKind(E(embed));
        if (kind == kTeEmbedText || kind == kTeEmbedCountedText) {
            const std::string text = ObjectString(record, style, embed);
            std::vector<std::int32_t> at(text.size() + 1, 0);
            std::vector<std::uint16_t> kinds(text.size() + 1, 0);
            if (!text.empty())
                TeCallProc<TeStyleMeasureProc>(TeGlobalsOfRecord(record).default_style.Proc(kTeStyleMeasure), record,
                                               walker, reinterpret_cast<const std::uint8_t*>(text.data()),
                                               static_cast<std::int32_t>(text.size()), 0, at.data(), kinds.data(),
                                               std::int16_t{0}, 0, scaleMode, 0);
            std::int32_t width = at.back() - at.front();
            // The covered text's trailing blanks add their width.
            if ((E(embed).kind_flags & kTeEmbedAddTrailingBlanks) != 0 && covered != nullptr) {
                std::int32_t blanks = 0;
                while (blanks < count && covered[count - 1 - blanks] == ' ')
                    ++blanks;
                if (blanks > 0) {
                    std::vector<std::int32_t> spaced(static_cast<std::size_t>(blanks) + 1, 0);
                    std::vector<std::uint16_t> spacedKinds(static_cast<std::size_t>(blanks) + 1, 0);
                    TeCallProc<TeStyleMeasureProc>(TeGlobalsOfRecord(record).default_style.Proc(kTeStyleMeasure),
                                                   record, walker, covered + count - blanks, blanks, 0,
                                                   spaced.data(), spacedKinds.data(), std::int16_t{0}, 0, scaleMode,
                                                   0);
                    width += spaced.back() - spaced.front();
                }
            }
            E(embed).width = width;
        }
        if (scaleMode != 1)
            Call(record, style, kTeEmbedMeasure, 0, 0);
        const TeEmbedRecord& e = E(embed);
        std::int32_t width = e.width;
        if (e.min_width != 0)
            width = std::max(width, e.min_width);
        if (IsTextKind(TeEmbedKind(e)) && e.inline_data[0] == 0 && e.data == kTeNoBlock)
            width = std::max(width, e.empty_width);
        const std::int32_t characters = count / (style.char_size + 1);
        advance = characters * (e.insets[2] + e.insets[3] + width);
    }
    // Spread evenly over the bytes; the last position ends the object.
    const std::int32_t start = positions[0];
    for (std::int32_t i = 1; i <= count; ++i)
        positions[i] = start + (i == count ? advance : advance * i / std::max(count, 1));
}

std::uint32_t EmbedCharInfo(TeMemRef, TeWalker*, const std::uint8_t* text, std::int32_t, std::int32_t,
                            std::int32_t, std::int32_t index, std::uint32_t mask)
{
    return (text != nullptr && text[index] == kTeEmbedText1 ? 0x1036u : 0x0806u) & mask;
}

void EmbedDraw(TeMemRef record, TeWalker* walker, const std::uint8_t*, std::int32_t offset, std::int32_t count,
               const TeDrawPosition* position, std::int32_t extra, std::int16_t drawMode)
{
    const TeStyleRecord& style = *walker->style;
    const TeMemRef embed = EmbedOf(style);
    if (embed == kTeNoBlock || position == nullptr)
        return;
    const TeEmbedRecord& e = E(embed);
    TeRect box{};
    box.left = position->pen.h + e.insets[2];
    box.right = box.left + e.width;
    box.bottom = position->pen.v + e.descent;
    box.top = box.bottom - e.height;
    if ((e.kind_flags & kTeEmbedFullHeight) != 0 && position->line != nullptr) {
        box.top = position->line->bounds.top;
        box.bottom = position->line->bounds.bottom;
    }
    const std::uint32_t kind = TeEmbedKind(e);
    if (kind == kTeEmbedText || kind == kTeEmbedCountedText) {
        // The string is drawn as text, once for each character the object is.
        (void)extra;
        TePoint at = position->pen;
        for (std::int32_t i = 0; i < count / (style.char_size + 1); ++i) {
            TeDrawEmbedText(record, nullptr, walker, embed, at, drawMode);
            at.h += E(embed).width;
        }
        return;
    }
    const TeEmbedDrawInfo info{position->pen.v, offset};
    Call(record, style, kTeEmbedDraw, reinterpret_cast<std::intptr_t>(&box), reinterpret_cast<std::intptr_t>(&info));
}

void EmbedAddUse(TeMemRef other, TeMemRef record, std::int16_t reason, TeMemRef, TeStyleRecord* style)
{
    (void)other;
    TeMemRef embed = EmbedOf(*style);
    if (embed == kTeNoBlock)
        return;
    if (reason != kTeReasonNewSheet)
        style->user_words[kTeEmbedWordIdentity] = TeNextEmbedId(record);
    if ((E(embed).kind_flags & kTeEmbedPrivateCopy) != 0 && (reason == 5 || reason == 6)) {
        const TeMemRef copy = TeDuplicateBlock(embed);
        E(copy).use_count = 0;
        E(copy).next = kTeNoBlock;
        style->user_words[kTeEmbedWordRecord] = static_cast<std::int32_t>(copy);
        Call(record, *style, kTeEmbedDuplicate, reason, 0);
        embed = copy;
    }
    ++E(embed).use_count;
}

void EmbedRelease(TeMemRef record, TeGlobals*, std::int16_t reason, TeMemRef, TeStyleRecord* style)
{
    const TeMemRef embed = EmbedOf(*style);
    if (embed == kTeNoBlock)
        return;
    if (E(embed).use_count > 0)
        --E(embed).use_count;
    if (E(embed).use_count > 0)
        return;
    Call(record, *style, kTeEmbedDispose, reason, 0);
    FreeChain(embed);
    style->user_words[kTeEmbedWordRecord] = 0;
}

std::int32_t EmbedStrip(TeMemRef record, TeStyleRecord* style, std::int32_t)
{
    // The text typed after an object is plain text again.
    const TeGlobals& globals = TeGlobalsOfRecord(record);
    for (int i = kTeEmbedWordCallback; i <= kTeEmbedWordRecord; ++i)
        style->user_words[i] = 0;
    style->class_bits &= ~(kTeClassEmbedObject | kTeClassEmbedWholeText | kTeClassEmbedRange | kTeClassActivate);
    style->char_size = 0;
    style->attributes[kTeAttrMergeSheet] = 0;
    std::copy(globals.default_style.procedures, globals.default_style.procedures + kTeStyleProcCount,
              style->procedures);
    return 1;
}

std::int32_t EmbedContinueOnce(TeMemRef, TeStyleRecord* style, std::int32_t)
{
    style->Proc(kTeStyleContinue) = TeProcTable::Register<TeStyleContinueProc>(EmbedStrip);
    return 1;
}

void InstallEmbedProcs(TeMemRef record, TeStyleRecord& style, std::uint32_t kind, std::uint32_t flags, bool onInsert)
{
    (void)record;
    style.Proc(kTeStyleInit) = TeProcTable::Register<TeStyleInitProc>(EmbedInit);
    style.Proc(kTeStyleMeasure) = TeProcTable::Register<TeStyleMeasureProc>(EmbedMeasure);
    if (!IsTextKind(kind) || (flags & kTeEmbedTextAsObject) != 0)
        style.Proc(kTeStyleCharInfo) = TeProcTable::Register<TeStyleCharInfoProc>(EmbedCharInfo);
    style.Proc(kTeStyleDraw) = TeProcTable::Register<TeStyleDrawProc>(EmbedDraw);
    style.Proc(kTeStyleDuplicate) = TeProcTable::Register<TeStyleDuplicateProc>(EmbedAddUse);
    style.Proc(kTeStyleRelease) = TeProcTable::Register<TeStyleReleaseProc>(EmbedRelease);
    style.Proc(kTeStyleContinue) =
        onInsert ? TeProcTable::Register<TeStyleContinueProc>(EmbedContinueOnce)
                 : TeProcTable::Register<TeStyleContinueProc>(EmbedStrip);
    style.Proc(kTeStyleClick) = TeProcTable::Register<TeStyleClickProc>(TeEmbedClick);
}

// The kind's own drawing of an object into its box, through the picture
// procedures: outlines, polygons and drawing items. Labels ("Obj", "Meta",
// "bmp", "ddbmp", "Unkn") have no drawing of their own on this platform.
void DrawDefault(TeDevice& device, const TeEmbedRecord& e, std::uint32_t kind, const TeRect& box)
{
    const auto pen = static_cast<std::int16_t>(std::max(e.param & 0xFFFF, 1));
    switch (kind) {
    case kTeEmbedFrame:
    case kTeEmbedFrame14:
        TeOutlineFrame(device, box, 0, 0, pen);
        break;
    case kTeEmbedOval:
        TeOutlineFrame(device, box, 0, 1, pen);
        break;
    case kTeEmbedRoundRect:
        TeOutlineFrame(device, box, e.param >> 16, 2, pen);
        break;
    case kTeEmbedPolygon:
        if (e.data != kTeNoBlock)
            TeDrawPolygonBlock(device, e.data, box);
        break;
    case kTeEmbedDrawingItems:
        if (e.data != kTeNoBlock)
            TePlayDrawingItems(device, e.data, box, true, true, false);
        break;
    case kTeEmbedPlatformHandle:
    case kTeEmbedPixelMap:
    case kTeEmbedPicture:
    case kTeEmbedText:
    case kTeEmbedClient:
    case kTeEmbedCountedText:
    case kTeEmbedPictureData:
    case kTeEmbedText28:
    case kTeEmbedText29:
    case 32:
    case 35:
    case 0x400:
        break;
    default:
        // Objects the engine only names get a frame and their label.
        TeOutlineFrame(device, box, 0, 0, 1);
        break;
    }
}

// The border: a box (with option 4 a shadow of two lines along the bottom
// and right) or one line along the top, bottom or left.
void DrawBorder(TeDevice& device, const TeEmbedRecord& e, const TeRect& box)
{
    std::int16_t pen = 0;
    std::memcpy(&pen, e.border + 2, sizeof(pen));
    pen = std::max<std::int16_t>(pen, 1);
    const TePoint topLeft{box.top, box.left};
    const TePoint topRight{box.top, box.right};
    const TePoint bottomLeft{box.bottom, box.left};
    const TePoint bottomRight{box.bottom, box.right};
    switch (e.border[0]) {
    case 1:
        TeOutlineFrame(device, box, 0, 0, pen);
        if (e.border[1] == 4) {
            TeOutlineLine(device, TePoint{box.bottom, box.left + 2}, TePoint{box.bottom, box.right});
            TeOutlineLine(device, TePoint{box.top + 2, box.right}, bottomRight);
        }
        break;
    case 2:
        TeOutlineLine(device, topLeft, topRight);
        break;
    case 3:
    case 5:
        TeOutlineLine(device, bottomLeft, bottomRight);
        break;
    case 4:
        TeOutlineLine(device, topLeft, bottomLeft);
        break;
    default:
        break;
    }
}

// The range pinned and in order, or the selection without one.
void RangeOrSelection(TeMemRef record, const TeSelectPair* range, std::int32_t& start, std::int32_t& end)
{
    if (range != nullptr) {
        start = TePinOffset(record, range->start);
        end = TePinOffset(record, range->end);
        TeSortPair(start, end);
    } else {
        TeGetSelection(record, &start, &end);
    }
}

// Every style run with an object in the range (none: the selection; a
// caret: the whole text is not searched).
std::vector<std::pair<std::int32_t, std::uint16_t>> EmbedRuns(TeMemRef record, const TeSelectPair* range)
{
    std::vector<std::pair<std::int32_t, std::uint16_t>> out;
    std::int32_t start = 0;
    std::int32_t end = 0;
    RangeOrSelection(record, range, start, end);
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t runs = TeBlockCount(r.style_runs);
    for (std::int32_t i = 0; i + 1 < runs; ++i) {
        const TeRunEntry run = *TeBlockPtr<TeRunEntry>(r.style_runs, i);
        const std::int32_t runEnd = TeBlockPtr<TeRunEntry>(r.style_runs, i + 1)->start;
        if (run.start >= end || runEnd <= start || run.start >= r.text_size)
            continue;
        if (EmbedOf(*TeBlockPtr<TeStyleRecord>(r.style_records, run.index)) != kTeNoBlock)
            out.emplace_back(run.start, run.index);
    }
    return out;
}

// The object's box on its line, from the rectangle of its character.
TeRect ObjectBox(TeMemRef record, TeMemRef embed, std::int32_t at, bool viewRelative)
{
    TeRect caret{};
    TeCharRect(record, at, viewRelative, false, caret);
    const TeEmbedRecord& e = E(embed);
    TeRect box{caret.bottom - e.height, caret.left + e.insets[2], caret.bottom, caret.left + e.insets[2] + e.width};
    if ((e.kind_flags & kTeEmbedFullHeight) != 0) {
        box.top = caret.top;
        box.bottom = caret.bottom;
    }
    return box;
}

} // namespace

TeMemRef TeNewEmbedRef(TeMemGlobals& memory, std::uint32_t kindFlags, const void* data, std::int32_t param,
                       std::uint32_t extraFlags, std::int32_t descent, std::int32_t id, bool counted)
{
    const TeMemRef embed = TeNewBlock(memory, sizeof(TeEmbedRecord), 1, 0, true);
    TeUndoOnFailure(
        memory,
        [&] {
            TeEmbedRecord& e = E(embed);
            e.version = kTeEmbedVersion;
            e.kind_flags = kindFlags | extraFlags;
            e.param = param;
            e.id = id;
            const std::uint32_t kind = TeEmbedKind(e);
            bool sized = false;
            TeRect size{};
            switch (kind) {
            case kTeEmbedFrame:
            case kTeEmbedOval:
            case kTeEmbedRoundRect:
            case kTeEmbedFrame14:
                if (data != nullptr) {
                    size = *static_cast<const TeRect*>(data);
                    std::memcpy(e.inline_data, &size, sizeof(size));
                    sized = true;
                }
                if (kind == kTeEmbedRoundRect && e.param == 0)
                    e.param = 16;
                break;
            case kTeEmbedText:
            case kTeEmbedCountedText:
            case kTeEmbedText28:
            case kTeEmbedText29: {
                const char* text = static_cast<const char*>(data);
                const std::int32_t length = text == nullptr ? 0
                                            : kind == kTeEmbedCountedText
                                                ? param
                                                : static_cast<std::int32_t>(std::strlen(text));
                if (length + 1 <= kInlineTextLimit) {
                    if (length > 0)
                        std::memcpy(e.inline_data, text, static_cast<std::size_t>(length));
                    e.inline_data[length] = 0;
                } else {
                    std::vector<std::uint8_t> bytes(text, text + length);
                    bytes.push_back(0);
                    const TeMemRef block =
                        TeNewBlockFromBytes(memory, bytes.data(), 1, static_cast<std::int32_t>(bytes.size()));
                    E(embed).data = block;
                }
                if (kind == kTeEmbedText || kind == kTeEmbedCountedText)
                    E(embed).kind_flags |= kTeEmbedFullHeight;
                break;
            }
            case kTeEmbedClient:
                if (data != nullptr && param > 0) {
                    const TeMemRef block = TeNewBlockFromBytes(memory, data, 1, param);
                    E(embed).data = block;
                }
                break;
            case kTeEmbedPlatformHandle:
            case kTeEmbedPicture:
                e.data = static_cast<TeMemRef>(reinterpret_cast<std::uintptr_t>(data));
                break;
            default:
                // Kinds given a block keep it.
                if (data != nullptr)
                    e.data = *static_cast<const TeMemRef*>(data);
                if (kind >= 23 && kind <= 26)
                    e.kind_flags |= kTeEmbedFullHeight;
                if ((kind == kTeEmbedPolygon || kind == kTeEmbedDrawingItems) && e.data != kTeNoBlock
                    && TeBlockCount(e.data) * TeBlockElementSize(e.data) >= 4) {
                    const auto* words = TeBlockPtr<std::int16_t>(e.data);
                    size = TeRect{0, 0, words[1], words[0]};
                    sized = true;
                }
                break;
            }
            TeEmbedRecord& f = E(embed);
            if (sized) {
                TeOffsetRect(size, -size.left, -size.top);
                f.width = size.right;
                f.height = size.bottom;
                for (std::int16_t& inset : f.insets)
                    inset = 1;
                if (descent < 0)
                    f.descent = RoundFixed(-descent);
                else
                    f.descent = RoundFixed(TeFixedMul(f.height << 16, TeFixedDiv(descent, 100 << 16)));
            }
            if (counted) {
                f.kind_flags |= kTeEmbedCounted;
                f.use_count = 1;
            }
        },
        [&] {
            FreeData(embed);
            TeDisposeBlock(embed);
        });
    return embed;
}

void TeDisposeEmbed(TeMemRef embed)
{
    if (embed == kTeNoBlock)
        return;
    TeEmbedCallback(kTeNoBlock, embed, TeEmbedKind(E(embed)), kTeEmbedDispose, 0, 0, 0);
    TeDisposeBlock(embed);
}

std::int32_t TeEmbedCallback(TeMemRef record, TeMemRef embed, std::uint32_t kind, std::int16_t verb,
                             std::int32_t, std::intptr_t argument1, std::intptr_t argument2)
{
    switch (verb) {
    case kTeEmbedDraw: {
        if (record == kTeNoBlock || argument1 == 0)
            return 0;
        const TeRect box = *reinterpret_cast<const TeRect*>(argument1);
        const TeEmbedRecord e = E(embed);
        // While text objects draw into the print context, so do objects.
        TeGlobals& globals = TeGlobalsOfRecord(record);
        TeDevice& device = globals.page_drawing_mode == 1 ? globals.default_device : TeRecordOf(record).device;
        DrawDefault(device, e, kind, box);
        DrawBorder(device, e, box);
        return 0;
    }
    case kTeEmbedStringLength: {
        const char* text = reinterpret_cast<const char*>(argument1);
        const std::int32_t length = text != nullptr ? static_cast<std::int32_t>(std::strlen(text)) : 0;
        return std::min<std::int32_t>(length, static_cast<std::int32_t>(argument2));
    }
    case kTeEmbedClick:
    case kTeEmbedDrag:
    case kTeEmbedRelease:
    case kTeEmbedDoubleClick: {
        const TeEmbedRecord& e = E(embed);
        const std::int32_t identity = e.style;
        if (verb != kTeEmbedClick || kind > 32)
            return identity;
        if (kind == 7 || kind == 12 || kind == 14 || kind == 27 || kind == 30 || kind == 31)
            return 0;
        if (kind != 4 && kind != 28 && kind != 29 && record != kTeNoBlock && argument1 != 0) {
            const std::int32_t at = static_cast<std::int32_t>(argument1);
            TeSetSelectRange(record, at, at + 2, 0, false);
        }
        return identity;
    }
    case kTeEmbedDispose: {
        // Then the records chained to it.
        FreeData(embed);
        TeMemRef next = E(embed).next;
        E(embed).next = kTeNoBlock;
        while (next != kTeNoBlock) {
            const TeMemRef after = E(next).next;
            FreeData(next);
            TeDisposeBlock(next);
            next = after;
        }
        return 0;
    }
    case kTeEmbedDuplicate: {
        TeEmbedRecord& e = E(embed);
        if (!ClientData(kind) && e.data != kTeNoBlock && kind != kTeEmbedPicture && kind != kTeEmbedPlatformHandle) {
            const TeMemRef copy = TeDuplicateBlock(e.data);
            E(embed).data = copy;
        }
        if (E(embed).data_2 != kTeNoBlock) {
            const TeMemRef copy = TeDuplicateBlock(E(embed).data_2);
            E(embed).data_2 = copy;
        }
        return 0;
    }
    default:
        return 0;
    }
}

std::uint32_t TeMakeEmbedStyle(TeMemRef record, std::int32_t offset, TeMemRef embed, std::int32_t sheet,
                               TeProcId callback, std::int32_t refcon, TeStyleRecord& style, bool onInsert)
{
    const TeDocRecord& r = TeRecordOf(record);
    const bool batch = r.append_stack != kTeNoBlock && TeBlockCount(r.append_stack) > 0;
    if (!batch) {
        TeCollapseSelection(record, offset);
        const std::int32_t at = TeCaretOffset(record);
        style = *TeGetStyleRecordAt(record, at > 0 ? at - 1 : at);
        TeUnlockBlock(TeRecordOf(record).style_records);
    } else {
        style = TeGlobalsOfRecord(record).default_style;
    }
    const TeEmbedRecord e = E(embed);
    const std::uint32_t kind = TeEmbedKind(e);
    const std::uint32_t flags = e.kind_flags & 0xFFFF0000u;
    style.char_size = 1;
    style.attributes[kTeAttrMergeSheet] = static_cast<std::int16_t>(sheet);
    if (!IsTextKind(kind) || (flags & kTeEmbedTextAsObject) != 0)
        style.class_bits |= kTeClassEmbedObject;
    else if ((flags & kTeEmbedSelectWhole) != 0)
        style.class_bits |= kTeClassEmbedWholeText;
    if ((flags & kTeEmbedActivation) != 0)
        style.class_bits |= kTeClassActivate;
    style.user_words[kTeEmbedWordCallback] = static_cast<std::int32_t>(callback);
    style.user_words[kTeEmbedWordRefcon] = refcon;
    style.user_words[kTeEmbedWordId] = e.id;
    style.user_words[kTeEmbedWordIdentity] = TeNextEmbedId(record);
    style.user_words[kTeEmbedWordRecord] = static_cast<std::int32_t>(embed);
    InstallEmbedProcs(record, style, kind, flags, onInsert);
    Call(record, style, kTeEmbedMakeStyle, refcon, reinterpret_cast<std::intptr_t>(&style));
    return kind;
}

TeMemRef TeFindSharedEmbed(TeMemRef record, TeMemRef embed, const TeStyleRecord& style, TeStyleRecord* found)
{
    const TeDocRecord& r = TeRecordOf(record);
    const TeEmbedRecord& e = E(embed);
    const std::int32_t n = TeBlockCount(r.style_records);
    for (std::int32_t i = 0; i < n; ++i) {
        const TeStyleRecord& candidate = *TeBlockPtr<TeStyleRecord>(r.style_records, i);
        const TeMemRef other = EmbedOf(candidate);
        if (other == kTeNoBlock || other == embed || candidate.use_count <= 0)
            continue;
        const TeEmbedRecord& o = E(other);
        const bool text = IsTextKind(TeEmbedKind(e));
        if (TeEmbedKind(o) != TeEmbedKind(e) || o.id != e.id || o.param != e.param
            || candidate.attributes[kTeAttrMergeSheet] != style.attributes[kTeAttrMergeSheet]
            || std::memcmp(o.inline_data, e.inline_data, sizeof(e.inline_data)) != 0
            || (!text && (o.width != e.width || o.height != e.height)))
            continue;
        if (found != nullptr)
            *found = candidate;
        return other;
    }
    return kTeNoBlock;
}

bool TeStripEmbedStyleBefore(TeMemRef record, TeStyleRecord& style, std::int32_t following)
{
    // Other styles may use the object's word for their own data: an
    // object's style releases its object.
    if (EmbedOf(style) == kTeNoBlock
        || style.Proc(kTeStyleRelease) != TeProcTable::Register<TeStyleReleaseProc>(EmbedRelease)
        || following >= TeRecordOf(record).text_size)
        return false;
    const TeMemRef after = EmbedOf(*TeGetStyleRecordAt(record, following));
    TeUnlockBlock(TeRecordOf(record).style_records);
    if (after != EmbedOf(style))
        return false;
    EmbedStrip(record, &style, 0);
    return true;
}

std::int16_t TeInsertEmbedRef(TeMemRef record, TeMemRef embed, std::int32_t offset, std::int32_t sheet,
                              TeProcId callback, std::int32_t refcon, std::int16_t drawMode)
{
    if (TeRecordOf(record).selection_count != 0 && offset == kTeSelectionStart)
        TeDeleteText(record, nullptr, drawMode);
    TeStyleRecord style;
    TeMakeEmbedStyle(record, offset, embed, sheet, callback, refcon, style, true);
    bool reused = false;
    if ((E(embed).kind_flags & kTeEmbedShared) != 0) {
        TeStyleRecord shared;
        const TeMemRef existing = TeFindSharedEmbed(record, embed, style, &shared);
        if (existing != kTeNoBlock) {
            // The new record goes; the style points at the one in the text.
            TeDisposeEmbed(embed);
            style.user_words[kTeEmbedWordRecord] = static_cast<std::int32_t>(existing);
            reused = true;
        }
    }
    TeRecordOf(record).insertion_style = TeAddStyleRecord(record, kTeNoBlock, kTeReasonInsertion, style);
    const std::int32_t at = TeCaretOffset(record);
    TeDropPositionsInRange(record, at, at + 2);
    const std::int16_t result =
        TeInsertText(record, kObjectText, 2, kTeSelectionStart, kTeInsertBlock, 0, drawMode);
    if (reused)
        TeRefreshInsertionStyle(record);
    return result;
}

std::int16_t TeAppendEmbed(TeMemRef record, TeMemRef embed, std::int32_t sheet, TeProcId callback,
                           std::int32_t refcon, std::int16_t drawMode)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (r.append_stack == kTeNoBlock || TeBlockCount(r.append_stack) == 0)
        return TeInsertEmbedRef(record, embed, kTeSelectionStart, sheet, callback, refcon, drawMode);
    TeStyleRecord style;
    TeMakeEmbedStyle(record, kTeSelectionStart, embed, sheet, callback, refcon, style, false);
    return TeAppendText(record, kObjectText, 2, nullptr, &style, nullptr, drawMode);
}

TeMemRef TeGetNthEmbed(TeMemRef record, const TeSelectPair* range, std::int32_t n, std::int32_t* offset,
                       TeStyleRecord* style)
{
    if (n <= 0)
        return kTeNoBlock;
    const TeDocRecord& r = TeRecordOf(record);
    if (range == nullptr && r.selection_count == 0) {
        if (n != 1 || r.insertion_style >= TeBlockCount(r.style_records))
            return kTeNoBlock;
        const TeStyleRecord& insertion = *TeBlockPtr<TeStyleRecord>(r.style_records, r.insertion_style);
        if (offset != nullptr)
            *offset = TeCaretOffset(record);
        if (style != nullptr)
            *style = insertion;
        return EmbedOf(insertion);
    }
    const auto runs = EmbedRuns(record, range);
    if (n > static_cast<std::int32_t>(runs.size()))
        return kTeNoBlock;
    const auto& [at, index] = runs[static_cast<std::size_t>(n - 1)];
    const TeStyleRecord& found = *TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records, index);
    if (offset != nullptr)
        *offset = at;
    if (style != nullptr)
        *style = found;
    return EmbedOf(found);
}

std::int32_t TeCountEmbeds(TeMemRef record, const TeSelectPair* range)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (range == nullptr && r.selection_count == 0)
        return TeGetNthEmbed(record, nullptr, 1, nullptr, nullptr) != kTeNoBlock ? 1 : 0;
    return static_cast<std::int32_t>(EmbedRuns(record, range).size());
}

TeMemRef TeNextEmbed(TeMemRef record, std::int32_t& offset, std::int32_t value, std::int32_t mask)
{
    return TeNextEmbedBefore(record, offset, TeRecordOf(record).text_size, value, mask);
}

TeMemRef TeNextEmbedBefore(TeMemRef record, std::int32_t& offset, std::int32_t limit, std::int32_t value,
                           std::int32_t mask)
{
    const TeDocRecord& r = TeRecordOf(record);
    limit = std::min(limit, r.text_size);
    const std::int32_t from = TePinOffset(record, offset);
    const std::int32_t runs = TeBlockCount(r.style_runs);
    for (std::int32_t i = TeFindRun(r.style_runs, from); i + 1 < runs; ++i) {
        const TeRunEntry run = *TeBlockPtr<TeRunEntry>(r.style_runs, i);
        if (run.start >= limit)
            break;
        const TeStyleRecord& style = *TeBlockPtr<TeStyleRecord>(r.style_records, run.index);
        const TeMemRef embed = EmbedOf(style);
        if (embed == kTeNoBlock || (style.user_words[kTeEmbedWordRefcon] & mask) != value)
            continue;
        E(embed).refcon = style.user_words[kTeEmbedWordRefcon];
        E(embed).style_index = run.index;
        offset = run.start;
        return embed;
    }
    offset = limit;
    return kTeNoBlock;
}

std::int32_t TeEmbedIndex(TeMemRef record, const TeStyleRecord& style)
{
    const TeSelectPair all{0, TeRecordOf(record).text_size};
    const auto runs = EmbedRuns(record, &all);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TeStyleRecord& s = *TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records, runs[i].second);
        if (s.user_words[kTeEmbedWordIdentity] == style.user_words[kTeEmbedWordIdentity])
            return static_cast<std::int32_t>(i) + 1;
    }
    return 0;
}

bool TeMakeEmbedRange(TeMemRef record, const TeSelectPair* range, TeMemRef embed, std::int32_t sheet,
                      TeProcId callback, std::int32_t refcon, std::int16_t drawMode)
{
    std::int32_t start = 0;
    std::int32_t end = 0;
    RangeOrSelection(record, range, start, end);
    // One character holds at most what char_size can count.
    if (end <= start || end - start > 0x8000)
        return false;
    TeStyleRecord style;
    TeMakeEmbedStyle(record, start, embed, sheet, callback, refcon, style, false);
    style.char_size = static_cast<std::int16_t>(end - start - 1);
    style.class_bits |= kTeClassEmbedRange;
    // A converted range keeps the default character info: its bytes are
    // not the two of an inserted object.
    style.Proc(kTeStyleCharInfo) = TeGlobalsOfRecord(record).default_style.Proc(kTeStyleCharInfo);
    TeStyleRecord mask;
    TeFillStyle(mask, 0);
    mask.char_size = -1;
    mask.attributes[kTeAttrMergeSheet] = -1;
    mask.class_bits = 0xFFFFFFFFu;
    for (int w = kTeEmbedWordCallback; w <= kTeEmbedWordRecord; ++w)
        mask.user_words[w] = -1;
    for (TeProcId& proc : mask.procedures)
        proc = static_cast<TeProcId>(-1);
    const TeSelectPair pair{start, end};
    TeApplyStyleRecord(record, &pair, style, mask, drawMode);
    return true;
}

std::int32_t TeGetEmbedInfo(TeMemRef record, std::int32_t n, const TeSelectPair* range, TeRect* box,
                            std::int16_t* descent, TePoint* origin)
{
    std::int32_t at = 0;
    const TeMemRef embed = TeGetNthEmbed(record, range, n, &at, nullptr);
    if (embed == kTeNoBlock)
        return -1;
    const TeRect b = ObjectBox(record, embed, at, true);
    if (box != nullptr)
        *box = b;
    if (descent != nullptr)
        *descent = static_cast<std::int16_t>(E(embed).descent);
    if (origin != nullptr)
        *origin = TePoint{b.bottom - E(embed).descent, b.left - E(embed).insets[2]};
    return at;
}

bool TeSetEmbedSize(TeMemRef record, std::int32_t n, const TeSelectPair* range, const TeRect* box,
                    const std::int32_t* descent, std::int16_t drawMode)
{
    std::int32_t at = 0;
    const TeMemRef embed = TeGetNthEmbed(record, range, n, &at, nullptr);
    if (embed == kTeNoBlock)
        return false;
    TeEmbedRecord& e = E(embed);
    const std::int32_t width = box != nullptr ? box->right - box->left : e.width;
    const std::int32_t height = box != nullptr ? box->bottom - box->top : e.height;
    const std::int32_t down = descent != nullptr ? *descent : e.descent;
    if (width == e.width && height == e.height && down == e.descent)
        return false;
    e.width = width;
    e.height = height;
    e.descent = down;
    // The object's style carries its new extent, so lines measure it.
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t run = TeFindRun(r.style_runs, at);
    const std::uint16_t index = TeBlockPtr<TeRunEntry>(r.style_runs, run)->index;
    TeStyleRecord& style = *TeBlockPtr<TeStyleRecord>(r.style_records, index);
    style.ascent = static_cast<std::int16_t>(height - down);
    style.descent = static_cast<std::int16_t>(down);
    TeInvalidateText(record, at, std::min(at + 2, TeRecordOf(record).text_size));
    if (drawMode != kTeDrawNone)
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, TeResolveDrawMode(drawMode), 0);
    return true;
}

TeMemRef TeEmbedAtPoint(TeMemRef record, const TePoint& point, std::int32_t* offset, TeStyleRecord* style,
                        bool click)
{
    const std::int32_t at = TeStyleAtPoint(record, point, 0, nullptr, nullptr);
    // A point over an object's right half gives the offset after it.
    for (const std::int32_t candidate : {at, at - 1}) {
        if (candidate < 0 || candidate >= TeRecordOf(record).text_size)
            continue;
        const TeDocRecord& r = TeRecordOf(record);
        const TeRunEntry run = *TeBlockPtr<TeRunEntry>(r.style_runs, TeFindRun(r.style_runs, candidate));
        const TeStyleRecord found = *TeBlockPtr<TeStyleRecord>(r.style_records, run.index);
        const TeMemRef embed = EmbedOf(found);
        if (embed == kTeNoBlock)
            continue;
        const TeRect box = ObjectBox(record, embed, run.start, true);
        if (!TePointInRect(point, box))
            continue;
        if (offset != nullptr)
            *offset = run.start;
        if (style != nullptr)
            *style = found;
        if (click)
            Call(record, found, kTeEmbedPointed, reinterpret_cast<std::intptr_t>(&point),
                 reinterpret_cast<std::intptr_t>(&box));
        return embed;
    }
    return kTeNoBlock;
}

TeMemRef TeFindEmbedById(TeMemRef record, std::int32_t id)
{
    const TeDocRecord& r = TeRecordOf(record);
    for (std::int32_t i = 0; i < TeBlockCount(r.style_records); ++i) {
        const TeStyleRecord& style = *TeBlockPtr<TeStyleRecord>(r.style_records, i);
        if (EmbedOf(style) != kTeNoBlock && style.user_words[kTeEmbedWordId] == id)
            return EmbedOf(style);
    }
    return kTeNoBlock;
}

TeMemRef TeEmbedFromIdentity(TeMemRef record, std::int32_t identity)
{
    const TeDocRecord& r = TeRecordOf(record);
    for (std::int32_t i = 0; i < TeBlockCount(r.style_records); ++i) {
        const TeStyleRecord& style = *TeBlockPtr<TeStyleRecord>(r.style_records, i);
        if (EmbedOf(style) != kTeNoBlock && style.user_words[kTeEmbedWordIdentity] == identity)
            return EmbedOf(style);
    }
    return kTeNoBlock;
}

void TeEmbedBox(TeMemRef record, TeMemRef embed, const TeRect& segment, std::int32_t lineDescent, TeRect& out)
{
    const TeDocRecord& r = TeRecordOf(record);
    const TeEmbedRecord& e = E(embed);
    out = segment;
    TeOffsetRect(out, r.device.origin.h - r.scroll_position.h, r.device.origin.v - r.scroll_position.v);
    if ((e.kind_flags & kTeEmbedFullHeight) == 0) {
        out.bottom = out.bottom - lineDescent + e.descent;
        out.top = out.bottom - e.height;
    }
    out.top += e.insets[0];
    out.bottom -= e.insets[1];
    out.left += e.insets[2];
    out.right -= e.insets[3];
    if (r.device.display_scale.scale != 0)
        TeScaleRect(r.device.display_scale, nullptr, out);
}

std::int32_t TeEmbedClick(TeMemRef record, std::int16_t verb, TeSelectPoint* entry, const TePoint* point,
                          TeWalker* walker, const std::uint8_t*, const TeLineRecord*, std::int16_t modifiers, void*)
{
    if (walker == nullptr || entry == nullptr)
        return 0;
    const TeStyleRecord style = *walker->style;
    const TeMemRef embed = EmbedOf(style);
    if (embed == kTeNoBlock)
        return 0;
    const std::int32_t at = walker->style_run != nullptr ? walker->style_run->start : entry->offset;
    // The object's box, in engine coordinates, from its line.
    if (verb == kTeTrackClick && (modifiers & kTeModWord) == 0 && point != nullptr) {
        if (!TePointInRect(*point, ObjectBox(record, embed, at, false)))
            return 0;
    }
    const std::int16_t embedVerb = verb == kTeTrackClick   ? ((modifiers & kTeModWord) != 0 ? kTeEmbedDoubleClick
                                                                                            : kTeEmbedClick)
                                   : verb == kTeTrackDrag ? kTeEmbedDrag
                                                          : kTeEmbedRelease;
    E(embed).style = style.user_words[kTeEmbedWordIdentity];
    const std::int32_t answer = Call(record, style, embedVerb, at, reinterpret_cast<std::intptr_t>(point));
    TeSelectPoint* points = TeBlockPtr<TeSelectPoint>(TeRecordOf(record).selection_list);
    const std::int32_t entries = std::min<std::int32_t>(2, TeBlockCount(TeRecordOf(record).selection_list));
    for (std::int32_t i = 0; i < entries; ++i) {
        if (answer != 0)
            points[i].flags |= kTeSelectTakesClicks;
        else
            points[i].flags = static_cast<std::uint16_t>(points[i].flags & ~kTeSelectTakesClicks);
    }
    return answer;
}

bool TeLinkReadEmbed(TeMemRef record, TeMemRef embed, std::int32_t identity, TeMemRef previous)
{
    if (identity == kTeEmbedChained) {
        // A chained record read first has nothing to hang on.
        if (previous == kTeNoBlock)
            return false;
        TeMemRef last = previous;
        while (E(last).next != kTeNoBlock)
            last = E(last).next;
        E(last).next = embed;
        return true;
    }
    TeDocRecord& r = TeRecordOf(record);
    // A client that refuses the object leaves the styles as they were read,
    // so that nothing holds the object the caller then disposes of.
    std::vector<std::pair<std::int32_t, TeStyleRecord>> linked;
    try {
        for (std::int32_t i = 0; i < TeBlockCount(r.style_records); ++i) {
            TeStyleRecord& style = *TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records, i);
            if (style.user_words[kTeEmbedWordRecord] != identity || (style.class_bits & kTeClassEmbedRelinked) != 0)
                continue;
            linked.emplace_back(i, style);
            style.user_words[kTeEmbedWordRecord] = static_cast<std::int32_t>(embed);
            style.class_bits |= kTeClassEmbedRelinked;
            ++E(embed).use_count;
            const std::uint32_t kind = TeEmbedKind(E(embed));
            InstallEmbedProcs(record, style, kind, E(embed).kind_flags & 0xFFFF0000u, false);
            if (IsTextKind(kind) || style.char_size != 1 || (style.class_bits & kTeClassEmbedRange) != 0)
                style.Proc(kTeStyleCharInfo) = TeGlobalsOfRecord(record).default_style.Proc(kTeStyleCharInfo);
            TeStyleRecord copy = style;
            Call(record, copy, kTeEmbedRelinked, copy.user_words[kTeEmbedWordRefcon], i);
        }
    } catch (...) {
        for (const auto& [index, style] : linked)
            *TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records, index) = style;
        E(embed).use_count -= static_cast<std::int32_t>(linked.size());
        throw;
    }
    E(embed).version = kTeEmbedVersion;
    return true;
}

void TeDrawEmbedText(TeMemRef record, TeDevice* device, TeWalker* walker, TeMemRef embed, const TePoint& point,
                     std::int16_t drawMode)
{
    if (record == kTeNoBlock || walker == nullptr || walker->style == nullptr || embed == kTeNoBlock)
        return;
    const std::string text = ObjectString(record, *walker->style, embed);
    if (text.empty())
        return;
    // The string is not the record's text: it is drawn at its own measured
    // positions, not at those of the bytes the object covers.
    TeDrawPosition at{};
    at.pen = point;
    at.end = TePoint{point.v, point.h + E(embed).width};
    at.text_offset = -1;
    TeDocRecord& r = TeRecordOf(record);
    const bool substitute = device != nullptr && device != &r.device;
    TeDevice saved{};
    if (substitute) {
        saved = r.device;
        r.device = *device;
    }
    try {
        TeCallProc<TeStyleDrawProc>(TeGlobalsOfRecord(record).default_style.Proc(kTeStyleDraw), record, walker,
                                    reinterpret_cast<const std::uint8_t*>(text.data()), -1,
                                    static_cast<std::int32_t>(text.size()), &at, 0, drawMode);
    } catch (...) {
        if (substitute)
            TeRecordOf(record).device = saved;
        throw;
    }
    if (substitute)
        TeRecordOf(record).device = saved;
}

