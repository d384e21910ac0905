// A view that draws through its controller with the platform-independent
// graphics: the board popovers draw their content this way.
#pragma once

#include <QWidget>

class MQGraphics;

class MCBlankViewController {
public:
    virtual ~MCBlankViewController();
    // Draws the whole view; nothing here.
    virtual void OnDraw(MQGraphics* graphics);
};

class MCBlankView : public QWidget {
    Q_OBJECT
public:
    explicit MCBlankView(QWidget* parent = nullptr);
    ~MCBlankView() override;
    // Not owned; without one the view draws nothing.
    MCBlankViewController* GetViewController() const { return mViewController; }
    void SetViewController(MCBlankViewController* controller) { mViewController = controller; }

protected:
    // Over the whole bounds, whatever the dirty rectangle.
    void paintEvent(QPaintEvent* event) override;

private:
    MCBlankViewController* mViewController = nullptr;
};
