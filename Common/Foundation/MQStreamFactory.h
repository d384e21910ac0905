// Makes the platform files under the buffered file streams. Another factory
// can be installed (SetInstance), so that a stream can run over any file.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <filesystem>
#include <memory>

class MQFile;
class MQFileStreamImp;

class MQStreamFactory : public MQAbstractSingleton<MQStreamFactory> {
public:
    ~MQStreamFactory() override;

    // The installed factory; a POSIX one is installed on first use.
    static MQStreamFactory* GetInstance();

    // The platform file for a native path, not yet opened. A file handle
    // (MQFile) maps to this through its native path.
    virtual std::unique_ptr<MQFileStreamImp> CreateFileStreamImp(const std::filesystem::path& nativePath);
    // The file at its native path, so names Mac Roman cannot hold still open.
    virtual std::unique_ptr<MQFileStreamImp> CreateFileStreamImp(const MQFile& file);
};
