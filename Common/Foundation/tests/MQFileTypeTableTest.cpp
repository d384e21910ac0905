#include "Common/Foundation/MQFileTypeTable.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

const MQFileTypeTable& Table()
{
    return MQFileTypeTable::Get();
}

TEST(MQFileTypeTable, EveryRowAnswersBothWays)
{
    struct Case {
        int32_t type;
        const char* extension;
        const char* code; // "" when the kind has no four-character type
        bool foundByCode;
    };
    const Case cases[] = {
        {0, "mqav", "MQav", false}, {1, "mqavt", "MQat", false}, {2, "xav", "XVpG", true},
        {3, "xavt", "XTpG", true},  {4, "av", "AVpG", true},     {5, "mqr", "MQpG", true},
        {6, "mqx", "", false},      {7, "mqs", "MQSc", true},    {9, "mqxt", "", false},
        {10, "mqt", "sDpG", true},  {11, "key", "KEY ", true},   {12, "kth", "KTH ", true},
        {13, "mqict", "DICT", true}, {14, "phn", "PHON", true},  {15, "lex", "LEX ", true},
        {16, "mqdct", "UDCT", true}, {18, "ths", "THES", true},  {19, "mqf", "MQF2", true},
        {20, "rtf", "RTF ", true},  {21, "txt", "TEXT", true},   {22, "html", "MSIE", true},
        {23, "pdf", "PDF ", true},  {25, "suit", "FFIL", true},
    };
    EXPECT_EQ(std::size(cases), 23u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(Table().GetTypeForExtension(c.extension), c.type);
        EXPECT_EQ(Table().GetExtensionForType(c.type), MQString(c.extension));
        const MQFourCharCode info = Table().GetTypeInfo(c.type);
        if (*c.code) {
            EXPECT_EQ(info.GetText(), c.code);
            EXPECT_EQ(info.GetCode(), MQFourCharCode::FromText(c.code).GetCode());
            EXPECT_EQ(Table().GetTypeForFourCharCode(info), c.foundByCode ? c.type : MQFileTypeTable::kUnknownFileType);
            EXPECT_EQ(Table().GetExtensionForFourCharCode(info), c.foundByCode ? MQString(c.extension) : MQString());
        } else {
            EXPECT_EQ(info.GetCode(), 26u);
            EXPECT_EQ(info.GetText(), "26");
        }
    }
}

TEST(MQFileTypeTable, MissingKeysGiveTheUnknownAnswers)
{
    for (const char* extension : {"mqdat", "", "mq", "docx"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(Table().GetTypeForExtension(extension), MQFileTypeTable::kUnknownFileType);
    }
    for (int32_t type : {8, 17, 24, 26, 27, -1, 100}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Table().GetExtensionForType(type), MQString());
        EXPECT_EQ(Table().GetTypeInfo(type).GetCode(), 26u);
    }
    EXPECT_EQ(Table().GetTypeForFourCharCode(MQFourCharCode::FromText("ZZZZ")), MQFileTypeTable::kUnknownFileType);
    EXPECT_EQ(Table().GetExtensionForFourCharCode(MQFourCharCode::FromText("MQat")), MQString());
}

TEST(MQFileTypeTable, ExtensionsMatchInAnyCase)
{
    EXPECT_EQ(Table().GetTypeForExtension("MQX"), 6);
    EXPECT_EQ(Table().GetTypeForExtension("Pdf"), 23);
}

TEST(MQFileTypeTable, CodesCompareByNumberAlone)
{
    EXPECT_EQ(Table().GetTypeForFourCharCode(MQFourCharCode(0x54455854)), 21); // "TEXT" without its text
    EXPECT_EQ(Table().GetTypeInfo(11).GetCode() & 0xFF, 0x20u);               // "KEY " keeps its blank
    EXPECT_EQ(Table().GetTypeInfo(MQFileTypeTable::kFileConverterFileType).GetCode(), 0x4D514632u);
}

} // namespace
