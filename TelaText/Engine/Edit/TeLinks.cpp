// The link lists of a record.
#include "TelaText/Engine/Edit/TeLinks.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Records/TePack.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Edit/TeScroll.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Edit/TeTrack.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A name shorter than this is kept inside the entry itself, so 63 bytes is the longest inline
// name. A name of 64 bytes goes into a block of its own, 65 bytes with its closing zero.
constexpr std::int32_t kNameBytes = 64;

// The two lists have the same entry type and the same helpers; only this choice tells them apart,
// so a change to a helper below affects both kinds of link.
TeMemRef ListOf(TeMemRef record, bool second)
{
    return second ? TeRecordOf(record).link_list_b : TeRecordOf(record).link_list_a;
}

// The pointer leads straight into the list's block. Code that inserts, deletes or lays out copies
// the entry first or asks for the pointer again afterwards, and new code should do the same.
TeLinkRecord* Links(TeMemRef list)
{
    return TeBlockPtr<TeLinkRecord>(list);
}

// The first entry whose end is past the offset (the terminator at worst).
std::int32_t EntryAt(TeMemRef list, std::int32_t offset)
{
    const std::int32_t n = TeBlockCount(list);
    // The last entry is a terminator, so the scan stops before it. An end is exclusive: with links
    // 5..10 and 20..25, offset 10 gives index 1 and offset 25 gives the terminator, index 2. An
    // empty block gives 0, which is why callers test i + 1 against the count before they read the
    // entry.
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        if (Links(list)[i].end > offset)
            return i;
    }
    return std::max(n - 1, 0);
}

// The entry that holds the offset, or -1.
std::int32_t Holding(TeMemRef record, TeMemRef list, std::int32_t offset)
{
    const std::int32_t i = EntryAt(list, offset);
    const TeLinkRecord& link = Links(list)[i];
    // EntryAt also answers a link that lies wholly after the offset: with links 5..10 and 20..25,
    // offset 15 finds the second, and the start test turns that into -1. The terminator test comes
    // first, so the terminator's own fields are not consulted.
    if (i + 1 >= TeBlockCount(list) || offset < link.start || link.start >= TeRecordOf(record).text_size)
        return -1;
    return i;
}

const char* NameOf(const TeLinkRecord& link)
{
    // The result points into the name block or into the entry passed in, so it is good only while
    // that entry stays in place. An inline name must be zero-terminated, which SetName ensures by
    // clearing the array first.
    return link.long_name != kTeNoBlock ? TeBlockPtr<char>(link.long_name) : link.name;
}

// The old long_name is overwritten, not disposed. A caller reusing an entry must release that
// block first, as ChangeEntry does; a fresh entry has nothing to release. A null name leaves the
// entry with an empty one.
void SetName(TeMemRef record, TeLinkRecord& link, const char* name)
{
    std::memset(link.name, 0, sizeof(link.name));
    link.long_name = kTeNoBlock;
    if (name == nullptr)
        return;
    const std::size_t length = std::strlen(name);
    if (length < static_cast<std::size_t>(kNameBytes)) {
        std::memcpy(link.name, name, length);
        return;
    }
    TeMemGlobals& memory = TeGlobalsOf(record);
    // The scope object has to exist before the block is made and lasts until the function returns,
    // so the allocation happens under the record's owner id.
    TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
    // The extra byte carries the closing zero, which strlen on the block's text depends on.
    link.long_name = TeNewBlockFromBytes(memory, name, 1, static_cast<std::int32_t>(length + 1));
}

// Adds a new style record on each call and answers its index, cut to the 16 bits a link stores.
// With background set only the background colour is given; otherwise the text is underlined and
// coloured.
std::int16_t DefaultStyle(TeMemRef record, std::uint16_t red, std::uint16_t green, std::uint16_t blue,
                          bool background)
{
    TeStyleRecord style;
    TeFillStyle(style, 0);
    const TeStyleRecord& defaults = TeGlobalsOfRecord(record).default_style;
    // The style procedures are taken from the global default style, so linked text is handled by
    // the same procedures as text in that style.
    std::copy(defaults.procedures, defaults.procedures + kTeStyleProcCount, style.procedures);
    if (background) {
        style.background = TeColor{red, green, blue, 0};
    } else {
        style.attributes[kTeAttrUnderline] = 1;
        style.foreground = TeColor{red, green, blue, 0};
    }
    return static_cast<std::int16_t>(TeAddStyleRecord(record, kTeNoBlock, kTeReasonApplied, style));
}

// The range is invalidated even when redraw is false; only the layout pass is held back, so the
// lines remain marked for a later one.
void Redraw(TeMemRef record, std::int32_t start, std::int32_t end, bool redraw)
{
    TeInvalidateText(record, start, end);
    if (redraw)
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
}

// The entry arrives by value with its name, procedure and styles filled in; only its range is
// settled here. Text goes in before the list is searched, because inserting text shifts the links
// already there, and a place found earlier could be judged by old offsets.
void InsertEntry(TeMemRef record, TeMemRef list, TeLinkRecord link, const TeSelectPair* range, const char* text,
                 bool redraw)
{
    if (range != nullptr) {
        link.start = TePinOffset(record, range->start);
        link.end = TePinOffset(record, range->end);
    } else {
        TeGetSelection(record, &link.start, &link.end);
    }
    // A range may be given backwards; from here on start is the lower offset.
    if (link.start > link.end)
        std::swap(link.start, link.end);
    if (text != nullptr) {
        const auto length = static_cast<std::int32_t>(std::strlen(text));
        TeInsertText(record, reinterpret_cast<const std::uint8_t*>(text), length, link.start, kTeInsertBlock, 0,
                     kTeDrawNone);
        // The link covers exactly the inserted text: 4 bytes at offset 10 give 10..14, whatever
        // end the range had. The entry is not in the list yet, so the insertion could not move it
        // and its end is set by hand.
        link.end = link.start + length;
    }
    const std::int32_t n = TeBlockCount(list);
    std::int32_t place = 0;
    // Passes the links that end at or before the new start. With 0..5 and 10..15 in the list, a
    // new 5..8 lands at index 1. Stopping one short of the count keeps the terminator last, which
    // every scan here relies on.
    while (place + 1 < n && Links(list)[place].end <= link.start)
        ++place;
    *static_cast<TeLinkRecord*>(TeInsertKeepingLocks(list, place, 1)) = link;
    Redraw(record, link.start, link.end, redraw);
}

// Takes away the link but leaves its text, and does not call the link's procedure. The entry is
// copied first because its range is still needed for drawing once it has left the list.
void RemoveEntry(TeMemRef record, TeMemRef list, std::int32_t index, bool redraw)
{
    const TeLinkRecord link = Links(list)[index];
    TeDisposeBlockIfAny(link.long_name);
    TeDeleteFromBlock(list, index, 1);
    Redraw(record, link.start, link.end, redraw);
}

// Unlike Holding, this can accept a link that starts after the offset. With links 5..10 and
// 20..25, offset 15 answers the second when any is true and fails when it is false. On failure out
// is left untouched. The copy refers to the same long name block as the list's entry, so the
// caller must not dispose it.
bool GetEntry(TeMemRef record, TeMemRef list, std::int32_t offset, bool any, TeLinkRecord* out)
{
    const std::int32_t i = EntryAt(list, offset);
    const TeLinkRecord& link = Links(list)[i];
    if (i + 1 >= TeBlockCount(list) || link.start >= TeRecordOf(record).text_size || (!any && offset < link.start))
        return false;
    if (out != nullptr)
        *out = link;
    return true;
}

// Only the letters a to z are folded; all other bytes, accented letters among them, must be equal.
bool SameByte(char a, char b, bool ignoreCase)
{
    if (ignoreCase) {
        if (a >= 'a' && a <= 'z')
            a = static_cast<char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z')
            b = static_cast<char>(b - 'a' + 'A');
    }
    return a == b;
}

// Answers the start of the first matching link that starts at or after from, or -1. A link that
// merely contains from is skipped. end is written only on a match, and name must not be null.
std::int32_t FindByName(TeMemRef record, TeMemRef list, std::int32_t from, std::int32_t* end, const char* name,
                        bool ignoreCase, bool prefix, bool scroll)
{
    const std::int32_t size = TeRecordOf(record).text_size;
    const std::int32_t n = TeBlockCount(list);
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const TeLinkRecord link = Links(list)[i];
        if (link.start < from)
            continue;
        // Links are kept in text order, so the first one starting at or past the text's end closes
        // the search.
        if (link.start >= size)
            break;
        const char* own = NameOf(link);
        std::size_t k = 0;
        bool matches = true;
        for (; name[k] != 0; ++k) {
            if (own[k] == 0 || !SameByte(name[k], own[k], ignoreCase)) {
                matches = false;
                break;
            }
        }
        // After a full match k stands just past the sought name. If the link's own name goes on
        // there, only a prefix search accepts it: "ab" finds "abc" with prefix, not without. An
        // empty sought name with prefix matches the first link reached.
        if (!matches || (!prefix && own[k] != 0))
            continue;
        if (end != nullptr)
            *end = link.end;
        if (scroll) {
            TeRect view = TeGetShapeBounds(TeRecordOf(record).view_area);
            TeInsetRect(view, 8, 16);
            // The caret is measured again after each scroll, since one scroll need not bring it
            // fully into view. Three tries are the limit, so a caret that can never fit, such as
            // one taller than the view, cannot keep the loop going.
            for (int pass = 0; pass < 3; ++pass) {
                TeRect caret{};
                TeGetCaretRect(record, link.start, caret);
                if (caret.top >= view.top && caret.bottom <= view.bottom)
                    break;
                // Asks for the distance that puts the caret's top on the inset view's top: with
                // the view at 16 and the caret at 300, that is -284.
                TeScrollBy(record, 0, view.top - caret.top, kTeDrawBracketed9);
            }
            // The same for the horizontal direction, after the vertical one has settled.
            for (int pass = 0; pass < 3; ++pass) {
                TeRect caret{};
                TeGetCaretRect(record, link.start, caret);
                if (caret.left >= view.left && caret.right <= view.right)
                    break;
                TeScrollBy(record, view.left - caret.left, 0, kTeDrawBracketed9);
            }
        }
        return link.start;
    }
    return -1;
}

// Changes a link by taking its entry out, editing a copy and inserting it again, so a new range
// also finds its proper place in the list. When no link holds the offset nothing happens, and text
// is not inserted either. Null or zero arguments keep what the link has.
void ChangeEntry(TeMemRef record, TeMemRef list, std::int32_t offset, const TeSelectPair* range, const char* name,
                 const char* text, TeProcId procedure, const std::int16_t* stateStyles, bool redraw)
{
    const std::int32_t i = Holding(record, list, TePinOffset(record, offset));
    if (i < 0)
        return;
    TeLinkRecord link = Links(list)[i];
    // The entry leaves the list before its text is deleted. Otherwise the shifting of links after
    // the deletion could find it emptied, and TeAdjustLinks would dispose its long name and report
    // it as removed.
    TeDeleteFromBlock(list, i, 1);
    TeSelectPair where{link.start, link.end};
    if (text != nullptr && link.end > link.start) {
        TeDeleteText(record, &where, kTeDrawNone);
        where.end = where.start;
    }
    // A given range replaces the link's old one. When new text is given too, the old text is
    // already gone here, so the range is read against the text that remains.
    if (range != nullptr)
        where = *range;
    if (name != nullptr) {
        // Must come before SetName, which overwrites the reference to the block.
        TeDisposeBlockIfAny(link.long_name);
        SetName(record, link, name);
    }
    if (procedure != 0)
        link.procedure = procedure;
    for (int s = 0; s < 3 && stateStyles != nullptr; ++s) {
        if (stateStyles[s] != 0)
            link.state_styles[s] = stateStyles[s];
    }
    // The link returns to its first state only when a new style for that state is given. If just
    // another state's style changes, current_style keeps its old value.
    if (stateStyles != nullptr && stateStyles[0] != 0)
        link.current_style = stateStyles[0];
    InsertEntry(record, list, link, &where, text, redraw);
}

// Converts the view point to engine coordinates, has the record's point-to-offset hook find the
// text offset, and answers the start of the link holding it, not the offset itself; -1 when there
// is none.
std::int32_t AtPoint(TeMemRef record, TeMemRef list, const TePoint& point)
{
    TePoint engine{};
    TeViewToEnginePoint(record, point, nullptr, engine);
    TeSelectPoint located{};
    TeCallProc<TePointToOffsetHook>(TeRecordOf(record).hooks.procs[kTeHookPointToOffset], record, &engine,
                                    std::int16_t{0}, &located);
    const std::int32_t i = Holding(record, list, located.offset);
    return i >= 0 ? Links(list)[i].start : -1;
}

// size counts the closing zero, so a size of 4 turns "links" into "lin". The cut is made by bytes.
// When the answer is false the buffer is not written.
bool NameAt(TeMemRef record, TeMemRef list, std::int32_t offset, char* buffer, std::int32_t size)
{
    const std::int32_t i = Holding(record, list, TePinOffset(record, offset));
    if (i < 0 || buffer == nullptr || size <= 0)
        return false;
    const char* name = NameOf(Links(list)[i]);
    const auto n = std::min<std::size_t>(std::strlen(name), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, name, n);
    buffer[n] = 0;
    return true;
}

// s indexes state_styles directly, so callers must keep it within 0 to 2. Here kTeSelectionStart
// does not stand for the selection: it applies the state to all links of the list.
void SetState(TeMemRef record, TeMemRef list, std::int32_t offset, std::int16_t s, bool redraw)
{
    if (offset != kTeSelectionStart) {
        const std::int32_t i = Holding(record, list, TePinOffset(record, offset));
        if (i < 0)
            return;
        TeLinkRecord& link = Links(list)[i];
        link.current_style = link.state_styles[s];
        // Copied because the layout call below should not depend on a reference into the list's
        // block.
        const TeLinkRecord now = link;
        if (redraw)
            TeLayoutRange(record, nullptr, TeLineStartAt(record, now.start), now.end, kTeNoBlock, nullptr,
                          kTeDrawEraseLines, 0);
        return;
    }
    std::int32_t first = -1;
    std::int32_t last = -1;
    const std::int32_t n = TeBlockCount(list);
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        TeLinkRecord& link = Links(list)[i];
        // Links already showing this style are passed over. If none changes, first stays -1 and
        // nothing is laid out.
        if (link.current_style == link.state_styles[s])
            continue;
        link.current_style = link.state_styles[s];
        // The list is in text order, so the first changed link has the lowest start. If 5..10 and
        // 40..45 change and 20..25 does not, the layout still runs from the line of 5 to 45.
        if (first < 0)
            first = link.start;
        last = std::max(last, link.end);
    }
    // Only the lines from the first changed link to the last changed end.
    if (first >= 0 && redraw)
        TeLayoutRange(record, nullptr, TeLineStartAt(record, first), last, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
}

} // namespace

// A zero procedure selects TeDefaultLinkProc, and each missing or zero state style gets a new
// style record from DefaultStyle. The styles are made before the entry goes in, so the link is
// complete when it is first drawn, and it starts in state 0.
void TeAddLink(TeMemRef record, const TeSelectPair* range, const char* name, const char* text, TeProcId procedure,
               const std::int16_t* stateStyles, bool redraw)
{
    TeLinkRecord link{};
    SetName(record, link, name);
    link.procedure = procedure != 0 ? procedure : TeProcTable::Register<TeLinkProc>(TeDefaultLinkProc);
    const std::uint16_t colors[3][3] = {{0, 0, 0xE000}, {0xE000, 0, 0}, {0x80, 0x80, 0x80}};
    for (int s = 0; s < 3; ++s) {
        const std::int16_t given = stateStyles != nullptr ? stateStyles[s] : 0;
        link.state_styles[s] = given != 0 ? given : DefaultStyle(record, colors[s][0], colors[s][1], colors[s][2], false);
    }
    link.current_style = link.state_styles[0];
    InsertEntry(record, TeRecordOf(record).link_list_a, link, range, text, redraw);
}

// Second-list links default to no procedure action and to a yellow background instead of
// underlined text. They cannot bring text of their own; they only mark a range.
void TeAddSecondLink(TeMemRef record, const TeSelectPair* range, const char* name, TeProcId procedure,
                     std::int16_t style, bool redraw)
{
    TeLinkRecord link{};
    SetName(record, link, name);
    link.procedure = procedure != 0 ? procedure : kTeNoOp;
    link.state_styles[0] = style != 0 ? style : DefaultStyle(record, 0xFFFF, 0xFFFF, 0, true);
    InsertEntry(record, TeRecordOf(record).link_list_b, link, range, nullptr, redraw);
}

void TeChangeLink(TeMemRef record, std::int32_t offset, const TeSelectPair* range, const char* name,
                  const char* text, TeProcId procedure, const std::int16_t* stateStyles, bool redraw)
{
    ChangeEntry(record, ListOf(record, false), offset, range, name, text, procedure, stateStyles, redraw);
}

void TeChangeSecondLink(TeMemRef record, std::int32_t offset, const TeSelectPair* range, const char* name,
                        TeProcId procedure, std::int16_t style, bool redraw)
{
    // A zero means keep in ChangeEntry, so the two unused states are left alone, and a zero style
    // leaves the first one as it is too.
    const std::int16_t styles[3] = {style, 0, 0};
    ChangeEntry(record, ListOf(record, true), offset, range, name, nullptr, procedure, styles, redraw);
}

// Does nothing when no link holds the pinned offset.
void TeRemoveLink(TeMemRef record, std::int32_t offset, bool redraw)
{
    const TeMemRef list = ListOf(record, false);
    const std::int32_t i = Holding(record, list, TePinOffset(record, offset));
    if (i >= 0)
        RemoveEntry(record, list, i, redraw);
}

void TeRemoveSecondLink(TeMemRef record, std::int32_t offset, bool redraw)
{
    const TeMemRef list = ListOf(record, true);
    const std::int32_t i = Holding(record, list, TePinOffset(record, offset));
    if (i >= 0)
        RemoveEntry(record, list, i, redraw);
}

// The offset is used as given, without the pinning that the change, remove and name calls apply.
bool TeGetLink(TeMemRef record, std::int32_t offset, bool any, TeLinkRecord* out)
{
    return GetEntry(record, ListOf(record, false), offset, any, out);
}

bool TeGetSecondLink(TeMemRef record, std::int32_t offset, bool any, TeLinkRecord* out)
{
    return GetEntry(record, ListOf(record, true), offset, any, out);
}

// The start belongs to the link and the end does not: a link 5..10 holds offsets 5 to 9.
bool TeIsInLink(TeMemRef record, std::int32_t offset)
{
    return Holding(record, ListOf(record, false), TePinOffset(record, offset)) >= 0;
}

bool TeIsInSecondLink(TeMemRef record, std::int32_t offset)
{
    return Holding(record, ListOf(record, true), TePinOffset(record, offset)) >= 0;
}

std::int32_t TeLinkAtPoint(TeMemRef record, const TePoint& point)
{
    return AtPoint(record, ListOf(record, false), point);
}

std::int32_t TeSecondLinkAtPoint(TeMemRef record, const TePoint& point)
{
    return AtPoint(record, ListOf(record, true), point);
}

bool TeGetLinkName(TeMemRef record, std::int32_t offset, char* buffer, std::int32_t size)
{
    return NameAt(record, ListOf(record, false), offset, buffer, size);
}

bool TeGetSecondLinkName(TeMemRef record, std::int32_t offset, char* buffer, std::int32_t size)
{
    return NameAt(record, ListOf(record, true), offset, buffer, size);
}

// To find the next match, call again with from one past the answered start; passing the same start
// finds the same link again.
std::int32_t TeFindLinkByName(TeMemRef record, std::int32_t from, std::int32_t* end, const char* name,
                              bool ignoreCase, bool prefix, bool scroll)
{
    return FindByName(record, ListOf(record, false), from, end, name, ignoreCase, prefix, scroll);
}

std::int32_t TeFindSecondLinkByName(TeMemRef record, std::int32_t from, std::int32_t* end, const char* name,
                                    bool ignoreCase, bool prefix, bool scroll)
{
    return FindByName(record, ListOf(record, true), from, end, name, ignoreCase, prefix, scroll);
}

void TeSetLinkState(TeMemRef record, std::int32_t offset, std::int16_t state, bool redraw)
{
    // The clamp keeps the index inside state_styles: -1 becomes 0 and 7 becomes 2.
    SetState(record, ListOf(record, false), offset, std::clamp<std::int16_t>(state, 0, 2), redraw);
}

void TeSetSecondLinkState(TeMemRef record, std::int32_t offset, std::int16_t state, bool redraw)
{
    // The second list has one display style.
    (void)state;
    SetState(record, ListOf(record, true), offset, 0, redraw);
}

void TeSetLinkProcs(TeMemRef record, TeProcId first, TeProcId second)
{
    const TeProcId procs[2] = {first != 0 ? first : TeProcTable::Register<TeLinkProc>(TeDefaultLinkProc),
                               second != 0 ? second : kTeNoOp};
    for (int l = 0; l < 2; ++l) {
        const TeMemRef list = ListOf(record, l == 1);
        // This loop takes in the terminator as well, unlike the searches, so every entry of a list
        // carries the same procedure.
        for (std::int32_t i = 0; i < TeBlockCount(list); ++i)
            Links(list)[i].procedure = procs[l];
    }
}

// Writes every entry, terminator included, and answers that count, which TeUnpackLinks needs back.
// The order of the fields must match the order read there. Procedures are not written; the reader
// supplies them. byteSize receives the size of the entries in memory, not of the packed data.
std::int32_t TePackLinks(TePackCursor& cursor, TeMemRef list, std::int32_t* byteSize)
{
    const std::int32_t n = list != kTeNoBlock ? TeBlockCount(list) : 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const TeLinkRecord link = Links(list)[i];
        TePackNumber(cursor, kTePackLong, link.start);
        TePackNumber(cursor, kTePackLong, link.end);
        TePackNumber(cursor, kTePackShort, link.current_style);
        for (const std::int16_t style : link.state_styles)
            TePackNumber(cursor, kTePackShort, style);
        const char* name = link.long_name != kTeNoBlock ? TeBlockPtr<char>(link.long_name) : link.name;
        // The length leaves out the closing zero. An inline name is measured with a bound, so the
        // count cannot run past its array.
        const auto length = static_cast<std::int32_t>(
            link.long_name != kTeNoBlock ? std::strlen(name) : strnlen(name, sizeof(link.name)));
        TePackNumber(cursor, kTePackLong, length);
        if (length != 0)
            TePackBytes(cursor, name, length);
    }
    if (byteSize != nullptr)
        *byteSize = n * static_cast<std::int32_t>(sizeof(TeLinkRecord));
    return n;
}

// count includes the terminator, as TePackLinks answers it. Reading, making names and replacing
// the list are separate stages; the list is touched only in the last.
void TeUnpackLinks(TeMemRef record, TePackCursor& cursor, TeProcId procedure, std::int32_t count, TeMemRef list)
{
    TeMemGlobals& memory = TeGlobalsOf(record);
    // A count the data cannot hold is refused before anything is sized.
    constexpr std::int32_t kMostLinks = 0x100000;
    if (count < 1 || count > kMostLinks)
        TeRaise(memory, kTeNotADocument, kTeNoBlock);
    // Everything is read before the list changes, so bad data leaves it.
    std::vector<TeLinkRecord> links(static_cast<std::size_t>(count));
    std::vector<std::string> names(static_cast<std::size_t>(count));
    // The packed data reads as zeros at the end of the item: a list that
    // claims more entries than it holds is refused instead.
    auto next = [&] {
        // The cursor is examined only when no repeat is pending. The room test comes before the
        // look at the next byte, so nothing is read beyond the data.
        if (cursor.repeat == 0 && (cursor.room <= 0 || (*cursor.next & 0x0F) == kTePackEnd))
            TeRaise(memory, kTeNotADocument, kTeNoBlock);
        return TeUnpackNumber(cursor);
    };
    for (std::size_t i = 0; i < links.size(); ++i) {
        TeLinkRecord& link = links[i];
        link.start = next();
        link.end = next();
        link.current_style = static_cast<std::int16_t>(next());
        for (std::int16_t& style : link.state_styles)
            style = static_cast<std::int16_t>(next());
        link.procedure = procedure;
        const std::int32_t length = next();
        std::int32_t run = 0;
        TePeekBytes(cursor, &run);
        // The stated length must equal the byte run actually present, so a length of 5 with a run
        // of 4 is refused. The check precedes the resize, so a false length never sizes the
        // string.
        if (length < 0 || (length > 0 && run != length))
            TeRaise(memory, kTeNotADocument, kTeNoBlock);
        if (length > 0) {
            names[i].resize(static_cast<std::size_t>(length));
            TeUnpackBytes(cursor, names[i].data(), length);
        }
    }
    // Long name blocks are made only after all entries have been read, so data refused halfway
    // leaves none behind.
    for (std::size_t i = 0; i < links.size(); ++i)
        SetName(record, links[i], names[i].empty() ? nullptr : names[i].c_str());
    std::vector<TeMemRef> oldNames;
    // The old name references are saved before the copy overwrites them, and disposed only once
    // the new entries are in place.
    for (std::int32_t i = 0; i < TeBlockCount(list); ++i)
        oldNames.push_back(Links(list)[i].long_name);
    TeSetBlockCount(list, count);
    std::copy(links.begin(), links.end(), Links(list));
    for (const TeMemRef name : oldNames)
        TeDisposeBlockIfAny(name);
}

// Carries a list through an edit of delta bytes at offset, negative for a deletion, then sets the
// terminator afresh. A record without this list is left alone.
void TeAdjustLinks(TeMemRef record, TeMemRef list, std::int32_t offset, std::int32_t delta)
{
    if (list == kTeNoBlock)
        return;
    const std::int32_t size = TeRecordOf(record).text_size;
    std::int32_t i = 0;
    while (i + 1 < TeBlockCount(list)) {
        TeLinkRecord& link = Links(list)[i];
        // A link ending at the offset does not grow: typing at 10 leaves 5..10 as it is.
        if (link.end <= offset) {
            ++i;
            continue;
        }
        if (delta >= 0) {
            // An insertion at the start pushes the whole link, one inside stretches it. For 5..10
            // and 3 bytes, offset 5 gives 8..13 and offset 7 gives 5..13.
            if (link.start >= offset)
                link.start += delta;
            link.end += delta;
            ++i;
            continue;
        }
        // Ends that fell inside the deleted range are held at offset. For a link 10..20, deleting
        // 8..13 gives 8..15, deleting 12..15 gives 10..17, and deleting 8..25 gives the empty
        // 8..8.
        if (link.start > offset)
            link.start = std::max(std::max(link.start + delta, offset), 0);
        link.end = std::max(link.end + delta, offset);
        if (link.start < size && link.start >= link.end) {
            // All of its text went: the link goes and its procedure is told.
            TeLinkRecord copy = link;
            // The name block is disposed and the copy's reference cleared before the procedure
            // runs, so it never receives a dead block. A link with a long name therefore reports
            // an empty inline name.
            TeDisposeBlockIfAny(copy.long_name);
            copy.long_name = kTeNoBlock;
            TeDeleteFromBlock(list, i, 1);
            // Called once the entry has left the list, with a copy, so the procedure sees the list
            // without it.
            if (copy.procedure != 0)
                TeCallProc<TeLinkProc>(copy.procedure, record, &copy, kTeLinkRemoved, copy.start, copy.name);
            // The index stays put because the next entry has moved into this place; the loop also
            // reads the count again on each turn.
            continue;
        }
        ++i;
    }
    const std::int32_t n = TeBlockCount(list);
    if (n > 0) {
        // The terminator is placed past the text's end, so the tests of start against text_size
        // reject it.
        Links(list)[n - 1].start = size + 2;
        Links(list)[n - 1].end = size + 2;
    }
}

std::int32_t TeDefaultLinkProc(TeMemRef record, void* link, std::int16_t verb, std::int32_t start, void*)
{
    (void)link;
    if (verb != 0)
        return 0;
    // The order matters: all links go back to state 0 first, then the one at start gets state 1.
    // The other way round would undo the second step. Only verb 0 does this.
    TeSetLinkState(record, kTeSelectionStart, 0, true);
    TeSetLinkState(record, start, 1, true);
    return 0;
}
