// The graphics interface over a recording implementation: letter case for
// measuring, the base operations, off-screen graphics, and screen choice.
#include "Common/Framework/MQGraphics.h"

#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphicsFactory.h"
#include "Common/Framework/MQOffscreenGraphics.h"
#include "Common/Framework/MQOffscreenGraphicsFactory.h"
#include "Common/Framework/MQOffscreenGraphicsImp.h"
#include "Common/Framework/MQPaintSurface.h"
#include "Common/Framework/MQPaintSurfaceImp.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/tests/MQTestGraphicsImp.h"
#include "Common/Framework/MQRegion.h"
#include "Common/Framework/MQShape.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Gives the form the expected log entries are written in: MQRect(5, 5, 40, 30) reads
// "{5,5,40,30}", that is x, y, width and height rather than two corners.
std::string Text(const MQRect& r)
{
    std::ostringstream out;
    out << '{' << r.origin.x << ',' << r.origin.y << ',' << r.size.width << ',' << r.size.height << '}';
    return out.str();
}

// Records what reaches it; measures every byte as 7 wide and 10 high.
class RecordingImp : public MQTestGraphicsImp {
public:
    // The log is held by reference, so it must outlive the object. bitmapWorks is copied here, so
    // an object already made keeps its answer when the factory's flag changes later.
    explicit RecordingImp(std::vector<std::string>& log, bool bitmapWorks = true)
        : mLog(log), mBitmapWorks(bitmapWorks)
    {
    }

    bool CreateBitmap(const MQRect& rect) override
    {
        // The call is logged before the answer is given, so a refused bitmap leaves an entry too.
        mLog.push_back("CreateBitmap " + Text(rect));
        return mBitmapWorks;
    }
    void DrawLine(const MQPoint& from, const MQPoint& to, const MQPen&) override
    {
        mLog.push_back("DrawLine " + std::to_string(from.x) + "," + std::to_string(from.y) + " " +
                       std::to_string(to.x) + "," + std::to_string(to.y));
    }
    void DrawRegion(const MQRegion& region, const MQPen&, const MQBrush&) override
    {
        // The region hands out floating-point rectangles. They are cut to whole numbers so that
        // the entry compares exactly as text, each with a blank before it.
        std::string rects;
        for (const MQFloatRect& r : region.GetRects())
            rects += " " + Text(MQRect(int(r.origin.x), int(r.origin.y), int(r.size.width), int(r.size.height)));
        mLog.push_back("DrawRegion" + rects);
    }
    void DrawTextInRect(const std::string& text, const MQRect& rect, int32_t alignment, const MQFontSpec&,
                        bool truncate) override
    {
        // The alignment is logged as its number, so kAlignCenter shows up as 1 in the expected
        // entries.
        mLog.push_back("DrawTextInRect " + text + " " + Text(rect) + " " + std::to_string(alignment) +
                       (truncate ? " truncate" : " wrap"));
    }
    void SetSize(const MQRect& rect) override { mLog.push_back("SetSize " + Text(rect)); }
    void SetAntialias(bool on) override { mLog.push_back(on ? "SetAntialias on" : "SetAntialias off"); }
    MQDimension MeasureText(const std::string& text, const MQFontSpec&) override
    {
        // The text is logged as it arrives, which is how the tests see whether the letter case was
        // changed before the call. The width counts bytes, not characters on screen.
        mLog.push_back("MeasureText " + text);
        return MQDimension(7 * int(text.size()), 10);
    }
    MQDimension MeasureTextInRect(const std::string& text, const MQFontSpec&, const MQRect&) override
    {
        mLog.push_back("MeasureTextInRect " + text);
        return MQDimension(7 * int(text.size()), 10);
    }
    std::string TruncateText(const std::string& text, int, const MQFontSpec&, bool) override
    {
        // The full text is logged but two bytes at most come back, whatever the width asked for. A
        // result of "AB" for "abc" therefore proves that the upper-case text was the one passed
        // down.
        mLog.push_back("TruncateText " + text);
        return text.substr(0, 2);
    }

private:
    std::vector<std::string>& mLog;
    bool mBitmapWorks;
};

// A surface that does no real conversion: ViewToScreen hands the point back and the other
// conversions answer zero. What the tests read from it is the list of rectangles that
// InvalidateView collects.
class NoViewSurface : public MQPaintSurfaceImp {
public:
    using MQPaintSurfaceImp::MQPaintSurfaceImp;
    MQPoint ViewToScreen(const MQPoint& p) const override { return p; }
    MQPoint ScreenToView(const MQPoint&) const override { return kZeroPoint; }
    MQPoint ViewToWindow(const MQPoint&) const override { return kZeroPoint; }
    MQPoint WindowToView(const MQPoint&) const override { return kZeroPoint; }
    MQRect GetWindowFrame() const override { return kZeroRect; }
    void InvalidateView(const MQRect& rect) override { invalidated.push_back(rect); }
    std::vector<MQRect> invalidated;
};

class FakeFactory : public MQGraphicsFactory {
public:
    FakeFactory(std::vector<std::string>& log, std::vector<MQRect> screens, MQRect all)
        : mLog(log), mScreens(std::move(screens)), mAll(all)
    {
    }
    // The object is made with the value bitmapWorks has at this moment, and the factory keeps no
    // pointer to it.
    MQGraphicsImp* NewGraphicsImp() override { return new RecordingImp(mLog, bitmapWorks); }
    bool QueryFlag() override { return true; }
    double QueryPercent() override { return 100.0; }
    int GetScreenCount() override { return int(mScreens.size()); }
    MQRect GetScreenVisibleRect(int index, bool) override
    {
        // An index outside the list gives an empty rectangle instead of reading past the vector.
        // The flag makes no difference here.
        return index >= 0 && index < int(mScreens.size()) ? mScreens[std::size_t(index)] : MQRect();
    }
    // This is separate from the per-screen list: the fixture passes 0, 0, 1440 x 878 here, while
    // the main screen in the list starts at y = 22. A result can thus show which of the two was
    // used.
    MQRect GetScreenRect(bool) override { return mAll; }
    MQPaintSurfaceImp* NewPaintSurfaceImp() override { return new NoViewSurface; }

    // Public so that a test can make bitmaps fail halfway through; it affects graphics made after
    // the change.
    bool bitmapWorks = true;

private:
    std::vector<std::string>& mLog;
    std::vector<MQRect> mScreens;
    MQRect mAll;
};

// Answers with the very graphics it was given and does not own it, so the target must outlive this
// object.
class TargetImp : public MQOffscreenGraphicsImp {
public:
    explicit TargetImp(MQGraphics* target) : mTarget(target) {}
    MQGraphics* GetGraphics() const override { return mTarget; }

private:
    MQGraphics* mTarget;
};

class TargetFactory : public MQOffscreenGraphicsFactory {
public:
    MQOffscreenGraphicsImp* NewOffscreenGraphicsImp(MQGraphics* target) override { return new TargetImp(target); }
};

// Two screens side by side: the main one 1440 x 900 (its usable part below
// a 22-pixel bar) and a 1280 x 1024 one to its right.
class MQGraphicsFixture : public ::testing::Test {
protected:
    // Every test in the fixture starts with the fake installed, because graphics and surfaces made
    // without arguments get their implementation from the factory instance.
    void SetUp() override
    {
        auto fake = std::make_unique<FakeFactory>(log, std::vector<MQRect>{MQRect(0, 22, 1440, 878),
                                                                           MQRect(1440, 0, 1280, 1024)},
                                                  MQRect(0, 0, 1440, 878));
        // The plain pointer must be taken before the move on the next line, after which fake is
        // empty. It lets a test change the installed factory without owning it.
        factory = fake.get();
        MQGraphicsFactory::SetInstance(std::move(fake));
    }
    // The fake goes out of use while the log it writes to still exists, and the next test does not
    // inherit it.
    void TearDown() override { MQGraphicsFactory::SetInstance(nullptr); }

    // Only the style varies, since the tests care about the letter-case bits and nothing else in
    // the font.
    MQFontSpec Font(uint32_t style) const
    {
        return MQFontSpec("Courier Marrowquill", 12, style, MQColor(0, 0, 0), MQColor(65535, 65535, 65535), 0, 0);
    }

    std::vector<std::string> log;
    FakeFactory* factory = nullptr;
};

} // namespace

TEST_F(MQGraphicsFixture, MeasuringUsesTheFontsLetterCase)
{
    MQGraphics graphics;
    // The literal is in two pieces because a hex escape takes every hex digit that follows:
    // written as one, b and c would be read as part of \x8A.
    const std::string text = "Int. \x8A" "bc";  // a-umlaut in Mac Roman
    // The text has eight bytes, counting the accented letter as one, so the width is 8 * 7 = 56.
    EXPECT_EQ(graphics.MeasureText(text, Font(MQFontSpec::kAllCaps)), MQDimension(56, 10));
    graphics.MeasureText(text, Font(MQFontSpec::kAllLower));
    // With both case bits set, capitals win: the third log entry is the upper-case text.
    graphics.MeasureText(text, Font(MQFontSpec::kAllCaps | MQFontSpec::kAllLower));
    // Bold is not a case style, so the text must arrive unchanged.
    graphics.MeasureText(text, Font(MQFontSpec::kBold));
    graphics.MeasureTextInRect(text, Font(MQFontSpec::kAllCaps), MQRect(0, 0, 50, 50));
    EXPECT_EQ(graphics.TruncateText("abc", 10, Font(MQFontSpec::kAllCaps), false), "AB");
    EXPECT_EQ(log, (std::vector<std::string>{"MeasureText INT. \x80" "BC", "MeasureText int. \x8A" "bc",
                                             "MeasureText INT. \x80" "BC", "MeasureText Int. \x8A" "bc",
                                             "MeasureTextInRect INT. \x80" "BC", "TruncateText ABC"}));

    log.clear();
    // Empty text is answered without asking the implementation. Had the call gone through, the
    // recorder would have returned a height of 10 and left an entry in the log.
    EXPECT_EQ(graphics.MeasureText("", Font(MQFontSpec::kAllCaps)), kZeroDimension);
    EXPECT_EQ(graphics.MeasureTextInRect("", Font(0), MQRect(0, 0, 5, 5)), kZeroDimension);
    EXPECT_TRUE(log.empty());
}

TEST_F(MQGraphicsFixture, BaseOperations)
{
    MQGraphics graphics;
    const MQPen pen(MQColor(0, 0, 0), 0);
    // There is no operation for several lines in the log: each pair of points arrives as its own
    // DrawLine, in the order given.
    graphics.DrawLines({{MQPoint(0, 0), MQPoint(10, 0)}, {MQPoint(0, 5), MQPoint(10, 5)}}, pen);
    // The angle leaves no trace in the log. The text comes through as an ordinary wrapped
    // DrawTextInRect with the same rectangle and alignment.
    graphics.DrawRotatedText("Up", MQRect(0, 0, 20, 100), kAlignCenter, Font(0), 90);
    MQShape shape;
    shape.AddRect(MQRect(0, 0, 10, 10));
    shape.AddRect(MQRect(0, 12, 20, 10));
    // The shape's rectangles leave a gap from y = 10 to y = 12. In the region that is drawn, the
    // first one is stretched down to the top of the second, so its height is logged as 12 and not
    // 10.
    graphics.DrawShape(shape, pen, MQBrush::NoFill());
    graphics.SetAntialias(false);
    EXPECT_EQ(log, (std::vector<std::string>{"DrawLine 0,0 10,0", "DrawLine 0,5 10,5",
                                             "DrawTextInRect Up {0,0,20,100} 1 wrap",
                                             "DrawRegion {0,0,10,12} {0,12,20,10}", "SetAntialias off"}));
    // The four numbers are left, top, right and bottom: 25 - 5 = 20 wide and 40 - 10 = 30 high.
    // The measured size of 99 x 99 has no influence here.
    EXPECT_EQ(graphics.GetRotatedTextRect(5, 10, 25, 40, MQDimension(99, 99)), MQRect(5, 10, 20, 30));

    // Copies share the implementation.
    MQGraphics copy = graphics;
    EXPECT_EQ(copy.GetImp(), graphics.GetImp());

    EXPECT_TRUE(MQBrush::NoFill().IsNoFill());
    EXPECT_EQ(MQBrush::NoFill().GetColor(), MQColor(0, 0, 0));
    // A pen made with 0 still reports a size of 1 x 1.
    EXPECT_EQ(MQPen(MQColor(1, 2, 3), 0).GetSize(), MQDimension(1, 1));
    // The height is the sum of the first two values, 9 + 3; the third, 2, is not counted.
    EXPECT_EQ(MQFontMetrics(9, 3, 2).GetHeight(), 12);
}

TEST_F(MQGraphicsFixture, OffscreenGraphics)
{
    const std::unique_ptr<MQGraphics> offscreen = MQGraphics::CreateOffscreen(MQRect(5, 5, 40, 30));
    ASSERT_NE(offscreen, nullptr);
    const std::unique_ptr<MQGraphics> measuring = MQGraphics::CreateMeasuringGraphics();
    ASSERT_NE(measuring, nullptr);
    // The order matters as well as the values: the bitmap is made first and the size set
    // afterwards. Measuring graphics get a small 10 x 10 bitmap at the origin.
    EXPECT_EQ(log, (std::vector<std::string>{"CreateBitmap {5,5,40,30}", "SetSize {5,5,40,30}",
                                             "CreateBitmap {0,0,10,10}", "SetSize {0,0,10,10}"}));
    // The two graphics above keep their working bitmaps; the next one is made with a failing
    // CreateBitmap, and the caller gets null instead of an unusable object.
    factory->bitmapWorks = false;
    EXPECT_EQ(MQGraphics::CreateOffscreen(MQRect(0, 0, 0, 0)), nullptr);

    // The factory has to be in place before the intermediate graphics is built, as that is where
    // its implementation comes from.
    MQOffscreenGraphicsFactory::SetInstance(std::make_unique<TargetFactory>());
    MQOffscreenGraphics intermediate(offscreen.get());
    EXPECT_EQ(intermediate.GetGraphics(), offscreen.get());
    // The instance is shared by the whole program, so it is cleared for the tests that follow. The
    // fixture's TearDown resets the graphics factory but not this one.
    MQOffscreenGraphicsFactory::SetInstance(nullptr);
}

TEST_F(MQGraphicsFixture, PaintSurfaces)
{
    // A surface made without arguments still has an implementation, supplied by FakeFactory, but
    // is not valid. ViewToScreen works on it, while InvalidateRect stops before reaching
    // InvalidateView.
    MQPaintSurface surface;
    EXPECT_FALSE(surface.IsValid());
    EXPECT_EQ(surface.ViewToScreen(MQPoint(3, 4)), MQPoint(3, 4));
    surface.InvalidateRect(MQRect(0, 0, 5, 5));
    // The cast holds because FakeFactory makes no other kind of surface implementation.
    EXPECT_TRUE(static_cast<NoViewSurface*>(surface.GetImp())->invalidated.empty());

    // The addresses of two local integers serve as the window and the view. The test uses them as
    // identities: the same pair is given to the twin below.
    int window = 0;
    int view = 0;
    // The plain pointer is kept beside the surface so that the test can read what was invalidated.
    auto* imp = new NoViewSurface(&window, &view, MQRect(0, 0, 100, 50), MQPoint(0, 10), 1.0);
    MQPaintSurface shown(imp);
    EXPECT_TRUE(shown.IsValid());
    shown.InvalidateRect(MQRect(1, 2, 3, 4));
    EXPECT_EQ(imp->invalidated, std::vector<MQRect>{MQRect(1, 2, 3, 4)});

    // Equal fields make equal surfaces, whatever the objects.
    MQPaintSurface twin(new NoViewSurface(&window, &view, MQRect(0, 0, 100, 50), MQPoint(0, 10), 1.0));
    EXPECT_TRUE(shown == twin);
    // One unit of difference in the origin is enough to make the surfaces unequal.
    twin.SetOrigin(MQPoint(0, 11));
    EXPECT_FALSE(shown == twin);
    // A window alone is not enough: with a null view, the rectangle must not reach InvalidateView.
    MQPaintSurface noView(new NoViewSurface(&window, nullptr, MQRect(), MQPoint(), 1.0));
    noView.InvalidateRect(MQRect(1, 2, 3, 4));
    EXPECT_TRUE(static_cast<NoViewSurface*>(noView.GetImp())->invalidated.empty());
}

TEST_F(MQGraphicsFixture, BestScreen)
{
    // These must stay equal to the two screens in SetUp, because the result is compared with the
    // rectangles the fake hands out.
    const MQRect main(0, 22, 1440, 878);
    const MQRect side(1440, 0, 1280, 1024);
    // Overlap decides first. A window 400 wide at x = 1300 has 140 on the main screen and 260 on
    // the side one, so the side wins; at 1240 it has 200 on each, and the earlier screen stays.
    // Without overlap, distance decides: the window at 1000, 1050 spans both screens across, and
    // lies 1050 - 900 = 150 below the main one but 1050 - 1024 = 26 below the side one.
    struct Case {
        const char* name;
        MQRect window;
        MQRect expected;
    } cases[] = {
        {"wholly on the side screen", {1500, 100, 400, 300}, side},
        {"mostly on the side screen", {1300, 100, 400, 300}, side},
        {"mostly on the main screen", {1100, 100, 400, 300}, main},
        {"equal parts keep the earlier screen", {1240, 100, 400, 300}, main},
        {"right of the side screen, in line with it", {3000, 100, 100, 100}, side},
        {"above the main screen, in line with it", {100, -500, 100, 100}, main},
        {"below both, nearer the side screen's bottom", {2000, 1100, 100, 100}, side},
        // The gap to the screen above is what counts, not its far edge.
        {"below both, the side screen ends nearer", {1000, 1050, 600, 10}, side},
        {"below and right of everything", {4000, 3000, 10, 10}, side},
        {"left of everything", {-500, -5000, 10, 10}, main},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQGraphics::GetBestScreenRect(c.window), c.expected);
    }
}

// ConstrainRect moves a rectangle and keeps its size. Vertically it makes one correction: a top
// above the bounds is brought down, otherwise a bottom past them is brought up. With a height of
// 900 in 800, a top of -10 ends at 0 and the bottom still sticks out, while a top of 10 puts the
// bottom at 910 and moves it up by 110, to -100.
TEST_F(MQGraphicsFixture, ConstrainAndCentre)
{
    const MQRect bounds(0, 0, 1000, 800);
    struct Case {
        const char* name;
        MQRect rect;
        MQRect expected;
    } cases[] = {
        {"inside stays", {10, 10, 100, 100}, {10, 10, 100, 100}},
        {"above moves down", {10, -50, 100, 100}, {10, 0, 100, 100}},
        {"past the bottom moves up", {10, 750, 100, 100}, {10, 700, 100, 100}},
        {"left moves right", {-20, 10, 100, 100}, {0, 10, 100, 100}},
        {"past the right moves left", {950, 10, 100, 100}, {900, 10, 100, 100}},
        {"too tall from above aligns top", {0, -10, 100, 900}, {0, 0, 100, 900}},
        {"too tall from inside aligns bottom", {0, 10, 100, 900}, {0, -100, 100, 900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQGraphics::ConstrainRect(c.rect, bounds), c.expected);
    }

    // The screen without its bar is 1440 x 878: the upper third starts
    // (878 - 100) / 3 from the top.
    EXPECT_EQ(MQGraphics::CenterRectOnScreen(MQRect(50, 50, 200, 100), true), MQRect(620, 259, 200, 100));
    // Without the upper third, the rectangle is centred both ways: (1440 - 200) / 2 = 620 and (878
    // - 100) / 2 = 389. Its own position of 50, 50 plays no part.
    EXPECT_EQ(MQGraphics::CenterRectOnScreen(MQRect(50, 50, 200, 100), false), MQRect(620, 389, 200, 100));
    // The right and bottom edges meet the screen's: 1440 - 100 = 1340 and 878 - 100 = 778. The
    // bounds are those of GetScreenRect, which start at 0, not the list's rectangle starting at
    // 22.
    EXPECT_EQ(MQGraphics::ConstrainRectToScreen(MQRect(1400, 850, 100, 100)), MQRect(1340, 778, 100, 100));
}
