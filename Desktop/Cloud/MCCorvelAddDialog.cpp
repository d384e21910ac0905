#include "Desktop/Cloud/MCCorvelAddDialog.h"

#include "Desktop/Cloud/MCCorvelTables.h"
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

MCCorvelAddDialogController::MCCorvelAddDialogController(std::unique_ptr<MCCorvelAddDialog> dialog, QWidget* window)
    : QDialog(window), mDialog(std::move(dialog))
{
    mDialog->mController = this;
    setObjectName(QStringLiteral("CorvelAdd"));
    setWindowTitle(QStringLiteral("Add to Marrowquill Connect"));
    mProjectTitleField = new QLineEdit;
    mProjectTitleField->setObjectName(QStringLiteral("projectTitleField"));
    mDraftNameField = new QLineEdit;
    mDraftNameField->setObjectName(QStringLiteral("draftNameField"));
    mCommentField = new QPlainTextEdit;
    mCommentField->setObjectName(QStringLiteral("commentField"));
    mCommentField->setContextMenuPolicy(Qt::NoContextMenu);
    mCommentField->setTabChangesFocus(true);
    mAddButton = new QPushButton(QStringLiteral("Add"));
    mAddButton->setObjectName(QStringLiteral("addButton"));
    mAddButton->setDefault(true);
    mCancelButton = new QPushButton(QStringLiteral("Cancel"));
    mCancelButton->setObjectName(QStringLiteral("cancelButton"));
    mCancelButton->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("Project title:")), mProjectTitleField);
    form->addRow(new QLabel(QStringLiteral("Draft name:")), mDraftNameField);
    form->addRow(new QLabel(QStringLiteral("Comment:")), mCommentField);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mCancelButton);
    buttons->addWidget(mAddButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(mAddButton, &QPushButton::clicked, this, [this] { add(); });
    connect(mCancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

MCCorvelAddDialogController::~MCCorvelAddDialogController() = default;

void MCCorvelAddDialogController::add()
{
    bool done = false;
    try {
        done = mDialog->Add();
    } catch (const std::exception& error) {
        std::cerr << "Adding a project: " << error.what() << '\n';
    }
    if (done)
        closeSheet(QDialog::Accepted);
}

void MCCorvelAddDialogController::cancel() { closeSheet(QDialog::Rejected); }

void MCCorvelAddDialogController::closeSheet(int code)
{
    if (!MCModalStack::Stop(*this, code)) {
        hide();
        deleteLater();
    }
}

void MCCorvelAddDialog::Show()
{
    MCCorvelAddDialogController* controller = mController;
    if (controller == nullptr)
        return;
    QWidget* window = MCCorvelWindowFor(GetDocument());
    if (window == nullptr) {
        // A document without a window gets no sheet.
        controller->deleteLater();
        return;
    }
    MCModalStack::BeginSheet(*controller, window, [controller](int) { controller->deleteLater(); });
}

void MCCorvelAddDialog::SetProjectTitle(const std::string& title)
{
    mController->projectTitleField()->setText(StringWithStdString(title));
}

std::string MCCorvelAddDialog::GetProjectTitle() const
{
    return mController ? StdString(mController->projectTitleField()->text()) : std::string();
}

std::string MCCorvelAddDialog::GetDraftName() const
{
    return mController ? StdString(mController->draftNameField()->text()) : std::string();
}

std::string MCCorvelAddDialog::GetComment() const
{
    return mController ? StdString(mController->commentField()->toPlainText()) : std::string();
}

void MCCorvelAddDialog::FocusProjectTitle()
{
    mController->activateWindow();
    mController->projectTitleField()->setFocus();
    mController->projectTitleField()->selectAll();
}

void MCCorvelAddDialog::SetDraftName(const std::string& draftName)
{
    mController->draftNameField()->setText(StringWithStdString(draftName));
}

void MCCorvelAddDialog::SetComment(const std::string& comment)
{
    mController->commentField()->insertPlainText(StringWithStdString(comment));
}

namespace {

MCCorvelAddDialog* NewCorvelAddSheet(MQTelaDocument* document)
{
    auto dialog = std::make_unique<MCCorvelAddDialog>(document);
    MCCorvelAddDialog* sheet = dialog.get();
    // The controller owns the sheet object from here on.
    new MCCorvelAddDialogController(std::move(dialog), MCCorvelWindowFor(document));
    return sheet;
}

} // namespace

void MCCorvelAddDialogFactory::Install() { SetInstance(std::make_unique<MCCorvelAddDialogFactory>()); }

void MCCorvelAddDialogFactory::ShowAddDialog(MQTelaDocument* document)
{
    MCCorvelAddDialog* sheet = NewCorvelAddSheet(document);
    sheet->Init();
    sheet->Show();
}

void MCCorvelAddDialogFactory::ShowAddDialogFilled(MQTelaDocument* document, const std::string& draftName,
                                                   const std::string& comment)
{
    MCCorvelAddDialog* sheet = NewCorvelAddSheet(document);
    sheet->Init();
    sheet->SetDraftName(draftName);
    sheet->SetComment(comment);
    sheet->Show();
}
