// Follows the folder starts and ends of an archive's records and gives every
// record that places something its path below the destination, as clean
// parts: empty and "." parts dropped, so names such as "." or "/" add
// nothing however often they come.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class MQFilePiece;

class MQRecordPaths {
public:
    // Deeper trees than any real update, and well inside what file systems take.
    static constexpr std::size_t kMaxDepth = 256;

    enum Placed { kNothing, kFolder, kFile };

    // baseLength: the length of the destination path the parts go under,
    // so that whole paths can be held to the system's path limit.
    explicit MQRecordPaths(std::size_t baseLength);

    // Follows one record. A root or folder start opens its folder, a file is
    // placed in the open folder, a folder end closes the open folder (never
    // the destination); empty names and unknown types place nothing. Throws
    // MQZipError (bad content) for a name that leads out of the destination,
    // holds a zero byte, names no file, or a path past the limits.
    Placed place(const MQFilePiece& piece);

    // The path of what the last record placed, parts joined by "/", relative
    // to the destination ("" is the destination itself).
    const std::string& path() const { return mPath; }
    // Where the parts that the last record added begin in path(); every "/"
    // after it ends a folder that may not exist yet.
    std::size_t newPartsFrom() const { return mNewFrom; }
    // Open folders, the destination included.
    std::size_t openFolders() const { return mOpen.size(); }

    // The parts of a name between separators, without empty and "." parts.
    static std::vector<std::string_view> parts(std::string_view name);

private:
    std::size_t mBaseLength;
    std::string mPath;
    std::size_t mNewFrom = 0;
    // Lengths of path() at each open folder, and its depth there; the bottom
    // entry is the destination.
    std::vector<std::size_t> mOpen{0};
    std::vector<std::size_t> mOpenDepth{0};
    std::size_t mDepth = 0;
};
