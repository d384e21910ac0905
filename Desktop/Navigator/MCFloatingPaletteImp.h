// The floating palette's window on the desktop: a parentless tool window
// whose frame the window handle keeps between runs. Closing it hides the
// palette.
#pragma once

#include "Common/Navigator/MQFloatingPaletteImp.h"
#include "Desktop/Framework/MCNSWindow.h"

#include <functional>
#include <memory>
#include <vector>

class MQFloatingPalette;
class QWidget;

class MCFloatingPaletteImp : public MQFloatingPaletteImp, public MCNSWindow {
public:
    using ScreenSource = std::function<std::vector<MQRect>()>;

    // Takes the window; the owner is not owned and outlives this half.
    MCFloatingPaletteImp(const MQString& name, std::unique_ptr<QWidget> window, MQFloatingPalette* owner);
    ~MCFloatingPaletteImp() override;

    bool IsVisible() const override { return MCNSWindow::IsVisible(); }
    MQRect GetFrame() const override { return MCNSWindow::GetFrame(); }
    void SetFrame(const MQRect& frame) override { MCNSWindow::SetFrame(frame); }
    MQRect GetInitialFrame() const override { return MCNSWindow::GetInitialFrame(); }
    // Shown and made key.
    void Show() override;
    void Hide() override { MCNSWindow::Hide(); }
    void MakeKey() override { MCNSWindow::MakeKey(); }
    bool IsKey() const override { return MCNSWindow::IsKey(); }
    // The screens' available areas unless a source is set (tests).
    std::vector<MQRect> GetScreenRects() const override;
    void SetScreenSource(ScreenSource source) { mScreens = std::move(source); }

    // The close button: the owner hides.
    virtual void Close();

private:
    class CloseFilter;

    MQFloatingPalette* mOwner;
    ScreenSource mScreens;
    std::unique_ptr<CloseFilter> mCloseFilter;
};
