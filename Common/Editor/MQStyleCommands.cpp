/*
 * Finds a style command's bit by its distance from the first number of its run, so the order of
 * the entries in the two tables is the mapping itself.
 */
#include "Common/Editor/MQStyleCommands.h"

#include "Common/Framework/MQFontSpec.h"

#include <array>

namespace {

constexpr MQCommandID kBoldCommand = 402;
constexpr MQCommandID kFirstFurtherStyleCommand = 1900;

constexpr std::array<std::uint32_t, 3> kPlainStyles{MQFontSpec::kBold, MQFontSpec::kItalic, MQFontSpec::kUnderline};
constexpr std::array<std::uint32_t, 9> kFurtherStyles{
    MQFontSpec::kDoubleUnderline, MQFontSpec::kWordUnderline, MQFontSpec::kDottedUnderline,
    MQFontSpec::kStrikeout,       MQFontSpec::kSuperscript,   MQFontSpec::kSubscript,
    MQFontSpec::kAllCaps,         MQFontSpec::kAllLower,      MQFontSpec::kSmallCaps,
};

} // namespace

std::uint32_t StyleBitForCommand(MQCommandID command)
{
    // The upper bound is exclusive and follows the table's size: 402 + 3 = 405 is already outside,
    // and 403 gives index 1, italic.
    if (command >= kBoldCommand && command < kBoldCommand + static_cast<MQCommandID>(kPlainStyles.size()))
        return kPlainStyles[static_cast<std::size_t>(command - kBoldCommand)];
    // 1908 gives index 8, the last entry, kSmallCaps.
    if (command >= kFirstFurtherStyleCommand
        && command < kFirstFurtherStyleCommand + static_cast<MQCommandID>(kFurtherStyles.size()))
        return kFurtherStyles[static_cast<std::size_t>(command - kFirstFurtherStyleCommand)];
    return 0;
}
