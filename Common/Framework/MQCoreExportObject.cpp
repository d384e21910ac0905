// The export object interface.
#include "Common/Framework/MQCoreExportObject.h"

MQCoreExportObject::~MQCoreExportObject() = default;
