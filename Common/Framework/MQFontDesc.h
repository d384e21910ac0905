// A font description: a font spec with a validity flag for each part, so it
// can describe a partial change (make bold, set the size) or a whole font.
#pragma once

#include "Common/Framework/MQFontSpec.h"

#include <cstdint>

class MQFontDesc : public MQFontSpec {
public:
    // Every style bit.
    static constexpr uint32_t kAllStyles = 0x0FFFFFFF;

    // Default values, nothing valid.
    MQFontDesc();
    // Every part valid.
    explicit MQFontDesc(const MQFontSpec& spec);
    MQFontDesc(const MQFontDesc&) = default;
    MQFontDesc& operator=(const MQFontDesc&) = default;
    ~MQFontDesc() override;

    static MQFontDesc FromName(const std::string& name);
    static MQFontDesc FromSize(int32_t size);
    // Sets every style bit to the word.
    static MQFontDesc FromStyle(uint32_t style);
    // Switches the bits on and leaves the other bits out.
    static MQFontDesc FromStyleMask(uint32_t bits);
    // Switches the bits off and leaves the other bits out.
    static MQFontDesc ClearStyleMask(uint32_t bits);
    static MQFontDesc FromTextColor(const MQColor& color);
    static MQFontDesc FromBackgroundColor(const MQColor& color);
    static MQFontDesc FromCustomStyle(int32_t style);
    static MQFontDesc FromAdornmentStyle(int32_t style);

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    // Each setter also marks its part valid; SetStyle makes its bits the valid ones.
    void SetName(const std::string& name) override;
    void SetSize(int32_t size) override;
    void SetStyle(uint32_t style) override;
    void SetTextColor(const MQColor& color) override;
    void SetBackgroundColor(const MQColor& color) override;
    void SetCustomStyle(int32_t style) override;
    void SetAdornmentStyle(int32_t style) override;

    bool IsFontValid() const { return mFontValid; }
    void SetFontValid(bool valid) { mFontValid = valid; }
    bool IsSizeValid() const { return mSizeValid; }
    void SetSizeValid(bool valid) { mSizeValid = valid; }
    uint32_t GetValidStyles() const { return mValidStyles; }
    void SetValidStyles(uint32_t styles) { mValidStyles = styles; }
    bool IsTextColorValid() const { return mTextColorValid; }
    void SetTextColorValid(bool valid) { mTextColorValid = valid; }
    bool IsBackgroundColorValid() const { return mBackgroundColorValid; }
    void SetBackgroundColorValid(bool valid) { mBackgroundColorValid = valid; }
    bool IsCustomStyleValid() const { return mCustomStyleValid; }
    void SetCustomStyleValid(bool valid) { mCustomStyleValid = valid; }
    bool IsAdornmentStyleValid() const { return mAdornmentStyleValid; }
    void SetAdornmentStyleValid(bool valid) { mAdornmentStyleValid = valid; }

    void SetAllValid(bool valid);
    bool IsAnyValid() const;

    // The flags must agree, and so must every valid value; with any style
    // valid the whole style words are compared.
    friend bool operator==(const MQFontDesc& a, const MQFontDesc& b);
    friend bool operator!=(const MQFontDesc& a, const MQFontDesc& b) { return !(a == b); }

private:
    bool mFontValid = false;
    bool mSizeValid = false;
    uint32_t mValidStyles = 0;
    bool mTextColorValid = false;
    bool mBackgroundColorValid = false;
    bool mCustomStyleValid = false;
    bool mAdornmentStyleValid = false;
};
