// What a text stores beside its engine record: the text and invisibles
// colours, the page-fit flags, the line-adjustment setting and the spelling
// data. Header and footer texts store one each too.
#pragma once

#include "TelaText/Common/MQSpellCheckDocData.h"

#include "Common/Foundation/MQStreamObject.h"
#include "Common/Framework/MQColor.h"

#include <cstdint>

class MQTelaData : public MQStreamObject {
public:
    MQTelaData();

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    const MQColor& GetForegroundColor() const { return mForeground; }
    void SetForegroundColor(const MQColor& color) { mForeground = color; }
    const MQColor& GetInvisiblesColor() const { return mInvisibles; }
    void SetInvisiblesColor(const MQColor& color) { mInvisibles = color; }
    bool IsFitPageWidth() const { return mFitWidth; }
    void SetFitPageWidth(bool fit) { mFitWidth = fit; }
    bool IsCenterPage() const { return mCenter; }
    void SetCenterPage(bool center) { mCenter = center; }
    // How the line-adjustment hook tightens or loosens line bottoms; 1
    // keeps them as built. A copied text takes it over from its source.
    std::int32_t GetLineAdjustment() const { return mLineAdjustment; }
    void SetLineAdjustment(std::int32_t value) { mLineAdjustment = value; }
    bool GetExtraFlag() const { return mExtraFlag; }
    void SetExtraFlag(bool flag) { mExtraFlag = flag; }
    MQSpellCheckDocData& GetSpellCheckDocData() { return mSpellCheck; }
    const MQSpellCheckDocData& GetSpellCheckDocData() const { return mSpellCheck; }

private:
    MQColor mForeground;
    MQColor mInvisibles;
    bool mFitWidth = false;
    bool mCenter = false;
    std::int32_t mLineAdjustment = 1;
    bool mExtraFlag = false;
    MQSpellCheckDocData mSpellCheck;
};
