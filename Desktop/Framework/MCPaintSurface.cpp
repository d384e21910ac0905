// The view-less surface.
#include "Desktop/Framework/MCPaintSurface.h"

MCPaintSurface::~MCPaintSurface() = default;
