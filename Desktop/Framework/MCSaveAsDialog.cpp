// The save-as dialogs.
#include "Desktop/Framework/MCSaveAsDialog.h"

#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Framework/MCSavePanel.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQSaveAsFormat.h"

#include <QDialog>
#include <QFileInfo>
#include <QVBoxLayout>

#include <exception>

namespace {

// Runs the save panel for a document and stores the result in the chosen format. Run builds the
// panel from the paired name and extension lists, embeds it above an accessory when the subclass
// supplies one, and reads path and format while the panel is still alive. Then either the saver
// decides on and does the writing, or Run refuses files that are open, asks before replacing and
// calls Save. The chosen file and format are recorded just before writing, so they stay set when
// the write fails.
void TellFailure(const MQString& message, const std::string& reason)
{
    ShowAlert(message, MQString(reason), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
}

} // namespace

MCSaveAsDialogBase::MCSaveAsDialogBase(MQDocument& document, std::vector<MQString> names,
                                       std::vector<MQString> extensions, const MQString& panelTitle,
                                       const MQString& defaultName)
    : MQSaveAsDialog(document, std::move(names), std::move(extensions)), mPanelTitle(panelTitle),
      mFileName(defaultName.empty() ? document.GetTitle() : defaultName)
{
}

MCSaveAsDialogBase::~MCSaveAsDialogBase() = default;

bool MCSaveAsDialogBase::Run(bool saveFlag)
{
    QStringList names;
    QStringList extensions;
    // Unequal lists offer no format: nothing can be chosen, nothing saved.
    if (GetNames().size() == GetExtensions().size()) {
        for (std::size_t i = 0; i < GetNames().size(); ++i) {
            names << StringWithMQString(GetNames()[i]);
            extensions << StringWithMQString(GetExtensions()[i]);
        }
    }
    MCSavePanel panel(mSaver != nullptr ? mSaver->GetPanelParent() : nullptr, names, extensions);
    mPanel = &panel;
    // The panel is a local, so the member must not outlive it. Declared after the panel, this
    // clears the pointer first, on each return and on an exception.
    struct Clear {
        MCSavePanel*& panel;
        ~Clear() { panel = nullptr; }
    } clear{mPanel};
    panel.setWindowTitle(mPanelTitle.empty() ? QStringLiteral("Save As") : StringWithMQString(mPanelTitle));
    if (mSaver != nullptr) {
        panel.setDirectory(mSaver->GetPanelFolder());
        panel.selectFile(mSaver->GetProposedFileName());
        if (!mSaver->PreparePanel(panel))
            return false;
    } else {
        panel.setDirectory(MCDocumentController::sharedDocumentController().panelFolder());
        QString name = StringWithMQString(mFileName);
        // Only the first format's extension is compared, ignoring case: with "txt", "Report.TXT"
        // stays as it is and "Report.v2" becomes "Report.v2.txt".
        if (!extensions.isEmpty() && QFileInfo(name).suffix().compare(extensions.front(), Qt::CaseInsensitive) != 0)
            name += "." + extensions.front();
        panel.selectFile(name);
    }

    // With an accessory the panel sits embedded above it in a window.
    QDialog host;
    QWidget* accessory = ConfigureAccessory(panel);
    int answer = QDialog::Rejected;
    if (accessory != nullptr) {
        host.setWindowTitle(panel.windowTitle());
        auto* layout = new QVBoxLayout(&host);
        // The plain widget type drops the panel's window flags; as a dialog it would open as a
        // window of its own instead of sitting in the layout.
        panel.setParent(&host, Qt::Widget);
        layout->addWidget(&panel);
        // The host now owns the accessory and deletes it when Run returns. The format name is read
        // before that, so a subclass may still take it from the accessory's controls.
        accessory->setParent(&host);
        layout->addWidget(accessory);
        // The modal loop runs on the host, so the panel's end has to end the host too. When the
        // panel refuses a name it emits nothing, and the window stays open.
        QObject::connect(&panel, &QDialog::accepted, &host, &QDialog::accept);
        QObject::connect(&panel, &QDialog::rejected, &host, &QDialog::reject);
        answer = MCModalStack::RunModal(host);
        // The panel lives on the stack: it leaves the window before either goes.
        layout->removeWidget(&panel);
        panel.setParent(nullptr);
    } else {
        answer = MCModalStack::RunModal(panel);
    }
    if (answer != QDialog::Accepted)
        return false;
    qsizetype index = 0;
    const QString path = panel.ChosenPath(index);
    if (path.isEmpty())
        return false;
    if (mSaver != nullptr) {
        // Asked before anything is recorded, so a refusal leaves the previous chosen file and
        // format in place.
        if (!mSaver->MayWriteFile(path))
            return false;
        mChosenFile = std::make_shared<MQFileSpec>(MQFileSpec::FromNativePath(MCNativePath(path)));
        mChosenFormat = GetSelectedFormatName();
        return mSaver->SaveToFile(path, index);
    }
    // An open document would later save its own text over the file.
    if (MCDocumentController::sharedDocumentController().documentForURL(QUrl::fromLocalFile(path)) != nullptr) {
        TellFailure(MQString("You can't save this document with the name \xD2" + StdString(QFileInfo(path).fileName())
                             + "\xD3 because a document with the same name is open."),
                    "Choose another name, or close the other document first.");
        return false;
    }
    // The panel has its own overwrite question switched off, so this is where it is asked on the
    // path without a saver. Any answer but OK ends Run with nothing written.
    if (QFileInfo::exists(path)) {
        const std::string question =
            "\xD2" + StdString(QFileInfo(path).fileName()) + "\xD3 already exists. Do you want to replace it?";
        if (ShowAlert(MQString(question), MQString("Replacing it will overwrite its current contents."),
                      kMQButtonsOKCancel, MQDialogType::GetConstant(0), nullptr, MQString("Replace"),
                      MQString()) != kMQAnswerOK)
            return false;
    }
    mChosenFile = std::make_shared<MQFileSpec>(MQFileSpec::FromNativePath(MCNativePath(path)));
    mChosenFormat = GetSelectedFormatName();
    MCDocumentController::sharedDocumentController().noteFolderOf(QUrl::fromLocalFile(path));
    try {
        Save(*mChosenFile, mChosenFormat, saveFlag);
    } catch (const MQToldException&) {
        return false;
    } catch (const std::exception& failure) {
        // Our own exceptions carry a message for the user; others give only what().
        const auto* known = dynamic_cast<const MQException*>(&failure);
        TellFailure(MQString("\xD2" + mChosenFile->GetName() + "\xD3 could not be saved."),
                    known != nullptr ? known->GetMessage() : std::string(failure.what()));
        return false;
    }
    return true;
}

// Failures leave as exceptions rather than alerts, because Run turns them into one message and a
// false answer.
void MCSaveAsDialogBase::Save(const MQFileSpec& file, const MQString& formatName, bool saveFlag)
{
    const MQSaveAsFormat format = GetDocument().FindSaveAsFormat(formatName);
    // A format without a name or an extension would save nothing quietly.
    if (format.IsNull() || format.GetExtension().empty() || format.GetDisplayName().empty())
        throw MQException(kUnusableFormatMessage);
    format.SaveIfUsable(GetDocument(), file, saveFlag);
}

// With null, Run shows the panel as its own dialog, without a host window.
QWidget* MCSaveAsDialog::ConfigureAccessory(MCSavePanel&) { return nullptr; }

MQString MCSaveAsDialog::GetSelectedFormatName()
{
    MCSavePanel* panel = GetPanel();
    if (panel == nullptr || GetNames().size() != GetExtensions().size())
        return MQString();
    const auto index = static_cast<std::size_t>(panel->SelectedIndex());
    // With no formats the panel still reports index 0, and 0 < 0 fails, so the name comes back
    // empty instead of reading past the list.
    return index < GetNames().size() ? GetNames()[index] : MQString();
}
