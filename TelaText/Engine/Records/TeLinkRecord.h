// An entry of an engine record's two link lists: a named range of text with
// its procedure and display styles. Each list ends with a terminator entry.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstddef>
#include <cstdint>

struct TeLinkRecord {
    std::int32_t start;
    std::int32_t end;
    char name[64];
    TeMemRef long_name;
    TeProcId procedure;
    std::int16_t current_style;
    std::int16_t state_styles[3];
};
static_assert(sizeof(TeLinkRecord) == 88);
