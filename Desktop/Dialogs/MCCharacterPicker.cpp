// The character picker.
#include "Desktop/Dialogs/MCCharacterPicker.h"

#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCModalStack.h"

#include "Common/Navigator/MQFrontPane.h"
#include "Common/Navigator/MQScriptCast.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The script is held by reference and must outlive the picker. The list is filled once, here, so a
// cast that changes while the picker is open does not show in it.
MCCharacterPicker::MCCharacterPicker(MQScript& script, QWidget* parent) : QDialog(parent), mCurrentScript(script)
{
    setObjectName(QStringLiteral("CharacterPicker"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Character:"), this));
    mCastList = new QComboBox(this);
    mCastList->setObjectName(QStringLiteral("castListPopUpButton"));
    layout->addWidget(mCastList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    mOkButton = buttons->button(QDialogButtonBox::Ok);
    mOkButton->setObjectName(QStringLiteral("okButton"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });

    // The scenes' casts merged, refreshed first, then by name.
    const MQScriptCast cast(&mCurrentScript);
    MQCastEntryList list = cast.GetScriptCast();
    cast.SortAlphabetically(list);
    // With nobody to pick, OK stays disabled and ok() returns at once, which leaves Cancel or
    // closing the window as the way out.
    if (list.empty()) {
        mOkButton->setEnabled(false);
        return;
    }
    for (const MQCastEntry& entry : list)
        mCastList->addItem(StringWithStdString(entry.name));
    mCastList->setCurrentIndex(0);
}

MCCharacterPicker::~MCCharacterPicker() = default;

void MCCharacterPicker::setTitle(const std::string& title) { setWindowTitle(StringWithStdString(title)); }

// Compares with 1, the code ok() passes to done(); the 0 from cancel() gives false.
bool MCCharacterPicker::run() { return MCModalStack::RunModal(*this) == 1; }

void MCCharacterPicker::ok()
{
    // The accessors and ok() are public, so ok() can be called without a click. This test keeps an
    // empty cast from ending the picker as if a name had been chosen.
    if (!mOkButton->isEnabled())
        return;
    // Stored before done(), because the caller reads stringValue() once the modal run is over.
    mCharacterSelected = StdString(mCastList->currentText());
    done(1);
}

// Leaves mCharacterSelected untouched, so it is still empty.
void MCCharacterPicker::cancel() { done(0); }

std::string MCCharacterPickerDlgFactory::PickCharacter(const std::string& title)
{
    MQScript* script = GetFrontScript();
    if (script == nullptr)
        return std::string();
    MCCharacterPicker picker(*script);
    picker.setTitle(title);
    // A cancelled picker and a missing script both give the empty string; the caller cannot tell
    // them apart from the result.
    return picker.run() ? picker.stringValue() : std::string();
}
