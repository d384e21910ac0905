// The floating palette's window on the desktop: a parentless tool window
// whose frame the window handle keeps between runs, first shown beside the
// documents and raised over them as they become active. Closing it hides
// the palette.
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
    // A frame given before the first showing is kept.
    void SetFrame(const MQRect& frame) override
    {
        mPlaceAtFirstShow = false;
        MCNSWindow::SetFrame(frame);
    }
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

    // Where a palette without a stored frame first shows: at the top right
    // of the first screen.
    static constexpr std::int32_t kFirstMargin = 24;
    static MQRect FirstFrame(const MQRect& frame, const std::vector<MQRect>& screens);

private:
    class CloseFilter;

    MQFloatingPalette* mOwner;
    ScreenSource mScreens;
    std::unique_ptr<CloseFilter> mCloseFilter;
    bool mPlaceAtFirstShow = false;
};
