// The entry-point guard.
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"

#include <cstdio>
#include <exception>

namespace {

void Report(const MQString& message)
{
    std::fprintf(stderr, "%s\n", MQMacRoman::ToUtf8(message.str()).c_str());
    std::fflush(stderr);
    try {
        ShowAlert(message, MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
    } catch (...) {
        // The alert itself failed: standard error has the report.
    }
}

} // namespace

bool MCRunGuarded(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const MQException& failure) {
        // A file failure in words the writer can act on ("The disk is full.").
        Report(MQString(DescribeFailure(failure)));
    } catch (...) {
        Report(MQString(kGenericProblemText));
    }
    return false;
}
