// The document settings dialogs' tests: a script of the program's template
// with its desktop document, the dialogs' factories installed, and the
// notices of a name counted.
#pragma once

#include "Desktop/Formats/tests/FormatsDesktopTestSupport.h"

#include "Desktop/Dialogs/MCInstallDialogs.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"

#include <QApplication>
#include <QCoreApplication>

#include <string>
#include <vector>

namespace dialogstest {

// Every notice of the name, with its parameter.
class NoticeCounter : public MQObserver {
public:
    explicit NoticeCounter(const char* name) { MQNotificationCenter::GetInstance().AddObserver(this, MQString(name)); }
    void Notify(const MQNotification& notification) override { parameters.push_back(notification.GetParameter().str()); }
    std::vector<std::string> parameters;
};

class DialogsTest : public formatsdesktop::FormatsDesktopTest {
protected:
    void SetUp() override
    {
        FormatsDesktopTest::SetUp();
        MCInstallDialogs();
    }
    // What a sheet's hook and deferred deletions wait for.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace dialogstest
