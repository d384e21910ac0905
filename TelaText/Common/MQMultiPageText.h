// The text of a document laid out on pages: a paper (named, or a custom
// size), margins with the header and footer, three ways of showing the
// pages, the drawing of each page's frame, margins, header and footer,
// page labels and the watermark settings.
#pragma once

#include "TelaText/Common/MQMultiPageData.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Framework/MQColor.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class MQDrawingKeyImp;
class MQGraphics;
class MQHeaderDisplayObject;
class MQWatermarkInfo;

// A paper: its name and size in inches.
struct MQPaperSize {
    std::string name;
    double width = 0.0;
    double height = 0.0;
};

// "US Letter" (also the default) and "A4".
const std::vector<MQPaperSize>& GetNamedPaperSizes();
// The name a paper of a size outside the table is kept under.
inline constexpr const char* kMQCustomPaperName = "Custom";

// Posted with the new watermark text as parameter.
inline constexpr const char* kMQWatermarkChanged = "Watermark Changed";

class MQMultiPageText : public MQTelaText {
public:
    using PageLabelFormatter = std::function<std::string(int)>;
    using PageLabelParser = std::function<int(const std::string&)>;

    // Page layout on, the page hooks installed; the paper from the entry,
    // else the default paper (the printer's when it is within 7 points of a
    // named one, else US Letter).
    MQMultiPageText(MQUndoMgr* undoMgr, MQTextListener* listener, const MQPaperSize* paper = nullptr);
    ~MQMultiPageText() override;
    MQMultiPageText* AsMultiPageText() override { return this; }

    MQMultiPageData& GetMultiPageData() { return mData; }
    const MQMultiPageData& GetMultiPageData() const { return mData; }
    MQHeaderMgr& GetHeaderMgr() { return mData.GetHeaderMgr(); }

    // Page labels: page index i is labelled i + offset + 1.
    std::int32_t ParsePageNumber(const std::string& label) const override;
    std::string FormatPageNumber(std::int32_t pageIndex) const override;
    void SetPageLabelFormatter(PageLabelFormatter formatter, PageLabelParser parser);

    // After the caret scrolled into view the view goes on by half its
    // height the same way, so the caret is not left at the view's edge.
    void ScrolledFrom(const MQPoint& earlier) override;


    // The three ways of showing pages.
    virtual void ShowPages();
    virtual void ShowPageBreaks();
    virtual void HidePages();
    virtual bool ArePagesShownAsSheets() const { return mData.ArePagesShownAsSheets(); }

    // The paper. A size or name in the table takes that paper; another
    // size is kept as a custom paper, another name gives the default paper.
    void SetPageSize(double widthInches, double heightInches);
    void SetPageSizeByName(const std::string& name);
    const std::string& GetPageSizeName() const { return mPaper.name; }
    double GetPageWidth() const { return mPaper.width; }
    double GetPageHeight() const { return mPaper.height; }
    // The page origin with the paper's size in whole points.
    MQRect GetPageRectForPaper() const;
    // The page origin := the origin of the engine page area.
    virtual void RememberPageOrigin();

    // Margins: the larger of the margin and what the header (footer) needs.
    virtual std::int32_t GetTopMargin();
    virtual std::int32_t GetBottomMargin();
    // Both, for the page drawing that wants both: measured once.
    virtual std::pair<std::int32_t, std::int32_t> GetTopAndBottomMargins();
    void SetHeaderMargin(std::int32_t points) { mData.SetHeaderMargin(points); }
    // Heights of the visible header and footer on the current page area.
    std::pair<std::int32_t, std::int32_t> GetHeaderFooterHeights();
    MQRect GetHeaderRect();
    MQRect GetFooterRect();

    // Page drawing: the frame, the margins, the extras, the header and the
    // footer of one page; false when not in page layout.
    bool DrawPage(MQGraphics& graphics, std::int32_t pageIndex, const MQRect& pageRect, bool lastPage);
    // What DrawPage draws for the page on screen, as its drawing calls'
    // bytes (equal keys, equal pixels) and the rectangle they may ink;
    // false when not in page layout. With a clip, what it draws told that
    // it draws there alone. placed, when given, tells whether what it draws
    // there is decided by the page's place, the settings and where the
    // text's lines lie alone: no header, footer or mark (which tell of the
    // text) meets it, and the paper's colour does not follow the text.
    bool GetPageDrawingKey(std::int32_t pageIndex, const MQRect& pageRect, bool lastPage, std::string& key,
                           MQRect& inked, const MQRect* clip = nullptr, bool* placed = nullptr);
    // Only what GetPageDrawingKey tells in placed, for less than the key;
    // and in blank, when given, whether the drawing, placed, draws nothing
    // at all there (rows within the page's text area, clear of the frame
    // and the margins).
    bool IsPageDrawingPlaced(std::int32_t pageIndex, const MQRect& pageRect, const MQRect* clip, bool& placed,
                             bool lastPage = false, bool* blank = nullptr);
    // The last key told for a page, with the arguments it was told for:
    // what the view shows of the page's decorations when the drawing that
    // asked drew them by it; null when none was told.
    struct ToldPageKey {
        MQRect pageRect;
        bool lastPage = false;
        std::string key;
    };
    const ToldPageKey* FindToldPageKey(std::int32_t pageIndex) const;
    // Where a drawing of the whole view draws a page, as GetPageDrawingKey
    // takes it; false when the view does not decorate that page.
    bool GetPageInView(std::int32_t pageIndex, MQRect& pageRect, bool& lastPage) const;
    // Replaces every field placeholder of a page's header (footer) copy by
    // its text on that page.
    void FillHeaderFields(MQTelaText& copy, std::int32_t pageIndex);

    virtual MQColor GetPageColor(std::int32_t pageIndex) const;
    // Whether GetPageColor may tell of the text, a page's colour following
    // what the page holds.
    virtual bool PageColorsTellOfText() const { return false; }
    virtual MQColor GetPageFallbackColor(std::int32_t pageIndex) const;
    virtual bool IsPageFrameCustom() const { return false; }
    virtual bool IsPageFrameFilled() const { return false; }
    // What a field placeholder of that type shows; script texts make their own.
    virtual std::unique_ptr<MQHeaderDisplayObject> NewHeaderDisplayObject(std::int32_t fieldType);

    MQWatermarkInfo& GetWatermarkInfo() const { return *mWatermark; }
    std::string GetWatermarkText() const;
    void SetWatermarkText(const std::string& text, bool notify);

protected:
    virtual void PageSizeChanged() {}
    // Draws what a kind of text adds to its pages; answers whether any of it
    // was due within the graphics' clip (drawn or not).
    virtual bool DrawPageExtras(MQGraphics&, std::int32_t, const MQRect&) { return false; }
    // Whether DrawPageExtras would answer true, drawing nothing.
    virtual bool PageExtrasMeet(MQGraphics&, std::int32_t, const MQRect&) { return false; }

    void ReadOwnData(MQIStream& stream) override;
    void WriteOwnData(MQOStream& stream) const override;
    void DidRead() override;

private:
    void InstallPageHooks();
    void ApplyPaper(const MQPaperSize& paper);
    // Page view (sheets) or normal view (page breaks) over the paper.
    void ShowPagesAs(bool sheets);
    // DrawPage, with the frame told into frameKey (and its ink into
    // frameInk) by what it is drawn from instead of drawn when they are
    // given.
    bool DrawPageTellingFrame(MQGraphics& graphics, std::int32_t pageIndex, const MQRect& pageRect, bool lastPage,
                              std::string* frameKey, MQRect* frameInk, bool* placed);
    // The page's header and footer rectangles, and whether a drawing with
    // the graphics' clip meets each.
    struct HeaderAndFooter {
        MQRect header;
        MQRect footer;
        bool headerMet = false;
        bool footerMet = false;
    };
    HeaderAndFooter HeaderAndFooterMet(MQGraphics& graphics, const MQRect& pageRect);
    // The drawing a page's key is noted by, told it draws within clip (none:
    // the view).
    MQDrawingKeyImp* NewKeyDrawing(const MQRect* clip);
    // The rectangles and colours a page's frame is drawn from, at scale s.
    struct FrameLayout;
    FrameLayout FrameLayoutFor(std::int32_t pageIndex, const MQRect& pageRect, bool lastPage, double s);
    void DrawPageFrame(MQGraphics& graphics, std::int32_t pageIndex, const MQRect& pageRect, bool lastPage);
    // What the frame within the graphics' clip is drawn from, as bytes
    // (equal bytes, equal frames), and the rectangle it may ink; nothing
    // when it draws nothing there.
    void TellPageFrame(MQGraphics& graphics, std::int32_t pageIndex, const MQRect& pageRect, bool lastPage,
                       std::string& key, MQRect& inked);
    void FillMargins(MQGraphics& graphics, const MQRect& pageRect, const MQColor& color);
    // The header (footer) copy for the page, drawn in its rectangle.
    void DrawHeaderOrFooter(MQGraphics& graphics, std::int32_t pageIndex, const MQRect& rect, bool footer);
    // The area being drawn: the engine view area.
    MQRect GetSurfaceRect() const;
    struct HeaderCopy;
    // FillHeaderFields without the background, noting each field's place
    // and text in kept when given.
    void PlaceHeaderFields(MQTelaText& copy, std::int32_t pageIndex, HeaderCopy* kept);
    // The kept copy's fields turned to another page's texts; false when it
    // must be made again.
    bool RefillHeaderFields(HeaderCopy& kept, std::int32_t pageIndex);
    // The frame's desk (the band less the widened page) and ring (the
    // widened page less the page) for those rectangles, kept for the
    // pages last framed: a key draws each page in view several times.
    struct FrameRegions;
    const FrameRegions& FrameRegionsFor(const MQRect& band, const MQRect& widened, const MQRect& page);

    MQMultiPageData mData;
    MQPoint mPageOrigin{0, 0};
    PageLabelFormatter mFormatter;
    PageLabelParser mParser;
    MQPaperSize mPaper;
    std::unique_ptr<MQWatermarkInfo> mWatermark;
    std::map<std::int32_t, ToldPageKey> mToldPageKeys;
    // The header's and the footer's copy as last drawn: the next page only
    // changes its fields' texts (a copy costs a whole engine record).
    std::unique_ptr<HeaderCopy> mHeaderCopies[2];
    std::vector<std::unique_ptr<FrameRegions>> mFrameRegions;
};

// The default paper: the printer's paper when it is within 7 points of a
// named one in both directions, else US Letter.
MQPaperSize GetDefaultPaper();
