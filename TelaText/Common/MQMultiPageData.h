// What a multi-page text stores of its pages: the header and footer, the
// four margins and whether pages are shown as sheets.
#pragma once

#include "TelaText/Common/MQHeaderMgr.h"

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>

class MQMultiPageData : public MQStreamObject {
public:
    MQMultiPageData() = default;
    MQMultiPageData(const MQMultiPageData&) = delete;
    MQMultiPageData& operator=(const MQMultiPageData&) = delete;

    // The sheets flag (16-bit), the header manager as a nested object, then
    // the top, bottom, header and footer margins.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    MQHeaderMgr& GetHeaderMgr() { return mHeaderMgr; }
    const MQHeaderMgr& GetHeaderMgr() const { return mHeaderMgr; }

    // Points.
    std::int32_t GetTopMargin() const { return mTopMargin; }
    void SetTopMargin(std::int32_t points) { mTopMargin = points; }
    std::int32_t GetBottomMargin() const { return mBottomMargin; }
    void SetBottomMargin(std::int32_t points) { mBottomMargin = points; }
    // From the page top to the header, and from the page bottom to the footer.
    std::int32_t GetHeaderMargin() const { return mHeaderMargin; }
    void SetHeaderMargin(std::int32_t points) { mHeaderMargin = points; }
    std::int32_t GetFooterMargin() const { return mFooterMargin; }
    void SetFooterMargin(std::int32_t points) { mFooterMargin = points; }
    bool ArePagesShownAsSheets() const { return mSheets; }
    void SetPagesShownAsSheets(bool sheets) { mSheets = sheets; }

private:
    MQHeaderMgr mHeaderMgr;
    std::int32_t mTopMargin = 72;
    std::int32_t mBottomMargin = 72;
    std::int32_t mHeaderMargin = 36;
    std::int32_t mFooterMargin = 36;
    bool mSheets = true;
};
