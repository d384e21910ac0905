// The deprecated-file warning's state.
#include "Common/Framework/MQDeprecatedFileWarningDlgImp.h"

MQDeprecatedFileWarningDlgImp::MQDeprecatedFileWarningDlgImp(MQString message, MQString title)
    : mMessage(std::move(message)), mTitle(std::move(title))
{
}

MQDeprecatedFileWarningDlgImp::~MQDeprecatedFileWarningDlgImp() = default;
