// The printer part of the application preferences.
#include "Common/Framework/MQPrinterConfig.h"
