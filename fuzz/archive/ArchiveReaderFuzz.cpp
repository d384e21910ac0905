// Feeds arbitrary bytes to the archive reader, the record parser and the
// paths that expansion gives the records. The first byte picks how far the
// input gets: as a whole archive file, as a payload behind a matching
// checksum, or as records inside a valid zlib stream, so that every stage
// sees inputs it would otherwise rarely get. Seeds are in corpus/.
#include "archive/MQArchiveReader.h"
#include "archive/MQFilePiece.h"
#include "archive/MQRecordPaths.h"
#include "archive/MQZipError.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include <zlib.h>

namespace {

std::string withChecksum(const std::string& payload)
{
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size()));
    std::string text;
    MQFilePiece::appendDigits(text, crc, 32);
    return text + payload;
}

std::string deflated(const std::string& records)
{
    uLongf size = compressBound(static_cast<uLong>(records.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(records.data()),
              static_cast<uLong>(records.size()), Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

// A placed path is clean parts below the destination, within the limits.
void checkPlaced(const MQRecordPaths& paths)
{
    const std::string& path = paths.path();
    if (paths.newPartsFrom() > path.size() || path.size() > 4096)
        __builtin_trap();
    std::size_t depth = 0;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = std::min(path.find('/', start), path.size());
        std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos)
            __builtin_trap();
        ++depth;
        start = end + 1;
    }
    if (depth > MQRecordPaths::kMaxDepth || (!path.empty() && path.back() == '/'))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string archive;
    switch (data[0] % 3) {
    case 0: archive = input; break;
    case 1: archive = withChecksum(input); break;
    default: archive = withChecksum(deflated(input)); break;
    }

    std::size_t at = 0;
    MQArchiveReader::RawSource source = [&](char* buffer, std::size_t count) {
        std::size_t n = std::min(count, archive.size() - at);
        std::memcpy(buffer, archive.data() + at, n);
        at += n;
        return n;
    };
    try {
        MQArchiveReader reader(source);
        MQRecordPaths paths(16);
        MQFilePiece piece;
        while (piece.readFromStream(reader)) {
            if (paths.place(piece) != MQRecordPaths::kNothing)
                checkPlaced(paths);
            if (reader.skip(piece.size()) < piece.size())
                break;
        }
        reader.finishChecksum();
    } catch (const MQZipError&) {
    }
    return 0;
}
