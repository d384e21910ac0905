/*
 * Answers for the script text whether SmartType serves an element type, and opens its list when
 * the paragraph at the selection is empty, both by way of the installed MQSmartTypeOffer.
 */
#include "Common/ScriptDocuments/MQSmartTypeOffer.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

MQSmartTypeOffer::~MQSmartTypeOffer() = default;

bool MQSPText::IsSmartTypeEnabledFor(std::int32_t elementType)
{
    MQSPTextNullToken token(*this, "SmartTypeEnabled", kOfferedFlag, MQNullStreamObject());
    bool enabled = false;
    Offer(token, [&] {
        const MQSmartTypeOffer* offer = MQSmartTypeOffer::GetInstance();
        const bool listed = elementType == MQElement::kSceneHeadingType || elementType == MQElement::kCharacterType
                            || elementType == MQElement::kTransitionType;
        enabled = offer != nullptr && listed && offer->IsEnabledFor(elementType);
    });
    return enabled;
}

bool MQSPText::OfferSmartTypeAfterElementChange()
{
    // True implies that an offer is installed, which the unguarded GetInstance call below relies
    // on.
    if (!IsSmartTypeEnabledFor(MQElement::kCharacterType))
        return false;
    const MQRange paragraph = ParagraphRangeAt(SelectionRange().start);
    const bool endsInReturn = paragraph.end > paragraph.start && CharAt(paragraph.end - 1) == '\r';
    // A closing return is not text: a paragraph from 10 to 11 holding just '\r' gives 11 - 10 - 1
    // = 0 and gets the list.
    if (paragraph.end - paragraph.start - (endsInReturn ? 1 : 0) > 0)
        return false;
    MQSmartTypeOffer::GetInstance()->ShowListAtSelection(*this);
    return true;
}
