// The bytes of a text, for the text object tests to compare.
#pragma once

#include "TelaText/Common/MQTelaText.h"

#include <string>

inline std::string TextOf(const MQTelaText& text)
{
    std::string bytes;
    for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
        bytes.push_back(static_cast<char>(text.CharAt(i)));
    return bytes;
}
