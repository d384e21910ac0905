// Text item procedures: translation of foreign text and font substitution.
#include "TelaText/Common/MQTelaTextItems.h"

#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/Framework/MQFontTable.h"
#include "TelaText/Engine/Files/TeDocItems.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Format/TeStyleShortcuts.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

const std::uint8_t* WindowsToMacRomanTable()
{
    // 0x80-0x9F of Windows-1252 as code points, 0 where it has none; from
    // 0xA0 on it is Latin-1.
    static constexpr char32_t kWindows80To9F[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    // Built from our Mac Roman mapping, so that what is read shows as the
    // character it was written as.
    static const std::array<std::uint8_t, 128> table = [] {
        std::array<std::uint8_t, 128> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const char32_t cp = i < 32 ? kWindows80To9F[i] : static_cast<char32_t>(0x80 + i);
            const int mac = cp != 0 ? MQMacRoman::FromUnicode(cp) : -1;
            t[i] = mac >= 0x80 ? static_cast<std::uint8_t>(mac) : 0;
        }
        // The soft hyphen is the engine's discretionary hyphen.
        t[0xAD - 0x80] = 0x1F;
        return t;
    }();
    return table.data();
}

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
                             WindowsToMacRomanTable());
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
