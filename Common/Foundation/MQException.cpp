// Exception family; destructors are out of line to anchor the vtables here.
#include "Common/Foundation/MQException.h"

#include <string>
#include <utility>

namespace {
// Builds the exception kinds on one message and one code, and turns a caught failure into a
// sentence for the user. The file kinds pass their native path up to MQFileException, and
// DescribeFailure then reads the dynamic type first and the code second. This text stands in where
// a file failure is made from a code alone.
const char* const kFileError = "File error";
}

MQException::MQException(std::string message, int code) : mMessage(std::move(message)), mCode(code) {}
MQException::~MQException() = default;

// Code 0 and a fixed message: the file and line tell one assertion from another.
MQAssert::MQAssert(int line, const char* file) : MQException("Assertion failed", 0), mFile(file), mLine(line) {}
MQAssert::~MQAssert() = default;

// A std::string cannot be built from a null pointer, so null becomes an empty message.
MQUnimplementedException::MQUnimplementedException(const char* message) : MQException(message ? message : "", 0) {}
MQUnimplementedException::~MQUnimplementedException() = default;

MQToldException::MQToldException(std::string message) : MQException(std::move(message), 0) {}
MQToldException::~MQToldException() = default;

MQFileException::MQFileException(int code) : MQException(kFileError, code) {}
MQFileException::MQFileException(const std::string& message) : MQException(message, 0) {}
MQFileException::MQFileException(const std::string& message, int code) : MQException(message, code) {}
MQFileException::MQFileException(const std::string& message, int code, std::string nativePath)
    : MQException(message, code), mNativePath(std::move(nativePath))
{
}
MQFileException::~MQFileException() = default;

MQPathNotFoundException::MQPathNotFoundException(int code) : MQFileException(kFileError, code) {}
MQPathNotFoundException::MQPathNotFoundException(const std::string& message) : MQFileException(message, 0) {}
MQPathNotFoundException::MQPathNotFoundException(const std::string& message, int code, std::string nativePath)
    : MQFileException(message, code, std::move(nativePath))
{
}
MQPathNotFoundException::~MQPathNotFoundException() = default;

MQDiskFullException::MQDiskFullException(int code) : MQFileException(kFileError, code) {}
MQDiskFullException::MQDiskFullException(const std::string& message, int code, std::string nativePath)
    : MQFileException(message, code, std::move(nativePath))
{
}
MQDiskFullException::~MQDiskFullException() = default;

MQFileVersionException::MQFileVersionException() : MQFileException("File version error", 0) {}
MQFileVersionException::MQFileVersionException(int code) : MQFileException(kFileError, code) {}
MQFileVersionException::~MQFileVersionException() = default;

std::string DescribeFailure(const MQException& failure)
{
    // The derived kinds are tested before MQFileException, because the cast to that base succeeds
    // for them too and would hide their own sentences.
    if (dynamic_cast<const MQDiskFullException*>(&failure))
        return "The disk is full.";
    if (dynamic_cast<const MQPathNotFoundException*>(&failure))
        return "The folder does not exist.";
    if (dynamic_cast<const MQFileException*>(&failure)) {
        // These codes are the ones MQFilePaths::ResultCodeForErrno gives: EACCES, for instance,
        // becomes -54 and so reads as a locked file.
        switch (failure.GetCode()) {
        // Zero means no result code was given, so the failure's own message is used below.
        case 0: break;
        case -54: return "The file or its folder is locked, or you don't have permission to write there.";
        case -44: return "The disk is locked.";
        case -37: return "The name is too long.";
        // An I/O error, code -36, ends as "The file could not be written (error -36)."
        default: return "The file could not be written (error " + std::to_string(failure.GetCode()) + ").";
        }
    }
    // Reached by kinds that are not file failures and by file failures with code 0, such as "File
    // version error".
    return failure.GetMessage();
}
