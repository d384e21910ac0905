// The engine's process-wide defaults: the machine part set by the platform,
// the default font, style and paragraph records with their procedures, the
// default hook set and device, the measuring caches and the record
// notification procedure.
#pragma once

#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <cstdint>

struct TeGlobals;
struct TeLayoutChange;
struct TeMemGlobals;

using TeRebuildLinesProc = void (*)(TeMemRef record, std::int32_t blockIndex, TeLayoutChange* change,
                                   bool onlyThis);

// A one-character string: a length byte and up to three bytes.
struct TeCharString {
    std::uint8_t length;
    std::uint8_t bytes[3];
};

// The special characters, in their stored order.
enum TeSpecialChar : int {
    kTeCharParagraph = 0,
    kTeCharLineBreak,
    kTeCharTab,
    kTeCharOptionalHyphen,
    kTeCharBackspace,
    kTeCharPageBreak,
    kTeCharAreaBreak,
    kTeCharLeftArrow,
    kTeCharRightArrow,
    kTeCharUpArrow,
    kTeCharDownArrow,
    kTeCharForwardDelete,
    kTeCharEscape,
    kTeCharSpare,
    kTeSpecialCharCount,
};

// The one-character strings, in their stored order.
enum TeSpecialString : int {
    kTeStrHyphen = 0,
    kTeStrDecimal,
    kTeStrMarkParagraph,
    kTeStrMarkLineBreak,
    kTeStrMarkTab,
    kTeStrMarkTextEnd,
    kTeStrMarkSpare,
    kTeStrMarkAreaBreak,
    kTeStrMarkBlank,
    kTeStrApostrophe,
    kTeStrDoubleQuote,
    kTeStrLeftSingleQuote,
    kTeStrRightSingleQuote,
    kTeStrLeftDoubleQuote,
    kTeStrRightDoubleQuote,
    kTeStrEllipsis,
    kTeStrEllipsis2,
    kTeSpecialStringCount,
};

struct TeMachinePart {
    std::int32_t block_size_limit;
    std::int32_t split_size;
    std::int32_t third_limit;
    std::int32_t default_tab;
    std::uint16_t chars[kTeSpecialCharCount];
    TeCharString strings[kTeSpecialStringCount];
};
static_assert(sizeof(TeMachinePart::strings) == 68);

// A slot of the character-position cache: the arrays of one block of one
// record, named by (owner, block start).
struct TeMeasureCache {
    TeMemRef positions;   // 32-bit positions
    TeMemRef classes;     // 16-bit character classes
    std::int32_t start;   // block start; -1: free
    std::int32_t end;
    std::int32_t owner;   // the record's owner id
    std::int32_t uses;    // callers holding the arrays
    std::uint32_t last_use; // when last found or taken: the oldest goes first
};

// Called with (globals, 0, 0) once the defaults are installed, (globals,
// record, 1) after a record was made and (globals, record, 2) before one is
// disposed of.
using TeRecordNotifyProc = void (*)(TeGlobals* globals, TeMemRef record, std::int16_t verb);

struct TeGlobals {
    TeMemGlobals* memory;
    TeMachinePart machine;
    TeFontRecord default_font;
    TeStyleRecord default_style;
    TeParInfo default_par;
    TeColor default_colors[2];
    TeCharString default_bullet;
    TeHookSet default_hooks;
    TeMemRef item_registry;
    TeMemRef spare_shape;
    TeDevice* current_device;
    TeDevice default_device;
    std::uint32_t print_context;
    std::int16_t page_drawing_mode; // 1 while printing
    std::int16_t color_drawing;
    std::uint32_t scratch_context;
    TeMeasureCache caches[3];
    TeRecordNotifyProc record_notify;
    // Rebuilds a block's lines (and those of the marked blocks before it).
    TeRebuildLinesProc rebuild_lines;
    TeMemRef platform_block;
    std::uint32_t id;
    // The key-20 reader's callback for read objects (0: the default), its
    // notification after each object, and the object a chained one joins.
    TeProcId embed_read_callback;
    TeProcId embed_read_notify;
    TeMemRef embed_read_previous;
    bool embed_read_unclaimed; // the object read last was freed: its chain goes with it
};

// TeInitGlobals (Setup/TeDefaultHooks.h) fills the globals.
void TeShutdownGlobals(TeGlobals& globals);
TeGlobals& TeGlobalsFromId(std::uint32_t id);
// Called by the platform while it sets up its part.
void TeSetStyleDefaults(TeGlobals& globals);
void TeSetParDefaults(TeGlobals& globals);
// The special characters, limits and strings every platform starts from.
void TeSetMachineDefaults(TeGlobals& globals);
