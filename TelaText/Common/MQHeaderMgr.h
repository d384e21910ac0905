// The header and footer of a multi-page text: two texts whose field
// placeholders become each page's own text when the page is drawn, whether
// each is shown (and on the first page), the number page labels start from,
// and the heights the texts take on a page.
#pragma once

#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Framework/MQColor.h"

#include <cstdint>
#include <memory>

class MQHeaderMgr : public MQStreamObject {
public:
    // The default header (page placeholder and ".", right-aligned from 90
    // to 522 points) and footer (one space, hidden).
    MQHeaderMgr();
    MQHeaderMgr(const MQHeaderMgr&) = delete;
    MQHeaderMgr& operator=(const MQHeaderMgr&) = delete;
    ~MQHeaderMgr() override;

    // Both texts, the four flags (16-bit each) and the page number offset.
    // Reading forgets the measured heights.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    // The texts themselves: editors change them in place.
    MQTelaText& GetHeaderText() { return mHeader; }
    MQTelaText& GetFooterText() { return mFooter; }
    const MQTelaText& GetHeaderText() const { return mHeader; }
    const MQTelaText& GetFooterText() const { return mFooter; }

    // A copy laid out in the page rectangle; the caller owns it.
    std::unique_ptr<MQTelaText> CreateHeaderText(const MQRect& pageRect) const;
    std::unique_ptr<MQTelaText> CreateFooterText(const MQRect& pageRect) const;

    // The height of the text laid out in the rectangle, each placeholder
    // counted as "XX". Measured again when the rectangle or the text
    // changed since the last time.
    std::int32_t GetHeaderHeight(const MQRect& pageRect);
    std::int32_t GetFooterHeight(const MQRect& pageRect);
    // Forgets both measured heights.
    void InvalidateHeights();

    void SetForegroundColor(const MQColor& color);
    void SetBackgroundColor(const MQColor& color);

    bool IsHeaderVisible() const { return mHeaderVisible; }
    void SetHeaderVisible(bool visible);
    bool IsFooterVisible() const { return mFooterVisible; }
    void SetFooterVisible(bool visible);
    bool IsHeaderOnFirstPage() const { return mHeaderOnFirstPage; }
    void SetHeaderOnFirstPage(bool shown) { mHeaderOnFirstPage = shown; }
    bool IsFooterOnFirstPage() const { return mFooterOnFirstPage; }
    void SetFooterOnFirstPage(bool shown) { mFooterOnFirstPage = shown; }
    // The label of page index i is i + offset + 1.
    std::int32_t GetPageNumberOffset() const { return mPageNumberOffset; }
    void SetPageNumberOffset(std::int32_t offset) { mPageNumberOffset = offset; }

protected:
    virtual void BuildDefaultHeader();
    virtual void BuildDefaultFooter();

private:
    // One measured height and what it was measured for.
    struct Measured {
        MQRect rect{0, 0, 0, 0};
        std::int32_t height = -1;
        std::int64_t changeCount = -1;
    };
    static std::int32_t MeasureHeight(const MQTelaText& text, const MQRect& pageRect, Measured& cache);
    // Steps 1, 2, 5 and 6 of both defaults around the content.
    template <typename Content> static void BuildDefault(MQTelaText& text, Content content);

    MQTelaText mHeader;
    MQTelaText mFooter;
    Measured mHeaderHeight;
    Measured mFooterHeight;
    bool mHeaderVisible = true;
    bool mFooterVisible = false;
    bool mHeaderOnFirstPage = false;
    bool mFooterOnFirstPage = true;
    std::int32_t mPageNumberOffset = 0;
};
