// The one place where the core asks the user: alerts with fixed or
// caller-titled buttons, progress dialogs and updaters, the ask-before-
// autosave question. The platform installs its factory at start-up.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQString.h"

#include <functional>
#include <memory>
#include <string>

class Filter;
class MQAskBeforeAutosaveDlgImp;
class MQChooseDirectoryDialogImp;
class MQDeprecatedFileWarningDlgImp;
class MQDialogType;
class MQDirectory;
class MQInputResult;
class MQProgressDialog;
class MQProgressUpdaterImp;

// Button sets of ShowAlert (default titles).
enum MQAlertButtons : int {
    kMQButtonsOK = 0,         // "OK"
    kMQButtonsOKCancel = 1,   // "OK", "Cancel"
    kMQButtonsYesNo = 2,      // "Yes", "No"
    kMQButtonsOKNoCancel = 3, // "OK", "No", "Cancel"
};

// Answers of ShowAlert.
enum MQAlertAnswer : int {
    kMQAnswerOK = 0,
    kMQAnswerCancel = 1,
    kMQAnswerYes = 2,
    kMQAnswerNo = 3,
    kMQAnswerNone = 4, // no recognisable answer (the alert was stopped)
};

class MQDialogFactory : public MQAbstractSingleton<MQDialogFactory> {
public:
    ~MQDialogFactory() override;

    virtual std::unique_ptr<MQAskBeforeAutosaveDlgImp> NewAskBeforeAutosaveDialog(const MQString& message,
                                                                                  const MQString& title,
                                                                                  const MQString& saveTitle) = 0;
    // Null when the platform has none.
    virtual std::unique_ptr<MQDeprecatedFileWarningDlgImp> NewDeprecatedFileWarning(const MQString& message,
                                                                                   const MQString& title);
    // Determinate, without a cancel action; hidden until it is started.
    virtual std::unique_ptr<MQProgressDialog> NewProgressDialog(const MQString& title, bool first, bool second) = 0;
    virtual std::unique_ptr<MQProgressUpdaterImp> NewProgressUpdater() = 0;
    // Indeterminate, already on screen with the message when it returns.
    virtual std::unique_ptr<MQProgressDialog> NewProgressDialogWithMessage(const MQString& message, bool unused,
                                                                           std::function<void()> cancelAction) = 0;

    // Asks for one folder, starting in that one.
    virtual std::unique_ptr<MQChooseDirectoryDialogImp> NewChooseFolderDialog(const MQDirectory& start,
                                                                              const MQString& title) = 0;
    // Runs a modal loop until the filter accepts the entry or the user
    // cancels; the text is answered in both cases.
    virtual MQInputResult RunInputDialog(const MQString& prompt, const MQString& title, const MQString& value,
                                         const MQString& defaultButtonTitle, Filter& filter) = 0;

    // Runs a modal loop; answers an MQAlertAnswer. The owner is the
    // platform object of the document concerned (a widget on the desktop),
    // or null.
    virtual int RunAlert(const MQString& message, const MQString& informative, int buttonSet,
                         const MQDialogType& type, void* owner, const MQString& firstTitle,
                         const MQString& secondTitle) = 0;
    // An alert with an OK button whose texts are UTF-8, for what core text
    // cannot spell (the characters a script cannot hold). Without its own
    // form it is the alert above, the texts made core text.
    virtual void RunUnicodeAlert(const std::string& message, const std::string& informative);
    // Ends the innermost running modal loop.
    virtual void StopModal() = 0;
    // Runs a modal loop; answers 1, 2 or 3 for the first, second or third
    // button and 0 otherwise.
    virtual int RunCustomAlert(const MQString& title, const MQString& message, const MQString& informative,
                               const MQString& first, const MQString& second, const MQString& third) = 0;
};

// Over the installed factory. Without one nothing is shown: the alert
// answers kMQAnswerNone and the custom alert 0.
int ShowAlert(const MQString& message, const MQString& informative, int buttonSet, const MQDialogType& type,
              void* owner, const MQString& firstTitle, const MQString& secondTitle);
int ShowCustomAlert(const MQString& title, const MQString& message, const MQString& informative,
                    const MQString& first, const MQString& second, const MQString& third);
// Cancelled with the initial value when no factory is installed.
MQInputResult ShowInputDialog(const MQString& prompt, const MQString& title, const MQString& value,
                              const MQString& defaultButtonTitle, Filter& filter);
void ShowUnicodeAlert(const std::string& message, const std::string& informative);
void StopModal();
