// A text field that behaves as a web link: link-styled text, the pointing
// hand over it, and a click that opens the link or runs the field's action.
#pragma once

#include <QLabel>

#include <functional>

class HyperLinkTextField : public QLabel {
    Q_OBJECT
public:
    explicit HyperLinkTextField(QWidget* parent = nullptr);
    ~HyperLinkTextField() override;

    // Runs on a click; with none, a link in the text opens in the browser.
    void SetAction(std::function<void()> action);
    bool HasAction() const { return bool(mAction); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> mAction;
};
