// Follows the folder starts and ends of an archive's records and gives every
// record that places something its path below the destination.
#include "archive/MQRecordPaths.h"

#include "archive/MQFilePiece.h"
#include "archive/MQZipError.h"

#include <climits>

namespace {

// The longest path the system takes, its terminating zero not counted.
constexpr std::size_t kMaxPath = PATH_MAX - 1;

[[noreturn]] void badRecord(const MQFilePiece& piece, const std::string& what)
{
    throw MQZipError(kMQZipBadContent,
                     "the record at offset " + std::to_string(piece.offset()) + " " + what);
}

// A name may only lead into the folder it is placed in.
void checkSafeName(const MQFilePiece& piece)
{
    const std::string& name = piece.name();
    // System calls take paths as C strings and would stop at the zero byte, using a shorter name
    // than the one checked.
    if (name.find('\0') != std::string::npos)
        badRecord(piece, "has a name with a zero byte");
    // Whole parts are compared, so "a..b" passes and "a/../b" is refused.
    for (std::string_view part : MQRecordPaths::parts(name)) {
        if (part == "..")
            badRecord(piece, "has a name that leads out of the destination: " + name);
    }
    if (piece.type() == kMQPieceFile) {
        // Without a "/" rfind gives npos, and adding 1 wraps to 0, so the whole name is checked.
        // "docs/" and "docs/." are both refused.
        std::string_view last = std::string_view(name).substr(name.rfind('/') + 1);
        if (last.empty() || last == ".")
            badRecord(piece, "names no file: " + name);
    }
}

} // namespace

MQRecordPaths::MQRecordPaths(std::size_t baseLength) : mBaseLength(baseLength) {}

// "/a//./b/" gives "a" and "b". The views point into the caller's text, which must outlive them.
std::vector<std::string_view> MQRecordPaths::parts(std::string_view name)
{
    std::vector<std::string_view> found;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (!part.empty() && part != ".")
            found.push_back(part);
        start = end + 1;
    }
    return found;
}

MQRecordPaths::Placed MQRecordPaths::place(const MQFilePiece& piece)
{
    const std::string& name = piece.name();
    // The bottom entry stays, so surplus folder ends leave the destination open.
    if (piece.type() == kMQPieceDirectoryEnd && mOpen.size() > 1) {
        mOpen.pop_back();
        mOpenDepth.pop_back();
    }
    // Cuts off what the previous record added; a file's path would otherwise become the parent of
    // the next record.
    mPath.resize(mOpen.back());
    mDepth = mOpenDepth.back();
    mNewFrom = mPath.size();
    // Types above the folder end are the unknown ones, so this comparison skips them too.
    if (name.empty() || piece.type() >= kMQPieceDirectoryEnd)
        return kNothing;

    checkSafeName(piece);
    for (std::string_view part : parts(name)) {
        if (!mPath.empty())
            mPath += '/';
        // True only for the "/" before the first new part, which ends a folder already open. With
        // "a" open and name "b/c", "a/" has length 2 and moves the start to 2; "a/b/" has length 4
        // and leaves it there.
        if (mPath.size() == mNewFrom + 1)
            mNewFrom = mPath.size();
        mPath += part;
        ++mDepth;
    }
    if (mDepth > kMaxDepth)
        badRecord(piece, "lies more than " + std::to_string(kMaxDepth) + " folders deep");
    // The 1 is the "/" between the destination and this path.
    if (mBaseLength + 1 + mPath.size() > kMaxPath)
        badRecord(piece, "makes a path longer than the system allows (" + std::to_string(kMaxPath) + " bytes)");

    if (piece.type() == kMQPieceFile)
        return kFile;
    // Pushed even when the name added no parts, as with ".", so that the matching folder end pops
    // this entry and not its parent's.
    mOpen.push_back(mPath.size());
    mOpenDepth.push_back(mDepth);
    return kFolder;
}
