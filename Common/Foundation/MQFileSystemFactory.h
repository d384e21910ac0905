// Makes the platform objects behind file, directory and iteration handles.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <cstdint>
#include <string>

class MQDirectory;
class MQDirectoryImp;
class MQDirectorySpec;
class MQFileImp;
class MQFileSpec;
class MQFileSpecImp;
class MQFourCharCode;
class MQIterationState;

class MQFileSystemFactory : public MQAbstractSingleton<MQFileSystemFactory> {
public:
    ~MQFileSystemFactory() override;

    // The installed factory; the POSIX one is installed on first use.
    static MQFileSystemFactory* GetInstance();

    virtual MQDirectoryImp* NewDirectoryImp(const MQDirectorySpec& spec) = 0;
    // An empty path when the directory does not exist.
    virtual MQFileSpecImp* NewFileSpecImp(const MQDirectorySpec& directory, const std::string& name) = 0;
    // A "file://" URL or a plain path.
    virtual MQFileSpecImp* NewFileSpecImp(const std::string& text) = 0;
    virtual MQFileImp* NewFileImp(const MQDirectory& directory, const std::string& name) = 0;
    // The file at the spec's own (native) place.
    virtual MQFileImp* NewFileImp(const MQFileSpec& spec) = 0;
    virtual MQIterationState* NewIterationState(const MQDirectory& directory) = 0;

    // The file-type table's lookups; what is not there gives 26 or "".
    static int32_t GetTypeForExtension(const std::string& extension);
    static std::string GetExtensionForType(int32_t type);
    static MQFourCharCode GetTypeInfo(int32_t type);
    static int32_t GetTypeForFourCharCode(const MQFourCharCode& code);
    static std::string GetExtensionForFourCharCode(const MQFourCharCode& code);
};
