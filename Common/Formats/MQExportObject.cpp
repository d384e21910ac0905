// Export objects: the progress run and the dual dialogue expansion.
#include "Common/Formats/MQExportObject.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/Shell/MQStringResourceID.h"

#include "TelaText/Common/MQMultiPageText.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQProgressRunner.h"

#include <exception>

MQExportObject::MQExportObject(MQTextInterface* text, std::unique_ptr<MQOStream> stream, const MQString& outputName,
                               MQMemObject* memory)
    : mStream(std::move(stream)), mOutputName(outputName), mMemory(memory)
{
    mText = dynamic_cast<MQMultiPageText*>(text);
    if (MQSPText* script = GetScriptText())
        script->ExpandDualDialogues();
}

MQExportObject::~MQExportObject()
{
    if (MQSPText* script = GetScriptText()) {
        try {
            script->CollapseDualDialogues();
        } catch (const MQException& failure) {
            ShowAlert(MQString("The dual dialogues of the script could not all be put back."),
                      MQString(failure.GetMessage()), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(),
                      MQString());
        } catch (const std::exception& failure) {
            ShowAlert(MQString("The dual dialogues of the script could not all be put back."),
                      MQString(failure.what()), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(),
                      MQString());
        } catch (...) {
            ShowAlert(MQString("The dual dialogues of the script could not all be put back."), MQString(),
                      kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
        }
    }
}

MQSPText* MQExportObject::GetScriptText() const { return dynamic_cast<MQSPText*>(mText); }

int MQExportObject::Export()
{
    const MQString message(MQString(MQMarrowquillStrings::Id(kProgressMessageIndex)).str() + mOutputName.str());
    MQProgressRunner runner(MQString(), message, this);
    return runner.Run();
}

std::int32_t MQExportObject::ExportToMemory(const char*& bytes)
{
    bytes = nullptr;
    if (!mStream || !mMemory)
        return 0;
    Export();
    bytes = mMemory->GetDataConst();
    return mMemory->GetLength();
}
