// The rows of the file-type table.
#include "Common/Foundation/MQFileTypeTable.h"

namespace {

struct Row {
    int32_t type;
    const char* extension;
    const char* code;  // null: no four-character type
    bool foundOnDisk;  // whether a file of this Finder type is recognised
};

// In this order; the numbering has gaps at 8, 17 and 24.
const Row kRows[] = {
    {0, "mqav", "MQav", false},
    {1, "mqavt", "MQat", false},
    {2, "xav", "XVpG", true},
    {3, "xavt", "XTpG", true},
    {4, "av", "AVpG", true},
    {11, "key", "KEY ", true},
    {12, "kth", "KTH ", true},
    {5, "mqr", "MQpG", true},
    {6, "mqx", nullptr, false},
    {7, "mqs", "MQSc", true},
    {9, "mqxt", nullptr, false},
    {10, "mqt", "sDpG", true},
    {19, "mqf", "MQF2", true},
    {13, "mqict", "DICT", true},
    {14, "phn", "PHON", true},
    {15, "lex", "LEX ", true},
    {16, "mqdct", "UDCT", true},
    {18, "ths", "THES", true},
    {20, "rtf", "RTF ", true},
    {21, "txt", "TEXT", true},
    {22, "html", "MSIE", true},
    {25, "suit", "FFIL", true},
    {23, "pdf", "PDF ", true},
};

} // namespace

MQFileTypeTable::MQFileTypeTable()
{
    for (const Row& row : kRows) {
        mTypeByExtension.emplace(MQString(row.extension), row.type);
        mExtensionByType.emplace(row.type, MQString(row.extension));
        if (row.code) {
            const MQFourCharCode code = MQFourCharCode::FromText(row.code);
            mCodeByType.emplace(row.type, code);
            if (row.foundOnDisk)
                mTypeByCode.emplace(code.GetCode(), row.type);
        }
    }
}

const MQFileTypeTable& MQFileTypeTable::Get()
{
    static const MQFileTypeTable table;
    return table;
}

int32_t MQFileTypeTable::GetTypeForExtension(const MQString& extension) const
{
    // Every key is lower case, so files named in capitals are recognised too.
    MQString lower(extension);
    lower.MakeLower();
    const auto it = mTypeByExtension.find(lower);
    return it == mTypeByExtension.end() ? kUnknownFileType : it->second;
}

MQString MQFileTypeTable::GetExtensionForType(int32_t type) const
{
    const auto it = mExtensionByType.find(type);
    return it == mExtensionByType.end() ? MQString() : it->second;
}

MQFourCharCode MQFileTypeTable::GetTypeInfo(int32_t type) const
{
    const auto it = mCodeByType.find(type);
    return it == mCodeByType.end() ? MQFourCharCode(uint32_t(kUnknownFileType)) : it->second;
}

int32_t MQFileTypeTable::GetTypeForFourCharCode(const MQFourCharCode& code) const
{
    const auto it = mTypeByCode.find(code.GetCode());
    return it == mTypeByCode.end() ? kUnknownFileType : it->second;
}

MQString MQFileTypeTable::GetExtensionForFourCharCode(const MQFourCharCode& code) const
{
    const int32_t type = GetTypeForFourCharCode(code);
    return type == kUnknownFileType ? MQString() : GetExtensionForType(type);
}
