// The desktop dialog factory: alerts as QMessageBox run through the modal
// stack, the progress dialogs and updater, the autosave question.
#pragma once

#include "Common/Framework/MQDialogFactory.h"

class QMessageBox;
class QString;

class MCDialogFactory : public MQDialogFactory {
public:
    // What a modal alert run reports before translation: the button
    // pressed, or one of the legacy answers; anything else is no answer.
    enum PlatformAnswer : int {
        kLegacyAlternate = 0,
        kLegacyDefault = 1,
        kFirstButton = 1000,
        kSecondButton = 1001,
        kThirdButton = 1002,
    };

    MCDialogFactory();
    ~MCDialogFactory() override;

    // Installs a new factory as the process factory.
    static void Install();

    std::unique_ptr<MQAskBeforeAutosaveDlgImp> NewAskBeforeAutosaveDialog(const MQString& message,
                                                                          const MQString& title,
                                                                          const MQString& saveTitle) override;
    std::unique_ptr<MQDeprecatedFileWarningDlgImp> NewDeprecatedFileWarning(const MQString& message,
                                                                           const MQString& title) override;
    std::unique_ptr<MQProgressDialog> NewProgressDialog(const MQString& title, bool first, bool second) override;
    std::unique_ptr<MQProgressUpdaterImp> NewProgressUpdater() override;
    std::unique_ptr<MQProgressDialog> NewProgressDialogWithMessage(const MQString& message, bool unused,
                                                                   std::function<void()> cancelAction) override;
    std::unique_ptr<MQChooseDirectoryDialogImp> NewChooseFolderDialog(const MQDirectory& start,
                                                                      const MQString& title) override;
    // Accelerator marks are removed from the prompt and the button title; an
    // empty button title keeps "OK".
    MQInputResult RunInputDialog(const MQString& prompt, const MQString& title, const MQString& value,
                                 const MQString& defaultButtonTitle, Filter& filter) override;
    // The owner, when not null, is the QWidget the alert belongs to.
    int RunAlert(const MQString& message, const MQString& informative, int buttonSet, const MQDialogType& type,
                 void* owner, const MQString& firstTitle, const MQString& secondTitle) override;
    void RunUnicodeAlert(const std::string& message, const std::string& informative) override;
    void StopModal() override;
    // The title is not shown.
    int RunCustomAlert(const MQString& title, const MQString& message, const MQString& informative,
                       const MQString& first, const MQString& second, const MQString& third) override;

    // The alert on screen, null when none runs.
    QMessageBox* GetCurrentAlert() const { return mCurrentAlert; }

    // A platform answer as the answer of a button set (MQAlertAnswer).
    static int TranslateAlertAnswer(int buttonSet, int platformAnswer);

private:
    int RunBoxAlert(const QString& message, const QString& informative, int buttonSet, const MQDialogType& type,
                    void* owner, const MQString& firstTitle, const MQString& secondTitle);

    QMessageBox* mCurrentAlert = nullptr;
};
