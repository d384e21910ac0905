// Format detection by the first bytes of a file, and the import helpers.
#include "TelaText/Engine/Files/TeFormatDetect.h"

#include "TelaText/Engine/Files/TeDocItems.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include <cstring>

namespace {

// Tells a file's format by trying tests in a fixed order: the stored-document check comes first,
// then two signatures compared on the leading bytes, and the first test to answer 0 decides. The
// two signature probes share one reader that starts from position 0 again, so neither depends on
// where the other left the file. The remaining functions set up and release an importer's working
// blocks and match keywords against patterns.
constexpr std::int32_t kSniffBytes = 5;

// The first five bytes, or false when the file has fewer; the use of the
// file always ends with verb 3.
bool FirstBytes(TeFileProc* fileRead, std::uint32_t fileRef, std::uint8_t (&bytes)[kSniffBytes])
{
    if (fileRead == nullptr)
        fileRead = &TeDefaultFileRead;
    std::memset(bytes, 0, sizeof bytes);
    std::int32_t position = 0;
    const bool read = fileRead(bytes, 0, &position, kSniffBytes, fileRef) == 0;
    // The read may have moved the position, so it is set back before the closing call, which is
    // made even after a failed read.
    position = 0;
    fileRead(nullptr, 3, &position, 0, fileRef);
    return read;
}

} // namespace

std::int32_t TeIsRtf(TeMemRef, TeFileProc* fileRead, std::uint32_t fileRef)
{
    std::uint8_t bytes[kSniffBytes];
    if (!FirstBytes(fileRead, fileRef, bytes) || std::memcmp(bytes, "{\\rtf", kSniffBytes) != 0)
        return kTeNotADocument;
    return 0;
}

std::int32_t TeIsSecondFormat(TeMemRef, TeFileProc* fileRead, std::uint32_t fileRef)
{
    std::uint8_t bytes[kSniffBytes];
    if (!FirstBytes(fileRead, fileRef, bytes))
        return kTeNotADocument;
    const bool match = bytes[0] == 0x01 && bytes[1] == 0x08 && bytes[2] == 0x00 && bytes[3] >= 0x75
                       && bytes[3] <= 0x77 && bytes[4] == 0x11;
    return match ? 0 : kTeNotADocument;
}

std::int32_t TeDetectFormat(TeMemRef record, TeFileProc* fileRead, std::uint32_t fileRef)
{
    if (TeCheckDocument(fileRef, fileRead, 0) == 0)
        return kTeFormatStoredDocument;
    if (TeIsRtf(record, fileRead, fileRef) == 0)
        return kTeFormatRtf;
    if (TeIsSecondFormat(record, fileRead, fileRef) == 0)
        return kTeFormatSecond;
    return kTeFormatUnknown;
}

void TeNewImportContext(TeGlobals& globals, TeImportContext& out)
{
    // This overwrites the block references without disposing them, so a context already in use
    // must go through TeDisposeImportContext first.
    out = TeImportContext{};
    out.buffer = TeNewBlock(*globals.memory, 1, 4096, 0, true);
    out.entries = TeNewBlock(*globals.memory, 8, 0, 0, true);
    out.style = globals.default_style;
    out.par = globals.default_par;
    out.font = globals.default_font;
}

void TeDisposeImportContext(TeImportContext& context)
{
    TeDisposeBlockIfAny(context.buffer);
    TeDisposeBlockIfAny(context.entries);
    // With the references cleared, a second dispose finds no block.
    context.buffer = kTeNoBlock;
    context.entries = kTeNoBlock;
}

std::uint32_t TeGetFileRef(TeMemRef record)
{
    return TeRecordOf(record).backing_file;
}

std::int32_t TeMatchKeyword(const char* text, const char* pattern)
{
    // An empty text fails here, even against a pattern that starts with a star.
    if (text[0] == 0 || text[0] != pattern[0])
        return 0;
    for (std::int32_t i = 0;; ++i) {
        const char p = pattern[i];
        // Pattern "ab[" with text "ab" gives 4, while "abc" gives 0.
        if (p == '[')
            return text[i] == 0 ? i + 2 : 0;
        if (p == '*') {
            std::int32_t count = i + 2;
            // What follows the star adds to the count but is not compared: "ab*cd" with text "abx"
            // gives 6.
            for (std::int32_t j = i + 1; pattern[j] != 0 && pattern[j] != '['; ++j)
                ++count;
            return count;
        }
        if (p != text[i])
            return 0;
        if (p == 0)
            return i + 1;
    }
}
