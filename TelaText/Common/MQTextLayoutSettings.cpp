// Formats and scale of a whole text through its engine record.
#include "TelaText/Common/MQTextLayoutSettings.h"

#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"

#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeFontQueries.h"
#include "TelaText/Engine/TeFormatRuns.h"
#include "TelaText/Engine/TeSelectPoint.h"
#include "TelaText/Engine/TeShape.h"
#include "TelaText/Engine/TeRecordPool.h"
#include "TelaText/Engine/TeStyleRecord.h"
#include "TelaText/Engine/TeTextBlock.h"

#include <algorithm>
#include <cstring>

void ApplyFontToRange(MQTelaText& text, const MQRange& range, const std::string& family, std::int32_t points)
{
    const TeMemRef record = text.GetEngineRef();
    const TeSelectPair pair{range.start, range.end};
    TeFontRecord font{};
    const std::size_t length = std::min<std::size_t>(family.size(), kTeFontNameBytes - 1);
    font.name[0] = static_cast<std::uint8_t>(length);
    std::memcpy(font.name + 1, family.data(), length);
    TeFontRecord fontMask;
    TeFillFont(fontMask, 0xFF);
    TeStyleRecord style{};
    TeStyleRecord styleMask{};
    style.style_words[1] = points << 16;
    styleMask.style_words[1] = -1;
    // Plain: every style flag off.
    for (std::int16_t& flag : styleMask.attributes)
        flag = -1;
    TeSetStyleAndFont(record, &pair, style, styleMask, font, fontMask, text.GetDrawMode(1));
}

void ApplyIndentsAndAlignment(MQTelaText& text, const MQRange& range, std::int32_t first, std::int32_t left,
                              std::int32_t right, std::int16_t alignment)
{
    const TeMemRef record = text.GetEngineRef();
    const TeRect page = TeGetShapeBounds(TeGetPageArea(record));
    const TeSelectPair pair{range.start, range.end};
    TeParInfo par{};
    TeParInfo mask{};
    par.first_indent = first;
    par.left_indent = left;
    // The engine measures the right indent from the right edge.
    par.right_indent = std::max(0, (page.right - page.left) - right);
    par.alignment = alignment;
    mask.first_indent = mask.left_indent = mask.right_indent = -1;
    mask.alignment = -1;
    TeSetParInfo(record, &pair, par, mask, text.GetDrawMode(1));
}

void SetTextScalePermille(MQTelaText& text, std::int32_t permille)
{
    TeScale scale{};
    TeGetScale(text.GetEngineRef(), scale);
    scale.scale = permille == 1000 ? 0 : static_cast<std::int32_t>((static_cast<std::uint32_t>(permille) << 16) | 1000u);
    TeSetScale(text.GetEngineRef(), scale, 0);
}

std::int32_t GetTextScalePermille(const MQTelaText& text)
{
    TeScale scale{};
    TeGetScale(text.GetEngineRef(), scale);
    return ScaleToPerThousand(scale.scale);
}

void ApplyForegroundColor(MQTelaText& text, const MQColor& color)
{
    const TeSelectPair all{0, text.GetTextLength()};
    TeStyleRecord style{};
    TeStyleRecord mask{};
    style.foreground = RGBToEngineColor(color);
    std::memset(&mask.foreground, 0xFF, sizeof mask.foreground);
    TeApplyStyleRecord(text.GetEngineRef(), &all, style, mask, text.GetDrawMode(1));
}

void ApplyBackgroundColor(MQTelaText& text, const MQColor& color)
{
    TeSetRecordColor(text.GetEngineRef(), RGBToEngineColor(color));
}

MQColor GetBackgroundColor(const MQTelaText& text)
{
    TeColor color{};
    TeGetRecordColor(text.GetEngineRef(), color);
    return EngineColorToRGB(color);
}

MQColor GetForegroundColor(const MQTelaText& text)
{
    return EngineColorToRGB(TeGetStyleRecordAt(text.GetEngineRef(), 0)->foreground);
}
