// The engine instance and the glue functions.
#include "TelaText/Common/MQTextEngine.h"

#include "TelaText/Common/MQEmbeddedMsgHandler.h"
#include "TelaText/Common/MQTelaTextItems.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQMouseEvent.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQShape.h"
#include "TelaText/Common/MQTelaTextHooks.h"
#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Files/TeDocItems.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Setup/TeDefaultHooks.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Keeps the engine's two sets of globals together, so that they start and stop as one. Start
// brings up the memory globals first, builds the engine globals over them, and publishes the pair
// once setup has finished; Stop takes them down in reverse. Other code reaches them through
// Globals and Memory, which throw while no engine runs. The conversion functions further down
// carry rectangles, colours, scales, characters and stored items between the application's types
// and the engine's.
struct Engine {
    TeMemGlobals memory{};
    TeGlobals globals{};
};

std::unique_ptr<Engine>& TheEngine()
{
    // Made on the first call; a null pointer here is what "not running" means.
    static std::unique_ptr<Engine> engine;
    return engine;
}

// Works on a copy of the record's scale, so negating the word for the inverse direction leaves the
// record as it was.
MQRect ScaledBy(TeMemRef record, const MQRect& rect, bool inverse)
{
    TeScale scale = TeRecordOf(record).scale;
    if (inverse)
        scale.scale = -scale.scale;
    TeRect engine = ToEngineRect(rect);
    TeScaleRect(scale, nullptr, engine);
    return FromEngineRect(engine);
}

} // namespace

// A second call while the engine runs returns at once and ignores its platform and hooks.
void MQTextEngine::Start(TePlatform* platform, const HookInstaller& installHooks)
{
    if (IsRunning())
        return;
    auto engine = std::make_unique<Engine>();
    if (TeInitMemory(engine->memory, 0, platform) != 0)
        throw MQException("The text engine could not start");
    if (TeInitGlobals(engine->globals, engine->memory) != 0) {
        // The memory globals are already up at this point, so they must be shut down before the
        // exception leaves.
        TeShutdownMemory(engine->memory);
        throw MQException("The text engine could not start");
    }
    // Objects read from documents answer through their text's handler.
    TeSetEmbedHandler(engine->globals, DispatchEmbedMessage, nullptr);
    RegisterTextItemHandlers(engine->globals);
    if (installHooks)
        installHooks(engine->globals);
    TeCanvasColor fill{};
    TeMacRGBToColor(RGBToEngineColor(MQColor::SelectedTextBackground()), fill);
    TeMacSetHighlightFill(fill);
    // Published last: until here IsRunning is false and Globals throws, so a hook installer must
    // use the globals it is handed. Moving the pointer leaves the Engine at the same address, so
    // pointers into it stay good.
    TheEngine() = std::move(engine);
}

void MQTextEngine::Stop()
{
    std::unique_ptr<Engine>& engine = TheEngine();
    if (engine == nullptr)
        return;
    // The engine globals were set up over the memory globals, so they go first.
    TeShutdownGlobals(engine->globals);
    TeShutdownMemory(engine->memory);
    engine.reset();
}

bool MQTextEngine::IsRunning()
{
    return TheEngine() != nullptr;
}

TeGlobals& MQTextEngine::Globals()
{
    if (!IsRunning())
        throw MQException("The text engine is not running");
    return TheEngine()->globals;
}

TeMemGlobals& MQTextEngine::Memory()
{
    if (!IsRunning())
        throw MQException("The text engine is not running");
    return TheEngine()->memory;
}

void EngineStartup(TePlatform* platform, const MQTextEngine::HookInstaller& installHooks)
{
    MQTextEngine::Start(platform, installHooks);
}

void EngineShutdown()
{
    MQTextEngine::Stop();
}

TeDevice EngineDeviceForPort(std::uint32_t port)
{
    // Throws through Globals when the engine is not running.
    TeDevice device{};
    TeMacOpenDevice(MQTextEngine::Globals(), port, 0, device);
    // A text object's own device: drawing flips at a height of 1000.
    device.port_height = 1000;
    return device;
}

TeRect ToEngineRect(const MQRect& rect)
{
    // The engine wants edges, not a size: x 10, y 20, width 100, height 50 becomes top 20, left
    // 10, bottom 70, right 110.
    return TeRect{rect.origin.y, rect.origin.x, rect.origin.y + rect.size.height, rect.origin.x + rect.size.width};
}

MQRect FromEngineRect(const TeRect& rect)
{
    return MQRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

TePoint PointToEnginePoint(const MQPoint& point)
{
    return TePoint{point.y, point.x};
}

// Both sides count 0..65535, so components are copied: going through unit
// floats truncated some of them one lower, and colours crept down with every
// save and open.
MQColor EngineColorToRGB(const TeColor& color)
{
    return MQColor(color.red, color.green, color.blue);
}

TeColor RGBToEngineColor(const MQColor& color)
{
    // Clamped before narrowing, since a plain cast would wrap: 65536 would turn into 0 instead of
    // 65535.
    const auto component = [](std::int32_t value) { return static_cast<std::uint16_t>(std::clamp(value, 0, 65535)); };
    return TeColor{component(color.Red()), component(color.Green()), component(color.Blue()), 0};
}

std::int16_t EngineMouseFlags(const MQMouseEvent& event)
{
    // Flags add up: shift with a double click gives 3, command with a triple click 0x204. A single
    // click adds nothing.
    std::int16_t flags = 0;
    if (event.IsShiftDown())
        flags |= 1;
    if (event.IsCommandDown())
        flags |= 0x200;
    if (event.GetClickCount() == 2)
        flags |= 2;
    else if (event.GetClickCount() >= 3)
        flags |= 4;
    return flags;
}

MQRect EngineScaleRect(TeMemRef record, const MQRect& rect)
{
    return ScaledBy(record, rect, false);
}

MQRect EngineUnscaleRect(TeMemRef record, const MQRect& rect)
{
    return ScaledBy(record, rect, true);
}

std::int32_t EngineScaleValue(TeMemRef record, std::int32_t value)
{
    // The value is this function's own copy, scaled in place; the caller's variable does not
    // change.
    TeScaleValue(TeRecordOf(record).scale.scale, 0, value);
    return value;
}

// The high 16 bits are the signed numerator, the low 16 the signed denominator: 0x00030002 gives
// 1.5. A zero denominator counts as 1, so 0x00020000 gives 2.0 and nothing divides by zero.
double ScaleToRatio(std::int32_t scaleWord)
{
    if (scaleWord == 0)
        return 1.0;
    const auto numerator = static_cast<std::int16_t>(static_cast<std::uint32_t>(scaleWord) >> 16);
    const auto denominator = static_cast<std::int16_t>(scaleWord & 0xFFFF);
    return static_cast<double>(numerator) / (denominator == 0 ? 1 : denominator);
}

std::int32_t ScaleToPerThousand(std::int32_t scaleWord)
{
    // The cast drops the fraction, so half is added first to round: 0x00020003 gives 666.67, then
    // 667.
    return static_cast<std::int32_t>(ScaleToRatio(scaleWord) * 1000.0 + (scaleWord < 0 ? -0.5 : 0.5));
}

void EngineShapeToMQShape(TeMemRef shape, MQShape& out)
{
    // Entry 0 holds the bounds, so the loop starts at 1. Rectangles are added to whatever out
    // already holds.
    const std::int32_t count = TeBlockCount(shape);
    for (std::int32_t i = 1; i < count; ++i)
        out.AddRect(FromEngineRect(*TeBlockPtr<TeRect>(shape, i)));
}

signed char CharAtOffset(TeMemRef record, std::int32_t offset)
{
    if (offset < 0 || offset >= TeGetTextSize(record))
        return 0;
    TeMemRef text = kTeNoBlock;
    std::int32_t left = 0;
    const std::uint8_t* at = TeGetTextPointer(record, offset, text, &left);
    // The byte is copied out before the block is unlocked, as the pointer may not be used
    // afterwards. Bytes from 128 up come back negative, which is why the tests below cast to
    // unsigned char before using the tables.
    const auto c = at != nullptr && left > 0 ? static_cast<signed char>(*at) : 0;
    if (text != kTeNoBlock)
        TeUnlockBlock(text);
    return c;
}

bool IsBlankAt(TeMemRef record, std::int32_t offset)
{
    // Tested here as well because CharAtOffset answers 0 outside the text, which could not be told
    // from a stored 0.
    if (offset < 0 || offset >= TeGetTextSize(record))
        return false;
    const auto c = static_cast<unsigned char>(CharAtOffset(record, offset));
    return c == '\r' || MQMacRoman::IsSpace(c);
}

bool IsWordSeparatorAt(TeMemRef record, std::int32_t offset)
{
    if (offset < 0 || offset >= TeGetTextSize(record))
        return false;
    const auto c = static_cast<unsigned char>(CharAtOffset(record, offset));
    return c == '\r' || c == ' ' || MQMacRoman::IsPunct(c);
}

std::int32_t ReadEngineItems(TeMemRef record, TeMemRef source)
{
    std::int32_t position = 0;
    return TeReadDocument(record, &position, nullptr, 0, &TeMemReadProc, source);
}

std::int32_t WriteEngineItems(TeMemRef record, TeMemRef target, TeFileProc* write)
{
    // Writing starts after what the target already holds: a block of 40 bytes is extended from
    // position 40.
    std::int32_t position = TeBlockCount(target);
    return TeWriteWholeDocument(record, &position, write != nullptr ? write : &TeMemWriteProc, target);
}

void ReadStreamObjectFromBlock(MQStreamObject& object, TeMemRef block)
{
    // The block's bytes are copied into a memory object first, because the stream classes read
    // from that and not from an engine block.
    MQMemObject memory(0, 256);
    MQOStream copy(memory);
    copy.WriteBytes(TeBlockPtr<std::uint8_t>(block), TeBlockByteSize(block));
    MQIStream in(memory);
    in.Rewind();
    in.ReadObject(object);
}

TeMemRef WriteStreamObjectToBlock(const MQStreamObject& object)
{
    MQMemObject memory(0, 256);
    MQOStream out(memory);
    out.WriteObject(object);
    // The item size is 1, so the block's count is its length in bytes. Memory throws when the
    // engine is not running.
    return TeNewBlockFromBytes(MQTextEngine::Memory(), memory.GetDataConst(), 1, memory.GetLength());
}

bool TestAndClearStyleFlag(TeStyleRecord& style)
{
    std::int16_t word = 0;
    auto* bytes = reinterpret_cast<std::uint8_t*>(&style);
    // Copied bytewise, so the access does not depend on a field's type at that place. Any nonzero
    // word counts as set, and a second call in a row answers false.
    std::memcpy(&word, bytes + 60, sizeof word);
    if (word == 0)
        return false;
    word = 0;
    std::memcpy(bytes + 60, &word, sizeof word);
    return true;
}
