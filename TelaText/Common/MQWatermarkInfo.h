// A multi-page text's watermark settings: what the watermark says (its own
// text), how strongly and where it is drawn, an optional image and the
// names of the copies it is distributed to.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <memory>
#include <vector>

class MQTelaText;

class MQWatermarkInfo {
public:
    MQWatermarkInfo();
    MQWatermarkInfo(const MQWatermarkInfo&) = delete;
    MQWatermarkInfo& operator=(const MQWatermarkInfo&) = delete;
    ~MQWatermarkInfo();

    std::int32_t GetOpacity() const { return mOpacity; }
    void SetOpacity(std::int32_t opacity) { mOpacity = opacity; }
    MQString GetPosition() const { return mPosition; }
    void SetPosition(const MQString& position) { mPosition = position; }
    MQString GetImage() const { return mImage; }
    void SetImage(const MQString& image) { mImage = image; }
    std::int32_t GetImageHeight() const { return mImageHeight; }
    void SetImageHeight(std::int32_t height) { mImageHeight = height; }
    // The text itself, the same on every call.
    MQTelaText& GetText() const { return *mText; }
    std::vector<MQString> GetDistribution() const { return mDistribution; }
    void SetDistribution(const std::vector<MQString>& names) { mDistribution = names; }

private:
    std::unique_ptr<MQTelaText> mText;
    std::int32_t mOpacity = 70;
    MQString mPosition = "Diagonal Descending";
    MQString mImage;
    std::int32_t mImageHeight = 144;
    std::vector<MQString> mDistribution;
};
