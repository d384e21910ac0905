// The font style bit a style command sets or clears.
#pragma once

#include "Common/Framework/MQCommandID.h"

#include <cstdint>

// Bold, Italic and Underline (402-404) and the further styles (1900-1908)
// give their MQFontSpec bit; every other command gives 0.
std::uint32_t StyleBitForCommand(MQCommandID command);
