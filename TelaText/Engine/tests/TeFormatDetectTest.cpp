// Format detection by a file's first bytes, and keyword patterns.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Files/TeDocItems.h"
#include "TelaText/Engine/Files/TeFormatDetect.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include <string>

namespace {

using TeFormatDetect = TeEngineFixture;

// Writes a short document into a memory block with TeWriteWholeDocument and uses its bytes, beside
// hand-written samples, as input for TeDetectFormat, which reads them through TeMemReadProc. The
// other tests compare keywords with bracketed patterns and look at a new import context before and
// after its disposal.
TEST_F(TeFormatDetect, FirstBytesTellTheFormat)
{
    std::string stored;
    {
        const TeMemRef record = Record("Hello");
        const TeMemRef file = TeNewBlock(mMemory, 1, 0, 64, false);
        std::int32_t position = 0;
        ASSERT_EQ(TeWriteWholeDocument(record, &position, &TeMemWriteProc, file), 0);
        // The bytes are copied out while the block still exists, since the pointer into it is of
        // no use after the disposal below.
        stored.assign(TeBlockPtr<char>(file), static_cast<std::size_t>(TeBlockCount(file)));
        TeDisposeBlock(file);
    }
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t format;
    };
    // The binary samples give their length of 10 because their third byte is zero, where a C
    // string would end. They differ in the fourth byte alone, 0x76 against 0x78.
    const Case cases[] = {
        {"storedDocument", stored, kTeFormatStoredDocument},
        {"rtf", "{\\rtf1\\ansi Hello}", kTeFormatRtf},
        {"rtfUpperCase", "{\\RTF1\\ansi Hello}", kTeFormatUnknown},
        {"fewerThanFive", "{\\rt", kTeFormatUnknown},
        {"empty", "", kTeFormatUnknown},
        {"second", std::string("\x01\x08\x00\x76\x11 rest", 10), kTeFormatSecond},
        {"secondWith78", std::string("\x01\x08\x00\x78\x11 rest", 10), kTeFormatUnknown},
        {"plainText", "INT. HOUSE - DAY", kTeFormatUnknown},
    };
    const TeMemRef record = Record("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef file =
            TeNewBlockFromBytes(mMemory, c.bytes.data(), 1, static_cast<std::int32_t>(c.bytes.size()));
        EXPECT_EQ(TeDetectFormat(record, &TeMemReadProc, file), c.format);
        TeDisposeBlock(file);
    }
}

TEST_F(TeFormatDetect, KeywordPatterns)
{
    struct Case {
        const char* name;
        const char* text;
        const char* pattern;
        std::int32_t result;
    };
    // Zero means no match: "pard" still has a letter left when "par[x]" reaches its bracket. With
    // the star, "colortbl" matches although "tbl" is left over.
    const Case cases[] = {
        {"textEndsAtBracket", "par", "par[d]", 5},
        {"textGoesOnPastBracket", "pard", "par[x]", 0},
        {"star", "colortbl", "col*or[x]", 7},
        {"firstDiffers", "bold", "cold[x]", 0},
        {"differsInside", "pxr", "par[d]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TeMatchKeyword(c.text, c.pattern), c.result);
    }
}

TEST_F(TeFormatDetect, ImportContextStartsFromTheDefaults)
{
    TeImportContext context;
    TeNewImportContext(mGlobals, context);
    EXPECT_EQ(TeBlockCount(context.buffer), 4096);
    EXPECT_EQ(TeBlockCount(context.entries), 0);
    EXPECT_EQ(context.par.default_tab, mGlobals.default_par.default_tab);
    TeDisposeImportContext(context);
    EXPECT_EQ(context.buffer, kTeNoBlock);
    EXPECT_EQ(TeGetFileRef(Record("")), 0u);
}

} // namespace
