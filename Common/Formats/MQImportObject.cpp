/*
 * Runs an import under a progress runner, with one notification posted before its steps and one
 * after. The text and the stream are held as bare pointers, so both must outlive the import.
 */
#include "Common/Formats/MQImportObject.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/MQProgressRunner.h"

MQImportObject::MQImportObject(MQTextInterface* target, MQIStream* input, const MQString& fileName)
    : mTarget(target), mInput(input), mFileName(fileName)
{
}

int MQImportObject::Import()
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    MQProgressRunner runner(MQString(), mFileName, this);
    center.PostNotification(MQNotificationNames::kDocumentIsBeingOpened, nullptr);
    const int result = runner.Run();
    center.PostNotification(MQNotificationNames::kDocumentHasFinishedOpening, nullptr);
    return result;
}
