// Platform side of a file spec: a place where a file may or may not exist.
#pragma once

#include <string>

class MQDirectorySpec;

class MQFileSpecImp {
public:
    virtual ~MQFileSpecImp();

    virtual MQDirectorySpec GetDirectorySpec() const = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetPath() const = 0;
    virtual bool Exists() const = 0;
    // The lock flag; raises MQFileException when it cannot be read or set.
    virtual bool IsLocked() const = 0;
    virtual void SetLocked(bool locked) = 0;
    // Same spelling of the same place; the other must be of the same class.
    virtual bool Equals(const MQFileSpecImp& other) const = 0;
    // The operating system's path, bytes as the file system holds them.
    virtual std::string GetNativePath() const = 0;

    friend bool operator==(const MQFileSpecImp& a, const MQFileSpecImp& b) { return a.Equals(b); }
};
