// Start-up of the formats.
#include "Common/Formats/MQFormatsSetup.h"

#include "Common/Formats/MQExportObjectFactory.h"
#include "Common/Formats/MQSaveAsFormats.h"

#include <memory>

// SetInstance receives both objects as unique pointers, so ownership passes on and nothing is kept
// here.
void InstallFormats()
{
    MQCoreExportObjectFactory::SetInstance(std::make_unique<MQExportObjectFactory>());
    MQSaveAsFormatLists::SetInstance(std::make_unique<MQFormatLists>());
}
