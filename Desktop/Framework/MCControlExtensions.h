// One-line conversions between controls and the core's narrow (Mac Roman)
// strings.
#pragma once

#include <string>

class QAbstractButton;
class QWidget;

bool CheckBoxState(const QAbstractButton& button);
void SetCheckBoxState(QAbstractButton& button, bool on);
void SetStdStringTitle(QAbstractButton& button, const std::string& title);

// The text of a label, line edit, text edit, button or combo box; empty for
// any other widget.
std::string StdStringValue(const QWidget& control);
void SetStdStringValue(QWidget& control, const std::string& value);
