// The watermark sheet.
#include "Desktop/Dialogs/MCWatermarkDialog.h"

#include "Desktop/Dialogs/MCDialogSupport.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "TelaText/Common/MQTelaDocument.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MCWatermarkDialogController::MCWatermarkDialogController(MQWatermarkDialog& dialog, QWidget* parent)
    : QDialog(parent), mDialog(dialog), mEditField(new QLineEdit(this))
{
    setObjectName(QStringLiteral("Watermark"));
    setWindowTitle(QStringLiteral("Watermark"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Watermark text:"), this);
    label->setBuddy(mEditField);
    layout->addWidget(label);
    mEditField->setMaxLength(static_cast<int>(MQWatermarkDialog::kMaxLength));
    mEditField->setMinimumWidth(320);
    if (dialog.GetDocument() != nullptr)
        mEditField->setText(StringWithStdString(dialog.GetText()));
    layout->addWidget(mEditField);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    mOKButton = buttons->button(QDialogButtonBox::Ok);
    mCancelButton = buttons->button(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(mEditField, &QLineEdit::textChanged, this, [this] { controlTextDidChange(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { MCRunGuarded([this] { ok(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });
}

MCWatermarkDialogController::~MCWatermarkDialogController() = default;

void MCWatermarkDialogController::controlTextDidChange()
{
    // The field's own limit cuts typing and pasting; a text set from code
    // is cut here.
    if (mEditField->text().size() > static_cast<qsizetype>(MQWatermarkDialog::kMaxLength))
        mEditField->setText(mEditField->text().left(static_cast<qsizetype>(MQWatermarkDialog::kMaxLength)));
}

void MCWatermarkDialogController::ok()
{
    mDialog.DoOK(StdString(mEditField->text()));
    accept();
}

void MCWatermarkDialogController::cancel()
{
    reject();
}

MCWatermarkDialog::~MCWatermarkDialog() = default;

void MCWatermarkDialog::Run()
{
    mController = std::make_unique<MCWatermarkDialogController>(*this, MCSheetWindowFor(GetDocument()));
    MCModalStack::BeginSheet(*mController, mController->parentWidget(), nullptr);
}

std::unique_ptr<MQWatermarkDialog> MCWatermarkDialogFactory::CreateDialog(MQTelaDocument* document)
{
    return std::make_unique<MCWatermarkDialog>(document);
}
