// The window of a determinate progress dialog: a caption, a bar and a
// Cancel button shown only when the dialog has a cancel action.
#pragma once

#include "Desktop/Framework/MCWindowController.h"

#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

class MCProgressDialogController : public MCWindowController {
    Q_OBJECT
public:
    explicit MCProgressDialogController(bool hasCancelAction, QWidget* parent = nullptr);
    ~MCProgressDialogController() override;

    void SetCaption(const QString& caption);
    // The bar runs from minimum to minimum + count.
    void SetProgressMinAndMax(std::int32_t minimum, std::int32_t count);
    void IncrementProgress(std::int32_t steps);
    // Kept within the bar's range.
    void SetProgressValue(std::int64_t value);
    // A busy bar with no range.
    void SetIndeterminate();

    QProgressBar* GetProgressIndicator() const { return mBar; }
    QLabel* GetCaption() const { return mCaption; }
    QPushButton* GetCancelButton() const { return mCancel; }

Q_SIGNALS:
    void cancelPressed();

private:
    QLabel* mCaption;
    QProgressBar* mBar;
    QPushButton* mCancel;
};
