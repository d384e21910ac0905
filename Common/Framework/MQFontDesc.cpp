// Font descriptions: partial or whole fonts.
#include "Common/Framework/MQFontDesc.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamHelpers.h"
#include "Common/Foundation/MQString.h"

namespace {

// When the key is absent the value keeps what the caller had in it, and EndKey is called only for
// a key that was really opened.
void ReadKeyedBool(MQIStream& stream, const char* key, bool& value)
{
    if (stream.BeginKey(MQString(key))) {
        stream >> value;
        stream.EndKey();
    }
}

// The key text must stay identical to the one Read asks for, or the flag is passed over on
// reading.
void WriteKeyedBool(MQOStream& stream, const char* key, bool value)
{
    stream.BeginKey(MQString(key));
    stream << value;
    stream.EndKey();
}

} // namespace

MQFontDesc::MQFontDesc() = default;

MQFontDesc::MQFontDesc(const MQFontSpec& spec) : MQFontSpec(spec)
{
    SetAllValid(true);
}

MQFontDesc::~MQFontDesc() = default;

MQFontDesc MQFontDesc::FromName(const std::string& name)
{
    MQFontDesc desc;
    // The setter marks the name valid as well, so the result describes a change of name and
    // nothing else. The size, color, custom and adornment factories work the same way.
    desc.SetName(name);
    return desc;
}

MQFontDesc MQFontDesc::FromSize(int32_t size)
{
    MQFontDesc desc;
    desc.SetSize(size);
    return desc;
}

MQFontDesc MQFontDesc::FromStyle(uint32_t style)
{
    MQFontDesc desc;
    // Sets the fields directly because SetStyle would make only the given bits valid.
    // FromStyle(0x1) yields style 0x1 with valid bits 0x0FFFFFFF, so it also says that the other
    // bits are off.
    desc.mStyle = style;
    desc.mValidStyles = kAllStyles;
    return desc;
}

MQFontDesc MQFontDesc::FromStyleMask(uint32_t bits)
{
    MQFontDesc desc;
    desc.mStyle = bits;
    desc.mValidStyles = bits;
    return desc;
}

MQFontDesc MQFontDesc::ClearStyleMask(uint32_t bits)
{
    MQFontDesc desc;
    // A bit that is valid but zero in the style means "switch off". ClearStyleMask(0x2) gives
    // style 0 and valid bits 0x2, where FromStyleMask(0x2) has 0x2 in both.
    desc.mStyle = 0;
    desc.mValidStyles = bits;
    return desc;
}

MQFontDesc MQFontDesc::FromTextColor(const MQColor& color)
{
    MQFontDesc desc;
    desc.SetTextColor(color);
    return desc;
}

MQFontDesc MQFontDesc::FromBackgroundColor(const MQColor& color)
{
    MQFontDesc desc;
    desc.SetBackgroundColor(color);
    return desc;
}

MQFontDesc MQFontDesc::FromCustomStyle(int32_t style)
{
    MQFontDesc desc;
    desc.SetCustomStyle(style);
    return desc;
}

MQFontDesc MQFontDesc::FromAdornmentStyle(int32_t style)
{
    MQFontDesc desc;
    desc.SetAdornmentStyle(style);
    return desc;
}

void MQFontDesc::Read(MQIStream& stream)
{
    ReadValues(stream);
    ReadKeyedBool(stream, "FontValid", mFontValid);
    ReadKeyedBool(stream, "SizeValid", mSizeValid);
    // The mask passes through a signed integer because the helper takes one; kAllStyles,
    // 0x0FFFFFFF, fits without touching the sign bit.
    int32_t validStyles = static_cast<int32_t>(mValidStyles);
    ReadNamedInt(stream, "ValidStyles", &validStyles);
    mValidStyles = static_cast<uint32_t>(validStyles);
    ReadKeyedBool(stream, "TextColorValid", mTextColorValid);
    ReadKeyedBool(stream, "BackgroundColorValid", mBackgroundColorValid);
    ReadKeyedBool(stream, "CustomStyleValid", mCustomStyleValid);
    ReadKeyedBool(stream, "AdornmentStyleValid", mAdornmentStyleValid);
}

void MQFontDesc::Write(MQOStream& stream) const
{
    WriteValues(stream);
    WriteKeyedBool(stream, "FontValid", mFontValid);
    WriteKeyedBool(stream, "SizeValid", mSizeValid);
    const int32_t validStyles = static_cast<int32_t>(mValidStyles);
    WriteNamedInt(stream, "ValidStyles", &validStyles);
    WriteKeyedBool(stream, "TextColorValid", mTextColorValid);
    WriteKeyedBool(stream, "BackgroundColorValid", mBackgroundColorValid);
    WriteKeyedBool(stream, "CustomStyleValid", mCustomStyleValid);
    WriteKeyedBool(stream, "AdornmentStyleValid", mAdornmentStyleValid);
}

void MQFontDesc::SetName(const std::string& name)
{
    // The base class must be named here: a plain SetName would call this override again without
    // end. The same holds for the setters below.
    MQFontSpec::SetName(name);
    mFontValid = true;
}

void MQFontDesc::SetSize(int32_t size)
{
    MQFontSpec::SetSize(size);
    mSizeValid = true;
}

void MQFontDesc::SetStyle(uint32_t style)
{
    MQFontSpec::SetStyle(style);
    // Replaces the mask instead of adding to it. After SetStyle(0x1), SetStyle(0x4) leaves only
    // 0x4 valid, and SetStyle(0) leaves no style bit valid; ClearStyleMask is the way to describe
    // switching bits off.
    mValidStyles = style;
}

void MQFontDesc::SetTextColor(const MQColor& color)
{
    MQFontSpec::SetTextColor(color);
    mTextColorValid = true;
}

void MQFontDesc::SetBackgroundColor(const MQColor& color)
{
    MQFontSpec::SetBackgroundColor(color);
    mBackgroundColorValid = true;
}

void MQFontDesc::SetCustomStyle(int32_t style)
{
    MQFontSpec::SetCustomStyle(style);
    mCustomStyleValid = true;
}

void MQFontDesc::SetAdornmentStyle(int32_t style)
{
    MQFontSpec::SetAdornmentStyle(style);
    mAdornmentStyleValid = true;
}

void MQFontDesc::SetAllValid(bool valid)
{
    // Only the flags change. The values stay, so parts marked invalid here still hold their old
    // contents and can be made valid again.
    mFontValid = mSizeValid = mTextColorValid = mBackgroundColorValid = mCustomStyleValid =
        mAdornmentStyleValid = valid;
    mValidStyles = valid ? kAllStyles : 0;
}

bool MQFontDesc::IsAnyValid() const
{
    // The mask is tested, not the style word, so a description that only switches bits off counts
    // as valid too.
    return mFontValid || mSizeValid || mValidStyles != 0 || mTextColorValid || mBackgroundColorValid ||
           mCustomStyleValid || mAdornmentStyleValid;
}

bool operator==(const MQFontDesc& a, const MQFontDesc& b)
{
    // A part that is invalid on both sides counts as equal whatever its values: sizes 12 and 24 do
    // not matter while neither is valid. Valid on one side only is always a difference.
    auto part = [](bool validA, bool validB, bool valuesEqual) { return validA == validB && (!validA || valuesEqual); };
    // The style words are not masked before comparing: with valid bits 0x1 on both sides, styles
    // 0x1 and 0x3 still differ.
    return part(a.mFontValid, b.mFontValid, a.mName == b.mName) &&
           part(a.mSizeValid, b.mSizeValid, a.mSize == b.mSize) &&
           a.mValidStyles == b.mValidStyles && (a.mValidStyles == 0 || a.mStyle == b.mStyle) &&
           part(a.mTextColorValid, b.mTextColorValid, a.mTextColor == b.mTextColor) &&
           part(a.mBackgroundColorValid, b.mBackgroundColorValid, a.mBackgroundColor == b.mBackgroundColor) &&
           part(a.mCustomStyleValid, b.mCustomStyleValid, a.mCustomStyle == b.mCustomStyle) &&
           part(a.mAdornmentStyleValid, b.mAdornmentStyleValid, a.mAdornmentStyle == b.mAdornmentStyle);
}
