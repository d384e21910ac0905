// Font specs and their stream form.
#include "Common/Framework/MQFontSpec.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamHelpers.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQCoreStrings.h"
#include "Common/Framework/MQTaggedValue.h"

namespace {

// Reads a colour nested under its key. When BeginKey answers false the colour keeps its value and
// EndKey is not called, because it closes only a key that was opened.
void ReadKeyedColor(MQIStream& stream, const char* key, MQColor& color)
{
    if (stream.BeginKey(MQString(key))) {
        color.Read(stream);
        stream.EndKey();
    }
}

void WriteKeyedColor(MQOStream& stream, const char* key, const MQColor& color)
{
    stream.BeginKey(MQString(key));
    color.Write(stream);
    stream.EndKey();
}

// The styles a description names, in the order it names them, with their
// "Core" entries.
struct StyleName {
    uint32_t bit;
    int32_t entry;
};
// The order of the rows, not the value of the bits, sets the order in the description: style
// 0x8801 (bold, strikeout, all capitals) gives entries 1, 8 and 7.
constexpr StyleName kStyleNames[] = {
    {MQFontSpec::kBold, 1},          {MQFontSpec::kItalic, 2},         {MQFontSpec::kUnderline, 3},
    {MQFontSpec::kAllCaps, 8},       {MQFontSpec::kStrikeout, 7},      {MQFontSpec::kDoubleUnderline, 4},
    {MQFontSpec::kWordUnderline, 5}, {MQFontSpec::kDottedUnderline, 6}, {MQFontSpec::kSuperscript, 11},
    {MQFontSpec::kSubscript, 12},    {MQFontSpec::kAllLower, 9},       {MQFontSpec::kSmallCaps, 10},
};

} // namespace

// The family is asked for at the moment of construction, so a spec made before the application
// object exists has an empty name, and a later change of the default does not reach it.
MQFontSpec::MQFontSpec()
    : MQFontSpec(DefaultFontName(), 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0)
{
}

MQFontSpec::MQFontSpec(const std::string& name, int32_t size, uint32_t style, const MQColor& textColor,
                       const MQColor& backgroundColor, int32_t customStyle, int32_t adornmentStyle)
    : mName(name), mSize(size), mStyle(style), mTextColor(textColor), mBackgroundColor(backgroundColor),
      mCustomStyle(customStyle), mAdornmentStyle(adornmentStyle)
{
}

MQFontSpec::~MQFontSpec() = default;

void MQFontSpec::ReadValues(MQIStream& stream)
{
    ReadTaggedValue(stream, {"Name", &mName});
    ReadNamedInt(stream, "Size", &mSize);
    // The integer helper works on a signed value, so the bits pass through an int32_t. It starts
    // as the current style, so a read that stores nothing leaves mStyle unchanged. The top bit
    // survives the trip: 0x80000000 is written as -2147483648 and converts back to the same bits.
    int32_t style = static_cast<int32_t>(mStyle);
    ReadNamedInt(stream, "Style", &style);
    mStyle = static_cast<uint32_t>(style);
    ReadKeyedColor(stream, "TextColor", mTextColor);
    ReadKeyedColor(stream, "BackgroundColor", mBackgroundColor);
    ReadNamedInt(stream, "CustomStyle", &mCustomStyle);
    ReadNamedInt(stream, "AdornmentStyle", &mAdornmentStyle);
}

// Keys and order mirror ReadValues; a value added to one must be added to the other.
void MQFontSpec::WriteValues(MQOStream& stream) const
{
    WriteTaggedValue(stream, {"Name", &mName});
    WriteNamedInt(stream, "Size", &mSize);
    const int32_t style = static_cast<int32_t>(mStyle);
    WriteNamedInt(stream, "Style", &style);
    WriteKeyedColor(stream, "TextColor", mTextColor);
    WriteKeyedColor(stream, "BackgroundColor", mBackgroundColor);
    WriteNamedInt(stream, "CustomStyle", &mCustomStyle);
    WriteNamedInt(stream, "AdornmentStyle", &mAdornmentStyle);
}

// The work sits in the non-virtual ReadValues, so a derived class that overrides Read can still
// take in the seven base values and add its own.
void MQFontSpec::Read(MQIStream& stream)
{
    ReadValues(stream);
}

void MQFontSpec::Write(MQOStream& stream) const
{
    WriteValues(stream);
}

void MQFontSpec::SetName(const std::string& name)
{
    mName = name;
}

void MQFontSpec::SetSize(int32_t size)
{
    mSize = size;
}

void MQFontSpec::SetStyle(uint32_t style)
{
    mStyle = style;
}

void MQFontSpec::SetTextColor(const MQColor& color)
{
    mTextColor = color;
}

void MQFontSpec::SetBackgroundColor(const MQColor& color)
{
    mBackgroundColor = color;
}

void MQFontSpec::SetCustomStyle(int32_t style)
{
    mCustomStyle = style;
}

void MQFontSpec::SetAdornmentStyle(int32_t style)
{
    mAdornmentStyle = style;
}

bool operator==(const MQFontSpec& a, const MQFontSpec& b)
{
    // Size is tested first, so specs of different sizes are told apart without comparing strings.
    // A difference in any one field, even the background colour, makes two specs unequal.
    return a.mSize == b.mSize && a.mName == b.mName && a.mStyle == b.mStyle && a.mTextColor == b.mTextColor &&
           a.mBackgroundColor == b.mBackgroundColor && a.mCustomStyle == b.mCustomStyle &&
           a.mAdornmentStyle == b.mAdornmentStyle;
}

std::string MQFontSpec::DefaultFontName()
{
    MQApp* app = MQApp::Instance();
    return app ? app->GetDefaultFontName().str() : std::string();
}

const MQFontSpec& MQFontSpec::DefaultGuiFont()
{
    // Built on the first call and shared by reference afterwards. The full constructor is used, so
    // no application object is needed for the name.
    static const MQFontSpec spec("DefaultGuiFont", -1, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    return spec;
}

MQString FontSpecDescription(const MQFontSpec& spec)
{
    MQString text(spec.GetName() + " " + std::to_string(spec.GetSize()));
    for (const StyleName& style : kStyleNames) {
        // Style bits without a row in the table go unnamed.
        if (spec.HasStyle(style.bit))
            text += ", " + MQCoreStrings::Get(style.entry);
    }
    return text;
}
