// One piece record of an archive: a root, a file, or the start or end of a
// folder, with its writer and reader.
#include "archive/MQFilePiece.h"

#include "archive/MQArchiveReader.h"
#include "archive/MQArchiveWriter.h"
#include "archive/MQFileReadAhead.h"
#include "archive/MQPrintableText.h"
#include "archive/MQZipError.h"

#include <ostream>

namespace {

[[noreturn]] void cutShort(std::uint64_t offset)
{
    throw MQZipError(kMQZipBadContent,
                     "the record at offset " + std::to_string(offset) + " is cut short");
}

} // namespace

MQFilePiece::MQFilePiece(MQPieceType type, std::string name, boost::filesystem::path path)
    : mType(type), mName(std::move(name)), mPath(std::move(path))
{
}

// Digits go from bit width - 1 down to bit 0, so value 5 with width 4 appends "0101". Bits above
// width are dropped silently, so callers must check the range first.
void MQFilePiece::appendDigits(std::string& out, std::uint64_t value, int width)
{
    for (int bit = width - 1; bit >= 0; --bit)
        out.push_back((value >> bit) & 1 ? '1' : '0');
}

// Each digit shifts the value left and fills the lowest bit: "0101" gives 1, 2, 5 after its last
// three digits. On failure value holds only the digits before the bad one, so test the result
// before using it.
bool MQFilePiece::parseDigits(const char* digits, int width, std::uint64_t& value)
{
    value = 0;
    for (int i = 0; i < width; ++i) {
        if (digits[i] != '0' && digits[i] != '1')
            return false;
        value = (value << 1) | static_cast<std::uint64_t>(digits[i] - '0');
    }
    return true;
}

void MQFilePiece::writeToStream(MQArchiveWriter& stream, std::ostream& log, MQFileReadAhead& files) const
{
    // The length must fit its 16 digits; a longer one would lose its high bits and the reader
    // would split the stream in the wrong place.
    if (mName.size() > kMaxNameLength)
        throw MQZipError(kMQZipBadContent, "name longer than 65535 bytes: " + mName);

    std::string header;
    header.reserve(kTypeDigits + kNameLengthDigits + kSizeDigits);
    appendDigits(header, mType & 0xFFFF, kTypeDigits);
    appendDigits(header, mName.size(), kNameLengthDigits);
    // Only file records carry a size field and content; the others end with the name.
    if (mType != kMQPieceFile) {
        stream.write(header.data(), header.size());
        stream.write(mName.data(), mName.size());
        return;
    }

    // The first chunk holds the size taken at opening, so the size field can go out before the
    // content. Chunks arrive in list order, so pieces must be written in the order of the list
    // given to files.
    MQFileReadAhead::Chunk chunk = files.next();
    if (chunk.failure)
        std::rethrow_exception(chunk.failure);
    // A file over the limit arrives as a chunk without content, so this must throw before anything
    // of the record is written.
    if (chunk.size > kMaxFileSize)
        throw MQZipError(kMQZipBadContent, "file of 4 GiB or more: " + mPath.string());
    appendDigits(header, chunk.size, kSizeDigits);
    stream.write(header.data(), header.size());
    stream.write(mName.data(), mName.size());

    log << "Compressing " << MQPrintableText(mPath.string()) << '\n';
    while (true) {
        stream.write(chunk.bytes.data(), chunk.bytes.size());
        if (chunk.last)
            break;
        chunk = files.next();
        if (chunk.failure)
            std::rethrow_exception(chunk.failure);
    }
    // Known only with the last chunk, when the content is already in the stream; the archive must
    // not be committed after this.
    if (chunk.changed)
        throw MQZipError(kMQZipFileSystemFailure, mPath.string() + " changed while it was being packed");
}

bool MQFilePiece::readFromStream(MQArchiveReader& in)
{
    mOffset = in.inflatedCount();
    mPath.clear();
    mSize = 0;

    char fields[kTypeDigits + kNameLengthDigits + kSizeDigits];
    std::size_t got = in.read(fields, kTypeDigits + kNameLengthDigits);
    // Nothing left at a record boundary is the normal end; a partial header is an error.
    if (got == 0)
        return false;
    if (got < kTypeDigits + kNameLengthDigits)
        cutShort(mOffset);

    std::uint64_t type = 0;
    std::uint64_t nameLength = 0;
    bool digits = parseDigits(fields, kTypeDigits, type) &&
                  parseDigits(fields + kTypeDigits, kNameLengthDigits, nameLength);
    // The size field stands between the name length and the name, so the type has to be parsed
    // before reading on.
    if (digits && type == kMQPieceFile) {
        if (in.read(fields + kTypeDigits + kNameLengthDigits, kSizeDigits) < kSizeDigits)
            cutShort(mOffset);
        std::uint64_t size = 0;
        digits = parseDigits(fields + kTypeDigits + kNameLengthDigits, kSizeDigits, size);
        mSize = static_cast<std::uint32_t>(size);
    }
    if (!digits)
        throw MQZipError(kMQZipBadContent, "the record at offset " + std::to_string(mOffset) +
                                               " has a field that is not binary digits");

    mType = static_cast<MQPieceType>(type);
    // Sixteen digits cap this at 65535 bytes, so a damaged length cannot ask for a huge buffer.
    mName.resize(static_cast<std::size_t>(nameLength));
    if (in.read(mName.data(), mName.size()) < mName.size())
        cutShort(mOffset);
    return true;
}
