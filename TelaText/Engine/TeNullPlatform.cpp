// Null platform: no drawing; a style's ascent is three quarters of its whole
// point size and its descent the rest.
#include "TelaText/Engine/TeNullPlatform.h"

#include "TelaText/Engine/TeDevice.h"
#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeGlobals.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeProcSignatures.h"
#include "TelaText/Engine/TeProcTable.h"
#include "TelaText/Engine/TeShape.h"

namespace {

std::int32_t NullStyleInit(TeMemRef record, TeStyleRecord* style, TeFontRecord* font)
{
    // A style can be set up without a record; no record attribute then counts as set.
    const std::uint32_t attributes = record != kTeNoBlock ? TeRecordOf(record).attributes : 0;
    style->attribute_mask = TeMaskFromFlags(*style) & ~0x78u;
    // The size is a fixed-point number with the whole points in its upper 16 bits; the fraction is
    // dropped.
    const std::int32_t points = style->style_words[1] >> 16;
    // The quarter is rounded and the ascent takes what is left, so both add up to the whole size:
    // 13 points give 10 and 3.
    style->ascent = static_cast<std::int16_t>(points - points / 4);
    style->descent = static_cast<std::int16_t>(points / 4);
    style->leading = 0;
    const std::int16_t script = font != nullptr ? font->script_code : 0;
    // Both bits are cleared first, so a style set up again with another font keeps nothing of the
    // earlier script. A negative script code sets both of them, a positive one just the first.
    style->class_bits &= ~(kTeClassScriptFont | kTeClassRightToLeft);
    if (script != 0)
        style->class_bits |= kTeClassScriptFont;
    if (script < 0)
        style->class_bits |= kTeClassRightToLeft;
    style->style_words[3] = 0;
    // In shift mode 1 the value is a percentage of ascent plus descent, otherwise an amount to add
    // as it is. At 12 points (9 and 3) a value of 33 adds 33 * 12 / 100 = 3, so the ascent becomes
    // 12.
    const std::int32_t super = style->attributes[kTeAttrSuperscript];
    if (super != 0)
        style->ascent = static_cast<std::int16_t>(
            style->ascent + (style->shift_mode == 1 ? super * (style->ascent + style->descent) / 100 : super));
    // Worked out after the superscript has raised the ascent, so the order matters for a style
    // with both. In the example above a subscript of 33 is taken from 12 + 3 = 15 and adds 4 to
    // the descent.
    const std::int32_t sub = style->attributes[kTeAttrSubscript];
    if (sub != 0)
        style->descent = static_cast<std::int16_t>(
            style->descent + (style->shift_mode == 1 ? sub * (style->ascent + style->descent) / 100 : sub));
    std::int16_t extra = 0;
    if ((attributes & kTeAttrFixedHeight) == 0 && style->attributes[kTeAttrDoubleUnderline] != 0)
        extra = 2;
    // The room for a double underline goes above the text when the style also has an overline,
    // otherwise into the leading. The caller gets the amount as the result too.
    if (style->attributes[kTeAttrOverline] != 0)
        style->ascent = static_cast<std::int16_t>(style->ascent + extra);
    else
        style->leading = static_cast<std::int16_t>(style->leading + extra);
    return extra;
}

} // namespace

TeNullPlatform& TeNullPlatform::Instance()
{
    // Built on the first call and shared from then on.
    static TeNullPlatform platform;
    return platform;
}

void TeNullPlatform::InitGlobals(TeGlobals& globals)
{
    TeSetMachineDefaults(globals);
    globals.default_font.font_flags = 4;
    globals.default_font.platform_id = 3;
    TeSetStyleDefaults(globals);
    TeSetParDefaults(globals);
    const TeColor white{0xFFFF, 0xFFFF, 0xFFFF, 0};
    // Must come before OpenScratchDevice, because OpenDevice copies the first default color into
    // the device background.
    globals.default_colors[0] = white;
    globals.default_colors[1] = white;
    globals.color_drawing = 1;
    globals.print_context = 0;
    globals.page_drawing_mode = 0;
    OpenScratchDevice(globals, globals.default_device);
    // Dereferences globals.memory, so the memory globals must be in place before the platform is
    // set up.
    globals.spare_shape = TeNewShape(*globals.memory, nullptr);
}

void TeNullPlatform::ShutdownGlobals(TeGlobals& globals)
{
    CloseDevice(globals, globals.default_device);
    TeDisposeBlockIfAny(globals.spare_shape);
    // The handles are reset after disposal so that the globals do not keep the id of a block that
    // is gone.
    globals.spare_shape = kTeNoBlock;
    TeDisposeBlockIfAny(globals.platform_block);
    globals.platform_block = kTeNoBlock;
}

void TeNullPlatform::InstallDefaultProcs(TeGlobals& globals)
{
    TeStyleRecord& style = globals.default_style;
    // The one procedure of this platform that does work; the other slots share the two ready-made
    // entries for doing nothing.
    style.Proc(kTeStyleInit) = TeProcTable::Register<TeStyleInitProc>(NullStyleInit);
    style.Proc(kTeStyleInstall) = kTeNoOp;
    style.Proc(kTeStyleMeasure) = kTeZeroProc;
    style.Proc(kTeStyleCharInfo) = kTeZeroProc;
    style.Proc(kTeStyleDraw) = kTeNoOp;
    globals.default_par.Proc(kTeParTabLeader) = kTeNoOp;
    TeHookSet& hooks = globals.default_hooks;
    hooks.slots[kTeHookHighlightDraw] = kTeNoOp;
    hooks.slots[kTeHookCursor] = kTeNoOp;
    hooks.slots[kTeHookBlink] = kTeNoOp;
    hooks.slots[kTeHookFontInit] = kTeNoOp;
    hooks.slots[kTeHookSpecialMarks] = kTeNoOp;
    hooks.slots[kTeHookDrawing] = kTeNoOp;
    hooks.slots[kTeHookReserved] = kTeZeroProc;
    hooks.slots[kTeHookKeyFilter] = kTeZeroProc;
}

void TeNullPlatform::OpenDevice(TeGlobals& globals, std::uint32_t port, TeDevice& device)
{
    // Puts the fields not named below back to their defaults, so nothing of an earlier use of the
    // device shows through.
    device = TeDevice{};
    device.port = port;
    device.port_copy = port;
    device.background = globals.default_colors[0];
    device.marker = -1;
    device.resolution[0] = 72;
    device.resolution[1] = 72;
}

void TeNullPlatform::OpenScratchDevice(TeGlobals& globals, TeDevice& device)
{
    OpenDevice(globals, globals.scratch_context, device);
}

void TeNullPlatform::CloseDevice(TeGlobals& globals, TeDevice& device)
{
    (void)globals;
    // The port stack is the one block the device gives up here; the fields after it are simply
    // zeroed. Port, background, marker and resolution keep their values until the device is opened
    // again.
    TeDisposeLockedBlockIfAny(device.port_stack);
    device.port_stack = kTeNoBlock;
    device.clip_region = 0;
    device.second_region = 0;
    device.extra_clip_region = 0;
    device.current_font = 0;
}

std::int16_t TeNullPlatform::SystemTextDirection() const
{
    return 1;
}

void TeNullPlatform::DrawPage(TeMemRef record, const TeRect& page, const TeScale* scale, const TePoint* offset)
{
    (void)record;
    (void)page;
    (void)scale;
    (void)offset;
}

bool TeNullPlatform::DrawPageArea(TeMemRef record, const TeRect& area, std::int16_t drawMode)
{
    (void)record;
    (void)area;
    (void)drawMode;
    return true;
}
