// Header field texts.
#include "TelaText/Common/MQHeaderDisplayObject.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQMultiPageText.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQDocument.h"


// Chooses a placeholder's text by its field type; the multi-page text is held by reference and
// must outlive this object.
MQHeaderDisplayObject::MQHeaderDisplayObject(std::int32_t fieldType, MQMultiPageText& text)
    : mFieldType(fieldType), mText(text)
{
}

std::string MQHeaderDisplayObject::GetText(std::int32_t pageIndex)
{
    switch (mFieldType) {
    case kMQHeaderFieldPage:
        return mText.FormatPageNumber(pageIndex);
    case kMQHeaderFieldDate:
        return GetTodayDateText();
    case kMQHeaderFieldFileName:
        for (MQDocument* document : MQDocument::GetOpenDocuments()) {
            // Both sides are compared as MQTextInterface pointers, because a base part may have
            // another address than the whole object. Without a matching open document the result
            // is empty.
            if (document->GetTextInterface() == static_cast<MQTextInterface*>(&mText))
                return document->GetTitle().str();
        }
        return {};
    default:
        return {};
    }
}
