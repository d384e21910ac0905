/*
 * Answers the spelling checker from the element type at an offset, holding the script text weakly
 * so that the policy does not keep it alive.
 */
#include "Common/ScriptDocuments/MQIgnoreUncapInParentheticals.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "TelaText/Common/MQRangeSpec.h"

MQIgnoreUncapInParentheticals::MQIgnoreUncapInParentheticals(const std::shared_ptr<MQSPText>& text) : mText(text) {}

MQIgnoreUncapInParentheticals::~MQIgnoreUncapInParentheticals() = default;

bool MQIgnoreUncapInParentheticals::ShouldIgnore(std::int32_t offset) const
{
    const std::shared_ptr<MQSPText> text = mText.lock();
    // The offset just past the last character is still accepted.
    if (text == nullptr || offset < 0 || offset > text->GetTextLength())
        return false;
    return text->GetElementTypeAt(MQRangeSpec(offset)) == MQElement::kParentheticalType;
}
