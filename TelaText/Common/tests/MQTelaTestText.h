// The bytes of a text, for the text object tests to compare.
#pragma once

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <string>

inline std::string TextOf(const MQTelaText& text)
{
    return text.GetText(MQDocumentRangeSpec(), false, false).str();
}
