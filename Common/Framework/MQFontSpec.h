// A font: family, size, style bits, text and background colours and two
// words of further style. Saved inside documents and preferences.
#pragma once

#include "Common/Foundation/MQStreamObject.h"
#include "Common/Framework/MQColor.h"

#include <cstdint>
#include <string>

class MQString;

class MQFontSpec : public MQStreamObject {
public:
    // Style bits; further bits are the text engine's own styles.
    static constexpr uint32_t kBold = 0x1;
    static constexpr uint32_t kItalic = 0x2;
    static constexpr uint32_t kUnderline = 0x4;
    static constexpr uint32_t kDoubleUnderline = 0x80;
    static constexpr uint32_t kWordUnderline = 0x100;
    static constexpr uint32_t kDottedUnderline = 0x200;
    static constexpr uint32_t kStrikeout = 0x800;
    static constexpr uint32_t kSuperscript = 0x1000;
    static constexpr uint32_t kSubscript = 0x2000;
    static constexpr uint32_t kAllCaps = 0x8000;
    static constexpr uint32_t kAllLower = 0x10000;
    static constexpr uint32_t kSmallCaps = 0x20000;

    // The default family at 12 points, plain, black on white.
    MQFontSpec();
    MQFontSpec(const std::string& name, int32_t size, uint32_t style, const MQColor& textColor,
               const MQColor& backgroundColor, int32_t customStyle, int32_t adornmentStyle);
    MQFontSpec(const MQFontSpec&) = default;
    MQFontSpec& operator=(const MQFontSpec&) = default;
    ~MQFontSpec() override;

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    virtual void SetName(const std::string& name);
    virtual void SetSize(int32_t size);
    virtual void SetStyle(uint32_t style);
    virtual void SetTextColor(const MQColor& color);
    virtual void SetBackgroundColor(const MQColor& color);
    virtual void SetCustomStyle(int32_t style);
    virtual void SetAdornmentStyle(int32_t style);

    std::string GetName() const { return mName; }
    int32_t GetSize() const { return mSize; }
    uint32_t GetStyle() const { return mStyle; }
    MQColor GetTextColor() const { return mTextColor; }
    MQColor GetBackgroundColor() const { return mBackgroundColor; }
    int32_t GetCustomStyle() const { return mCustomStyle; }
    int32_t GetAdornmentStyle() const { return mAdornmentStyle; }
    // True when every bit of the mask is set.
    bool HasStyle(uint32_t mask) const { return (mStyle & mask) == mask; }

    friend bool operator==(const MQFontSpec& a, const MQFontSpec& b);

    // The application's default family; empty without an application object.
    static std::string DefaultFontName();
    // Stands for the system's interface font: "DefaultGuiFont", size -1.
    static const MQFontSpec& DefaultGuiFont();

protected:
    // The seven values in stream order, each under its key.
    void ReadValues(MQIStream& stream);
    void WriteValues(MQOStream& stream) const;

    std::string mName;
    int32_t mSize = 12;
    uint32_t mStyle = 0;
    MQColor mTextColor;
    MQColor mBackgroundColor;
    int32_t mCustomStyle = 0;
    int32_t mAdornmentStyle = 0;
};

// The family, a blank and the size, then ", " and the name of each style
// set (from the "Core" string list): "Courier 12, Bold, Italic".
MQString FontSpecDescription(const MQFontSpec& spec);
