// The print preview window: the pages as they print on a grey backdrop, one
// or two facing pages, each on white paper with a shadow and three binder
// holes; a slider, a page field, a one-or-two-pages box, Print and Close in
// the strip at the right.
#pragma once

#include "Common/Dialogs/MQPrintPreview.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class MQTelaDocument;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;

class MCPrintPreviewDialogView : public QWidget {
public:
    MCPrintPreviewDialogView(MQPrintPreviewModel& model, QWidget* parent);

    // Where a page goes in the rectangle, and the page's picture: the
    // printed page (blank paper past the last) with its holes.
    MQRect PageRectIn(const QRect& area);
    QImage PagePicture(std::int32_t page);
    // The pages drawn by the view's paint events so far.
    int GetPagesPainted() const { return mPagesPainted; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawPage(QPainter& painter, const QRect& area, std::int32_t page);

    MQPrintPreviewModel& mModel;
    int mPagesPainted = 0;
};

class MCPrintPreviewDialogWindowController : public QDialog {
public:
    // The preview of the document; print prints it (none: the document's
    // own printing).
    MCPrintPreviewDialogWindowController(MQTelaDocument& document, const QString& windowTitle,
                                         std::function<bool()> print, QWidget* parent = nullptr);
    ~MCPrintPreviewDialogWindowController() override;

    MCPrintPreviewDialogView* view() const { return mView; }
    QLineEdit* textField() const { return mTextField; }
    QSlider* slider() const { return mSlider; }
    QCheckBox* singlePageView() const { return mSinglePageView; }
    QPushButton* printButton() const { return mPrintButton; }
    QPushButton* closeButton() const { return mCloseButton; }
    MQPrintPreviewModel& model() { return mModel; }

    void print();
    void close();
    void singleView();
    void changeSliderText();
    void textFieldTextChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int code) override;

private:
    void LayOutView();

    std::unique_ptr<MQPrintPreviewSource> mSource;
    MQPrintPreviewModel mModel;
    MCPrintPreviewDialogView* mView = nullptr;
    QLineEdit* mTextField = nullptr;
    QSlider* mSlider = nullptr;
    QCheckBox* mSinglePageView = nullptr;
    QPushButton* mPrintButton = nullptr;
    QPushButton* mCloseButton = nullptr;
};

// Runs the preview modally over the whole screen; print as above.
void RunPrintPreviewDialog(MQTelaDocument& document, const QString& title, std::function<bool()> print = {});
