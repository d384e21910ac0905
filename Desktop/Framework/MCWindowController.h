// Base of the application's dialog windows: text fields show no context
// menu while edited, and showing brings the window to the front.
#pragma once

#include <QDialog>

class MCWindowController : public QDialog {
    Q_OBJECT
public:
    explicit MCWindowController(QWidget* parent = nullptr);
    ~MCWindowController() override;

    // Shows the window; when it is not the active window, activates it and
    // raises it. Then WindowDidBecomeKey, in either case.
    void ShowWindow();

protected:
    // Hooks for the derived dialogs.
    virtual void WindowDidBecomeKey() {}
    virtual void WindowWillClose() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SuppressContextMenus();
};
