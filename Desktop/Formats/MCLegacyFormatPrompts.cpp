/*
 * Builds the two notices and picks which formats get them. Each factory compares the format's
 * display name and returns either a notice that owns an MCLegacyFormatAlert or a plain base-class
 * object. The export notice builds its window in its constructor, so its check box can be read at
 * any time, while the import notice builds a new one on each Show. OK ends the modal run that Run
 * or Show waits in, and callers then read the check box from the window, which is still there.
 */
#include "Desktop/Formats/MCLegacyFormatPrompts.h"

#include "Common/Formats/MQSaveAsFormats.h"
#include "Desktop/Foundation/MCCStringConversion.h"
#include "Desktop/Framework/MCModalStack.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kOK = 1;

// The whole name has to match, so the legacy name with one space added counts as another format.
bool IsLegacyFormat(const MQString& formatName) { return formatName == MQMQRFormat().GetDisplayName(); }

} // namespace

MCLegacyFormatAlert::MCLegacyFormatAlert(const QString& message)
{
    setWindowTitle(QStringLiteral("Marrowquill"));
    auto* layout = new QVBoxLayout(this);
    mMessage = new QLabel(message, this);
    mMessage->setWordWrap(true);
    mMessage->setMinimumWidth(420);
    layout->addWidget(mMessage);
    mSuppress = new QCheckBox(QStringLiteral("Do not show this message again"), this);
    layout->addWidget(mSuppress);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] {
        // OK only hides the window and ends the modal run. The dialog object stays with its
        // notice, so IsSuppressChecked still works after RunModal returns.
        hide();
        MCModalStack::Stop(*this, kOK);
    });
}

int MCLegacyFormatAlert::RunModal() { return MCModalStack::RunModal(*this); }

bool MCLegacyFormatAlert::IsSuppressChecked() const { return mSuppress->isChecked(); }

MCSaveAsMQRFormatPrompt::MCSaveAsMQRFormatPrompt()
    : mAlert(std::make_unique<MCLegacyFormatAlert>(QString::fromUtf8(kMessage)))
{
}

MCSaveAsMQRFormatPrompt::~MCSaveAsMQRFormatPrompt() = default;

void MCSaveAsMQRFormatPrompt::Run() { mAlert->RunModal(); }

bool MCSaveAsMQRFormatPrompt::GetDontShowAgain() const { return mAlert->IsSuppressChecked(); }

MCImportMqrFormatPrompt::MCImportMqrFormatPrompt() = default;

MCImportMqrFormatPrompt::~MCImportMqrFormatPrompt() = default;

void MCImportMqrFormatPrompt::Show()
{
    // The name is Mac Roman; the platform's line breaks are LF.
    QString message = MacRomanToQString(GetMessage().c_str());
    message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A second Show destroys the earlier window, so the box starts unchecked again and a pointer
    // taken from GetAlert before is no longer valid.
    mAlert = std::make_unique<MCLegacyFormatAlert>(message);
    mAlert->RunModal();
}

// Before the first Show there is no check box to read, and the answer is true.
bool MCImportMqrFormatPrompt::IsSuppressed() const { return mAlert == nullptr || mAlert->IsSuppressChecked(); }

std::unique_ptr<MQSaveAsFormatPrompt> MCSaveAsFormatPromptFactory::MakePrompt(const MQString& formatName)
{
    if (IsLegacyFormat(formatName))
        return std::make_unique<MCSaveAsMQRFormatPrompt>();
    return std::make_unique<MQSaveAsFormatPrompt>();
}

std::unique_ptr<MQImportMqrFormatPrompt> MCImportFormatPromptFactory::MakePrompt(const MQString& formatName)
{
    if (IsLegacyFormat(formatName))
        return std::make_unique<MCImportMqrFormatPrompt>();
    return std::make_unique<MQImportMqrFormatPrompt>();
}

void InstallLegacyFormatPrompts()
{
    MQSaveAsFormatPromptFactory::SetInstance(std::make_unique<MCSaveAsFormatPromptFactory>());
    MQImportFormatPromptFactory::SetInstance(std::make_unique<MCImportFormatPromptFactory>());
}
