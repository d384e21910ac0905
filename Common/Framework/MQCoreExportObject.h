// An export object: writes one document in one interchange format into the
// stream it was made over. The formats subsystem provides the classes.
#pragma once

#include <cstdint>

class MQCoreExportObject {
public:
    MQCoreExportObject() = default;
    MQCoreExportObject(const MQCoreExportObject&) = delete;
    MQCoreExportObject& operator=(const MQCoreExportObject&) = delete;
    virtual ~MQCoreExportObject();

    // Exports, then points bytes at the data of the memory object behind
    // the output stream and answers its size; null and 0 without a stream.
    virtual std::int32_t ExportToMemory(const char*& bytes) = 0;
    // Always 0 in practice; failures are exceptions.
    virtual int Export() = 0;
};
