// The core's window over a top-level widget (the document windows and the
// ScriptNote window derive from it).
#pragma once

#include "Common/Framework/MQWindow.h"

#include <QPointer>

class QWidget;

class MCWindow : public MQWindow {
public:
    // The widget stays its owner's; without one every answer is empty.
    explicit MCWindow(QWidget* window = nullptr);
    ~MCWindow() override;

    // The widget's geometry without its frame, in screen coordinates.
    MQRect GetFrame() const override;
    void SetFrame(const MQRect& frame) override;
    MQRect GetContentFrame() const override { return {}; }
    void Show() override;
    void Hide() override;
    bool IsVisible() const override;
    MQString GetTitle() const override;
    // A maximised or full-screen window gives the frame it goes back to,
    // so that a state read later maximises a window of that frame.
    MQWindowState GetWindowState() const override;
    // The frame is set on a window out of its maximised and full-screen
    // states: Qt would keep it only until the window left them.
    void SetWindowState(const MQWindowState& state) override;
    // kMinimized when minimised, kMaximized when maximised, else kNormal.
    std::int32_t GetMode() const override;
    // kNormal restores a minimised or maximised window, kMaximized
    // maximises, kMinimized minimises; any other mode changes nothing.
    void SetMode(std::int32_t mode) override;

    // The widget.
    void* GetPlatformWindow() const override;

    QWidget* GetNSWindow() const;
    void SetNSWindow(QWidget* window);
    void Redraw();
    void SetTitle(const MQString& title);
    void SetDocumentEdited();

private:
    QPointer<QWidget> mWindow;
};
