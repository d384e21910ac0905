// What a document remembers of its file: which file it is on its disk (a
// rename keeps that, a save that renames a new file over it does not) and
// the time and size of its last write, which tell whether another program
// wrote it since.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct stat;

class MQFileStamp {
public:
    // The regular file at the native path, a link followed; none when the
    // path holds no such file or cannot be reached.
    static std::optional<MQFileStamp> Of(const std::string& path);
    // The open file.
    static std::optional<MQFileStamp> OfDescriptor(int fd);

    // The same file, whether or not it was written since.
    bool IsSameFile(const MQFileStamp& other) const { return mDevice == other.mDevice && mInode == other.mInode; }
    bool operator==(const MQFileStamp& other) const = default;

    // The native path of the entry of the folder that is this file (one
    // renamed within its folder); empty when none is. Links are not taken.
    std::string FindInFolder(const std::string& folder) const;

private:
    explicit MQFileStamp(const struct stat& status);

    std::uint64_t mDevice = 0;
    std::uint64_t mInode = 0;
    std::int64_t mSeconds = 0;
    std::int64_t mNanoseconds = 0;
    std::int64_t mSize = 0;
};
