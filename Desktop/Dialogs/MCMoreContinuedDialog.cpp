// The MORE/CONT'D sheet.
#include "Desktop/Dialogs/MCMoreContinuedDialog.h"

#include "Desktop/Dialogs/MCDialogSupport.h"
#include "Desktop/Dialogs/MCFontDialog.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/Dialogs/MQFontSpecText.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQFontDesc.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Fills the controls from the dialog's settings, which ok() later writes back. The reference to
// the dialog is kept, so the dialog must outlive this sheet.
MCMoreContinuedOptions::MCMoreContinuedOptions(MQMoreContinuedDialog& dialog, QWidget* parent)
    : QDialog(parent), mDialog(dialog)
{
    setObjectName(QStringLiteral("Mores and Continueds"));
    setWindowTitle(QStringLiteral("Mores and Continueds"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const char* const rules[] = {"Dialogue: bottom of page", "Dialogue: top of next page", "Scene: bottom of page",
                                 "Scene: top of next page"};
    const MQMoreContinued& settings = dialog.GetSettings();
    // row runs ahead of i once the automatic check box takes a row of its own: dialogue is on 0
    // and 1, automatic on 2, scene on 3 and 4, the numbers on 5 and the font on 6.
    int row = 0;
    for (int i = 0; i < MQMoreContinued::kBreakCount; ++i) {
        // Also indexes the four labels and the four-element arrays, so kBreakCount must not go
        // above 4 unless they grow with it.
        const auto at = static_cast<std::size_t>(i);
        mRules[at] = new QCheckBox(QString::fromLatin1(rules[i]), this);
        mTexts[at] = new QLineEdit(this);
        mRules[at]->setChecked(settings.GetBreakFlag(i));
        mTexts[at]->setText(StringWithStdString(settings.GetText(i)));
        grid->addWidget(mRules[at], row, 0);
        // Only this second call advances row, which keeps a check box and its text on the same
        // line.
        grid->addWidget(mTexts[at], row++, 1);
        if (i == 1) {
            mAutomatic = new QCheckBox(QStringLiteral("Automatic character continueds"), this);
            mAutomatic->setChecked(settings.AutomaticCharacterContinueds);
            grid->addWidget(mAutomatic, row++, 1);
        }
    }
    mNumber = new QCheckBox(QStringLiteral("Number scene continueds"), this);
    mNumber->setChecked(settings.GetContinuedNumber());
    grid->addWidget(mNumber, row++, 1);
    mFontLabel = new QLabel(this);
    mFontButton = new QPushButton(QStringLiteral("Font\u2026"), this);
    grid->addWidget(mFontLabel, row, 0);
    grid->addWidget(mFontButton, row, 1, Qt::AlignLeft);
    updateFontLabel();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(mFontButton, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { setFont(); }); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

MCMoreContinuedOptions::~MCMoreContinuedOptions() = default;

void MCMoreContinuedOptions::updateFontLabel()
{
    mFontLabel->setText(StringWithStdString(FormatFontSpecText(mDialog.GetSettings().GetFontSpec())));
}

// The font dialog works on desc, so cancelling it leaves the settings as they were. On OK the
// name, size, style and both colours are copied one by one into the settings' font. Unlike the
// texts and rules, the font doesn't wait for ok().
void MCMoreContinuedOptions::setFont()
{
    // A reference into the settings, not a copy: the setters below change what updateFontLabel()
    // then reads.
    MQFontSpec& font = mDialog.GetSettings().GetFontSpec();
    MQFontDesc desc(font);
    desc.SetAllValid(true);
    // The marks take the plain styles only.
    MCFontDialog dialog(desc, true, this);
    if (!dialog.doFontDialog())
        return;
    const MQFontDesc* chosen = &desc;
    font.SetName(chosen->GetName());
    font.SetSize(chosen->GetSize());
    font.SetStyle(chosen->GetStyle());
    font.SetTextColor(chosen->GetTextColor());
    font.SetBackgroundColor(chosen->GetBackgroundColor());
    updateFontLabel();
}

// Copies the texts, flags and check boxes into the settings, with the one automatic flag written
// in the first pass. accept() comes last, so the settings are complete when Run() returns true.
void MCMoreContinuedOptions::ok()
{
    MQMoreContinued& settings = mDialog.GetSettings();
    for (int i = 0; i < MQMoreContinued::kBreakCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        settings.SetText(i, StdString(mTexts[at]->text()));
        settings.SetBreakFlag(i, mRules[at]->isChecked());
        if (i == 0)
            settings.AutomaticCharacterContinueds = mAutomatic->isChecked();
    }
    settings.SetContinuedNumber(mNumber->isChecked());
    accept();
}

MCMoreContinuedDialog::~MCMoreContinuedDialog() = default;

// The sheet is a local and its controls are gone on return; what the user chose survives in the
// dialog's settings. Returns false on Cancel, when ok() has not run.
bool MCMoreContinuedDialog::Run()
{
    // The document is reached through the text's undo manager. The cast gives null if there is
    // none or it is not an MQDocument, and null is then what MCSheetWindowFor() gets.
    auto* document = dynamic_cast<MQDocument*>(GetScript().GetText().GetUndoMgr());
    MCMoreContinuedOptions options(*this, MCSheetWindowFor(document));
    // Blocks only the window the sheet belongs to and must be set before the sheet is shown.
    options.setWindowModality(Qt::WindowModal);
    return MCModalStack::RunModal(options) == QDialog::Accepted;
}

// Only makes the dialog; the caller owns it and calls Run().
std::unique_ptr<MQMoreContinuedDialog> MCMoreContinuedDialogFactory::NewDialog(MQScript& script)
{
    return std::make_unique<MCMoreContinuedDialog>(script);
}
