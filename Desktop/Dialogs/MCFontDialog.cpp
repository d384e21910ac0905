// The font dialog.
#include "Desktop/Dialogs/MCFontDialog.h"

#include "Desktop/Dialogs/MCDialogSupport.h"
#include "Desktop/Foundation/MCFontMenu.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCFont.h"
#include "Desktop/Framework/MCInputDialog.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/Dialogs/MQFontDialogChoices.h"
#include "Common/Editor/MQTextPaneCommandHandler.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/NumberRangeFilter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <climits>

namespace {

// Recognised by its text, not its row, in the size and colour pop-ups. The font pop-up has no such
// entry, which setTitle() allows for.
const QString kOther = QStringLiteral("Other...");

// In tag order, with the title for a tag at index tag - 1: tag 1 is "Bold", tag 12 "Subscript".
// Moving a title without changing StyleBitsForTag() would make a box set another style. Too few
// titles would still compile and leave null pointers.
const char* const kStyleTitles[MQFontDialogChoices::kStyleBoxCount] = {
    "Bold",    "Italic",           "Underline",      "Strike Out",       "All Caps",    "Small Caps",
    "Double Underline", "Word Underline", "Dotted Underline", "All Lower Case", "Superscript", "Subscript"};

} // namespace

// Builds the controls, fills the pop-ups, loads the description and only then connects the
// pop-ups. Later changes go through updateSampleText(), which reads the controls back into
// mDescription and redraws the sample from it.
MCFontDialog::MCFontDialog(MQFontDesc& description, bool plainStylesOnly, QWidget* parent)
    : QDialog(parent), mDescription(description), mPlainStyles(plainStylesOnly), mFontPopup(new QComboBox(this)),
      mSizePopup(new QComboBox(this)), mColorPopup(new QComboBox(this)), mSample(new QLabel(this)),
      mColorPicker(new MCColorWell(this))
{
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("Font"));
    // showOptionWindow() tells the size pop-up from the colour pop-up by this name; with another
    // name, "Other..." for the size would open the colour panel.
    mSizePopup->setObjectName(QStringLiteral("sizePopUp"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Font:"), mFontPopup);
    form->addRow(QStringLiteral("Size:"), mSizePopup);
    form->addRow(QStringLiteral("Color:"), mColorPopup);
    layout->addLayout(form);
    auto* styles = new QGridLayout;
    for (int tag = 1; tag <= MQFontDialogChoices::kStyleBoxCount; ++tag) {
        auto* box = new QCheckBox(QString::fromLatin1(kStyleTitles[tag - 1]), this);
        box->setProperty("tag", tag);
        mStyleBoxes[static_cast<std::size_t>(tag - 1)] = box;
        // Three boxes to a row: tag 5 has index 4 and goes to row 1, column 1.
        styles->addWidget(box, (tag - 1) / 3, (tag - 1) % 3);
        // clicked comes from the user's action and not from setCheckState(), so loading the boxes
        // does not run this.
        connect(box, &QCheckBox::clicked, this, [this, box] {
            // A click never leaves a box mixed.
            if (box->checkState() == Qt::PartiallyChecked)
                box->setCheckState(Qt::Checked);
            // From now on the box only switches between on and off; fontDescToScreen() is what
            // makes a box tristate.
            box->setTristate(false);
            updateSampleText(box);
        });
    }
    layout->addLayout(styles);
    mSample->setMinimumSize(178, 108);
    mSample->setAlignment(Qt::AlignCenter);
    mSample->setText(QStringLiteral("The quick brown fox jumps over the lazy dog."));
    mSample->setWordWrap(true);
    layout->addWidget(mSample);
    // Holds the custom colour; not shown.
    mColorPicker->hide();
    // The colour is set before the action is installed, so no sample update can start from here
    // while the pop-ups are still empty.
    mColorPicker->setMQColor(description.GetTextColor());
    mColorPicker->setChangeAction([this] { updateSampleText(mColorPicker); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { MCRunGuarded([this] { ok(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });

    // The pop-ups must be filled before fontDescToScreen(), which looks up the current values
    // among their items.
    buildFontMenu();
    buildSizeMenu();
    buildColorMenu();
    fontDescToScreen();
    if (mPlainStyles) {
        // Disabling leaves the check state alone: a style that is not plain but already on stays
        // checked, and screenToFontDesc() still collects it.
        for (int tag = 1; tag <= MQFontDialogChoices::kStyleBoxCount; ++tag)
            styleBox(tag)->setEnabled(MQFontDialogChoices::IsPlainStyle(MQFontDialogChoices::StyleBitsForTag(tag)));
    }
    for (QComboBox* popup : {mFontPopup, mSizePopup, mColorPopup}) {
        // activated fires for the user's choice even when the row is unchanged, so "Other..." can
        // be chosen twice in a row; setCurrentIndex() does not fire it.
        connect(popup, &QComboBox::activated, this, [this, popup] { MCRunGuarded([this, popup] { updateSampleText(popup); }); });
    }
}

MCFontDialog::~MCFontDialog() = default;

bool MCFontDialog::doFontDialog()
{
    return MCModalStack::RunModal(*this) == QDialog::Accepted;
}

void MCFontDialog::ok()
{
    screenToFontDesc();
    MCColorWell::hideSharedColorPanel();
    done(QDialog::Accepted);
}

void MCFontDialog::cancel()
{
    MCColorWell::hideSharedColorPanel();
    done(QDialog::Rejected);
}

void MCFontDialog::buildFontMenu()
{
    // The families as the Format menu's font menu lists them.
    QMenu families;
    // The menu only supplies titles and is gone when this method returns, so its items get an
    // action that does nothing.
    FillFontMenu(families, [](QAction*) {}, this, 0);
    mFontPopup->clear();
    for (const QAction* item : families.actions()) {
        if (!item->isSeparator())
            mFontPopup->addItem(item->text());
    }
}

void MCFontDialog::buildSizeMenu()
{
    mSizePopup->clear();
    const QAction* sizes = MCMainMenu::Instance().Action(MQCommandIDs::kSizeMenu);
    // Without a size menu the pop-up gets just the separator and "Other..."; setTitle() then
    // inserts the current size at row 0.
    if (sizes != nullptr && sizes->menu() != nullptr) {
        for (const QAction* item : sizes->menu()->actions()) {
            // Only the entries before the first separator are sizes to offer.
            if (item->isSeparator())
                break;
            mSizePopup->addItem(item->text());
        }
    }
    // The separator takes up a row of its own, directly before "Other..."; setTitle() counts on
    // that.
    mSizePopup->insertSeparator(mSizePopup->count());
    mSizePopup->addItem(kOther);
}

void MCFontDialog::buildColorMenu()
{
    mColorPopup->clear();
    for (const auto& named : MQFontDialogChoices::Colors()) {
        QPixmap pill(12, 12);
        pill.fill(colorWithMQColor(named.color));
        mColorPopup->addItem(QIcon(pill), QString::fromLatin1(named.name));
    }
    mColorPopup->insertSeparator(mColorPopup->count());
    mColorPopup->addItem(kOther);
}

void MCFontDialog::setTitle(QComboBox* popup, const QString& title)
{
    int index = popup->findText(title);
    if (index < 0) {
        // Before the separator and "Other..." where the pop-up has them.
        const int other = popup->findText(kOther);
        // With sizes in rows 0 to 7, the separator is row 8 and "Other..." row 9, so a new title
        // goes in at row 8 and pushes both down. Titles are not sorted in. Without "Other..."
        // findText() gives -1 and the title is appended.
        index = other > 0 ? other - 1 : popup->count();
        popup->insertItem(index, title);
    }
    popup->setCurrentIndex(index);
}

void MCFontDialog::fontDescToScreen()
{
    // Holds off updateSampleText(), which would otherwise read half-loaded controls back into
    // mDescription.
    mLoading = true;
    setTitle(mFontPopup, StringWithStdString(mDescription.GetName()));
    setTitle(mSizePopup, QString::number(mDescription.GetSize()));
    // Gives the size prompt a value to start from and to return to on cancel.
    mLastSize = mSizePopup->currentText();
    const char* color = MQFontDialogChoices::NameOfColor(mDescription.GetTextColor());
    // A colour without a name shows as "Other..."; its actual value is in mColorPicker.
    mColorPopup->setCurrentIndex(mColorPopup->findText(color != nullptr ? QString::fromLatin1(color) : kOther));
    for (int tag = 1; tag <= MQFontDialogChoices::kStyleBoxCount; ++tag) {
        QCheckBox* box = styleBox(tag);
        switch (MQFontDialogChoices::StateOfStyle(mDescription, MQFontDialogChoices::StyleBitsForTag(tag))) {
        case MQFontDialogChoices::BoxState::kOn: box->setTristate(false); box->setCheckState(Qt::Checked); break;
        case MQFontDialogChoices::BoxState::kMixed: box->setTristate(true); box->setCheckState(Qt::PartiallyChecked); break;
        case MQFontDialogChoices::BoxState::kOff: box->setTristate(false); box->setCheckState(Qt::Unchecked); break;
        }
    }
    // Must be cleared first, or the update below would return at once.
    mLoading = false;
    updateSampleText(nullptr);
}

void MCFontDialog::screenToFontDesc()
{
    std::uint32_t style = 0;
    for (int tag = 1; tag <= MQFontDialogChoices::kStyleBoxCount; ++tag) {
        // Mixed counts as off.
        if (styleBox(tag)->checkState() == Qt::Checked)
            style |= MQFontDialogChoices::StyleBitsForTag(tag);
    }
    const MQColor custom = mColorPicker->mqValue();
    // Replaces the whole description by one made from the style bits, so name, size and colour
    // have to be set again afterwards.
    mDescription = MQFontDesc::FromStyle(style);
    mDescription.SetName(StdString(mFontPopup->currentText()));
    // toInt() gives 0 for text that is no number or does not fit an int.
    mDescription.SetSize(mSizePopup->currentText().toInt());
    MQColor color = custom;
    // "Other..." skips the lookup and keeps the custom colour. After a failed lookup the custom
    // colour is assigned again, so the result does not depend on what the call left in color.
    if (mColorPopup->currentText() != kOther && !MQFontDialogChoices::ColorOfName(mColorPopup->currentText().toLatin1().constData(), color))
        color = custom;
    mDescription.SetTextColor(color);
}

void MCFontDialog::updateSampleText(QObject* sender)
{
    if (mLoading)
        return;
    // Comes before the controls are read, so that a size entered in the prompt is already the
    // current text. With 12 before and 17 entered, mLastSize and the sample both get 17; on cancel
    // both stay at 12.
    if (auto* popup = qobject_cast<QComboBox*>(sender); popup != nullptr && popup->currentText() == kOther)
        showOptionWindow(popup);
    if (sender == mSizePopup)
        mLastSize = mSizePopup->currentText();
    screenToFontDesc();
    QFont font = MCFont::FontWithFontSpec(mDescription, 1.0);
    // A size of 0 can be entered, but Qt needs a point size above 0, so the sample uses at least
    // 1.
    font.setPointSize(std::max(1, static_cast<int>(mDescription.GetSize())));
    mSample->setFont(font);
    QPalette palette = mSample->palette();
    palette.setColor(QPalette::WindowText, colorWithMQColor(mDescription.GetTextColor()));
    mSample->setPalette(palette);
}

void MCFontDialog::showOptionWindow(QComboBox* popup)
{
    if (popup->objectName() == QStringLiteral("sizePopUp")) {
        NumberRangeFilter filter({0, INT_MAX});
        MCInputDialog input(filter, this);
        input.SetTitle(QStringLiteral("Size"));
        input.SetPrompt(QStringLiteral("Size"));
        input.SetStringValue(mLastSize);
        // Cancelling yields the last size, which moves the pop-up off "Other..."; a blank entry
        // becomes "0".
        const QString entered = input.RunModal() ? input.StringValue().trimmed() : mLastSize;
        setTitle(popup, entered.isEmpty() ? QStringLiteral("0") : entered);
        return;
    }
    // The colour: the well opens the panel, and each colour chosen there
    // updates the sample.
    mColorPicker->activate();
}
