// The legacy format's two notices on the desktop: before an export in it,
// and when a file in it is opened. Each is a modal window with a check box
// that stops it from showing again; the factories make them only for the
// legacy format's display name and the do-nothing notices otherwise.
#pragma once

#include "Common/Formats/MQImportMqrFormatPrompt.h"
#include "Common/Framework/MQSaveAsFormatPrompt.h"
#include "Common/Framework/MQSaveAsFormatPromptFactory.h"

#include <QDialog>

class QCheckBox;
class QLabel;

// The window of both notices: a message, the check box and OK.
class MCLegacyFormatAlert : public QDialog {
public:
    explicit MCLegacyFormatAlert(const QString& message);

    // Modal, through the program's modal stack; OK stops it with 1.
    int RunModal();
    bool IsSuppressChecked() const;
    QCheckBox* GetSuppressCheck() const { return mSuppress; }
    QLabel* GetMessageText() const { return mMessage; }

private:
    QLabel* mMessage = nullptr;
    QCheckBox* mSuppress = nullptr;
};

class MCSaveAsMQRFormatPrompt : public MQSaveAsFormatPrompt {
public:
    static constexpr const char* kMessage =
        "The Marrowquill 5-7 format (.mqr) keeps the script's text, elements, notes and revisions, but not what "
        "later versions added. Keep working in the current format and save a 5-7 copy only to share it.";

    MCSaveAsMQRFormatPrompt();
    ~MCSaveAsMQRFormatPrompt() override;
    void Run() override;
    bool GetDontShowAgain() const override;
    MCLegacyFormatAlert& GetAlert() const { return *mAlert; }

private:
    std::unique_ptr<MCLegacyFormatAlert> mAlert;
};

class MCImportMqrFormatPrompt : public MQImportMqrFormatPrompt {
public:
    MCImportMqrFormatPrompt();
    ~MCImportMqrFormatPrompt() override;
    void Show() override;
    bool IsSuppressed() const override;
    // The window of the last Show, null before.
    MCLegacyFormatAlert* GetAlert() const { return mAlert.get(); }

private:
    std::unique_ptr<MCLegacyFormatAlert> mAlert;
};

class MCSaveAsFormatPromptFactory : public MQSaveAsFormatPromptFactory {
public:
    std::unique_ptr<MQSaveAsFormatPrompt> MakePrompt(const MQString& formatName) override;
};

class MCImportFormatPromptFactory : public MQImportFormatPromptFactory {
public:
    std::unique_ptr<MQImportMqrFormatPrompt> MakePrompt(const MQString& formatName) override;
};

// Installs both factories as the process's.
void InstallLegacyFormatPrompts();
