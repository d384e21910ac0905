// The dialog factory and the alert functions over it.
#include "Common/Framework/MQDialogFactory.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Framework/MQAskBeforeAutosaveDlgImp.h"
#include "Common/Framework/MQDeprecatedFileWarningDlgImp.h"
#include "Common/Framework/MQChooseDirectoryDialogImp.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQInputResult.h"
#include "Common/Framework/MQProgressDialog.h"
#include "Common/Framework/MQProgressUpdaterImp.h"

MQDialogFactory::~MQDialogFactory() = default;

std::unique_ptr<MQDeprecatedFileWarningDlgImp> MQDialogFactory::NewDeprecatedFileWarning(const MQString&,
                                                                                         const MQString&)
{
    return nullptr;
}

void MQDialogFactory::RunUnicodeAlert(const std::string& message, const std::string& informative)
{
    RunAlert(MQString(MQMacRoman::FromUtf8Lossy(message)), MQString(MQMacRoman::FromUtf8Lossy(informative)),
             kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
}

void ShowUnicodeAlert(const std::string& message, const std::string& informative)
{
    if (MQDialogFactory* factory = MQDialogFactory::GetInstance())
        factory->RunUnicodeAlert(message, informative);
}

int ShowAlert(const MQString& message, const MQString& informative, int buttonSet, const MQDialogType& type,
              void* owner, const MQString& firstTitle, const MQString& secondTitle)
{
    MQDialogFactory* factory = MQDialogFactory::GetInstance();
    if (!factory)
        return kMQAnswerNone;
    return factory->RunAlert(message, informative, buttonSet, type, owner, firstTitle, secondTitle);
}

int ShowCustomAlert(const MQString& title, const MQString& message, const MQString& informative,
                    const MQString& first, const MQString& second, const MQString& third)
{
    MQDialogFactory* factory = MQDialogFactory::GetInstance();
    return factory ? factory->RunCustomAlert(title, message, informative, first, second, third) : 0;
}

MQInputResult ShowInputDialog(const MQString& prompt, const MQString& title, const MQString& value,
                              const MQString& defaultButtonTitle, Filter& filter)
{
    MQDialogFactory* factory = MQDialogFactory::GetInstance();
    if (!factory)
        return MQInputResult(MQInputResult::kCancelled, value);
    return factory->RunInputDialog(prompt, title, value, defaultButtonTitle, filter);
}

void StopModal()
{
    if (MQDialogFactory* factory = MQDialogFactory::GetInstance())
        factory->StopModal();
}
