// The export object factory interface.
#include "Common/Framework/MQCoreExportObjectFactory.h"

MQCoreExportObjectFactory::~MQCoreExportObjectFactory() = default;
