// The fixed table of file kinds: each file-type id with its extension and
// its four-character Mac file type.
#pragma once

#include "Common/Foundation/MQFourCharCode.h"
#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <map>

class MQFileTypeTable {
public:
    // Ids without a row: a kind that is not recognised, and a folder.
    static constexpr int32_t kUnknownFileType = 26;
    static constexpr int32_t kDirectoryFileType = 27;
    // The file-converter format, whose code is its files' signature.
    static constexpr int32_t kFileConverterFileType = 19;

    // Made once, on first use from any thread.
    static const MQFileTypeTable& Get();

    // The extension without its dot, in any case.
    int32_t GetTypeForExtension(const MQString& extension) const;
    // Empty when the id has no row.
    MQString GetExtensionForType(int32_t type) const;
    // A code with empty text and the number 26 when the id has none.
    MQFourCharCode GetTypeInfo(int32_t type) const;
    // By the code's number alone; ids 0 and 1 are never answered.
    int32_t GetTypeForFourCharCode(const MQFourCharCode& code) const;
    MQString GetExtensionForFourCharCode(const MQFourCharCode& code) const;

private:
    MQFileTypeTable();

    std::map<MQString, int32_t> mTypeByExtension;
    std::map<int32_t, MQString> mExtensionByType;
    std::map<int32_t, MQFourCharCode> mCodeByType;
    std::map<uint32_t, int32_t> mTypeByCode;
};
