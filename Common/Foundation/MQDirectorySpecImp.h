// Platform side of a directory spec: a folder location.
#pragma once

#include <string>

class MQDirectorySpecImp {
public:
    virtual ~MQDirectorySpecImp();

    virtual bool Exists() const = 0;
    // The folder path with one "/" appended; "" when there is none.
    virtual std::string GetPath() const = 0;
    // The path without its last component and without a trailing "/".
    virtual std::string GetParentPath() const = 0;
    // Same folder once both are made absolute and standardised.
    virtual bool Equals(const MQDirectorySpecImp& other) const = 0;
    virtual std::string GetName() const = 0;
    // The operating system's path without a trailing separator; "" when none.
    virtual std::string GetNativePath() const = 0;
};
