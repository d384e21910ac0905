// A place where a file may or may not exist; copies share the platform object.
#pragma once

#include <memory>
#include <string>

class MQDirectorySpec;
class MQFileSpecImp;

class MQFileSpec {
public:
    MQFileSpec();
    explicit MQFileSpec(MQFileSpecImp* imp);
    MQFileSpec(const MQDirectorySpec& directory, const std::string& name);
    // A "file://" URL or a plain path (Mac Roman).
    explicit MQFileSpec(const std::string& text);
    // The file at a native path (the system's bytes, any name the system
    // can hold); an empty path gives an empty spec.
    static MQFileSpec FromNativePath(const std::string& nativePath);

    // An empty spec answers an empty directory spec, empty texts and false.
    MQDirectorySpec GetDirectorySpec() const;
    std::string GetName() const;
    std::string GetPath() const;
    std::string GetNativePath() const;
    bool Exists() const;
    bool IsLocked() const;
    void SetLocked(bool locked);

    bool IsEmpty() const { return !mImp; }
    MQFileSpecImp* GetImp() const { return mImp.get(); }

    // Two empty specs are unequal.
    friend bool operator==(const MQFileSpec& a, const MQFileSpec& b);

private:
    std::shared_ptr<MQFileSpecImp> mImp;
};
