// The text colour of a whole text.
#include "TelaText/Common/MQTextLayoutSettings.h"

#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"

#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <cstring>

// Recolours everything from offset 0 to the text's length in one engine style change.
void ApplyForegroundColor(MQTelaText& text, const MQColor& color)
{
    const TeSelectPair all{0, text.GetTextLength()};
    TeStyleRecord style{};
    TeStyleRecord mask{};
    style.foreground = RGBToEngineColor(color);
    // The mask marks the foreground field alone; the rest stays zero, so fonts, sizes and other
    // attributes are kept.
    std::memset(&mask.foreground, 0xFF, sizeof mask.foreground);
    TeApplyStyleRecord(text.GetEngineRef(), &all, style, mask, text.GetDrawMode(1));
}
