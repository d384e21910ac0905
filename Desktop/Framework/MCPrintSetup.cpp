// Print set-ups of their own.
#include "Desktop/Framework/MCPrintSetup.h"

#include "Desktop/Framework/MCPrintSpec.h"

MCPrintSetup::MCPrintSetup() : mSpec(std::make_shared<MCPrintSpec>(mRecord)) {}

MCPrintSetup::~MCPrintSetup() = default;
