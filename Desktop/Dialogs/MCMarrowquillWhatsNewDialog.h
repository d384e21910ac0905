// The what's-new window: what this version brings, a link to more, and a
// box to stop it from opening at start-up.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

class MCMarrowquillWhatsNewDialog : public QDialog {
public:
    // Where Learn More leads.
    static constexpr const char* kLearnMoreAddress = "https://www.marrowquill.com/whats-new";

    explicit MCMarrowquillWhatsNewDialog(QWidget* parent = nullptr);

    QCheckBox* doNotShowAgainCheckbox() const { return mDoNotShowAgain; }
    QPushButton* learnMoreButton() const { return mLearnMore; }
    QPushButton* doneButton() const { return mDone; }

    // The menu command: always.
    static void show();
    // At start-up: unless the writer asked not to see it again.
    static void showWhatsNewIfNeeded();

    void toggleDoNotShowWhatsCheckbox();
    void learnMore();
    void done();

private:
    QCheckBox* mDoNotShowAgain = nullptr;
    QPushButton* mLearnMore = nullptr;
    QPushButton* mDone = nullptr;
};
