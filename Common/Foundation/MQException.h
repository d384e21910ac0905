// The exception family of the core: a message and a numeric code, an
// assertion kind that ordinary handlers do not catch, and file-system kinds.
#pragma once

#include <exception>
#include <string>

class MQException : public std::exception {
public:
    explicit MQException(std::string message, int code = 0);
    ~MQException() override;

    std::string GetMessage() const { return mMessage; }
    int GetCode() const { return mCode; }

private:
    std::string mMessage;
    int mCode = 0;
};

// Derives privately so that a handler for MQException or std::exception
// lets an internal consistency failure through.
class MQAssert : private MQException {
public:
    MQAssert(int line, const char* file);
    ~MQAssert() override;

    using MQException::GetCode;
    using MQException::GetMessage;
    const char* GetFile() const { return mFile; }
    int GetLine() const { return mLine; }

private:
    const char* mFile = nullptr; // static text, not copied
    int mLine = 0;
};

#define MQ_ASSERT(cond)                                                                   \
    do {                                                                                  \
        if (!(cond))                                                                      \
            throw MQAssert(__LINE__, __FILE__);                                           \
    } while (false)

class MQUnimplementedException : public MQException {
public:
    explicit MQUnimplementedException(const char* message);
    ~MQUnimplementedException() override;
};

// A failure the user has been shown already: a handler only stops.
class MQToldException : public MQException {
public:
    explicit MQToldException(std::string message);
    ~MQToldException() override;
};

// The file kinds may name the file they concern (its native path), so that
// the user can be told which one failed.
class MQFileException : public MQException {
public:
    explicit MQFileException(int code);
    explicit MQFileException(const std::string& message);
    MQFileException(const std::string& message, int code, std::string nativePath);
    ~MQFileException() override;

    // Empty when the failure names no file.
    const std::string& GetNativePath() const { return mNativePath; }

protected:
    MQFileException(const std::string& message, int code);

private:
    std::string mNativePath;
};

class MQPathNotFoundException : public MQFileException {
public:
    explicit MQPathNotFoundException(int code);
    explicit MQPathNotFoundException(const std::string& message);
    MQPathNotFoundException(const std::string& message, int code, std::string nativePath);
    ~MQPathNotFoundException() override;
};

class MQDiskFullException : public MQFileException {
public:
    explicit MQDiskFullException(int code);
    MQDiskFullException(const std::string& message, int code, std::string nativePath);
    ~MQDiskFullException() override;
};

class MQFileVersionException : public MQFileException {
public:
    MQFileVersionException();
    explicit MQFileVersionException(int code);
    ~MQFileVersionException() override;
};

// What the user is told about a failure: "The disk is full.", "The folder
// does not exist.", a locked file or disk, a name too long, the file code,
// or the failure's own message.
std::string DescribeFailure(const MQException& failure);
