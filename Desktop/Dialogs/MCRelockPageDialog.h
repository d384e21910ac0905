// Adjusting a locked page: the locked pages around the selection, one of
// which the locked-page manager moves to start at the selection.
#pragma once

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class QListWidget;

class MCAdjustPageDialogController : public QDialog {
public:
    // The labels belong to the caller.
    explicit MCAdjustPageDialogController(const std::vector<std::string>& pageVector, QWidget* parent = nullptr);

    QListWidget* pageTableView() const { return mTable; }
    // (0, row) after OK, row -1 when none is selected; (1, -1) after Cancel.
    std::pair<int, int> userChoice() const { return mChoice; }
    int numberOfRowsInTableView() const;

    void ok();
    void cancel();

private:
    QListWidget* mTable = nullptr;
    std::pair<int, int> mChoice{1, -1};
};

// Runs the dialog modally; answers its userChoice.
std::pair<int, int> RunRelockPageDialog(const std::vector<std::string>& pageVector);

// The acknowledgments window: one at a time, made afresh once closed.
class MCAcknowledgmentsWindowController : public QDialog {
public:
    static MCAcknowledgmentsWindowController* sharedWindowController();
    // Centred and shown (the About window's acknowledgments action).
    static void showAcknowledgments();

    QString text() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int code) override;

private:
    MCAcknowledgmentsWindowController();
    void windowWillClose();
};
