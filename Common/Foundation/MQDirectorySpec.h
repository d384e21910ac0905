// A folder location; copies share the platform object. May be empty.
#pragma once

#include <memory>
#include <string>

class MQDirectorySpecImp;

class MQDirectorySpec {
public:
    MQDirectorySpec();
    explicit MQDirectorySpec(MQDirectorySpecImp* imp);
    // The folder at a native path (the system's bytes); an empty path gives
    // an empty spec.
    static MQDirectorySpec FromNativePath(const std::string& nativePath);

    bool Exists() const;
    std::string GetPath() const;
    std::string GetParentPath() const;
    std::string GetName() const;
    std::string GetNativePath() const;

    bool IsEmpty() const { return !mImp; }
    MQDirectorySpecImp* GetImp() const { return mImp.get(); }

    // Empty specs equal only each other.
    friend bool operator==(const MQDirectorySpec& a, const MQDirectorySpec& b);

private:
    std::shared_ptr<MQDirectorySpecImp> mImp;
};
