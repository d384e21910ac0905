// Makes the export object of a document type id over a file stream or a
// memory block. Installed when the program starts.
#pragma once

#include "Common/Framework/MQCoreExportObject.h"
#include "Common/Framework/MQCoreExportObjectFactory.h"

class MQOStream;

class MQExportObjectFactory : public MQCoreExportObjectFactory {
public:
    // Layout, script-based editing, HTML, legacy script and template, file
    // converter, RTF and tab-delimited ids match exactly; any other id,
    // plain text's and "" among them, gives plain text.
    std::unique_ptr<MQCoreExportObject> CreateForFile(const MQString& type, MQDocument& document,
                                                      const MQString& outputName, MQFileStream& file) override;
    std::unique_ptr<MQCoreExportObject> CreateForMemory(const MQString& type, MQDocument& document,
                                                        const MQString& outputName, MQMemObject& memory) override;
};
