// Platform side of a file: name, path, type, dates, copy and move, data fork.
#pragma once

#include <string>

class MQDirectorySpec;
class MQFileSpec;
class MQFourCharCode;

class MQFileImp {
public:
    virtual ~MQFileImp();

    virtual MQDirectorySpec GetDirectorySpec() const = 0;
    virtual int GetFileType() const = 0;
    virtual bool IsWritable() const = 0;
    // False, with nothing copied, when the destination's folder is missing or
    // a file is there and overwrite is not set.
    virtual bool CopyTo(const MQFileSpec& destination, bool overwrite) const = 0;
    virtual std::string GetModificationDateText() const = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetPath() const = 0;
    // 0 or the result code; a fork that is open already is not opened again.
    virtual int OpenDataFork(bool write) = 0;
    virtual bool Equals(const MQFileImp& other) const = 0;
    // Unicode date pattern ("MM-dd-yyyy" when empty), in UTC; "" when unknown.
    virtual std::string FormatModificationDate(const std::string& format) const = 0;
    virtual int CloseDataFork() = 0;
    // 0 or the result code (-120 when the destination's folder is missing);
    // on success the file denotes its new place.
    virtual int MoveTo(const MQFileSpec& destination, bool overwrite) = 0;
    // Finder type and creator codes do not exist on this platform.
    virtual void SetFileType(const MQFourCharCode&) {}
    virtual void SetCreator(const MQFourCharCode&) {}
    virtual std::string GetNativePath() const = 0;
};
