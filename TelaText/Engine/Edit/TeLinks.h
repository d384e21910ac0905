// The two link lists of a record: named ranges drawn in one of three
// states with a procedure the client calls (the first list), and named,
// highlighted ranges (the second); adding, changing, removing, finding by
// offset, point or name, states, and keeping them in step with the text.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeLinkRecord;
struct TePackCursor;
struct TePoint;
struct TeSelectPair;

// The procedure verb when the engine removes an entry whose text went.
constexpr std::int16_t kTeLinkRemoved = 3;

// Adds a link over the range (none: the selection), its name (long names
// go into a block of their own) and, with text, that text inserted first.
// A state style of 0 is made: underlined blue, red and grey.
void TeAddLink(TeMemRef record, const TeSelectPair* range, const char* name, const char* text, TeProcId procedure,
               const std::int16_t* stateStyles, bool redraw);
void TeAddSecondLink(TeMemRef record, const TeSelectPair* range, const char* name, TeProcId procedure,
                     std::int16_t style, bool redraw);
// The link holding the offset taken out and added again: with text its
// present text is replaced; a new range, name, procedure or state style
// (0: the old one) replaces the old.
void TeChangeLink(TeMemRef record, std::int32_t offset, const TeSelectPair* range, const char* name,
                  const char* text, TeProcId procedure, const std::int16_t* stateStyles, bool redraw);
// As above for the second list; its style is the current and state-0 one.
void TeChangeSecondLink(TeMemRef record, std::int32_t offset, const TeSelectPair* range, const char* name,
                        TeProcId procedure, std::int16_t style, bool redraw);
void TeRemoveLink(TeMemRef record, std::int32_t offset, bool redraw);
void TeRemoveSecondLink(TeMemRef record, std::int32_t offset, bool redraw);
// The first entry whose end is past the offset: true (and a copy) when it
// starts before the end of the text and, unless any, holds the offset.
bool TeGetLink(TeMemRef record, std::int32_t offset, bool any, TeLinkRecord* out);
bool TeGetSecondLink(TeMemRef record, std::int32_t offset, bool any, TeLinkRecord* out);
bool TeIsInLink(TeMemRef record, std::int32_t offset);
bool TeIsInSecondLink(TeMemRef record, std::int32_t offset);
// The start of the link under a view point, or -1.
std::int32_t TeLinkAtPoint(TeMemRef record, const TePoint& point);
std::int32_t TeSecondLinkAtPoint(TeMemRef record, const TePoint& point);
// Copies at most size - 1 bytes of the name of the link at the offset.
bool TeGetLinkName(TeMemRef record, std::int32_t offset, char* buffer, std::int32_t size);
bool TeGetSecondLinkName(TeMemRef record, std::int32_t offset, char* buffer, std::int32_t size);
// From offset on, the first link whose name matches (with prefix, whose name
// starts with it): its start and end, or -1; with scroll it is brought into
// view.
std::int32_t TeFindLinkByName(TeMemRef record, std::int32_t from, std::int32_t* end, const char* name,
                              bool ignoreCase, bool prefix, bool scroll);
std::int32_t TeFindSecondLinkByName(TeMemRef record, std::int32_t from, std::int32_t* end, const char* name,
                                    bool ignoreCase, bool prefix, bool scroll);
// The state style of one link (offset) or of all (-1); only what changed is
// redrawn.
void TeSetLinkState(TeMemRef record, std::int32_t offset, std::int16_t state, bool redraw);
// The second list's entries have one display style: any state is 0.
void TeSetSecondLinkState(TeMemRef record, std::int32_t offset, std::int16_t state, bool redraw);
// The procedure of every entry of each list, terminators included; 0 puts
// back the list's default.
void TeSetLinkProcs(TeMemRef record, TeProcId first, TeProcId second);
// Packs every entry of a list, terminator included: start, end, the current
// and the three state styles, the name's length and bytes. Answers the
// count; byteSize gets the list's size in memory.
std::int32_t TePackLinks(TePackCursor& cursor, TeMemRef list, std::int32_t* byteSize);
// Reads count packed entries into the list, each with the procedure; a
// count or name that does not fit the data raises 769.
void TeUnpackLinks(TeMemRef record, TePackCursor& cursor, TeProcId procedure, std::int32_t count, TeMemRef list);
// Keeps a list in step with an edit of delta bytes at offset; a link whose
// text is all deleted is removed and its procedure told.
void TeAdjustLinks(TeMemRef record, TeMemRef list, std::int32_t offset, std::int32_t delta);
// The default procedure of the first list: on activation the link becomes
// state 1, every other state 0.
std::int32_t TeDefaultLinkProc(TeMemRef record, void* link, std::int16_t verb, std::int32_t start, void* name);
