// The desktop back end: a text drawn into a rectangle of an image through
// Qt graphics, into the print context while printing, a record bound to a
// painter for a scope, and the view whose focus activates its pane.
#include "TelaText/Desktop/MCTelaGraphics.h"

#include "TeQtTestSupport.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTelaWrapper.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Desktop/TeBackingImage.h"
#include "TelaText/Desktop/TeQtCanvas.h"
#include "TelaText/Desktop/TeQtGeometry.h"
#include "TelaText/Desktop/TeQtPlatform.h"

#include "Common/Foundation/MQManualClock.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Foundation/MQSubject.h"
#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Records/TeShape.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include <string>

namespace {

class MCTelaGraphicsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MQTextEngine::Start(&TeInstallQtPlatform()); }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }

    // A text with a device on the port, drawing there as a view's text does.
    static void OnPort(MQTelaWrapper& text, std::uint32_t port, TeDevice& device)
    {
        Fill(text, MQRect{0, 0, 400, 200}, "");
        TeMacOpenDevice(MQTextEngine::Globals(), port, 0, device);
        TeSetGraphicsDevice(text.GetEngineRef(), device);
    }

    // A grey 400 x 200 image whose rows a move of 30 turned (as a Return
    // leaves them, the top 30 white), then a clip of rows 100 to 140 saved
    // over, as a line's drawing clips.
    static void TurnRowsAndClipABand(TeBackingImage& image)
    {
        image.FillRect(TeRect{0, 0, 200, 400}, TeCanvasColor{0.5f, 0.5f, 0.5f, 1}, TeBlendMode::kNormal);
        TeRegion uncovered;
        image.ScrollPixels(TeRect{0, 0, 200, 400}, 0, 30, uncovered);
        image.FillRect(TeRect{0, 0, 30, 400}, TeCanvasColor{1, 1, 1, 1}, TeBlendMode::kNormal);
        ASSERT_GT(image.RowRuns(), 1);
        image.TakeDirty();
        image.Save();
        TeRegion band;
        band.rects.push_back(TeRect{100, 0, 140, 400});
        image.SetClip(band);
    }

    // The record draws on a device of the canvas, as a view's text does.
    static void OnCanvas(TeMemRef record, const TeCanvasPort& port)
    {
        TeDevice device{};
        TeMacOpenDevice(MQTextEngine::Globals(), port.Port(), 0, device);
        TeSetGraphicsDevice(record, device);
    }

    // A text laid out in the rectangle it is drawn into.
    static void Fill(MQTelaWrapper& text, const MQRect& rect, const std::string& bytes)
    {
        const TeRect area = ToEngineRect(rect);
        const TeMemRef shape = TeNewShape(MQTextEngine::Memory(), &area);
        TeSetAreas(text.GetEngineRef(), shape, shape, kTeNoBlock);
        TeDisposeShape(shape);
        TeInsertText(text.GetEngineRef(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                     static_cast<std::int32_t>(bytes.size()), 0, 2, 0, 0);
    }
};

TEST_F(MCTelaGraphicsTest, DrawsATextIntoARectangleOfAnImage)
{
    const MQRect rect{50, 40, 300, 100};
    MQTelaWrapper text;
    Fill(text, rect, "INT. LIGHTHOUSE - NIGHT");
    QImage image = WhiteImage(400, 200);
    {
        QPainter painter(&image);
        MQTelaGraphics graphics(new MCTelaGraphics(&painter, MQRect{0, 0, 400, 200}));
        EXPECT_TRUE(graphics.DrawText(text, rect));
    }
    const QRect ink = InkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(50, 40, 300, 100).contains(ink)) << ink.x() << "," << ink.y();
}

TEST_F(MCTelaGraphicsTest, WhilePrintingTheTextGoesToThePrintContext)
{
    const MQRect rect{0, 0, 300, 100};
    MQTelaWrapper text;
    Fill(text, rect, "CONTINUED:");
    TeBackingImage printed(QSize(300, 100));
    const TeCanvasPort port(printed);
    TeGlobals& globals = MQTextEngine::Globals();
    globals.page_drawing_mode = 1;
    globals.print_context = port.Port();
    QImage screen = WhiteImage(300, 100);
    {
        QPainter painter(&screen);
        MQTelaGraphics graphics(new MCTelaGraphics(&painter, MQRect{0, 0, 300, 100}));
        EXPECT_TRUE(graphics.DrawText(text, rect));
    }
    globals.page_drawing_mode = 0;
    globals.print_context = 0;
    EXPECT_TRUE(InkBounds(screen).isEmpty());
    EXPECT_FALSE(InkBounds(printed.Image()).isEmpty());
}

TEST_F(MCTelaGraphicsTest, ScopeBindsTheRecordAndGivesItsDeviceBack)
{
    MQTelaWrapper text;
    Fill(text, MQRect{0, 0, 200, 50}, "MARA");
    TeDevice before{};
    TeGetGraphicsDevice(text.GetEngineRef(), before);
    QImage image = WhiteImage(200, 50);
    QPainter painter(&image);
    MQGraphics graphics(new MCGraphicsImp(&painter, MQRect{0, 0, 200, 50}));
    {
        MQEngineGraphicsScope scope(text.GetEngineRef(), graphics);
        TeDevice bound{};
        TeGetGraphicsDevice(text.GetEngineRef(), bound);
        EXPECT_NE(bound.port, before.port);
        auto* canvas = dynamic_cast<TeQtCanvas*>(TeCanvasOfPort(bound.port));
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(&canvas->Painter(), &painter);
    }
    TeDevice after{};
    TeGetGraphicsDevice(text.GetEngineRef(), after);
    EXPECT_EQ(after.port, before.port);
}

TEST_F(MCTelaGraphicsTest, AnEmbeddedTextDrawsIntoItsHostsBackingImage)
{
    // The host draws into a view's backing image; the embedded text has no
    // device of its own there and borrows the host's for the call.
    TeBackingImage image(QSize(400, 200));
    const TeCanvasPort port(image);
    MQTelaWrapper host;
    TeDevice device{};
    OnPort(host, port.Port(), device);
    MQTelaWrapper column;
    Fill(column, MQRect{0, 0, 150, 0}, "MARY\rLater.");
    image.TakeDirty();
    image.ResetGlyphsDrawn();
    const TeRect rect{40, 220, 100, 370};
    TeDrawInRect(column.GetEngineRef(), rect, host.GetEngineRef(), kTeDrawTextOnly);
    EXPECT_EQ(image.GlyphsDrawn(), 10);
    const QRect ink = InkBounds(image.Image());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(220, 40, 150, 60).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width();
    EXPECT_LT(ink.left(), 225);
    EXPECT_TRUE(image.Dirty().contains(ink));
}

// A record drawing into a view's backing image gets graphics on the image:
// made only to measure they touch nothing; their drawing lands in the rows
// the image shows, held to the clip and counted as drawn, after a move
// stored them elsewhere; a text they draw (within the clip) and a record
// bound to them go through the image itself.
TEST_F(MCTelaGraphicsTest, GraphicsForARecordOnABackingImageDrawThroughTheImage)
{
    TeBackingImage image(QSize(400, 200));
    const TeCanvasPort port(image);
    MQTelaWrapper host;
    TeDevice device{};
    OnPort(host, port.Port(), device);
    MCTelaFactory factory;
    image.TakeDirty();
    {
        std::unique_ptr<MQTelaGraphics> measuring = factory.MakeGraphics(host.GetEngineRef());
        ASSERT_NE(measuring, nullptr);
        EXPECT_GT(measuring->MeasureText("12A", MQFontSpec()).width, 0);
    }
    EXPECT_TRUE(image.Dirty().isEmpty()) << "measuring drew";

    // Rows turned by a move, then a band clipped as a line's drawing is.
    ASSERT_NO_FATAL_FAILURE(TurnRowsAndClipABand(image));
    MQTelaWrapper column;
    Fill(column, MQRect{200, 100, 150, 40}, "MARY");
    image.ResetGlyphsDrawn();
    {
        std::unique_ptr<MQTelaGraphics> graphics = factory.MakeGraphics(host.GetEngineRef());
        ASSERT_NE(graphics, nullptr);
        graphics->FillRect(MQRect(10, 90, 50, 60), MQColor(0, 0, 0));
        EXPECT_TRUE(graphics->DrawText(column, MQRect(200, 100, 150, 40)));
        EXPECT_EQ(image.GlyphsDrawn(), 4);
        EXPECT_EQ(TeToQRegion(image.Clip()), QRegion(0, 100, 400, 40)) << "the record's clip stayed";
        MQEngineGraphicsScope scope(column.GetEngineRef(), *graphics);
        TeDevice bound{};
        TeGetGraphicsDevice(column.GetEngineRef(), bound);
        EXPECT_EQ(bound.port, port.Port());
    }
    image.Restore();
    const QImage shown = image.Image();
    const QRgb grey = shown.pixel(20, 60);
    ASSERT_NE(grey, qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(20, 95), grey) << "drawn above the clip";
    EXPECT_EQ(shown.pixel(20, 105), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(20, 139), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(20, 141), grey) << "drawn below the clip";
    EXPECT_TRUE(image.Dirty().contains(QRect(0, 100, 400, 40)));
    int dark = 0;
    for (int y = 100; y < 140; ++y)
        for (int x = 200; x < 350; ++x)
            dark += qGray(shown.pixel(x, y)) < 64 ? 1 : 0;
    EXPECT_GT(dark, 0) << "no text";
}

// The canvas's clip may change between two drawing calls of the same
// graphics (a hook drawing over several lines' bands): each call draws on
// its own clip's rows put in place, and they all count as drawn.
TEST_F(MCTelaGraphicsTest, GraphicsOnABackingImageFollowTheClipFromCallToCall)
{
    struct Case {
        const char* name;
        TeRect second;
    };
    const Case cases[] = {
        {"widened both ways", TeRect{60, 0, 170, 400}},
        {"moved below", TeRect{150, 0, 190, 400}},
        {"moved above", TeRect{5, 0, 45, 400}},
        {"narrowed", TeRect{110, 0, 130, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeBackingImage image(QSize(400, 200));
        const TeCanvasPort port(image);
        MQTelaWrapper host;
        TeDevice device{};
        OnPort(host, port.Port(), device);
        MCTelaFactory factory;
        // The first call's band is rows 100 to 140.
        ASSERT_NO_FATAL_FAILURE(TurnRowsAndClipABand(image));
        {
            std::unique_ptr<MQTelaGraphics> graphics = factory.MakeGraphics(host.GetEngineRef());
            ASSERT_NE(graphics, nullptr);
            graphics->FillRect(MQRect(10, 0, 50, 200), MQColor(0, 0, 0));
            // The next band's clip, as a drawing sets it for its lines.
            image.Restore();
            image.Save();
            TeRegion second;
            second.rects.push_back(c.second);
            image.SetClip(second);
            graphics->FillRect(MQRect(100, 0, 50, 200), MQColor(0, 0, 65535));
        }
        image.Restore();
        const QImage shown = image.Image();
        const QRgb grey = shown.pixel(5, 60);
        ASSERT_NE(grey, qRgb(255, 255, 255));
        const QRect dirty = image.Dirty();
        for (int y = 0; y < 200; ++y) {
            const bool inFirst = y >= 100 && y < 140;
            const bool inSecond = y >= c.second.top && y < c.second.bottom;
            const QRgb above = y < 30 ? qRgb(255, 255, 255) : grey;
            ASSERT_EQ(shown.pixel(30, y), inFirst ? qRgb(0, 0, 0) : above) << "row " << y;
            ASSERT_EQ(shown.pixel(120, y), inSecond ? qRgb(0, 0, 255) : above) << "row " << y;
            if (inSecond) {
                ASSERT_TRUE(dirty.contains(QPoint(120, y))) << "row " << y << " drawn, not dirty";
            }
        }
    }
}

class PaneWatcher : public MQObserver {
public:
    void Notify(const MQNotification&) override { ++posts; }
    int posts = 0;
};

TEST_F(MCTelaGraphicsTest, FocusActivatesThePaneOnce)
{
    MQManualClock::Install();
    MQManualPeriodicActionFactory::Install();
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* widget = new QLineEdit(&window);
    widget->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    MQSubject pane;
    PaneWatcher watcher;
    MQNotificationCenter::GetInstance().AddObserver(&watcher, MQNotificationNames::kPaneActivated, &pane);
    MCView view(widget, &pane);
    ASSERT_TRUE(view.MakeFocused());
    EXPECT_TRUE(view.IsFocused());
    EXPECT_TRUE(view.MakeFocused());
    EXPECT_EQ(watcher.posts, 1) << "an already focused view posts nothing";
    view.Hide();
    EXPECT_FALSE(view.IsVisible());
}

TEST_F(MCTelaGraphicsTest, ATextDrawnIntoOffscreenGraphicsHasTheViewsPixels)
{
    MQTelaText text(nullptr, nullptr);
    text.InsertText(MQString("INT. LIGHTHOUSE - NIGHT\rThe lamp turns. MARA climbs the stair."), MQRangeSpec(0));
    const TeMemRef record = text.GetEngineRef();
    const TeRect area{0, 0, 200, 400};
    const TeMemRef shape = TeNewShape(MQTextEngine::Memory(), &area);
    TeSetAreas(record, shape, shape, kTeNoBlock);
    TeDisposeShape(shape);

    // The view: the text on a device of the view's canvas, drawn whole.
    QImage view = WhiteImage(400, 200);
    {
        QPainter painter(&view);
        TeQtCanvas canvas(painter, TeRect{0, 0, 200, 400});
        const TeCanvasPort port(canvas);
        OnCanvas(record, port);
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
        text.CloseDevice();
    }
    ASSERT_FALSE(InkBounds(view).isEmpty());
    TeDevice closed{};
    TeGetGraphicsDevice(record, closed);
    EXPECT_EQ(closed.port, MQTextEngine::Globals().default_device.port) << "the default device again";
    EXPECT_NE(TeGetAttributes(record) & kTeAttrDeviceCopy, 0u);

    // Offscreen: graphics on another image, the text bound to them.
    QImage offscreen = WhiteImage(400, 200);
    {
        QPainter painter(&offscreen);
        MQTelaGraphics graphics(new MCTelaGraphics(&painter, MQRect{0, 0, 400, 200}));
        text.DrawInto(graphics);
    }
    EXPECT_EQ(offscreen, view);
    TeDevice after{};
    TeGetGraphicsDevice(record, after);
    EXPECT_EQ(after.port, closed.port) << "the text's own device comes back";

    // Graphics that cannot take a text draw nothing.
    QImage untouched = WhiteImage(400, 200);
    {
        QPainter painter(&untouched);
        MQGraphics plain(new MCGraphicsImp(nullptr, MQRect{0, 0, 400, 200}));
        text.DrawInto(plain);
    }
    EXPECT_TRUE(InkBounds(untouched).isEmpty());
}

TEST_F(MCTelaGraphicsTest, ATextsGraphicsComeFromTheFactoryForItsTarget)
{
    MQTelaText text(nullptr, nullptr);
    std::unique_ptr<MQTelaFactory> saved = MQTelaFactory::TakeInstance();
    EXPECT_EQ(text.GetGraphics(), nullptr) << "no factory";
    MCTelaFactory::Install();
    QImage image = WhiteImage(100, 50);
    QPainter painter(&image);
    TeQtCanvas canvas(painter, TeRect{0, 0, 50, 100});
    const TeCanvasPort port(canvas);
    OnCanvas(text.GetEngineRef(), port);
    const std::unique_ptr<MQTelaGraphics> graphics = text.GetGraphics();
    ASSERT_NE(graphics, nullptr);
    auto* imp = dynamic_cast<MCGraphicsImp*>(graphics->GetImp());
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(imp->GetContext(), &painter);
    text.CloseDevice();
    MQTelaFactory::SetInstance(std::move(saved));
}

} // namespace
