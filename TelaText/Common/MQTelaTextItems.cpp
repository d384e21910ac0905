// Text item procedures: translation of foreign text and font substitution.
#include "TelaText/Common/MQTelaTextItems.h"

#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/Framework/MQFontTable.h"
#include "TelaText/Engine/TeDocItems.h"
#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeGlobals.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeSelectList.h"
#include "TelaText/Engine/TeStyleRecord.h"
#include "TelaText/Engine/TeStyleShortcuts.h"
#include "TelaText/Engine/TeTextBlock.h"

#include <algorithm>
#include <cstring>
#include <string>

// clang-format off
const std::uint8_t kWindowsToMacRoman[128] = {
    0x00, 0x00, 0xe2, 0xc4, 0x00, 0xc9, 0xa0, 0xe0, 0xf6, 0xe4, 0x00, 0xdc, 0xce, 0x00, 0x00, 0x00,
    0x00, 0xd4, 0xd5, 0xd2, 0xd3, 0xa5, 0xd1, 0xd0, 0xf7, 0xaa, 0x00, 0xdd, 0xcf, 0xd9, 0x00, 0x00,
    0xca, 0xc1, 0xa2, 0xa3, 0xdb, 0xb4, 0x00, 0xa4, 0xac, 0xa9, 0xbb, 0xc7, 0xc2, 0x1f, 0xa8, 0xf8,
    0xa1, 0xb1, 0x00, 0x00, 0xab, 0xb5, 0xa6, 0xe1, 0xfc, 0x00, 0xbc, 0xc8, 0x00, 0x00, 0x00, 0xc0,
    0xcb, 0xe7, 0xe5, 0xcc, 0x80, 0x81, 0xae, 0x82, 0xe9, 0x83, 0xe6, 0xe8, 0xed, 0xea, 0xeb, 0xec,
    0x00, 0x84, 0xf1, 0xee, 0xef, 0xcd, 0x85, 0x00, 0xaf, 0xf4, 0xf2, 0xf3, 0x86, 0x00, 0x00, 0xa7,
    0x88, 0x87, 0x89, 0x8b, 0x8a, 0x8c, 0xbe, 0x8d, 0x8f, 0x8e, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95,
    0x00, 0x96, 0x98, 0x97, 0x99, 0x9b, 0x9a, 0xd6, 0xbf, 0x9d, 0x9c, 0x9e, 0x9f, 0x00, 0x00, 0x00,
};
// clang-format on

namespace {

// Platform codes with any of these bits were written elsewhere.
constexpr std::int32_t kForeignPlatformBits = 0x0FFFFF00;
constexpr std::int32_t kAfterReadFont = 2;

bool gTranslating = false;

class TranslatingScope {
public:
    TranslatingScope() { gTranslating = true; }
    ~TranslatingScope() { gTranslating = false; }
    TranslatingScope(const TranslatingScope&) = delete;
    TranslatingScope& operator=(const TranslatingScope&) = delete;
};

// The text block starting at the offset, or null.
TeTextBlock* BlockStartingAt(const TeDocRecord& r, std::int32_t start)
{
    for (std::int32_t i = 0; i < TeBlockCount(r.text_blocks); ++i) {
        TeTextBlock* block = TeBlockPtr<TeTextBlock>(r.text_blocks, i);
        if (block->start == start)
            return block;
    }
    return nullptr;
}

std::int32_t BytesOf(const TeTextBlock* block)
{
    return block != nullptr && block->text != kTeNoBlock ? TeBlockCount(block->text) : 0;
}

} // namespace

void RegisterTextItemHandlers(TeGlobals& globals)
{
    TeSetItemHandler(globals, kTeKeyText, &TextItemReadBlockText, nullptr, nullptr, nullptr);
    TeSetItemHandler(globals, kTeKeyAfterRead, &TextItemAfterRead, nullptr, nullptr, nullptr);
}

bool IsTranslatingText()
{
    return gTranslating;
}

std::int32_t TextItemReadBlockText(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t* value,
                                   void* extra, std::int32_t* length)
{
    const std::int32_t start = *value;
    // Only the bytes this item adds: a block may come in several items,
    // and bytes translated once must not be translated again.
    const std::int32_t had = BytesOf(BlockStartingAt(TeRecordOf(record), start));
    const std::int32_t done = TeReadRecordItem(record, key, data, value, extra, length);
    const TeDocRecord& r = TeRecordOf(record);
    if ((r.platform_code & kForeignPlatformBits) != 0) {
        TranslatingScope scope;
        const TeTextBlock* block = BlockStartingAt(r, start);
        const std::int32_t now = BytesOf(block);
        if (now > had) {
            TeBlockLock lock(block->text);
            TeTranslateChars(TeGlobalsOfRecord(record), TeBlockPtr<std::uint8_t>(block->text) + had, now - had,
                             kWindowsToMacRoman);
        }
    }
    return done == 1 ? 1 : 0;
}

std::int32_t TextItemAfterRead(TeMemRef record, std::int16_t, TeMemRef data, std::int32_t*, void* extra,
                               std::int32_t*)
{
    if (static_cast<std::int32_t>(data) == kAfterReadFont && extra != nullptr && MQTelaText::FromRecord(record))
        SubstituteMissingFont(record, *static_cast<TeFontRecord*>(extra));
    return 1;
}

void SubstituteMissingFont(TeMemRef record, TeFontRecord& font)
{
    if ((font.font_flags & kTeFontSubstituted) != 0)
        return;
    std::string name(reinterpret_cast<const char*>(TeFontNameChars(font, 0)),
                     static_cast<std::size_t>(TeFontNameLength(font, 0)));
    name = name.substr(0, name.find('\0'));
    const MQFontTable& table = MQFontTable::Instance();
    // An empty table is a platform that has not named its families.
    if (name.empty() || table.GetCount() == 0 || table.HasFont(name))
        return;
    std::string substitute = MQFontMappingMgr::Get().GetSubstitute(name);
    substitute.resize(std::min<std::size_t>(substitute.size(), kTeMaxFontName));
    std::memset(font.alternate_name, 0, sizeof font.alternate_name);
    font.alternate_name[0] = static_cast<std::uint8_t>(substitute.size());
    std::memcpy(font.alternate_name + 1, substitute.data(), substitute.size());
    font.font_flags = static_cast<std::uint16_t>((font.font_flags & ~kTeFontAlternateCString) | kTeFontSubstituted);
    font.platform_id = kTePlatformCode;
    font.font_words[2] = 0;
    TeInvalidateAllText(record);
}
