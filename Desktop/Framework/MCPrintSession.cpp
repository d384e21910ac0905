// Print manager sessions.
#include "Desktop/Framework/MCPrintSession.h"
