// The filtered text field.
#include "Desktop/Framework/MCFilteredTextField.h"

// Filters the field after the fact: each textChanged signal runs TextDidChange, which rebuilds the
// text from the allowed characters and calls setText only if some were dropped, so the nested
// signal ends there.
MCFilteredTextField::MCFilteredTextField(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &MCFilteredTextField::TextDidChange);
}

MCFilteredTextField::~MCFilteredTextField() = default;

void MCFilteredTextField::SetCharacterSet(const QString& characters)
{
    mCharacterSet = characters;
    // Text already in the field must obey the new set at once.
    TextDidChange(text());
}

QString MCFilteredTextField::DecimalDigits() { return QStringLiteral("0123456789"); }

void MCFilteredTextField::TextDidChange(const QString& current)
{
    if (mCharacterSet.isEmpty())
        return;
    QString kept;
    kept.reserve(current.size());
    int keptBeforeCursor = 0;
    const int cursor = cursorPosition();
    for (int i = 0; i < current.size(); ++i) {
        if (mCharacterSet.contains(current[i])) {
            kept += current[i];
            if (i < cursor)
                ++keptBeforeCursor;
        }
    }
    if (kept == current)
        return;
    // The change signal fires again for the new text, which then keeps.
    setText(kept);
    // setText leaves the cursor at the end. With digits allowed, "1a2" and the cursor after the a
    // become "12" with the cursor at 1.
    setCursorPosition(keptBeforeCursor);
}
