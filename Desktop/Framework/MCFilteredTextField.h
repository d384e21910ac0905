// A text field that keeps only the characters of its character set, however
// they arrive (typed, pasted or set).
#pragma once

#include <QLineEdit>
#include <QString>

class MCFilteredTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit MCFilteredTextField(QWidget* parent = nullptr);
    ~MCFilteredTextField() override;

    // The characters let through; empty lets everything through.
    const QString& GetCharacterSet() const { return mCharacterSet; }
    void SetCharacterSet(const QString& characters);

    // The decimal digits 0 to 9, what a number field keeps.
    static QString DecimalDigits();

private:
    // Rebuilds the text from the characters of the set, in order; the text
    // is replaced only when that changes it.
    void TextDidChange(const QString& text);

    QString mCharacterSet;
};
