/*
 * Asks for a draft name and a comment in a sheet attached to a document window or the version
 * history window. The factory pairs a core delegate, which supplies the titles, with a desktop
 * delegate, which finds the parent window. The controller owns the MCSaveWithCommentDlg, and that
 * object points back to the controller for its field access. Show() attaches the sheet, Save runs
 * OnSave() before closing, Cancel just closes, and deleting the controller ends both objects.
 */
#include "Desktop/Cloud/MCSaveWithCommentDlg.h"

#include "Desktop/Cloud/MCCorvelTables.h"
#include "Desktop/Cloud/MCCorvelVersionHistoryDialog.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCModalStack.h"
#include "TelaText/Common/MQTelaDocument.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <iostream>

MCSaveCommandWithCommentDlgDelegate::~MCSaveCommandWithCommentDlgDelegate() = default;

QWidget* MCSaveCommandWithCommentNormalDlgDelgate::GetParentWindow() const
{
    return MCCorvelWindowFor(mCore->GetDocument());
}

// The sheet goes on the version history window. The factory knows that window by its core type, so
// the cast finds the desktop one; without a factory or a window of that type the result is null
// and Show() drops the sheet.
QWidget* MCVersionHistoryCommandWithCommentDlgDelegate::GetParentWindow() const
{
    MQCorvelVersionHistoryDialogFactory* factory = MQCorvelVersionHistoryDialogFactory::GetInstance();
    auto* window = factory != nullptr ? dynamic_cast<MCCorvelVersionHistoryDialog*>(factory->GetDialog()) : nullptr;
    return window != nullptr ? &window->GetController() : nullptr;
}

MCSaveWithCommentDlgController::MCSaveWithCommentDlgController(std::unique_ptr<MCSaveWithCommentDlg> dialog)
    : mDlg(std::move(dialog))
{
    // Completes the link in both directions. Until this line runs, the dialog's getters answer
    // with empty text and its setters do nothing.
    mDlg->mController = this;
    setObjectName(QStringLiteral("SaveWithCommentDlg"));
    mCommentLabel = new QLabel(QStringLiteral("Comment:"));
    mCommentField = new QPlainTextEdit;
    mCommentField->setObjectName(QStringLiteral("commentField"));
    mCommentField->setContextMenuPolicy(Qt::NoContextMenu);
    // Otherwise Tab would type a tab into the comment instead of moving on to the buttons.
    mCommentField->setTabChangesFocus(true);
    mDraftNameLabel = new QLabel(QStringLiteral("Draft name:"));
    mDraftNameField = new QLineEdit;
    mDraftNameField->setObjectName(QStringLiteral("draftNameField"));
    mDefaultButton = new QPushButton(QStringLiteral("Save"));
    mDefaultButton->setObjectName(QStringLiteral("defaultButton"));
    mDefaultButton->setDefault(true);
    mCancelButton = new QPushButton(QStringLiteral("Cancel"));
    mCancelButton->setObjectName(QStringLiteral("cancelButton"));
    mCancelButton->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(mDraftNameLabel, mDraftNameField);
    form->addRow(mCommentLabel, mCommentField);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mCancelButton);
    buttons->addWidget(mDefaultButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(mDefaultButton, &QPushButton::clicked, this, [this] { onSave(); });
    connect(mCancelButton, &QPushButton::clicked, this, [this] { onCancel(); });
}

MCSaveWithCommentDlgController::~MCSaveWithCommentDlgController() = default;

std::string MCSaveWithCommentDlgController::getComment() const { return StdString(mCommentField->toPlainText()); }
void MCSaveWithCommentDlgController::setComment(const std::string& comment)
{
    mCommentField->setPlainText(StringWithStdString(comment));
}
std::string MCSaveWithCommentDlgController::getDraftName() const { return StdString(mDraftNameField->text()); }
void MCSaveWithCommentDlgController::setDraftName(const std::string& draftName)
{
    mDraftNameField->setText(StringWithStdString(draftName));
}

void MCSaveWithCommentDlgController::onSave()
{
    // The task first, then the sheet goes; nothing may leave for the loop.
    try {
        // Runs while the fields still exist, so the comment and draft name can be read from them.
        // An exception is logged, and the sheet closes with Accepted all the same.
        mDlg->OnSave();
    } catch (const std::exception& error) {
        std::cerr << "Save with comment: " << error.what() << '\n';
    }
    closeSheet(QDialog::Accepted);
}

void MCSaveWithCommentDlgController::onCancel() { closeSheet(QDialog::Rejected); }

// Two ways to the same end. If the modal stack was running this sheet, Stop() returns true and the
// callback given in Show() deletes the controller. If not, nobody else will, so it is hidden and
// deleted here.
void MCSaveWithCommentDlgController::closeSheet(int code)
{
    if (!MCModalStack::Stop(*this, code)) {
        hide();
        // Deferred because this runs inside a click on one of the controller's own buttons;
        // deleting at once would destroy objects still in use further up the call stack.
        deleteLater();
    }
}

MCSaveWithCommentDlg::MCSaveWithCommentDlg(std::shared_ptr<MCSaveCommandWithCommentDlgDelegate> delegate)
    : mDelegate(std::move(delegate))
{
}

// Takes a local copy of the controller pointer for the callback, which must not rely on this
// object: the controller owns it and takes it along.
void MCSaveWithCommentDlg::Show()
{
    MCSaveWithCommentDlgController* controller = mController;
    if (controller == nullptr)
        return;
    QWidget* parent = mDelegate->GetParentWindow();
    if (parent == nullptr) {
        // Nothing to attach the sheet to: it goes, with this object.
        controller->deleteLater();
        // deleteLater() waits for the event loop, so this object survives until the method has
        // returned. The caller must not keep its pointer beyond that.
        return;
    }
    // Without a core delegate the button keeps its "Save" text and the window has no title.
    if (MQSaveWithCommentDlgDelegate* core = GetDelegate()) {
        controller->defaultButton()->setText(StringWithStdString(core->GetDefaultButtonTitle()));
        controller->setWindowTitle(StringWithStdString(core->GetTitle()));
    }
    // The result code is ignored, since the save has already been done in onSave(); the callback
    // just frees the controller and, with it, the sheet.
    MCModalStack::BeginSheet(*controller, parent, [controller](int) { controller->deleteLater(); });
}

std::string MCSaveWithCommentDlg::GetComment() const { return mController ? mController->getComment() : std::string(); }
void MCSaveWithCommentDlg::SetComment(const std::string& comment)
{
    if (mController)
        mController->setComment(comment);
}
std::string MCSaveWithCommentDlg::GetDraftName() const
{
    return mController ? mController->getDraftName() : std::string();
}
void MCSaveWithCommentDlg::SetDraftName(const std::string& draftName)
{
    if (mController)
        mController->setDraftName(draftName);
}
MQSaveWithCommentDlgDelegate* MCSaveWithCommentDlg::GetDelegate() const
{
    return mDelegate ? mDelegate->GetCoreDelegate() : nullptr;
}
// Reads the title from the window, so it is empty until Show() has set it from the delegate.
std::string MCSaveWithCommentDlg::GetTitle() const
{
    return mController ? StdString(mController->windowTitle()) : std::string();
}

namespace {

// Returns a pointer that the caller does not own. The caller has to go on to Show(), because the
// deletion of the sheet and its controller starts from there or from closing the sheet.
MQSaveWithCommentDlg* NewSaveWithCommentSheet(std::shared_ptr<MCSaveCommandWithCommentDlgDelegate> delegate)
{
    auto dialog = std::make_unique<MCSaveWithCommentDlg>(std::move(delegate));
    // Taken before the move below, which leaves the unique_ptr empty.
    MCSaveWithCommentDlg* sheet = dialog.get();
    // The controller owns the sheet from here on; it goes when it closes.
    new MCSaveWithCommentDlgController(std::move(dialog));
    return sheet;
}

} // namespace

void MCCorvelSaveWithCommentDialogFactory::Install()
{
    SetInstance(std::make_unique<MCCorvelSaveWithCommentDialogFactory>());
}

// The core delegate is wrapped in the desktop one, and the sheet holds the pair through a
// shared_ptr. The other two factory methods differ in the delegates alone, and take a project and
// a version instead of a document.
MQSaveWithCommentDlg* MCCorvelSaveWithCommentDialogFactory::CreateSaveDialog(MQTelaDocument* document)
{
    return NewSaveWithCommentSheet(std::make_shared<MCSaveCommandWithCommentNormalDlgDelgate>(
        std::make_shared<MQNormalSaveCommandWithCommentDlgDelgate>(document)));
}

MQSaveWithCommentDlg* MCCorvelSaveWithCommentDialogFactory::CreateSetAsCurrentDialog(const std::string& project,
                                                                                     const MQCorvelVersion& version)
{
    return NewSaveWithCommentSheet(std::make_shared<MCRollbackCommandWithCommentDlgDelegate>(
        std::make_shared<MQRollbackWithCommentDlgDelgate>(project, version)));
}

MQSaveWithCommentDlg* MCCorvelSaveWithCommentDialogFactory::CreateEditDialog(const std::string& project,
                                                                             const MQCorvelVersion& version)
{
    return NewSaveWithCommentSheet(std::make_shared<MCModifyDraftNameAndCommentDlgDelegate>(
        std::make_shared<MQModifyCommentDlgDelegate>(project, version)));
}
