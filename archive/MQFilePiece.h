// One piece record of an archive: a root, a file, or the start or end of a
// folder, with its writer and reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include <boost/filesystem/path.hpp>

class MQArchiveReader;
class MQArchiveWriter;
class MQFileReadAhead;

// Values outside the four known ones are kept as read, so that a reader can
// skip them.
enum MQPieceType : std::uint32_t {
    kMQPieceRoot = 0,
    kMQPieceFile = 1,
    kMQPieceDirectoryStart = 2,
    kMQPieceDirectoryEnd = 3,
};

class MQFilePiece {
public:
    static constexpr std::size_t kMaxNameLength = 0xFFFF;
    static constexpr std::uint64_t kMaxFileSize = 0xFFFFFFFF;
    static constexpr int kTypeDigits = 16;
    static constexpr int kNameLengthDigits = 16;
    static constexpr int kSizeDigits = 32;

    MQFilePiece() = default;
    MQFilePiece(MQPieceType type, std::string name, boost::filesystem::path path);

    MQPieceType type() const { return mType; }
    const std::string& name() const { return mName; }
    const boost::filesystem::path& path() const { return mPath; }
    // Content size of a record read back; its bytes follow in the reader.
    std::uint32_t size() const { return mSize; }
    // Where the record starts in the inflated data, for messages.
    std::uint64_t offset() const { return mOffset; }

    // Appends the record; a file's bytes come from files, which read them
    // from path ahead of time: exactly as many as announced, so a file that
    // changes meanwhile fails instead of leaving a record that disagrees
    // with its size field.
    void writeToStream(MQArchiveWriter& stream, std::ostream& log, MQFileReadAhead& files) const;

    // Reads the fields and the name of the next record; false at the end of
    // the records. A file's content is left in the reader for the caller.
    bool readFromStream(MQArchiveReader& in);

    // Numbers are fixed-width runs of "0"/"1", most significant bit first.
    static void appendDigits(std::string& out, std::uint64_t value, int width);
    static bool parseDigits(const char* digits, int width, std::uint64_t& value);

private:
    MQPieceType mType = kMQPieceRoot;
    std::string mName;
    boost::filesystem::path mPath;
    std::uint32_t mSize = 0;
    std::uint64_t mOffset = 0;
};
