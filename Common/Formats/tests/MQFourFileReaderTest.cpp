// Which streams hold an older Marrowquill file: a 20-byte header and a
// stored engine document after it.
#include "Common/Formats/MQFourFileReader.h"
#include "Common/Formats/tests/LegacyItemWriter.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <gtest/gtest.h>

class FourFileReaderTest : public ScriptTextTest {};

TEST_F(FourFileReaderTest, CanReadWantsTheHeaderAndADocument)
{
    MQTelaText text(nullptr, nullptr);
    text.InsertTextAt(MQString("INT. HOUSE - DAY"), MQRangeSpec(0), false, 0);
    const std::string document = LegacyFileBytes(20, &text);
    struct Case {
        const char* name;
        std::string bytes;
        bool readable;
    };
    const std::vector<Case> cases{
        {"a header and a document", document, true},
        {"the header alone", LegacyFileBytes(20, nullptr), false},
        {"a header length of 24", LegacyFileBytes(24, &text), false},
        {"a header cut short", document.substr(0, 12), false},
        {"nothing", "", false},
        {"a header and no document", LegacyFileBytes(20, nullptr) + std::string(64, 'x'), false},
        {"a document cut short", document.substr(0, 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block(0, 256);
        block.Write(c.bytes.data(), static_cast<std::int32_t>(c.bytes.size()));
        block.SetPosition(0);
        MQIStream stream(block);
        if (c.bytes.size() > 8)
            stream.Seek(8);
        EXPECT_EQ(MQFourFileReader::CanRead(stream), c.readable);
        EXPECT_EQ(stream.GetPosition(), 0);
    }
}
