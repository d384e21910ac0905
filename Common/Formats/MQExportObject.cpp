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

// Expands the dual dialogues of a script for as long as an export object lives and puts them back
// in its destructor, so the text must outlive the object. A text that is not a script passes
// through unchanged. Export runs the object under a progress runner, and ExportToMemory calls it
// and then hands out what the memory object holds. StExpandDualDialogues does the same expansion
// for two scripts at once, and both destructors collapse through a helper that reports failures in
// an alert.
MQExportObject::MQExportObject(MQTextInterface* text, std::unique_ptr<MQOStream> stream, const MQString& outputName,
                               MQMemObject* memory)
    : mStream(std::move(stream)), mOutputName(outputName), mMemory(memory)
{
    mText = dynamic_cast<MQMultiPageText*>(text);
    if (MQSPText* script = GetScriptText())
        script->ExpandDualDialogues();
}

namespace {

// Collapses the script's dual dialogues; a failure is told, never thrown.
void CollapseOrTell(MQSPText& script)
{
    const MQString message("The dual dialogues of the script could not all be put back.");
    // Stays empty for an exception of unknown type; the alert then shows the message alone.
    MQString reason;
    // The callers include destructors, where an escaping exception would end the program.
    try {
        script.CollapseDualDialogues();
        return;
    } catch (const MQException& failure) {
        reason = MQString(failure.GetMessage());
    } catch (const std::exception& failure) {
        reason = MQString(failure.what());
    } catch (...) {
    }
    try {
        ShowAlert(message, reason, kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
    } catch (...) {
        // Telling failed too; the dual dialogues stay recorded.
    }
}

} // namespace

MQExportObject::~MQExportObject()
{
    if (MQSPText* script = GetScriptText())
        CollapseOrTell(*script);
}

StExpandDualDialogues::StExpandDualDialogues(MQSPText* first, MQSPText* second) : mFirst(first), mSecond(second)
{
    // Checked before anything is expanded, so the destructor can use both pointers without a test.
    if (!mFirst || !mSecond)
        throw MQException("Both scripts are needed.");
    mFirst->ExpandDualDialogues();
    try {
        mSecond->ExpandDualDialogues();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the first script has to be put
        // back here before the exception goes on.
        CollapseOrTell(*mFirst);
        throw;
    }
}

StExpandDualDialogues::~StExpandDualDialogues()
{
    CollapseOrTell(*mFirst);
    CollapseOrTell(*mSecond);
}

// The cast of a null mText is null as well, so callers need only the one test.
MQSPText* MQExportObject::GetScriptText() const { return dynamic_cast<MQSPText*>(mText); }

int MQExportObject::Export()
{
    const MQString message(MQString(MQMarrowquillStrings::Id(kProgressMessageIndex)).str() + mOutputName.str());
    MQProgressRunner runner(MQString(), message, this);
    return runner.Run();
}

std::int32_t MQExportObject::ExportToMemory(const char*& bytes)
{
    // Cleared first, so that the early return gives a null pointer along with the length 0.
    bytes = nullptr;
    if (!mStream || !mMemory)
        return 0;
    Export();
    bytes = mMemory->GetDataConst();
    return mMemory->GetLength();
}
