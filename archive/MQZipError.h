// Exit statuses of MQZip and the error that carries one up to the command line.
#pragma once

#include <stdexcept>
#include <string>

// 0, 1 and 4 are what the updater and older scripts know; 2 and 3 tell a bad
// archive from a failing file system. The updater only tests for zero.
enum MQZipStatus : int {
    kMQZipSuccess = 0,
    kMQZipMissingOrExisting = 1, // input missing or output already there
    kMQZipBadContent = 2,        // malformed or unsafe archive, or input that cannot be archived
    kMQZipFileSystemFailure = 3, // a read, write, create or rename failed, or no room
    kMQZipChecksumMismatch = 4,
};

class MQZipError : public std::runtime_error {
public:
    MQZipError(MQZipStatus status, const std::string& message);
    ~MQZipError() override;

    MQZipStatus status() const { return mStatus; }

private:
    MQZipStatus mStatus;
};
