// A widget that shows a backing image: it keeps the image the size of the
// widget at the screen's pixel ratio, repaints what drawing marked dirty,
// and copies the exposed part of the image in its paint event. Views with
// paint events of their own call TePaintBackingImage there instead.
#pragma once

#include <QWidget>

#include <memory>

class QPaintEvent;
class QResizeEvent;
class TeBackingImage;

// Copies the event's exposed part of the image onto the widget.
void TePaintBackingImage(QWidget& widget, const TeBackingImage& image, const QPaintEvent& event);

class TeBackingImageView : public QWidget {
    Q_OBJECT

public:
    explicit TeBackingImageView(QWidget* parent = nullptr);
    ~TeBackingImageView() override;

    // The image; the same object for the widget's whole life.
    TeBackingImage& Image() { return *mImage; }

Q_SIGNALS:
    // The image was made anew for the widget's size or for a screen of
    // another pixel ratio: what it shows is to be drawn again.
    void imageResized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ResizeImage();

    std::unique_ptr<TeBackingImage> mImage;
};
