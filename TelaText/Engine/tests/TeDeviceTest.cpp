// Devices and the platform layer's services: the machine part of the
// globals, the stack of current devices, colours, resolution conversion,
// the current-font slot, and the clip regions built for drawing.
#include "TeRecordingCanvas.h"
#include "TeTestPlatform.h"

#include "TelaText/Engine/Base/TeAssertion.h"
#include "TelaText/Engine/Measure/TeCanvasPlatform.h"
#include "TelaText/Engine/Draw/TeClipRegions.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Measure/TeRegion.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <cstring>

namespace {

// A region is a list of rectangles, and a point belongs to it when one of them holds it.
bool Contains(const TeRegion& region, std::int32_t v, std::int32_t h)
{
    for (const TeRect& r : region.rects) {
        if (TePointInRect(TePoint{v, h}, r))
            return true;
    }
    return false;
}

// The record's page repeats down the view, gap apart; its info after.
TeDocInfo RepeatPagesDown(TeMemRef record, std::int32_t gap)
{
    // The whole info is read, changed in two places and written back, so the other settings stay.
    // It is returned so that a caller can change it further.
    TeDocInfo info;
    TeGetDocInfo(record, info);
    info.flags |= kTeInfoRepeatVertical;
    info.page_gap_v = gap;
    TeSetDocInfo(record, info, false, 0);
    return info;
}

using TeDevices = TeEngineFixture;

TEST_F(TeDevices, TheMachinePartIsFilledAtStart)
{
    const TeMachinePart& m = mGlobals.machine;
    EXPECT_EQ(m.block_size_limit, 48000);
    EXPECT_EQ(m.split_size, 10240);
    EXPECT_EQ(m.third_limit, 16);
    EXPECT_EQ(m.default_tab, 24);
    struct Char {
        TeSpecialChar which;
        std::uint16_t value;
    };
    // Values are not unique: the optional hyphen and the down arrow are both 31. A character code
    // therefore does not lead back to one entry.
    const Char chars[] = {{kTeCharParagraph, 13}, {kTeCharLineBreak, 10}, {kTeCharTab, 9},
                          {kTeCharOptionalHyphen, 31}, {kTeCharBackspace, 8}, {kTeCharPageBreak, 12},
                          {kTeCharAreaBreak, 14}, {kTeCharLeftArrow, 28}, {kTeCharRightArrow, 29},
                          {kTeCharUpArrow, 30}, {kTeCharDownArrow, 31}, {kTeCharForwardDelete, 127},
                          {kTeCharEscape, 27}};
    for (const Char& c : chars) {
        SCOPED_TRACE(c.which);
        EXPECT_EQ(m.chars[c.which], c.value);
    }
    struct String {
        TeSpecialString which;
        std::uint8_t byte;
    };
    const String strings[] = {{kTeStrHyphen, '-'}, {kTeStrDecimal, '.'}, {kTeStrMarkParagraph, 0x88},
                              {kTeStrMarkLineBreak, 0x9B}, {kTeStrMarkTab, 0x13}, {kTeStrMarkTextEnd, 0x92},
                              {kTeStrMarkSpare, 0xAD}, {kTeStrMarkAreaBreak, 0xAD}, {kTeStrMarkBlank, 0x11},
                              {kTeStrApostrophe, 39}, {kTeStrDoubleQuote, 34}, {kTeStrLeftSingleQuote, 0xD4},
                              {kTeStrRightSingleQuote, 0xD5}, {kTeStrLeftDoubleQuote, 0xD2},
                              {kTeStrRightDoubleQuote, 0xD3}, {kTeStrEllipsis, 0xC9}, {kTeStrEllipsis2, 0xC9}};
    for (const String& s : strings) {
        SCOPED_TRACE(s.which);
        EXPECT_EQ(m.strings[s.which].length, 1);
        EXPECT_EQ(m.strings[s.which].bytes[0], s.byte);
    }
    EXPECT_EQ(mGlobals.default_bullet.bytes[0], 0xA5);
    EXPECT_EQ(mGlobals.default_font.font_flags, 4);
    EXPECT_EQ(mGlobals.default_font.platform_id, 3);
    EXPECT_EQ(mGlobals.color_drawing, 1);
    EXPECT_EQ(mGlobals.page_drawing_mode, 0);
    EXPECT_EQ(mGlobals.default_device.resolution[1], 72);
    EXPECT_EQ(mGlobals.default_device.marker, -1);
    EXPECT_NE(TeCanvasOfPort(mGlobals.default_device.port), nullptr);
    EXPECT_NE(TeCanvasOfPort(mGlobals.scratch_context), nullptr);
    // The default device and the scratch context each have a canvas, and they must not share a
    // port, or measuring in the one would disturb the other.
    EXPECT_NE(mGlobals.default_device.port, mGlobals.scratch_context);
}

// The hook's second argument is 0 to make a device current and 1 to go back to the one before.
// Each canvas is saved when its device comes in and restored when it goes, so calls must be paired
// and nested: a, b, then b out, a out.
TEST_F(TeDevices, DevicesArePushedAndPoppedInPairs)
{
    TeRecordingCanvas outer;
    TeRecordingCanvas inner;
    TeCanvasPort outerPort(outer);
    TeCanvasPort innerPort(inner);
    const TeMemRef a = NewRecord(outerPort.Port());
    const TeMemRef b = NewRecord(innerPort.Port());
    TeDevice* const before = mGlobals.current_device;
    TeMacPortHook(a, 0, &TeRecordOf(a).device, nullptr);
    EXPECT_EQ(mGlobals.current_device, &TeRecordOf(a).device);
    EXPECT_EQ(outer.Depth(), 1);
    TeMacPortHook(b, 0, &TeRecordOf(b).device, nullptr);
    EXPECT_EQ(mGlobals.current_device, &TeRecordOf(b).device);
    EXPECT_EQ(inner.Depth(), 1);
    TeMacPortHook(b, 1, nullptr, nullptr);
    EXPECT_EQ(mGlobals.current_device, &TeRecordOf(a).device);
    EXPECT_EQ(inner.Depth(), 0);
    TeMacPortHook(a, 1, nullptr, nullptr);
    EXPECT_EQ(mGlobals.current_device, before);
    // The outer canvas sees one save and one restore; making the inner device current in between
    // does not touch it.
    EXPECT_EQ(outer.calls, (std::vector<std::string>{"save", "restore"}));
    // The stack is back where it began, so one more pop has nothing to take off and is a
    // programming error.
    EXPECT_THROW(TeMacPortHook(a, 1, nullptr, nullptr), TeAssertion);
    TeDisposeRecord(b);
    TeDisposeRecord(a);
}

TEST_F(TeDevices, ColoursConvertComponentByComponent)
{
    TeCanvasColor color;
    TeMacRGBToColor(TeColor{0xFFFF, 0, 0x8000, 7}, color);
    EXPECT_FLOAT_EQ(color.red, 1.0f);
    EXPECT_FLOAT_EQ(color.green, 0.0f);
    // Components run from 0 to 65535, so 0x8000 is 32768 / 65535, a little over one half. The
    // fourth field, 7 here, does not reach alpha, which is 1.
    EXPECT_FLOAT_EQ(color.blue, static_cast<float>(0x8000 / 65535.0));
    EXPECT_FLOAT_EQ(color.alpha, 1.0f);
    TeMacInvertedColor(TeColor{0xFFFF, 0, 0, 0}, color);
    EXPECT_FLOAT_EQ(color.red, 0.0f);
    EXPECT_FLOAT_EQ(color.green, 1.0f);
    TeColor rgb;
    TeMacColorToRGB(TeCanvasColor{0.5f, 1.0f, 0.0f, 1.0f}, rgb);
    // 0.5 * 65535 is 32767.5, and the fraction is dropped, not rounded up. A colour can therefore
    // change by one on its way there and back.
    EXPECT_EQ(rgb.red, 32767);
    EXPECT_EQ(rgb.green, 65535);
    EXPECT_EQ(rgb.extra, 0);
    EXPECT_FALSE(TeMacHighlightStroke().has_value());
    TeMacSetHighlightFill(TeCanvasColor{0.2f, 0.4f, 0.6f, 1.0f});
    ASSERT_TRUE(TeMacHighlightFill().has_value());
    EXPECT_FLOAT_EQ(TeMacHighlightFill()->green, 0.4f);
    EXPECT_EQ(TeMacHighlightLineWidth(), 0.0f);
}

TEST_F(TeDevices, PointsConvertToTheDeviceResolution)
{
    const TeMemRef record = NewRecord();
    struct Case {
        const char* name;
        std::int16_t resolution;
        std::int32_t value;
        std::int32_t device;
        std::int32_t points;
    };
    // Values are 16.16 fixed point and the results are rounded to whole units. At 144, 0x14000 is
    // 1.25 and doubles to 2.5, which gives 3; the other way it halves to 0.625, which gives 1. A
    // resolution of 0 converts like 72, with no scaling and no division by zero.
    const Case cases[] = {
        {"doubled", 144, 0x14000, 3 << 16, 1 << 16},
        {"same", 72, 0x18000, 2 << 16, 2 << 16},
        {"noResolution", 0, 0x14000, 1 << 16, 1 << 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeRecordOf(record).device.resolution[1] = c.resolution;
        EXPECT_EQ(TeMacPointsToDevice(record, c.value), c.device);
        EXPECT_EQ(TeMacDeviceToPoints(record, c.value), c.points);
    }
    EXPECT_EQ(TeMacDefaultUnit(), 1);
    EXPECT_EQ(TeMacDefaultRedrawMode(), 5);
    // A zeroed device has no resolution until it is prepared; 72 is then filled in.
    TeDevice bare{};
    TeMacPrepareDevice(record, bare);
    EXPECT_EQ(bare.resolution[1], 72);
    TeDisposeRecord(record);
}

// A platform that is not a canvas platform: the engine core's interface only.
class TeBarePlatform : public TePlatform {
public:
    // The overrides do nothing or answer a constant, since the test needs just an object whose
    // type is a TePlatform and not a TeCanvasPlatform.
    void InitGlobals(TeGlobals&) override {}
    void ShutdownGlobals(TeGlobals&) override {}
    void InstallDefaultProcs(TeGlobals&) override {}
    void OpenDevice(TeGlobals&, std::uint32_t, TeDevice&) override {}
    void OpenScratchDevice(TeGlobals&, TeDevice&) override {}
    void CloseDevice(TeGlobals&, TeDevice&) override {}
    std::int16_t SystemTextDirection() const override { return 1; }
    void DrawPage(TeMemRef, const TeRect&, const TeScale*, const TePoint*) override {}
    bool DrawPageArea(TeMemRef, const TeRect&, std::int16_t) override { return false; }
};

TEST(TeCanvasPlatformOfGlobals, AnswersOnlyACanvasPlatform)
{
    TeTestPlatform canvasPlatform;
    TeBarePlatform bare;
    struct Case {
        const char* name;
        TePlatform* platform;
        TeCanvasPlatform* expected; // null: a programming error
    };
    const Case cases[] = {
        {"canvas", &canvasPlatform, &canvasPlatform},
        {"bare", &bare, nullptr},
        {"none", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The platform is found through the memory globals, so the two structures are linked by
        // hand and nothing else is filled in. A platform of the wrong kind and a null one both
        // have to assert, not come back as a null reference.
        TeMemGlobals memory{};
        memory.platform = c.platform;
        TeGlobals globals{};
        globals.memory = &memory;
        if (c.expected != nullptr)
            EXPECT_EQ(&TeCanvasPlatformOfGlobals(globals), c.expected);
        else
            EXPECT_THROW(TeCanvasPlatformOfGlobals(globals), TeAssertion);
    }
}

TEST_F(TeDevices, ClosingADeviceWithTheCurrentFontReleasesTheSlot)
{
    TeRecordingCanvas canvas;
    TeCanvasPort port(canvas);
    const TeMemRef record = NewRecord(port.Port());
    TeStyleRecord style = *TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records);
    // This word of the style is the font's id, which the current-font slot reports below. The 5 in
    // the font's name is something else, the length byte in front of "Times", and so no terminator
    // is copied.
    style.style_words[8] = 5;
    TeFontRecord font{};
    font.name[0] = 5;
    std::memcpy(font.name + 1, "Times", 5);
    TeMacSelectFont(record, style, font);
    // The platform is fetched while the record exists, but belongs to the globals, so it can still
    // be asked after the record is disposed of.
    TeCanvasPlatform& platform = TeCanvasPlatformOf(record);
    EXPECT_EQ(TeRecordOf(record).device.current_font, 1u);
    EXPECT_EQ(platform.CurrentFont().id, 5);
    ASSERT_NE(platform.CurrentFont().font, nullptr);
    EXPECT_EQ(platform.CurrentFont().font->FamilyName(), "Times");
    EXPECT_EQ(platform.FontList().size(), 1u);
    TeDisposeRecord(record);
    // Disposing of the record closes its device, which must empty the slot, or it would name a
    // font for a device that is gone. The font itself stays in the platform's list for the next
    // use.
    EXPECT_EQ(platform.CurrentFont().font, nullptr);
    EXPECT_EQ(platform.CurrentFont().id, 0);
    EXPECT_EQ(platform.FontList().size(), 1u);
}

TEST_F(TeDevices, ClipChangesAreTrackedUntilUpdated)
{
    const TeMemRef record = NewTextRecord("");
    // With true the call also notes the present state, so asking again finds no change. With false
    // it just answers: after the scroll below, the first question leaves the change standing for
    // the second. A new record counts as changed.
    EXPECT_TRUE(TeClipChanged(record, true));
    EXPECT_FALSE(TeClipChanged(record, true));
    TeRecordOf(record).scroll_position.v += 10;
    EXPECT_TRUE(TeClipChanged(record, false));
    EXPECT_TRUE(TeClipChanged(record, true));
    EXPECT_FALSE(TeClipChanged(record, false));
    const TeRect view{0, 0, 50, 50};
    TeSetAreaRects(record, nullptr, &view);
    EXPECT_TRUE(TeClipChanged(record, true));
    TeDisposeRecord(record);
}

TEST_F(TeDevices, ThePageClipOfAViewAcrossAPageGapCoversBothPages)
{
    const TeMemRef record = NewTextRecord("", TeRect{0, 0, 100, 200});
    TeDocInfo info = RepeatPagesDown(record, 20);
    // Page 1 covers rows 0 to 100 and, 20 further on, page 2 starts at 120. The view from 90 to
    // 130 thus shows the foot of one page, the gap and the head of the next: 95 and 125 are
    // inside, 110 is in the gap, and 225 is below the view.
    const TeRect view{90, 0, 130, 200};
    TeSetAreaRects(record, nullptr, &view);
    TeRegion region;
    TePageClipRegion(record, nullptr, region);
    EXPECT_TRUE(Contains(region, 95, 10));
    EXPECT_TRUE(Contains(region, 125, 10));
    EXPECT_FALSE(Contains(region, 110, 10));
    EXPECT_FALSE(Contains(region, 225, 10));

    // Without the pattern the page area is the region.
    info.flags &= ~kTeInfoRepeatVertical;
    TeSetDocInfo(record, info, false, 0);
    TePageClipRegion(record, nullptr, region);
    EXPECT_EQ(region.rects.size(), 1u);
    EXPECT_FALSE(Contains(region, 125, 10));
    TeDisposeRecord(record);
}

// Margins that differ from page to page (1-based), so that a page left
// out or narrowed by another page's margins shows.
void MarginsByPage(TeMemRef, std::int32_t page, std::int32_t* margins)
{
    // The top margin is the first entry and the bottom margin the third. Page 2, for example, gets
    // 5, 2, 4 and 1.
    margins[0] = 3 + page;
    margins[1] = page % 3;
    margins[2] = 2 * page;
    margins[3] = 1;
}

// The page clip of only the pages meeting a rectangle is the whole view's
// page clip within it, wherever the rectangle lies: on a page's first or
// last row, in the gap between pages, across several pages, beside them,
// scrolled and scaled.
TEST_F(TeDevices, ThePageClipOfThePagesMeetingARectangleIsTheWholeClipWithinIt)
{
    const TeMemRef record = NewTextRecord("", TeRect{0, 0, 100, 120});
    RepeatPagesDown(record, 12);
    TeRecordOf(record).hooks.procs[kTeHookNewPage] = TeProcTable::Register<TeNewPageHook>(MarginsByPage);
    // The view is 20 wider than the page, so rectangles can also reach beside it, and at 112 rows
    // a page it meets four pages, starting at 0, 112, 224 and 336.
    const TeRect view{0, 0, 400, 140};
    TeSetAreaRects(record, nullptr, &view);
    struct Case {
        const char* name;
        std::int32_t scroll;
        std::int32_t scale;
    };
    const Case cases[] = {
        {"at the top", 0, 0}, {"scrolled into page 3", 250, 0}, {"scaled by 3/2", 40, TeMakeScaleWord(3, 2)}};
    int compared = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeRecordOf(record).scroll_position.v = c.scroll;
        TeScale scale{};
        scale.scale = c.scale;
        // A scale of 0 in the table stands for no scaling and is passed as a null pointer.
        const TeScale* scaled = c.scale != 0 ? &scale : nullptr;
        TeRegion whole;
        TePageClipRegion(record, scaled, whole);
        // With a single rectangle there would be no second page to leave out, and the comparison
        // below would prove little.
        ASSERT_GT(whole.rects.size(), 1u);
        for (std::int32_t top = -3; top < 400; top += 1) {
            // One row finds the edges of pages and margins, and 130 rows are more than the 112
            // from one page to the next, so such a rectangle spans parts of several pages.
            for (const std::int32_t height : {1, 3, 130}) {
                for (const TeRect within : {TeRect{top, 0, top + height, 140}, TeRect{top, 100, top + height, 104}}) {
                    TeRegion part;
                    TePageClipRegion(record, scaled, part, &within);
                    TeRegion bounds;
                    TeMacSetRegionRect(bounds, within);
                    TeRegion expected;
                    TeRegion actual;
                    // Both regions are cut to the rectangle before they are compared, because the
                    // partial clip may hold more than was asked for; what it must get right is the
                    // part within.
                    TeMacSectRegions(whole, bounds, expected);
                    TeMacSectRegions(part, bounds, actual);
                    ++compared;
                    // The area is compared first, then every point, since two regions of equal
                    // area can still lie in different places.
                    ASSERT_EQ(TeRegionArea(actual), TeRegionArea(expected)) << "rows from " << top;
                    for (std::int32_t v = within.top; v < within.bottom; ++v)
                        for (std::int32_t h = within.left; h < within.right; ++h)
                            ASSERT_EQ(Contains(actual, v, h), Contains(expected, v, h)) << v << ", " << h;
                }
            }
        }
    }
    // Guards against loops that hardly run: 403 tops, three heights and two widths in three cases
    // make 7254 comparisons.
    EXPECT_GT(compared, 3000);
    TeDisposeRecord(record);
}

// The same margins for every page, counting how often it is asked.
int gUniformAsked = 0;
void UniformMargins(TeMemRef, std::int32_t, std::int32_t* margins)
{
    // Counts calls, not pages, which is how the test below sees whether an answer was used again.
    ++gUniformAsked;
    margins[0] = 7;
    margins[1] = 2;
    margins[2] = 9;
    margins[3] = 3;
}

// A hook its installer tells gives every page the same margins is asked
// once for a page clip of several pages, to the same region; any other
// hook is asked for each page, also while the record names that one.
TEST_F(TeDevices, APageClipAsksAHookOfTheSameMarginsForEveryPageOnce)
{
    const TeMemRef record = NewTextRecord("", TeRect{0, 0, 100, 120});
    RepeatPagesDown(record, 12);
    const TeRect view{0, 0, 400, 140};
    TeSetAreaRects(record, nullptr, &view);
    const TeProcId uniform = TeProcTable::Register<TeNewPageHook>(UniformMargins);
    TeRecordOf(record).hooks.procs[kTeHookNewPage] = uniform;
    gUniformAsked = 0;
    TeRegion each;
    TePageClipRegion(record, nullptr, each);
    // The view of 400 rows meets the pages starting at 0, 112, 224 and 336, one question for each.
    EXPECT_EQ(gUniformAsked, 4);
    // The promise of equal margins is made by naming the hook's id in the record. It holds for
    // that hook alone, so the id must match the one installed as kTeHookNewPage.
    TeRecordOf(record).uniform_margins_hook = uniform;
    gUniformAsked = 0;
    TeRegion once;
    TePageClipRegion(record, nullptr, once);
    EXPECT_EQ(gUniformAsked, 1);
    EXPECT_EQ(once.rects, each.rects);

    // Pages of 100 rows, 112 apart: MarginsByPage's top margin is 3 + page,
    // its bottom one 2 * page.
    TeRecordOf(record).hooks.procs[kTeHookNewPage] = TeProcTable::Register<TeNewPageHook>(MarginsByPage);
    // The record still names the uniform hook here, but another one is installed, so the margins
    // have to be asked page by page again.
    TeRegion byPage;
    TePageClipRegion(record, nullptr, byPage);
    for (std::int32_t page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        // For page 2 this is 112. Its top margin of 5 leaves out row 116 and lets in 117; its
        // bottom margin of 4 lets in 207 and leaves out 208.
        const std::int32_t top = (page - 1) * 112;
        EXPECT_FALSE(Contains(byPage, top + 2 + page, 50));
        EXPECT_TRUE(Contains(byPage, top + 3 + page, 50));
        EXPECT_TRUE(Contains(byPage, top + 99 - 2 * page, 50));
        EXPECT_FALSE(Contains(byPage, top + 100 - 2 * page, 50));
    }
    TeDisposeRecord(record);
}

// Margins told alike for every page, or page by page, that a case sets.
std::int32_t gTopMargin = 0;
void SetUniformMargins(TeMemRef, std::int32_t, std::int32_t* margins)
{
    // Read at the moment of the call, so a case can change the margins without touching the record
    // or the hook's id. A kept clip that looked at those alone would be out of date.
    margins[0] = gTopMargin;
    margins[1] = 2;
    margins[2] = 9;
    margins[3] = 3;
}
void SetMarginsByPage(TeMemRef, std::int32_t page, std::int32_t* margins)
{
    margins[0] = gTopMargin + page;
    margins[1] = 0;
    margins[2] = page;
    margins[3] = 0;
}

// A key's scope starts from the page clip the last scope built, and must
// build it again when anything it is built from changed since, though the
// record's clip tracking told of no change: the clip is each time the one
// TePageClipRegion builds then.
TEST_F(TeDevices, AScopesPageClipIsTheLastScopesOnlyWhileWhatItIsBuiltFromStays)
{
    const TeMemRef record = NewTextRecord("", TeRect{0, 0, 100, 120});
    RepeatPagesDown(record, 12);
    const TeRect view{0, 0, 400, 140};
    TeSetAreaRects(record, nullptr, &view);
    TeDocRecord& r = TeRecordOf(record);
    // The extent bounds how far the pages repeat. It starts well below the view, so that a later
    // case can shorten it and lose pages.
    r.doc_extent = TeRect{0, 0, 1000, 140};
    const TeProcId uniform = TeProcTable::Register<TeNewPageHook>(SetUniformMargins);
    r.hooks.procs[kTeHookNewPage] = uniform;
    r.uniform_margins_hook = uniform;
    gTopMargin = 7;
    TeScale scale{};
    // Opens a scope, takes the clip and closes the scope again, so each call meets what the last
    // one left. The region is returned by value, as the scope and the scratch region both end with
    // the call.
    const auto inScope = [&] {
        const TePageClipScope scope(record);
        TeRegion scratch;
        return TeDrawingPageClipRegion(record, scale.scale != 0 ? &scale : nullptr, false, view, scratch);
    };
    struct Case {
        const char* name;
        void (*change)(TeDocRecord& r, TeScale& scale);
    };
    // The changes add up: each case starts from the state the one before it left, so their order
    // matters. They write straight into the record's fields or the margin variable, past the
    // setters.
    const Case cases[] = {
        {"the top margin (a header turned on)", [](TeDocRecord&, TeScale&) { gTopMargin = 30; }},
        {"the scroll position", [](TeDocRecord& r, TeScale&) { r.scroll_position.v += 40; }},
        {"the scale (zoom)", [](TeDocRecord&, TeScale& s) { s.scale = TeMakeScaleWord(3, 2); }},
        {"the origin", [](TeDocRecord& r, TeScale&) { r.device.origin.v += 5; }},
        {"the gap between pages", [](TeDocRecord& r, TeScale&) { r.doc_info.page_gap_v = 30; }},
        {"the text's extent (pages fewer, the view past them)",
         [](TeDocRecord& r, TeScale&) {
             // The view is moved to 500 and the text then ends at 200, so it lies wholly past the
             // last page.
             r.scroll_position.v = 500;
             r.doc_extent.bottom = 200;
         }},
        {"the page's rectangle", [](TeDocRecord& r, TeScale&) { TeBlockPtr<TeRect>(r.page_area)[1].right = 80; }},
        {"the margins hook, page by page",
         [](TeDocRecord& r, TeScale&) {
             // The record goes on naming the uniform hook, so the kept clip must notice that the
             // installed one is different. The next case changes this hook's answers while its id
             // stays the same.
             r.hooks.procs[kTeHookNewPage] = TeProcTable::Register<TeNewPageHook>(SetMarginsByPage);
         }},
        {"the margins page by page, changed", [](TeDocRecord&, TeScale&) { gTopMargin = 12; }},
    };
    TeRegion before = inScope();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(r, scale);
        TeRegion built;
        TePageClipRegion(record, scale.scale != 0 ? &scale : nullptr, built);
        // The change has to alter the region, or a clip wrongly kept from the last scope would
        // pass unnoticed.
        ASSERT_NE(built.rects, before.rects);
        const TeRegion kept = inScope();
        EXPECT_EQ(kept.rects, built.rects);
        // Nothing changed: the same again.
        EXPECT_EQ(inScope().rects, built.rects);
        before = kept;
    }
    TeDisposeRecord(record);
}

TEST_F(TeDevices, ShapesBecomeRegions)
{
    const TeRect first{0, 0, 10, 10};
    const TeMemRef shape = TeNewShape(mMemory, &first);
    TeRegion region;
    // The horizontal offset comes before the vertical one: 5 moves left and right, 100 moves top
    // and bottom.
    TeShapeToRegion(shape, 5, 100, nullptr, 0, nullptr, region);
    ASSERT_EQ(region.rects.size(), 1u);
    EXPECT_EQ(region.rects[0], (TeRect{100, 5, 110, 15}));
    for (const TeRect& r : {TeRect{20, 0, 30, 10}, TeRect{40, 0, 50, 10}})
        *static_cast<TeRect*>(TeAppendKeepingLocks(shape, 1, false)) = r;
    // The rectangles were written straight into the shape's block, so its bounds do not cover them
    // until they are worked out again.
    TeRecalcShapeBounds(shape);
    TeShapeToRegion(shape, 0, 0, nullptr, 0, nullptr, region);
    EXPECT_EQ(region.rects.size(), 3u);
    EXPECT_EQ(TeRegionArea(region), 300);
    const TeRect clip{0, 0, 25, 5};
    TeShapeToRegion(shape, 0, 0, nullptr, 1, &clip, region);
    ASSERT_EQ(region.rects.size(), 2u);
    // The 1 moves the top and left edges in from 0 while the bottom stays at 10, and the clip then
    // cuts the right edge to 5. The third rectangle starts at row 40, below the clip's 25, and
    // drops out.
    EXPECT_EQ(region.rects[0], (TeRect{1, 1, 10, 5}));
    const TeScale doubled{0, 0, TeMakeScaleWord(2, 1)};
    TeShapeToRegion(shape, 0, 0, &doubled, 0, nullptr, region);
    EXPECT_EQ(region.rects[2], (TeRect{80, 0, 100, 20}));
    TeDisposeShape(shape);
}

TEST_F(TeDevices, AnExclusionInTheViewGivesARegion)
{
    const TeMemRef record = NewTextRecord("");
    const TeRect view{0, 0, 100, 100};
    TeSetAreaRects(record, nullptr, &view);
    TeRegion region;
    EXPECT_FALSE(TeExclusionClipRegion(record, nullptr, region));
    const TeRect hole{10, 10, 20, 20};
    const TeMemRef exclusion = TeNewShape(mMemory, &hole);
    TeSetAreas(record, kTeNoBlock, kTeNoBlock, exclusion);
    EXPECT_TRUE(TeExclusionClipRegion(record, nullptr, region));
    EXPECT_EQ(TeMacRegionBounds(region), hole);
    // Scrolled by 500, the hole lies at rows -490 to -480, outside the view, and then no region is
    // needed although the exclusion is still set.
    TeRecordOf(record).scroll_position.v = 500;
    EXPECT_FALSE(TeExclusionClipRegion(record, nullptr, region));
    TeDisposeShape(exclusion);
    TeDisposeRecord(record);
}

TEST_F(TeDevices, SmallDrawingHelpers)
{
    std::int16_t rect[4];
    const TePoint offset{5, 5};
    TeRectToShort(TeRect{0, -20000, 20000, 100}, &offset, rect);
    EXPECT_EQ(rect[0], 5);
    // The offset is added first, then the result is held within 16380 either way: -20000 + 5
    // becomes -16380 and 20000 + 5 becomes 16380. What is cut off does not come back when the
    // rectangle is widened again.
    EXPECT_EQ(rect[1], -16380);
    EXPECT_EQ(rect[2], 16380);
    EXPECT_EQ(rect[3], 105);
    TeRect wide;
    TeRectFromShort(rect, wide);
    EXPECT_EQ(wide, (TeRect{5, -16380, 16380, 105}));
    std::int16_t small[4] = {1, 2, 3, 4};
    TeScaleShortRect(TeScale{0, 0, TeMakeScaleWord(2, 1)}, small);
    EXPECT_EQ(small[3], 8);

    const TeMemRef record = NewRecord();
    TeStyleRecord style{};
    struct Case {
        const char* name;
        std::int32_t points;
        std::int16_t twelfths;
        std::int16_t twelfthsOn;
        std::int32_t expected;
    };
    // An unset size counts as 12 points. A twelfths value scales the size, 12 * 18 / 12 = 18, but
    // the second attribute without a value leaves 14 as it is.
    const Case cases[] = {{"unset", 0, 0, 0, 12}, {"plain", 10, 0, 0, 10}, {"twelfths", 12, 18, 0, 18},
                          {"twelfthsOnAlone", 14, 0, 1, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is kept as 16.16 fixed point, so whole points go in the upper half.
        style.style_words[1] = c.points << 16;
        style.attributes[kTeAttrTwelfths] = c.twelfths;
        style.attributes[kTeAttrTwelfthsOn] = c.twelfthsOn;
        EXPECT_EQ(TeStylePointSize(record, style), c.expected);
    }
    // The fourth field, 3 here, takes no part in the comparison.
    EXPECT_TRUE(TeIsDefaultColor(mGlobals, TeColor{0xFFFF, 0xFFFF, 0xFFFF, 3}));
    EXPECT_FALSE(TeEqualRGB(TeColor{1, 2, 3, 0}, TeColor{1, 2, 4, 0}));
    EXPECT_EQ(TeDeviceResolution(TeRecordOf(record).device), 72);
    std::uint8_t counted[8];
    TeCToCounted(counted, "abc");
    // A counted string has its length in the first byte, so "abc" takes four bytes there and, with
    // its terminator, four as a C string.
    EXPECT_EQ(counted[0], 3);
    char back[8];
    TeCountedToC(back, counted);
    EXPECT_STREQ(back, "abc");
    TeDisposeRecord(record);
}

} // namespace
