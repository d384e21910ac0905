// The script's own dialogs as menu commands of a script window: each opens
// through the document dialog factory, as the writing tools' do.
#pragma once

#include <cstdint>

namespace MQScriptDialogCommands {
// Document > Scene Numbers: numbering of the scene headings.
inline constexpr std::int32_t kSceneNumbers = 2210;
// File > Print Preview.
inline constexpr std::int32_t kPrintPreview = 2211;
// Format > Highlight Characters.
inline constexpr std::int32_t kHighlightCharacters = 2212;
// Tools > Reformat: a walk through the paragraphs, an element for each.
inline constexpr std::int32_t kReformat = 2213;
// Format > Cast List: the order of the script's cast lists.
inline constexpr std::int32_t kCastList = 2214;

inline constexpr bool IsScriptDialogCommand(std::int32_t id)
{
    return id == kSceneNumbers || id == kPrintPreview || id == kHighlightCharacters || id == kReformat
           || id == kCastList;
}
} // namespace MQScriptDialogCommands
