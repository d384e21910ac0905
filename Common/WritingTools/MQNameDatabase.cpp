// The names database file: its index, its look-up and its building tool.
#include "Common/WritingTools/MQNameDatabase.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQUserLiason.h"

#include <fstream>
#include <iterator>

namespace {

// The record counts are stored unscrambled, so a file built with a different key would still pass
// LookUp's bounds checks and just yield wrong names. Changing the value means rebuilding the file.
constexpr unsigned char kScrambleKey = 0xA7;
constexpr const char* kCorrupted = "Corrupted file";

// Most significant byte first, so 104 is stored as 00 00 00 68. The shifts work on the unsigned
// bits, so -1 comes out as four FF bytes.
void PutInt(std::string& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

// Throws when fewer than four bytes are left, so a truncated index or count is reported as
// corruption instead of being read past the end.
std::int32_t GetInt(const std::string& bytes, std::size_t at)
{
    if (at + 4 > bytes.size())
        throw MQException(kCorrupted);
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(bits);
}

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw MQFileException(std::string("The names database could not be opened."), 0, file.native());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives 0 to 25 for A to Z in either case and -1 for everything else, so a result must be tested
// before it indexes the offsets.
int LetterIndex(unsigned char c)
{
    const unsigned char upper = MQMacRoman::ToUpper(c);
    return upper >= 'A' && upper <= 'Z' ? upper - 'A' : -1;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(MQMacRoman::ToUpper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

MQNameDatabase::MQNameDatabase() { mOffsets.fill(-1); }

std::filesystem::path MQNameDatabase::GetFile()
{
    const std::filesystem::path data = MQDirectoryFactory::GetInstance()->GetDataDirectorySpec().GetNativePath();
    return data / kFolderName / kFileName;
}

std::string MQNameDatabase::ScrambleNameString(std::string bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kScrambleKey);
    return bytes;
}

std::vector<std::string> MQNameDatabase::LookUp(const std::filesystem::path& file, const std::string& request,
                                                const std::function<void()>& beep)
{
    std::vector<std::string> names;
    if (request.empty())
        return names;
    const std::string wanted = Upper(request);
    const std::string bytes = ReadAll(file);
    // Both the length word and the offsets are checked before the request's first letter, so a
    // damaged file throws even for a request that could only beep.
    if (GetInt(bytes, 0) != kIndexLength)
        throw MQException(kCorrupted);
    std::array<std::int32_t, kLetters> offsets{};
    for (int i = 0; i < kLetters; ++i)
        offsets[static_cast<std::size_t>(i)] = GetInt(bytes, 4 + static_cast<std::size_t>(i) * 4);
    const int letter = LetterIndex(static_cast<unsigned char>(wanted.front()));
    if (letter < 0) {
        if (beep)
            beep();
        else
            MQBeep();
        return names;
    }
    const std::int32_t start = offsets[static_cast<std::size_t>(letter)];
    if (start == -1)
        return names;
    // A letter's records end where the next letter that has names begins. If B has none and C
    // starts at 300, the A names are read up to 300.
    std::int32_t limit = -1;
    for (int later = letter + 1; later < kLetters && limit == -1; ++later)
        limit = offsets[static_cast<std::size_t>(later)];
    // Positions are kept in 64 bits so that adding a large damaged count cannot overflow before it
    // is compared with the size.
    const auto size = static_cast<std::int64_t>(bytes.size());
    std::int64_t at = start;
    // The last letter present reads to the end of the file.
    const std::int64_t end = limit == -1 || limit > size ? size : limit;
    // Records begin at 108, after the 4-byte length and the 104-byte index; a smaller offset would
    // read the index as names.
    if (at < 4 + kIndexLength || at > size)
        throw MQException(kCorrupted);
    while (at < end) {
        const std::int32_t count = GetInt(bytes, static_cast<std::size_t>(at));
        at += 4;
        if (count < 0 || at + count > size)
            throw MQException(kCorrupted);
        const std::string name = ScrambleNameString(bytes.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(count)));
        at += count;
        // The scanned stretch can also hold unindexed names that follow this letter's in the list,
        // so the whole prefix is compared, first letter included.
        if (!name.empty() && name.size() >= wanted.size() && Upper(name.substr(0, wanted.size())) == wanted)
            names.push_back(name);
    }
    return names;
}

// The list must already be grouped by first letter in A to Z order. Only a letter's first record
// is indexed, and LookUp stops at the next letter's offset, so a name out of its group would not
// be found.
void MQNameDatabase::BuildNameDatabase(const std::filesystem::path& list, const std::filesystem::path& output)
{
    const std::string text = ReadAll(list);
    MQNameDatabase index;
    std::string records;
    std::size_t from = 0;
    // The last line needs no line end: its end is the text's size, and the next start lies one
    // past it and stops the loop. A return and line feed pair only yields an extra empty line,
    // which is dropped.
    while (from <= text.size()) {
        std::size_t to = text.find_first_of("\r\n", from);
        if (to == std::string::npos)
            to = text.size();
        std::string line = text.substr(from, to - from);
        TrimRight(line, kWhitespaceChars);
        from = to + 1;
        if (line.empty())
            continue;
        const int letter = LetterIndex(static_cast<unsigned char>(line.front()));
        // Offsets count from the start of the file, not of the records. With "Adam" first, A gets
        // 108; its record takes 4 + 4 bytes, so a following "Beth" puts B at 116.
        if (letter >= 0 && index.mOffsets[static_cast<std::size_t>(letter)] == -1)
            index.mOffsets[static_cast<std::size_t>(letter)] = 4 + kIndexLength + static_cast<std::int32_t>(records.size());
        PutInt(records, static_cast<std::int32_t>(line.size()));
        records += ScrambleNameString(line);
    }
    std::string bytes;
    PutInt(bytes, kIndexLength);
    for (const std::int32_t offset : index.mOffsets)
        PutInt(bytes, offset);
    bytes += records;
    // A new file that replaces the old only when complete.
    MQAtomicFileWriter::WriteFile(output.native(), bytes);
}
