// Multi-page text: paper, page layout, page drawing and labels.
#include "TelaText/Common/MQMultiPageText.h"

#include "TelaText/Common/MQDrawingKey.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQHeaderDisplayObject.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaGraphics.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Common/MQWatermarkInfo.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/MQPrintAreaInfo.h"
#include "Common/Framework/MQPrintContext.h"
#include "Common/Framework/MQPrintFactory.h"
#include "Common/Framework/MQPrintSpec.h"
#include "Common/Framework/MQRectUtils.h"
#include "Common/Framework/MQRegion.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Draw/TeViewShift.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// Sizes the stored formats accept, in inches.
constexpr double kMinPaperInches = 1.0;
constexpr double kMaxPaperInches = 100.0;

MQMultiPageText* MultiPageTextOf(TeMemRef record)
{
    MQTelaText* text = MQTelaText::FromRecord(record);
    return text != nullptr ? text->AsMultiPageText() : nullptr;
}

void TextHookDrawPage(TeMemRef record, const TeRect* areas, std::int32_t count, std::int32_t page,
                      const TePoint* offset, std::int16_t, std::int32_t marker)
{
    MQMultiPageText* text = MultiPageTextOf(record);
    MQTelaFactory* factory = MQTelaFactory::GetInstance();
    if (text == nullptr || factory == nullptr || areas == nullptr || count <= 0)
        return;
    TeRect rect = areas[0];
    if (offset != nullptr)
        TeOffsetRect(rect, offset->h, offset->v);
    std::unique_ptr<MQTelaGraphics> graphics = factory->MakeGraphics(record);
    if (!graphics)
        return;
    // The page comes in the text's units, which the engine draws scaled.
    graphics->SetZoomPermille(text->GetScale());
    // A text that does not draw its pages leaves the background to the
    // display, as a plain text does.
    text->DrawPage(*graphics, page, FromEngineRect(rect), marker == -1);
}

bool TextHookPageKey(TeMemRef record, const TeRect* areas, std::int32_t count, std::int32_t page,
                     const TePoint* offset, std::int32_t marker, const TeRect* clip, std::string* key, TeRect& inked,
                     bool& placed)
{
    MQMultiPageText* text = MultiPageTextOf(record);
    if (text == nullptr || areas == nullptr || count <= 0)
        return false;
    TeRect rect = areas[0];
    if (offset != nullptr)
        TeOffsetRect(rect, offset->h, offset->v);
    const MQRect within = clip != nullptr ? FromEngineRect(*clip) : MQRect();
    if (key == nullptr) {
        bool blank = false;
        if (!text->IsPageDrawingPlaced(page, FromEngineRect(rect), clip != nullptr ? &within : nullptr, placed,
                                       marker == -1, &blank))
            return false;
        if (blank)
            inked = TeRect{};
        return true;
    }
    MQRect ink;
    if (!text->GetPageDrawingKey(page, FromEngineRect(rect), marker == -1, *key, ink,
                                 clip != nullptr ? &within : nullptr, &placed))
        return false;
    inked = ToEngineRect(ink);
    return true;
}

void TextHookPageMargins(TeMemRef record, std::int32_t, std::int32_t* margins)
{
    MQMultiPageText* text = MultiPageTextOf(record);
    if (text == nullptr || margins == nullptr)
        return;
    const auto [top, bottom] = text->GetTopAndBottomMargins();
    margins[0] = top;
    margins[2] = bottom;
}

std::string DefaultFormatter(int number)
{
    return IntToString(number);
}

int DefaultParser(const std::string& label)
{
    return StringToInt(label);
}

bool SameSize(const MQPaperSize& paper, double width, double height)
{
    return paper.width == width && paper.height == height;
}

MQRect Grown(const MQRect& rect, int by)
{
    return MQRect{rect.origin.x - by, rect.origin.y - by, rect.size.width + 2 * by, rect.size.height + 2 * by};
}

// The scale a graphics' zoom (per thousand, 0 for none) draws at.
double ZoomFactor(int zoom)
{
    return (zoom == 0 ? 1000 : zoom) / 1000.0;
}

// Sets the graphics' zoom to 1000 for a scope.
class UnzoomedScope {
public:
    explicit UnzoomedScope(MQGraphics& graphics) : mGraphics(graphics), mZoom(graphics.GetZoomPermille())
    {
        mGraphics.SetZoomPermille(1000);
    }
    ~UnzoomedScope() { mGraphics.SetZoomPermille(mZoom); }
    UnzoomedScope(const UnzoomedScope&) = delete;
    UnzoomedScope& operator=(const UnzoomedScope&) = delete;
    double Factor() const { return ZoomFactor(mZoom); }

private:
    MQGraphics& mGraphics;
    int mZoom;
};

} // namespace

const std::vector<MQPaperSize>& GetNamedPaperSizes()
{
    static const std::vector<MQPaperSize> sizes{{"US Letter", 8.5, 11.0}, {"A4", 8.26, 11.69}};
    return sizes;
}

MQPaperSize GetDefaultPaper()
{
    const std::vector<MQPaperSize>& sizes = GetNamedPaperSizes();
    if (MQPrintFactory* factory = MQPrintFactory::GetInstance()) {
        const MQPrintSpec spec = factory->NewDefaultPrintSpec();
        const MQPrintContext context = spec.CreatePrintContext();
        const MQRect paper = MQPrintAreaInfo().GetPaperRectFor(context);
        for (const MQPaperSize& size : sizes) {
            if (std::abs(InchesToPoints(size.width) - paper.size.width) <= 7
                && std::abs(InchesToPoints(size.height) - paper.size.height) <= 7)
                return size;
        }
    }
    return sizes.front();
}

// ---- Construction

MQMultiPageText::MQMultiPageText(MQUndoMgr* undoMgr, MQTextListener* listener, const MQPaperSize* paper)
    : MQTelaText(undoMgr, listener), mFormatter(DefaultFormatter), mParser(DefaultParser),
      mPaper(GetNamedPaperSizes().front())
{
    SetPageLayout(true);
    InstallPageHooks();
    ApplyPaper(paper != nullptr ? *paper : GetDefaultPaper());
    mWatermark = std::make_unique<MQWatermarkInfo>();
}

MQMultiPageText::~MQMultiPageText() = default;

void MQMultiPageText::InstallPageHooks()
{
    TeHookSet hooks{};
    TeGetHooks(GetEngineRef(), hooks);
    const TeProcId decoration = TeProcTable::Register<TeDrawNotifyHook>(TextHookDrawPage);
    hooks.procs[kTeHookPageDecoration] = decoration;
    TeViewShift::DeclarePageKeys(decoration, TextHookPageKey);
    hooks.procs[kTeHookNewPage] = TeProcTable::Register<TeNewPageHook>(TextHookPageMargins);
    TeSetHooks(GetEngineRef(), hooks, true);
    // The margins follow the settings, not the page.
    TeRecordOf(GetEngineRef()).uniform_margins_hook = hooks.procs[kTeHookNewPage];
    // The frame's outline lies a pixel outside the page, and antialiasing
    // inks one more.
    TeRecordOf(GetEngineRef()).page_decoration_reach = 2;
    TeRecordOf(GetEngineRef()).scroll_to_last_page_end = mData.ArePagesShownAsSheets();
}

// ---- Streaming

void MQMultiPageText::ReadOwnData(MQIStream& stream)
{
    MQTelaText::ReadOwnData(stream);
    stream.ReadObject(mData);
}

void MQMultiPageText::WriteOwnData(MQOStream& stream) const
{
    MQTelaText::WriteOwnData(stream);
    stream.WriteObject(mData);
}

void MQMultiPageText::DidRead()
{
    MQTelaText::DidRead();
    // The margins follow the header read with the text.
    InstallPageHooks();
}

// ---- Labels

std::int32_t MQMultiPageText::ParsePageNumber(const std::string& label) const
{
    return mParser(label) - mData.GetHeaderMgr().GetPageNumberOffset() - 1;
}

std::string MQMultiPageText::FormatPageNumber(std::int32_t pageIndex) const
{
    return mFormatter(pageIndex + mData.GetHeaderMgr().GetPageNumberOffset() + 1);
}

void MQMultiPageText::ScrolledFrom(const MQPoint& earlier)
{
    const std::int32_t now = GetViewOrigin().y;
    const std::int32_t scale = GetScale();
    if (earlier.y == now || scale <= 0)
        return;
    // Half the surface's height in unscaled units.
    const std::int32_t half = static_cast<std::int32_t>(std::int64_t{1000} * GetPaintSurfaceRect().size.height / scale / 2);
    if (half != 0)
        ScrollTo(0, earlier.y < now ? half : -half);
}

void MQMultiPageText::SetPageLabelFormatter(PageLabelFormatter formatter, PageLabelParser parser)
{
    mFormatter = formatter ? std::move(formatter) : PageLabelFormatter(DefaultFormatter);
    mParser = parser ? std::move(parser) : PageLabelParser(DefaultParser);
}

// ---- Page layout

void MQMultiPageText::ShowPages()
{
    ShowPagesAs(true);
}

void MQMultiPageText::ShowPageBreaks()
{
    ShowPagesAs(false);
}

void MQMultiPageText::ShowPagesAs(bool sheets)
{
    // The scroll range first: the new layout pins the view into it.
    TeRecordOf(GetEngineRef()).scroll_to_last_page_end = sheets;
    ApplyPaper(mPaper);
    mData.SetPagesShownAsSheets(sheets);
}

void MQMultiPageText::HidePages()
{
    TeRecordOf(GetEngineRef()).scroll_to_last_page_end = false;
    SetPageLayout(false);
    mData.SetPagesShownAsSheets(false);
}

// ---- Paper

void MQMultiPageText::SetPageSize(double widthInches, double heightInches)
{
    for (const MQPaperSize& paper : GetNamedPaperSizes()) {
        if (SameSize(paper, widthInches, heightInches)) {
            ApplyPaper(paper);
            return;
        }
    }
    // Another size stays as it is (a legal sheet reopens as one); a size
    // no page can have gives the default paper.
    if (widthInches >= kMinPaperInches && widthInches <= kMaxPaperInches && heightInches >= kMinPaperInches
        && heightInches <= kMaxPaperInches) {
        ApplyPaper(MQPaperSize{kMQCustomPaperName, widthInches, heightInches});
        return;
    }
    ApplyPaper(GetDefaultPaper());
}

void MQMultiPageText::SetPageSizeByName(const std::string& name)
{
    for (const MQPaperSize& paper : GetNamedPaperSizes()) {
        if (paper.name == name) {
            ApplyPaper(paper);
            return;
        }
    }
    ApplyPaper(GetDefaultPaper());
}

MQRect MQMultiPageText::GetPageRectForPaper() const
{
    return MQRect{mPageOrigin.x, mPageOrigin.y, InchesToPoints(mPaper.width), InchesToPoints(mPaper.height)};
}

void MQMultiPageText::ApplyPaper(const MQPaperSize& paper)
{
    mPaper = paper;
    SetPageLayout(true);
    SetPageRect(GetPageRectForPaper());
    FitPageToView();
    PageSizeChanged();
}

void MQMultiPageText::RememberPageOrigin()
{
    const MQRect page = GetPageRect();
    mPageOrigin = page.origin;
}

// ---- Margins, header and footer

std::pair<std::int32_t, std::int32_t> MQMultiPageText::GetHeaderFooterHeights()
{
    MQHeaderMgr& headers = mData.GetHeaderMgr();
    const MQRect page = GetPageRect();
    const std::int32_t header = headers.IsHeaderVisible() ? headers.GetHeaderHeight(page) : 0;
    const std::int32_t footer = headers.IsFooterVisible() ? headers.GetFooterHeight(page) : 0;
    return {header, footer};
}

std::int32_t MQMultiPageText::GetTopMargin()
{
    return std::max(mData.GetTopMargin(), GetHeaderFooterHeights().first + mData.GetHeaderMargin());
}

std::int32_t MQMultiPageText::GetBottomMargin()
{
    return std::max(mData.GetBottomMargin(), GetHeaderFooterHeights().second + mData.GetFooterMargin());
}

std::pair<std::int32_t, std::int32_t> MQMultiPageText::GetTopAndBottomMargins()
{
    const auto [header, footer] = GetHeaderFooterHeights();
    return {std::max(mData.GetTopMargin(), header + mData.GetHeaderMargin()),
            std::max(mData.GetBottomMargin(), footer + mData.GetFooterMargin())};
}

MQRect MQMultiPageText::GetHeaderRect()
{
    const MQRect page = GetPageRect();
    return MQRect{page.origin.x, page.origin.y + mData.GetHeaderMargin(), page.size.width,
                  GetHeaderFooterHeights().first};
}

MQRect MQMultiPageText::GetFooterRect()
{
    const MQRect page = GetPageRect();
    const std::int32_t height = GetHeaderFooterHeights().second;
    return MQRect{page.origin.x, page.origin.y + page.size.height - mData.GetFooterMargin() - height,
                  page.size.width, height};
}

// ---- Page drawing

MQRect MQMultiPageText::GetSurfaceRect() const
{
    return FromEngineRect(TeGetShapeBounds(TeGetViewArea(GetEngineRef())));
}

MQColor MQMultiPageText::GetPageColor(std::int32_t) const
{
    return GetBackgroundColor();
}

MQColor MQMultiPageText::GetPageFallbackColor(std::int32_t) const
{
    return MQColor::Gray53();
}

bool MQMultiPageText::DrawPage(MQGraphics& graphics, std::int32_t pageIndex, const MQRect& pageRect, bool lastPage)
{
    return DrawPageTellingFrame(graphics, pageIndex, pageRect, lastPage, nullptr, nullptr, nullptr);
}

bool MQMultiPageText::DrawPageTellingFrame(MQGraphics& graphics, std::int32_t pageIndex, const MQRect& pageRect,
                                           bool lastPage, std::string* frameKey, MQRect* frameInk, bool* placed)
{
    if (!IsPageView())
        return false;
    if (!IsBackgroundSuppressed()) {
        if (frameKey != nullptr && frameInk != nullptr)
            TellPageFrame(graphics, pageIndex, pageRect, lastPage, *frameKey, *frameInk);
        else
            DrawPageFrame(graphics, pageIndex, pageRect, lastPage);
        FillMargins(graphics, pageRect, GetBackgroundColor());
    }
    const bool marks = DrawPageExtras(graphics, pageIndex, pageRect);
    const HeaderAndFooter parts = HeaderAndFooterMet(graphics, pageRect);
    if (parts.headerMet)
        DrawHeaderOrFooter(graphics, pageIndex, parts.header, false);
    if (parts.footerMet)
        DrawHeaderOrFooter(graphics, pageIndex, parts.footer, true);
    // The frame and the margins are drawn from the page's place and the
    // settings (and the paper's colour, unless it follows the text); the
    // header's fields and the marks tell of the text.
    if (placed != nullptr)
        *placed = !marks && !parts.headerMet && !parts.footerMet && !PageColorsTellOfText();
    return true;
}

MQMultiPageText::HeaderAndFooter MQMultiPageText::HeaderAndFooterMet(MQGraphics& graphics, const MQRect& pageRect)
{
    const auto [headerHeight, footerHeight] = GetHeaderFooterHeights();
    HeaderAndFooter parts;
    parts.header = MQRect{pageRect.origin.x, pageRect.origin.y + mData.GetHeaderMargin(), pageRect.size.width,
                          headerHeight};
    parts.footer = MQRect{pageRect.origin.x,
                          pageRect.origin.y + pageRect.size.height - (mData.GetFooterMargin() + footerHeight),
                          pageRect.size.width, footerHeight};
    // The text's own clip keeps drawing inside the margins: what counts
    // is the area being drawn. On screen a drawing of a few rows (a key's)
    // leaves the header and footer it does not meet alone.
    // The surface is in pixels, the page in the text's units.
    MQRect surface = GetSurfaceRect();
    const int zoom = graphics.GetZoomPermille();
    const double s = ZoomFactor(zoom);
    if (!IsBackgroundSuppressed() && (zoom == 0 || zoom == 1000))
        surface = IntersectRects(surface, graphics.GetClipRect());
    parts.headerMet = RectsOverlap(ScaleRect(parts.header, s), surface);
    parts.footerMet = RectsOverlap(ScaleRect(parts.footer, s), surface);
    return parts;
}

MQDrawingKeyImp* MQMultiPageText::NewKeyDrawing(const MQRect* clip)
{
    const TeMemRef record = GetEngineRef();
    // Told the whole view (or the clip) is drawn, the drawing notes all it
    // draws there.
    const MQRect surface = clip != nullptr ? IntersectRects(GetSurfaceRect(), *clip) : GetSurfaceRect();
    return new MQDrawingKeyImp(surface, [record]() -> std::unique_ptr<MQGraphics> {
        MQTelaFactory* factory = MQTelaFactory::GetInstance();
        if (factory == nullptr)
            return nullptr;
        return factory->MakeGraphics(record);
    });
}

bool MQMultiPageText::GetPageDrawingKey(std::int32_t pageIndex, const MQRect& pageRect, bool lastPage,
                                        std::string& key, MQRect& inked, const MQRect* clip, bool* placed)
{
    MQDrawingKeyImp* imp = NewKeyDrawing(clip);
    MQTelaGraphics graphics(imp);
    graphics.SetZoomPermille(GetScale());
    // The frame's regions take long to note: what it is drawn from is told
    // instead, for the view as for a clip of a few rows (a key's line).
    std::string frame;
    MQRect frameInk;
    if (!DrawPageTellingFrame(graphics, pageIndex, pageRect, lastPage, &frame, &frameInk, placed))
        return false;
    key = imp->Key();
    key += frame;
    inked = UnionRects(imp->Inked(), frameInk);
    // The keys told for the whole view are the ones a later drawing asks for.
    if (clip == nullptr)
        mToldPageKeys[pageIndex] = ToldPageKey{pageRect, lastPage, key};
    return true;
}

bool MQMultiPageText::IsPageDrawingPlaced(std::int32_t pageIndex, const MQRect& pageRect, const MQRect* clip,
                                          bool& placed, bool lastPage, bool* blank)
{
    if (!IsPageView())
        return false;
    MQDrawingKeyImp* imp = NewKeyDrawing(clip);
    MQTelaGraphics graphics(imp);
    graphics.SetZoomPermille(GetScale());
    const HeaderAndFooter parts = HeaderAndFooterMet(graphics, pageRect);
    placed = !parts.headerMet && !parts.footerMet && !PageColorsTellOfText()
             && !PageExtrasMeet(graphics, pageIndex, pageRect);
    if (blank == nullptr)
        return true;
    // Placed, only the frame and the margins are left to draw there: the
    // frame is told, the margins are drawn into the key, which notes any ink.
    *blank = placed;
    if (placed && !IsBackgroundSuppressed()) {
        std::string frame;
        MQRect frameInk;
        TellPageFrame(graphics, pageIndex, pageRect, lastPage, frame, frameInk);
        FillMargins(graphics, pageRect, GetBackgroundColor());
        *blank = frame.empty() && imp->Inked().IsEmpty();
    }
    return true;
}

const MQMultiPageText::ToldPageKey* MQMultiPageText::FindToldPageKey(std::int32_t pageIndex) const
{
    const auto told = mToldPageKeys.find(pageIndex);
    return told == mToldPageKeys.end() ? nullptr : &told->second;
}

bool MQMultiPageText::GetPageInView(std::int32_t pageIndex, MQRect& pageRect, bool& lastPage) const
{
    const TeMemRef record = GetEngineRef();
    std::vector<TeClipPage> pages;
    TePagesInClip(record, TeGetShapeBounds(TeGetViewArea(record)), pages);
    const auto page =
        std::find_if(pages.begin(), pages.end(), [&](const TeClipPage& p) { return p.page == pageIndex; });
    if (page == pages.end())
        return false;
    // As the page decoration hook is handed it: the first page rectangle
    // moved to the page's place on the canvas.
    TeRect rect = TeBlockPtr<TeRect>(TeRecordOf(record).page_area)[1];
    TeOffsetRect(rect, page->offset.h, page->offset.v);
    pageRect = FromEngineRect(rect);
    lastPage = page->marker == -1;
    return true;
}

struct MQMultiPageText::FrameRegions {
    MQRect band;
    MQRect widened;
    MQRect page;
    MQRegion desk;
    MQRegion ring;
};

const MQMultiPageText::FrameRegions& MQMultiPageText::FrameRegionsFor(const MQRect& band, const MQRect& widened,
                                                                      const MQRect& page)
{
    for (const std::unique_ptr<FrameRegions>& kept : mFrameRegions) {
        if (kept->band == band && kept->widened == widened && kept->page == page)
            return *kept;
    }
    // The pages in view and the one a scroll brings in.
    constexpr std::size_t kKeptFrames = 4;
    if (mFrameRegions.size() >= kKeptFrames)
        mFrameRegions.erase(mFrameRegions.begin());
    auto made = std::make_unique<FrameRegions>(FrameRegions{band, widened, page, MQRegion(band), MQRegion(widened)});
    made->desk.Subtract(MQRegion(widened));
    made->ring.SubtractRect(page);
    mFrameRegions.push_back(std::move(made));
    return *mFrameRegions.back();
}

struct MQMultiPageText::FrameLayout {
    bool sheets = false;
    // Sheets: the band of the view the page's desk lies in, the page
    // widened by the paper's ring, the page's outline (on the pixels just
    // outside the page), the ring's colour and whether the frame is the
    // text's own. Else the strip under the page and the page.
    MQRect band;
    MQRect widened;
    MQRect outline;
    MQColor paper;
    bool custom = false;
    bool filled = false;
};

MQMultiPageText::FrameLayout MQMultiPageText::FrameLayoutFor(std::int32_t pageIndex, const MQRect& pageRect,
                                                             bool lastPage, double s)
{
    FrameLayout f;
    const MQRect p = ScaleRect(pageRect, s);
    const MQRect v = GetSurfaceRect();
    f.sheets = ArePagesShownAsSheets();
    if (!f.sheets) {
        f.band = MQRect{v.origin.x, p.origin.y + p.size.height, v.size.width,
                        static_cast<std::int32_t>(std::lround(GetPageGap() * s))};
        f.outline = p;
        return f;
    }
    f.paper = GetPageColor(pageIndex);
    if (f.paper == GetBackgroundColor())
        f.paper = GetPageFallbackColor(pageIndex);
    const auto g = static_cast<std::int32_t>(GetPageGap() * s);
    f.band = MQRect{v.origin.x, p.origin.y - g + 1, v.size.width, p.size.height + 2 * g - 2};
    if (lastPage)
        f.band.size.height = v.origin.y + v.size.height - f.band.origin.y;
    if (pageIndex == 0) {
        const std::int32_t bottom = f.band.origin.y + f.band.size.height;
        f.band.origin.y = v.origin.y;
        f.band.size.height = bottom - f.band.origin.y;
    }
    f.widened = Grown(
        IntersectRects(MQRect{p.origin.x - 2 * g - 1, p.origin.y, p.size.width + 4 * g + 1, p.size.height}, v), 1);
    // The outline's pen covers the pixels on its right and bottom edges
    // too: it lies on the pixels just outside the page on every side.
    f.outline = MQRect{p.origin.x - 1, p.origin.y - 1, p.size.width + 1, p.size.height + 1};
    f.custom = IsPageFrameCustom();
    f.filled = IsPageFrameFilled();
    return f;
}

void MQMultiPageText::TellPageFrame(MQGraphics& graphics, std::int32_t pageIndex, const MQRect& pageRect,
                                    bool lastPage, std::string& key, MQRect& inked)
{
    const UnzoomedScope unzoomed(graphics);
    const FrameLayout f = FrameLayoutFor(pageIndex, pageRect, lastPage, unzoomed.Factor());
    // The frame inks its band, the widened page and the outline (sheets:
    // not within the page's outline; else the line under the page), a
    // pixel past their edges and one more for antialiasing: a clip apart
    // from that (by its bounds' rounding more) gets nothing of it.
    const MQRect clip = Grown(graphics.GetClipRect(), 2);
    const MQRect under{f.outline.origin.x, f.outline.origin.y + f.outline.size.height, f.outline.size.width, 1};
    const MQRect reach =
        Grown(f.sheets ? UnionRects(UnionRects(f.band, f.widened), f.outline) : UnionRects(f.band, under), 2);
    if (!RectsOverlap(reach, clip) || (f.sheets && RectContains(Grown(f.outline, -2), clip)))
        return;
    // Equal rectangles and colours draw the frame alike.
    key.push_back('F');
    const auto note = [&](std::initializer_list<std::int32_t> values) {
        for (const std::int32_t value : values)
            key.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    const auto noteRect = [&](const MQRect& r) { note({r.origin.x, r.origin.y, r.size.width, r.size.height}); };
    const auto noteColor = [&](const MQColor& c) { note({c.Red(), c.Green(), c.Blue()}); };
    noteRect(f.band);
    noteRect(f.widened);
    noteRect(f.outline);
    noteColor(f.paper);
    noteColor(GetBackgroundColor());
    noteColor(GetData().GetForegroundColor());
    note({f.sheets, f.custom, f.filled, graphics.IsAntialiased()});
    inked = UnionRects(inked, reach);
}

void MQMultiPageText::DrawPageFrame(MQGraphics& graphics, std::int32_t pageIndex, const MQRect& pageRect,
                                    bool lastPage)
{
    const UnzoomedScope unzoomed(graphics);
    const FrameLayout f = FrameLayoutFor(pageIndex, pageRect, lastPage, unzoomed.Factor());
    const MQColor grey = MQColor::Gray53();
    if (f.sheets) {
        const MQColor c = f.paper;
        const MQRect& band = f.band;
        const MQRect& widened = f.widened;
        const MQRect& p = f.outline;
        // A drawing of a few rows (a key's) meets little of the frame: a
        // part whose pixels all lie outside the clip would change none, and
        // its path is not built. Without the clip's exact bounds, its
        // rounded rectangle may be up to two units short on any side.
        MQGenericRect<double> exact;
        if (!graphics.GetClipBounds(exact)) {
            const MQRect rounded = Grown(graphics.GetClipRect(), 2);
            exact = MQGenericRect<double>(rounded.origin.x, rounded.origin.y, rounded.size.width, rounded.size.height);
        }
        const auto inClip = [&](const MQRect& r) {
            return r.size.width > 0 && r.size.height > 0 && r.origin.x < exact.origin.x + exact.size.width
                   && r.origin.x + r.size.width > exact.origin.x && r.origin.y < exact.origin.y + exact.size.height
                   && r.origin.y + r.size.height > exact.origin.y;
        };
        // An outline's pen covers the pixels on its edges, the right and
        // bottom ones included.
        const auto outlineMeets = [&](const MQRect& r) {
            const std::int32_t w = r.size.width + 1;
            const std::int32_t h = r.size.height + 1;
            return inClip(MQRect{r.origin.x, r.origin.y, w, 1})
                   || inClip(MQRect{r.origin.x, r.origin.y + r.size.height, w, 1})
                   || inClip(MQRect{r.origin.x, r.origin.y, 1, h})
                   || inClip(MQRect{r.origin.x + r.size.width, r.origin.y, 1, h});
        };
        // A region is filled and stroked along its edges: without
        // antialiasing the pen covers the pixels on them, the right and
        // bottom ones included; with it, half of those on either side.
        const std::int32_t before = graphics.IsAntialiased() ? 1 : 0;
        const auto regionMeets = [&](const MQRegion& region) {
            for (const MQFloatRect& part : region.GetRects()) {
                const auto left = static_cast<std::int32_t>(std::floor(part.origin.x));
                const auto top = static_cast<std::int32_t>(std::floor(part.origin.y));
                const auto right = static_cast<std::int32_t>(std::ceil(part.origin.x + part.size.width));
                const auto bottom = static_cast<std::int32_t>(std::ceil(part.origin.y + part.size.height));
                const MQRect inked{left - before, top - before, right - left + 1 + before, bottom - top + 1 + before};
                if (inClip(inked))
                    return true;
            }
            return false;
        };
        const auto drawRegion = [&](const MQRegion& region, const MQColor& color) {
            if (regionMeets(region))
                graphics.DrawRegion(region, MQPen(color, 0), MQBrush(color, 0));
        };
        const auto drawOutline = [&](const MQRect& r, const MQColor& color) {
            if (outlineMeets(r))
                graphics.DrawRect(r, MQPen(color, 0), MQBrush::NoFill());
        };
        const FrameRegions& regions = FrameRegionsFor(band, widened, p);
        const MQRegion& desk = regions.desk;
        const MQRegion& ring = regions.ring;
        drawRegion(desk, grey);
        if (!f.custom) {
            drawRegion(ring, c);
            drawOutline(p, MQColor::kBlack);
            if (c != grey)
                drawOutline(widened, MQColor::kBlack);
        } else if (f.filled) {
            drawRegion(ring, c);
            drawOutline(p, MQColor::kBlack);
        } else {
            drawRegion(ring, grey);
            drawOutline(p, grey);
        }
        return;
    }
    graphics.FillRect(f.band, GetBackgroundColor());
    const MQRect& p = f.outline;
    const std::int32_t y = p.origin.y + p.size.height;
    graphics.DrawLine(MQPoint{p.origin.x, y}, MQPoint{p.origin.x + p.size.width - 1, y},
                      MQPen(GetData().GetForegroundColor(), 0));
}

void MQMultiPageText::FillMargins(MQGraphics& graphics, const MQRect& pageRect, const MQColor& color)
{
    const UnzoomedScope unzoomed(graphics);
    const double s = unzoomed.Factor();
    const MQRect q = ScaleRect(pageRect, s);
    // Only the part within the clip's bounds is filled, and a margin
    // outside them not at all: a key's drawing is a few rows. Graphics that
    // cannot tell their clip's bounds get the whole margins.
    MQGenericRect<double> exact;
    const bool bounded = graphics.GetClipBounds(exact);
    MQRect bounds;
    if (bounded) {
        const auto left = static_cast<std::int32_t>(std::floor(exact.origin.x));
        const auto top = static_cast<std::int32_t>(std::floor(exact.origin.y));
        bounds = MQRect{left, top, static_cast<std::int32_t>(std::ceil(exact.origin.x + exact.size.width)) - left,
                        static_cast<std::int32_t>(std::ceil(exact.origin.y + exact.size.height)) - top};
    }
    const auto fill = [&](const MQRect& margin) {
        const MQRect part = bounded ? IntersectRects(margin, bounds) : margin;
        if (part.size.width > 0 && part.size.height > 0)
            graphics.FillRect(part, color);
    };
    // The margins meet the text's clip where the engine rounds its edges
    // (the first page's text area and the page's place on the canvas each
    // scaled), at 100 % too: a row more would cover the first line's top
    // row, its highlight and glyph tops; a row less lies in neither, and
    // keeps what a mark drew there until a whole drawing ("(MORE)" gone).
    // Graphics at another scale than the text's get the margins scaled.
    const auto [topMargin, bottomMargin] = GetTopAndBottomMargins();
    std::int32_t topHeight = static_cast<std::int32_t>(topMargin * s);
    std::int32_t bottomTop = q.origin.y + q.size.height - static_cast<std::int32_t>(bottomMargin * s);
    if (s == ZoomFactor(GetScale())) {
        const TeDocRecord& r = TeRecordOf(GetEngineRef());
        const TeRect first = TeGetShapeBounds(r.page_area);
        const TePoint placedAt{pageRect.origin.y - first.top, pageRect.origin.x - first.left};
        const TeRect text{first.top + topMargin, first.left, first.bottom - bottomMargin, first.right};
        TeRect clip;
        TeMapRect(r.scale.scale != 0 ? &r.scale : nullptr, text, clip, &placedAt);
        topHeight = clip.top - q.origin.y;
        bottomTop = clip.bottom;
    }
    fill(MQRect{q.origin.x, q.origin.y, q.size.width, topHeight});
    fill(MQRect{q.origin.x, bottomTop, q.size.width, q.origin.y + q.size.height - bottomTop});
}

struct MQMultiPageText::HeaderCopy {
    // What the copy was made from: the source's record, its change stamp
    // and length.
    TeMemRef source = 0;
    std::int64_t changes = -1;
    std::int32_t length = -1;
    MQRect rect;
    std::int32_t zoom = 0;
    std::unique_ptr<MQTelaText> copy;
    // Each field's text in the copy, in text order.
    struct Field {
        std::int32_t type;
        std::int32_t offset;
        std::string text;
    };
    std::vector<Field> fields;
};

void MQMultiPageText::DrawHeaderOrFooter(MQGraphics& graphics, std::int32_t pageIndex, const MQRect& rect,
                                         bool footer)
{
    MQHeaderMgr& headers = mData.GetHeaderMgr();
    const bool onFirst = footer ? headers.IsFooterOnFirstPage() : headers.IsHeaderOnFirstPage();
    const bool visible = footer ? headers.IsFooterVisible() : headers.IsHeaderVisible();
    // The page must exist: the text is laid out only as far as that page,
    // not to its end (a key far above the end would lay out all of it).
    if ((pageIndex == 0 && !onFirst) || !visible || pageIndex < 0 || (pageIndex > 0 && !RelayoutAll(pageIndex)))
        return;
    auto* imp = dynamic_cast<MQTelaGraphicsImp*>(graphics.GetImp());
    if (imp == nullptr)
        return;
    std::unique_ptr<HeaderCopy>& slot = mHeaderCopies[footer ? 1 : 0];
    if (!slot)
        slot = std::make_unique<HeaderCopy>();
    HeaderCopy& kept = *slot;
    const MQTelaText& source = footer ? headers.GetFooterText() : headers.GetHeaderText();
    const std::int64_t changes = TeGetChangeStamp(source.GetEngineRef());
    const std::int32_t zoom = graphics.GetZoomPermille();
    if (!kept.copy || kept.source != source.GetEngineRef() || kept.changes != changes
        || kept.length != source.GetTextLength() || kept.rect != rect || kept.zoom != zoom
        || !RefillHeaderFields(kept, pageIndex)) {
        kept.copy.reset();
        kept.copy = footer ? headers.CreateFooterText(rect) : headers.CreateHeaderText(rect);
        kept.copy->SetScale(zoom);
        kept.copy->SetVisibleRect(MQRect{-2000, -2000, 4000, 4000});
        // A copy is only ever drawn: a caret of its own would show on the page.
        kept.copy->SetCaretOff(true);
        kept.source = source.GetEngineRef();
        kept.changes = changes;
        kept.length = source.GetTextLength();
        kept.rect = rect;
        kept.zoom = zoom;
        PlaceHeaderFields(*kept.copy, pageIndex, &kept);
        // The copy takes the source's caret, which has no place on a page.
        kept.copy->SetCaretOff(true);
    }
    kept.copy->SetBackgroundColor(GetBackgroundColor());
    // The copy draws at the zoom into its view, which is in pixels.
    imp->DrawRecord(kept.copy->GetEngineRef(), ScaleRect(rect, ZoomFactor(zoom)));
}

void MQMultiPageText::FillHeaderFields(MQTelaText& copy, std::int32_t pageIndex)
{
    PlaceHeaderFields(copy, pageIndex, nullptr);
    copy.SetBackgroundColor(GetBackgroundColor());
}

void MQMultiPageText::PlaceHeaderFields(MQTelaText& copy, std::int32_t pageIndex, HeaderCopy* kept)
{
    if (kept != nullptr)
        kept->fields.clear();
    MQTextUpdateGuard update(&copy, false);
    std::int32_t offset = 0;
    for (;;) {
        const MQEmbeddedRef found = copy.FindEmbeddedRef(0, offset, kMQEmbedHeaderField);
        if (found.IsEmpty())
            break;
        const std::unique_ptr<MQHeaderDisplayObject> display = NewHeaderDisplayObject(found.GetValue());
        const std::string text = display->GetText(pageIndex);
        copy.InsertTextAt(text, MQRangeSpec(offset, offset + 2), true, 0);
        if (kept != nullptr)
            kept->fields.push_back(HeaderCopy::Field{found.GetValue(), offset, text});
        offset += static_cast<std::int32_t>(text.size());
    }
}

bool MQMultiPageText::RefillHeaderFields(HeaderCopy& kept, std::int32_t pageIndex)
{
    std::vector<std::string> texts;
    texts.reserve(kept.fields.size());
    for (const HeaderCopy::Field& field : kept.fields) {
        texts.push_back(NewHeaderDisplayObject(field.type)->GetText(pageIndex));
        // An empty field leaves no text to carry the next one's format.
        if (field.text.empty() || texts.back().empty())
            return false;
    }
    MQTextUpdateGuard update(kept.copy.get(), false);
    std::int32_t shift = 0;
    for (std::size_t i = 0; i < kept.fields.size(); ++i) {
        HeaderCopy::Field& field = kept.fields[i];
        field.offset += shift;
        if (texts[i] == field.text)
            continue;
        const auto length = static_cast<std::int32_t>(field.text.size());
        kept.copy->InsertTextAt(texts[i], MQRangeSpec(field.offset, field.offset + length), true, 0);
        shift += static_cast<std::int32_t>(texts[i].size()) - length;
        field.text = std::move(texts[i]);
    }
    return true;
}

std::unique_ptr<MQHeaderDisplayObject> MQMultiPageText::NewHeaderDisplayObject(std::int32_t fieldType)
{
    return std::make_unique<MQHeaderDisplayObject>(fieldType, *this);
}

// ---- Watermark

std::string MQMultiPageText::GetWatermarkText() const
{
    const MQTelaText& text = mWatermark->GetText();
    std::string bytes;
    for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
        bytes.push_back(static_cast<char>(text.CharAt(i)));
    return bytes;
}

void MQMultiPageText::SetWatermarkText(const std::string& text, bool notify)
{
    MQTelaText& watermark = mWatermark->GetText();
    watermark.InsertTextAt(text, MQRangeSpec(0, watermark.GetTextLength()), false, 0);
    if (notify)
        MQNotificationCenter::GetInstance().PostNotificationWithParameter(kMQWatermarkChanged, text);
}
