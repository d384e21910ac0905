// Alerts, progress dialogs and the autosave question on the desktop.
#include "Desktop/Framework/MCDialogFactory.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQInputResult.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCAskBeforeAutosaveDialog.h"
#include "Desktop/Framework/MCChooseFolderDialog.h"
#include "Desktop/Framework/MCDeprecatedFileWarningDialog.h"
#include "Desktop/Framework/MCInputDialog.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCProgressDialog.h"
#include "Desktop/Framework/MCProgressUpdater.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace {

// Accelerator marks are never shown.
QString ButtonTitle(const MQString& title) { return StringWithStdString(RemoveAmpersands(title.str())); }

// Runs the box modally; answers which of the given buttons was pressed, or
// kStopped when none ended the run.
int RunBox(QMessageBox& box, const std::vector<QAbstractButton*>& buttons)
{
    // The run's own result is not used: for buttons added by text and role, QMessageBox's exec
    // value does not name the button, so the loop asks clickedButton() instead.
    MCModalStack::RunModal(box);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The index in the vector becomes the answer, so the second button added gives
        // kFirstButton + 1, that is 1001, kSecondButton. Callers must push buttons in the order
        // the PlatformAnswer values expect.
        if (box.clickedButton() == buttons[i])
            return MCDialogFactory::kFirstButton + int(i);
    }
    return MCModalStack::kStopped;
}

} // namespace

MCDialogFactory::MCDialogFactory() = default;

MCDialogFactory::~MCDialogFactory() = default;

void MCDialogFactory::Install() { MQDialogFactory::SetInstance(std::make_unique<MCDialogFactory>()); }

std::unique_ptr<MQAskBeforeAutosaveDlgImp> MCDialogFactory::NewAskBeforeAutosaveDialog(const MQString& message,
                                                                                       const MQString& title,
                                                                                       const MQString& saveTitle)
{
    return std::make_unique<MCAskBeforeAutosaveDialog>(message, title, saveTitle);
}

std::unique_ptr<MQDeprecatedFileWarningDlgImp> MCDialogFactory::NewDeprecatedFileWarning(const MQString& message,
                                                                                         const MQString& title)
{
    return std::make_unique<MCDeprecatedFileWarningDialog>(message, title);
}

// All three arguments are ignored: the dialog gets no title here and an empty cancel function, and
// it is handed back without being started.
std::unique_ptr<MQProgressDialog> MCDialogFactory::NewProgressDialog(const MQString&, bool, bool)
{
    return std::make_unique<MCProgressDialog>(false, std::function<void()>());
}

std::unique_ptr<MQProgressUpdaterImp> MCDialogFactory::NewProgressUpdater()
{
    return std::make_unique<MCProgressUpdater>();
}

std::unique_ptr<MQProgressDialog> MCDialogFactory::NewProgressDialogWithMessage(const MQString& message, bool,
                                                                                std::function<void()> cancelAction)
{
    auto dialog = std::make_unique<MCProgressDialog>(true, std::move(cancelAction));
    // Progress is started before the dialog is returned, so the caller receives one that already
    // has its message, unlike the dialog from NewProgressDialog.
    dialog->StartProgress(message, {0, 0});
    return dialog;
}

std::unique_ptr<MQChooseDirectoryDialogImp> MCDialogFactory::NewChooseFolderDialog(const MQDirectory& start,
                                                                                   const MQString& title)
{
    return std::make_unique<MCChooseFolderDialog>(start, title);
}

MQInputResult MCDialogFactory::RunInputDialog(const MQString& prompt, const MQString& title, const MQString& value,
                                              const MQString& defaultButtonTitle, Filter& filter)
{
    // The filter is passed by reference, so it must stay alive until this call returns; the dialog
    // itself lives only that long.
    MCInputDialog dialog(filter);
    dialog.SetTitle(StringWithMQString(title));
    dialog.SetStringValue(StringWithMQString(value));
    if (!defaultButtonTitle.empty())
        dialog.SetDefaultButtonTitle(ButtonTitle(defaultButtonTitle));
    dialog.SetPrompt(StringWithStdString(RemoveAmpersands(prompt.str())));
    const bool confirmed = dialog.RunModal();
    // The text in the field is returned after a cancel as well, so callers must look at the
    // confirmed state before using the string.
    return MQInputResult(confirmed ? MQInputResult::kConfirmed : MQInputResult::kCancelled,
                         MQString(StdString(dialog.StringValue())));
}

int MCDialogFactory::TranslateAlertAnswer(int buttonSet, int platformAnswer)
{
    // For the OK/No/Cancel set the first button is labelled "OK" by default yet answers
    // kMQAnswerYes, because its second button has to mean No. With OK/Cancel, 1001 gives
    // kMQAnswerCancel; with Yes/No or OK/No/Cancel the same 1001 gives kMQAnswerNo.
    const bool yesNo = buttonSet == kMQButtonsYesNo || buttonSet == kMQButtonsOKNoCancel;
    switch (platformAnswer) {
    case kFirstButton: return yesNo ? kMQAnswerYes : kMQAnswerOK;
    case kSecondButton: return yesNo ? kMQAnswerNo : kMQAnswerCancel;
    // RunBoxAlert adds a third button only for the OK/No/Cancel set, where it is the Cancel
    // button, so this case needs no look at the set.
    case kThirdButton: return kMQAnswerCancel;
    case kLegacyDefault: return kMQAnswerOK;
    case kLegacyAlternate: return kMQAnswerCancel;
    default: return kMQAnswerNone;
    }
}

int MCDialogFactory::RunAlert(const MQString& message, const MQString& informative, int buttonSet,
                              const MQDialogType& type, void* owner, const MQString& firstTitle,
                              const MQString& secondTitle)
{
    return RunBoxAlert(StringWithMQString(message), StringWithMQString(informative), buttonSet, type, owner,
                       firstTitle, secondTitle);
}

void MCDialogFactory::RunUnicodeAlert(const std::string& message, const std::string& informative)
{
    // Both strings are read as UTF-8 by fromStdString. There is a single OK button and no owner,
    // so the answer carries nothing and is dropped.
    RunBoxAlert(QString::fromStdString(message), QString::fromStdString(informative), kMQButtonsOK,
                MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
}

int MCDialogFactory::RunBoxAlert(const QString& message, const QString& informative, int buttonSet,
                                 const MQDialogType& type, void* owner, const MQString& firstTitle,
                                 const MQString& secondTitle)
{
    // The cast from void* does no adjustment, so the caller must have converted its pointer to
    // QWidget* before passing it as void*. A null owner gives a box without a parent.
    QMessageBox box(static_cast<QWidget*>(owner));
    // This points at a local object, so it has to be cleared again before the function returns;
    // GetCurrentAlert would otherwise hand out a dangling pointer.
    mCurrentAlert = &box;
    box.setText(message);
    box.setInformativeText(informative);
    box.setIcon(type.GetAlertStyle() == MQDialogType::kWarningStyle ? QMessageBox::Warning
                                                                    : QMessageBox::Information);

    std::vector<QAbstractButton*> buttons;
    // A caller's title changes only the text. The answer still follows the button set: a Yes/No
    // alert whose first title is "Delete" answers kMQAnswerYes when that button is pressed.
    const QString first = !firstTitle.empty() ? ButtonTitle(firstTitle)
                                              : QString(buttonSet == kMQButtonsYesNo ? "Yes" : "OK");
    buttons.push_back(box.addButton(first, QMessageBox::AcceptRole));
    if (buttonSet == kMQButtonsOKNoCancel)
        buttons.push_back(box.addButton("No", QMessageBox::DestructiveRole));
    // The last button's text comes from the caller's title first and from the set second. With
    // kMQButtonsOK and no second title it stays empty and no button is added; a second title adds
    // a button even to that set, and it answers kMQAnswerCancel.
    QString last;
    if (!secondTitle.empty())
        last = ButtonTitle(secondTitle);
    else if (buttonSet == kMQButtonsOKCancel || buttonSet == kMQButtonsOKNoCancel)
        last = "Cancel";
    else if (buttonSet == kMQButtonsYesNo)
        last = "No";
    if (!last.isEmpty())
        buttons.push_back(box.addButton(last, QMessageBox::RejectRole));
    // The first button is added unconditionally, so front() and back() are valid here. The
    // downcast holds because addButton with a text and a role creates a QPushButton.
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    // Escape presses the last button: No for a Yes/No alert, Cancel where there is one, and OK
    // itself when it stands alone.
    box.setEscapeButton(buttons.back());

    const int answer = TranslateAlertAnswer(buttonSet, RunBox(box, buttons));
    mCurrentAlert = nullptr;
    return answer;
}

void MCDialogFactory::StopModal() { MCModalStack::StopModal(); }

int MCDialogFactory::RunCustomAlert(const MQString&, const MQString& message, const MQString& informative,
                                    const MQString& first, const MQString& second, const MQString& third)
{
    QMessageBox box;
    mCurrentAlert = &box;
    box.setText(StringWithMQString(message));
    if (!informative.empty())
        box.setInformativeText(StringWithMQString(informative));

    // As in RunBoxAlert, the order of adding decides the answer. The first button is present even
    // without a title, so front() below is valid.
    std::vector<QAbstractButton*> buttons;
    buttons.push_back(box.addButton(first.empty() ? QString("OK") : ButtonTitle(first), QMessageBox::AcceptRole));
    if (!second.empty())
        buttons.push_back(box.addButton(ButtonTitle(second), QMessageBox::RejectRole));
    if (!third.empty())
        buttons.push_back(box.addButton(ButtonTitle(third), QMessageBox::ActionRole));
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));

    const int pressed = RunBox(box, buttons);
    mCurrentAlert = nullptr;
    // Buttons are counted from 1 for the caller: 1000 becomes 1, 1001 becomes 2 and 1002 becomes
    // 3. Any other result of the run becomes 0.
    return pressed >= kFirstButton && pressed <= kThirdButton ? pressed - kFirstButton + 1 : 0;
}
