// A board item's text attribute.
#include "Common/Editor/MQBoardItem.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

MQString MQTextAttributeValue::ToString() const
{
    // A value holding no text object reads as an empty string.
    return mText ? mText->GetText(MQDocumentRangeSpec(), false, false) : MQString();
}

MQValueBase& MQTextAttributeValue::FromString(const MQString& text)
{
    if (mText) {
        // Emptying the text first makes the insertion at 0 a full replacement; the change is
        // announced once both edits are done.
        mText->DeleteRange(MQDocumentRangeSpec());
        mText->InsertText(text, MQRangeSpec(0));
        AnnounceChange();
    }
    return *this;
}
