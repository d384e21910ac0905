// Engine globals: their ids, their shutdown and the values every platform
// starts from.
#include "TelaText/Engine/Records/TeGlobals.h"

#include "TelaText/Engine/Base/TeIdRegistry.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Base/TePlatform.h"

namespace {

using Registry = TeIdRegistry<TeGlobals>;

// The length is fixed at 1 and the two spare bytes are zeroed, so even a zero byte gives a string
// of length 1, not an empty one.
TeCharString OneChar(std::uint8_t byte)
{
    return TeCharString{1, {byte, 0, 0}};
}

} // namespace

void TeShutdownGlobals(TeGlobals& globals)
{
    // The platform is reached through the memory part, so globals without one skip this step; it
    // runs before the id is removed, while the id is still registered.
    if (globals.memory != nullptr)
        globals.memory->platform->ShutdownGlobals(globals);
    Registry::Remove(globals.id);
    globals.id = 0;
}

TeGlobals& TeGlobalsFromId(std::uint32_t id)
{
    return Registry::Get(id);
}

// Writes only the fields named here; the rest of the default style keeps what it held.
void TeSetStyleDefaults(TeGlobals& globals)
{
    TeStyleRecord& style = globals.default_style;
    style.background.red = 0xFFFF;
    style.background.green = 0xFFFF;
    style.background.blue = 0xFFFF;
    // Puts 12 in the upper 16 bits and zero in the lower: 786432.
    style.style_words[1] = 12 << 16;
    style.background.extra = 0;
    style.style_words[3] = 0;
}

// Copies the machine part's tab, so that must be set first; a later change there does not carry
// over.
void TeSetParDefaults(TeGlobals& globals)
{
    globals.default_par.default_tab = globals.machine.default_tab;
}

void TeSetMachineDefaults(TeGlobals& globals)
{
    TeMachinePart& m = globals.machine;
    m.block_size_limit = 48000;
    m.split_size = 10240;
    m.third_limit = 16;
    m.default_tab = 24;
    // Order must match TeSpecialChar. 31 stands at both kTeCharOptionalHyphen and
    // kTeCharDownArrow, so the value alone does not tell which is meant.
    const std::uint16_t chars[kTeSpecialCharCount] = {13, 10, 9, 31, 8, 12, 14, 28, 29, 30, 31, 127, 27, 0};
    for (int i = 0; i < kTeSpecialCharCount; ++i)
        m.chars[i] = chars[i];
    // Order must match TeSpecialString; an enumerator added without a byte here would silently
    // yield a one-character string holding zero.
    const std::uint8_t strings[kTeSpecialStringCount] = {'-',  '.',  0x88, 0x9B, 0x13, 0x92, 0xAD, 0xAD, 0x11,
                                                         39,   34,   0xD4, 0xD5, 0xD2, 0xD3, 0xC9, 0xC9};
    for (int i = 0; i < kTeSpecialStringCount; ++i)
        m.strings[i] = OneChar(strings[i]);
    globals.default_bullet = OneChar(0xA5);
}
