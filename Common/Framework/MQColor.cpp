// Colours: the standard values, the system selection colour and the stream form.
#include "Common/Framework/MQColor.h"

#include "Common/Foundation/MQStreamHelpers.h"
#include "Common/Foundation/MQString.h"

#include <utility>

namespace {

// The one table behind the standard getters. The selection source sits beside the colours, and
// Fill assigns the colours alone, so refilling keeps an installed source.
struct StandardColors {
    MQColor gray80, gray53, gray40, gray87, gray93, gray64, black, white, whiteAlt, selection, mediumBlue;
    std::function<MQColor()> selectionSource;
};

MQColor DefaultSelection()
{
    return MQColor::kLightenBlue;
}

// Calling an empty std::function throws, hence the test before the call.
MQColor AskSelection(const StandardColors& s)
{
    return s.selectionSource ? s.selectionSource() : DefaultSelection();
}

void Fill(StandardColors& s)
{
    // The fixed values are 8-bit levels times 257, which maps 255 to 65535: 204 gives 52428, or 80
    // percent.
    s.gray80 = MQColor(52428, 52428, 52428);
    s.gray53 = MQColor(34952, 34952, 34952);
    s.gray40 = MQColor(26214, 26214, 26214);
    s.gray87 = MQColor(56797, 56797, 56797);
    s.gray93 = MQColor(61166, 61166, 61166);
    s.gray64 = MQColor(42148, 42148, 42148);
    s.black = MQColor(0, 0, 0);
    s.white = MQColor(65535, 65535, 65535);
    s.whiteAlt = MQColor(65535, 65535, 65535);
    s.selection = AskSelection(s);
    s.mediumBlue = MQColor(16705, 26985, 43690);
}

StandardColors& Standard()
{
    // Filled on first use, so the getters need no prior InitStandardColors. The new table has no
    // source yet, so its selection starts as the light blue.
    static StandardColors colors = [] {
        StandardColors s;
        Fill(s);
        return s;
    }();
    return colors;
}

} // namespace

MQColor MQColor::FromUnitComponents(float red, float green, float blue)
{
    // Nothing is clamped: 0.5 gives 32767.5 and is cut to 32767, while 1.5 gives 98302, which
    // IsValid rejects.
    return MQColor(static_cast<int32_t>(red * 65535.0f), static_cast<int32_t>(green * 65535.0f),
                   static_cast<int32_t>(blue * 65535.0f));
}

MQColor MQColor::Gray80() { return Standard().gray80; }
MQColor MQColor::Gray53() { return Standard().gray53; }
MQColor MQColor::Gray40() { return Standard().gray40; }
MQColor MQColor::Gray87() { return Standard().gray87; }
MQColor MQColor::Gray93() { return Standard().gray93; }
MQColor MQColor::Gray64() { return Standard().gray64; }
MQColor MQColor::Black() { return Standard().black; }
MQColor MQColor::White() { return Standard().white; }
MQColor MQColor::WhiteAlt() { return Standard().whiteAlt; }
MQColor MQColor::MediumBlue() { return Standard().mediumBlue; }

MQColor MQColor::SelectedTextBackground()
{
    StandardColors& s = Standard();
    // Overwrites the stored selection with the fresh answer, so the value kept in the table is the
    // last one asked for.
    s.selection = AskSelection(s);
    return s.selection;
}

void MQColor::InitStandardColors()
{
    Fill(Standard());
}

void MQColor::SetSelectionColorSource(std::function<MQColor()> source)
{
    // Stores the source without calling it; the next SelectedTextBackground or InitStandardColors
    // does that. An empty function brings the light blue back.
    Standard().selectionSource = std::move(source);
}

void MQColor::Read(MQIStream& in)
{
    ReadNamedInt(in, "Red", &mRed);
    ReadNamedInt(in, "Green", &mGreen);
    ReadNamedInt(in, "Blue", &mBlue);
}

void MQColor::Write(MQOStream& out) const
{
    // These names must stay equal to those in Read, or a written component is not found again.
    WriteNamedInt(out, "Red", &mRed);
    WriteNamedInt(out, "Green", &mGreen);
    WriteNamedInt(out, "Blue", &mBlue);
}
