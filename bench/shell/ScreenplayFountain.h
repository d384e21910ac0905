// A generated screenplay as Fountain plain text (UTF-8), so that another
// screenplay program can be timed on the same script outside this build.
#pragma once

#include "bench/engine/ScreenplayText.h"

#include <string>

std::string ScreenplayAsFountain(const ScreenplayText& screenplay);
