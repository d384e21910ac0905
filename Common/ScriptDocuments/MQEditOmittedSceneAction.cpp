/*
 * Checks at the time of the action that the offset still holds an omitted scene, and otherwise
 * does nothing.
 */
#include "Common/ScriptDocuments/MQEditOmittedSceneAction.h"

#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"

void MQEditOmittedSceneAction::Perform()
{
    if (mText && mText->GetEmbeddedRefAt(mOffset).GetKind() == kMQEmbedOmittedScene)
        mText->Unomit(MQRangeSpec(mOffset));
}
