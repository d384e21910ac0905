// Font and font-service bases.
#include "TelaText/Engine/TeFontService.h"

TeFont::~TeFont() = default;
TeFontService::~TeFontService() = default;
