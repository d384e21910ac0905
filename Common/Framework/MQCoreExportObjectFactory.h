// Makes the export object of a document type id; the formats subsystem
// installs its factory.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQString.h"

#include <memory>

class MQCoreExportObject;
class MQDocument;
class MQFileStream;
class MQMemObject;

class MQCoreExportObjectFactory : public MQAbstractSingleton<MQCoreExportObjectFactory> {
public:
    ~MQCoreExportObjectFactory() override;

    // The object writes into the file stream (opened for writing) or the
    // memory object, which must outlive it; the output name is shown while
    // it runs.
    virtual std::unique_ptr<MQCoreExportObject> CreateForFile(const MQString& type, MQDocument& document,
                                                              const MQString& outputName, MQFileStream& file) = 0;
    virtual std::unique_ptr<MQCoreExportObject> CreateForMemory(const MQString& type, MQDocument& document,
                                                                const MQString& outputName, MQMemObject& memory) = 0;
};
