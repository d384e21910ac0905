// Makes the platform files under the buffered file streams. The installed
// factory can be replaced, so that tests can put a failing file under a stream.
#pragma once

#include <filesystem>
#include <memory>

class MQFileStreamImp;

class MQStreamFactory {
public:
    virtual ~MQStreamFactory();

    // The installed factory; a POSIX one until another is installed.
    static MQStreamFactory& GetInstance();
    // Takes ownership; null puts the POSIX factory back.
    static void SetInstance(std::unique_ptr<MQStreamFactory> factory);

    virtual std::unique_ptr<MQFileStreamImp> CreateFileStreamImp(const std::filesystem::path& nativePath);
};
