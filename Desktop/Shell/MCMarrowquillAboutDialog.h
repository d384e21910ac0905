// The About window: the application's name and version.
#pragma once

#include <QDialog>

class QLabel;

inline constexpr const char* kAboutVersionText = "10.0.0 Build 38";

// The application's name in large bold type, centred, as the About and
// start windows show it.
QLabel* MCMakeTitleLabel(double scale, QWidget* parent);

class MCMarrowquillAboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit MCMarrowquillAboutDialog(QWidget* parent = nullptr);

    // Shows the window centred on the screen and brings it forward.
    void showWindow();
    QLabel* versionNumberField() const { return mVersion; }

private:
    QLabel* mVersion = nullptr;
};
