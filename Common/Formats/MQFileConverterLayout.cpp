/*
 * Translates element types to stored numbers and back through one table, so the two directions
 * agree. The number is the table index plus one: dialogue, at index 4, is written as 5. Reordering
 * the table would change the meaning of existing files.
 */
#include "Common/Formats/MQFileConverterLayout.h"

#include "Common/ScriptDocuments/MQElement.h"

#include <array>

namespace {

// Element numbers 1 to 8 in order.
constexpr std::array<std::int32_t, 8> kElements = {
    MQElement::kSceneHeadingType, MQElement::kActionType,     MQElement::kCharacterType,
    MQElement::kParentheticalType, MQElement::kDialogueType,  MQElement::kTransitionType,
    MQElement::kCastListType,      MQElement::kActType,
};

} // namespace

std::uint32_t MQFileConverterLayout::NumberOfElement(std::int32_t typeCode)
{
    for (std::size_t i = 0; i < kElements.size(); ++i) {
        if (kElements[i] == typeCode)
            return static_cast<std::uint32_t>(i + 1);
    }
    return 0;
}

std::int32_t MQFileConverterLayout::ElementOfNumber(std::uint32_t number)
{
    // Tested before indexing, since the number comes from a file.
    return number >= 1 && number <= kElements.size() ? kElements[number - 1] : MQElement::kGeneralType;
}
