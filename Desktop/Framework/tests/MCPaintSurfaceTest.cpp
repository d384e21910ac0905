// Paint surfaces over widgets, the view-less default surface, off-screen
// graphics and focus locks on the offscreen platform.
#include "Desktop/Framework/MCFocusLock.h"
#include "Desktop/Framework/MCGraphicsFactory.h"
#include "Desktop/Framework/MCWidgetPaintSurface.h"

#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQOffscreenGraphics.h"
#include "Common/Framework/MQPaintSurface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <memory>

namespace {

// Qt merges update requests and delivers them later, so a count read straight after a request may
// still be zero. The tests run processEvents before they look at it.
class CountingWidget : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

class MCPaintSurfaceFixture : public ::testing::Test {
protected:
    // Runs once for the suite, before any fixture and so before the first window of these tests is
    // made.
    static void SetUpTestSuite() { MCGraphicsFactory::Install(); }

    void SetUp() override
    {
        // The numbers behind the point checks: the view sits at (10, 20) in a window placed at
        // (100, 80), so view point (5, 5) is (15, 25) in the window.
        window.setGeometry(100, 80, 300, 200);
        view = new CountingWidget(&window);
        view->setGeometry(10, 20, 100, 50);
        window.show();
        QApplication::processEvents();
        // Showing the window may already have painted the view. Those events are run first and the
        // count is cleared, so a test counts its own repaints.
        view->paints = 0;
    }

    QWidget window;
    CountingWidget* view = nullptr;
};

} // namespace

TEST_F(MCPaintSurfaceFixture, WidgetSurfaceConvertsPoints)
{
    MQPaintSurface surface(new MCWidgetPaintSurface(view, MQPoint(0, 40), 1.0));
    EXPECT_TRUE(surface.IsValid());
    EXPECT_EQ(surface.GetWindow(), static_cast<void*>(&window));
    EXPECT_EQ(surface.GetView(), static_cast<void*>(view));
    EXPECT_EQ(surface.GetBounds(), MQRect(0, 0, 100, 50));
    EXPECT_EQ(surface.GetOrigin(), MQPoint(0, 40));
    // 5 + 10 and 5 + 20. The surface's origin of (0, 40) takes no part in this conversion.
    EXPECT_EQ(surface.ViewToWindow(MQPoint(5, 5)), MQPoint(15, 25));
    EXPECT_EQ(surface.WindowToView(MQPoint(15, 25)), MQPoint(5, 5));
    const MQPoint onScreen = surface.ViewToScreen(MQPoint(5, 5));
    EXPECT_EQ(surface.ScreenToView(onScreen), MQPoint(5, 5));
    // geometry() leaves out the window frame while frameGeometry() includes it; points are
    // measured from the former, GetWindowFrame from the latter.
    EXPECT_EQ(onScreen, MQPoint(window.geometry().x() + 15, window.geometry().y() + 25));
    EXPECT_EQ(surface.GetWindowFrame().size.width, window.frameGeometry().width());

    // The same widget, origin and scale: equal surfaces.
    MQPaintSurface twin(new MCWidgetPaintSurface(view, MQPoint(0, 40), 1.0));
    EXPECT_TRUE(surface == twin);
    // Differs from the first surface in scale alone, so scale must count in the comparison.
    MQPaintSurface scaled(new MCWidgetPaintSurface(view, MQPoint(0, 40), 2.0));
    EXPECT_FALSE(surface == scaled);

    surface.InvalidateRect(MQRect(0, 0, 10, 10));
    QApplication::processEvents();
    EXPECT_GE(view->paints, 1);
}

TEST_F(MCPaintSurfaceFixture, SurfaceOfAGoneOrHiddenWidget)
{
    auto* doomed = new CountingWidget(&window);
    MQPaintSurface surface(new MCWidgetPaintSurface(doomed));
    // The surface outlives its widget here and has to notice. The InvalidateRect below has no
    // expectation after it: the check is that it returns without touching the deleted widget.
    delete doomed;
    EXPECT_FALSE(surface.IsValid());
    EXPECT_EQ(surface.GetBounds(), kZeroRect);
    surface.InvalidateRect(MQRect(0, 0, 10, 10));

    // This widget exists but was not shown, which is enough to make the surface invalid.
    QWidget neverShown;
    EXPECT_FALSE(MQPaintSurface(new MCWidgetPaintSurface(&neverShown)).IsValid());
}

TEST_F(MCPaintSurfaceFixture, DefaultSurfaceHasNoView)
{
    MQPaintSurface surface;
    EXPECT_FALSE(surface.IsValid());
    EXPECT_EQ(surface.GetView(), nullptr);
    EXPECT_EQ(surface.GetGraphicsPort(), nullptr);
    EXPECT_EQ(surface.GetScale(), 1.0);
    EXPECT_EQ(surface.ViewToScreen(MQPoint(7, 8)), MQPoint(7, 8));
    // The two directions differ without a view: ViewToScreen hands the point back unchanged,
    // ScreenToView gives the zero point.
    EXPECT_EQ(surface.ScreenToView(MQPoint(7, 8)), kZeroPoint);
    EXPECT_EQ(surface.GetWindowFrame(), kZeroRect);
    surface.InvalidateRect(MQRect(0, 0, 10, 10));
}

TEST_F(MCPaintSurfaceFixture, OffscreenGraphicsIsTheTarget)
{
    std::unique_ptr<MQGraphics> target = MQGraphics::CreateOffscreen(MQRect(0, 0, 20, 20));
    ASSERT_NE(target, nullptr);
    // The wrapper gets a raw pointer. It is declared after the target, so it is destroyed first
    // and does not outlast it.
    MQOffscreenGraphics offscreen(target.get());
    EXPECT_EQ(offscreen.GetGraphics(), target.get());
}

TEST_F(MCPaintSurfaceFixture, FocusLockRepaintsAtItsEnd)
{
    {
        MCFocusLock outer(view);
        EXPECT_TRUE(outer.IsLocked());
        {
            // A second lock on a view that is already locked succeeds too, and its end must leave
            // the outer one working.
            MCFocusLock inner(view);
            EXPECT_TRUE(inner.IsLocked());
        }
        QApplication::processEvents();
    }
    QApplication::processEvents();
    EXPECT_GE(view->paints, 1);

    view->hide();
    view->paints = 0;
    {
        MCFocusLock hidden(view);
        // A hidden view refuses the lock, and the end of a refused lock must not ask for a
        // repaint, so the count stays zero.
        EXPECT_FALSE(hidden.IsLocked());
    }
    QApplication::processEvents();
    EXPECT_EQ(view->paints, 0);

    // The view may go while the lock is held.
    auto* doomed = new CountingWidget(&window);
    doomed->show();
    {
        MCFocusLock lock(doomed);
        // The lock's destructor runs after this, at the closing brace, and must cope with a view
        // that is gone.
        delete doomed;
    }
    MCFocusLock nothing(nullptr);
    EXPECT_FALSE(nothing.IsLocked());
}

TEST_F(MCPaintSurfaceFixture, ScreensOfTheDesktop)
{
    MCGraphicsFactory factory;
    ASSERT_GE(factory.GetScreenCount(), 1);
    const MQRect visible = factory.GetScreenVisibleRect(0, true);
    EXPECT_FALSE(visible.IsEmpty());
    // Valid indexes run from 0 to the count minus one; the count itself is one past the end and
    // gives an empty rectangle.
    EXPECT_EQ(factory.GetScreenVisibleRect(factory.GetScreenCount(), true), MQRect());
    const MQRect all = factory.GetScreenRect(false);
    EXPECT_GE(all.size.width, visible.size.width);
    // A 50 by 50 rectangle placed just inside screen 0's visible area must pick that same area.
    EXPECT_EQ(MQGraphics::GetBestScreenRect(MQRect(visible.origin.x + 5, visible.origin.y + 5, 50, 50)), visible);
}
