// The report styles' defaults and their font.
#include "Common/Reports/MQReportElementPrefs.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQColor.h"

#include <algorithm>

namespace {

// Style bits of the report styles.
constexpr std::uint32_t kBold = 1;
constexpr std::uint32_t kItalic = 2;
constexpr std::uint32_t kUnderline = 4;
constexpr std::uint32_t kAllCaps = 0x8000;
constexpr std::int32_t kNoAlignment = -1;

struct Default {
    std::int32_t size;
    std::uint32_t style;
    std::int32_t alignment;
};
constexpr Default kDefaults[] = {
    {18, kAllCaps | kBold | kUnderline, 1}, // the report title
    // The body styles are left aligned: a style without an alignment
    // would keep the centred title's for the whole report.
    {14, kAllCaps | kBold | kItalic, 0},
    {12, kBold | kUnderline, 0},
    {12, kBold, 0},
    {12, kAllCaps | kBold, 0},
    {12, kAllCaps, 0},
    {12, 0, 0},
    {10, kAllCaps | kBold, 0}, // the page header
    {10, kAllCaps | kBold, 2}, // the page footer
};

} // namespace

std::int32_t MQReportElementPrefs::ReportLeftIndent()
{
    static const std::int32_t indent = InchesToPoints(1.0);
    return indent;
}

std::int32_t MQReportElementPrefs::ReportRightIndent()
{
    static const std::int32_t indent = InchesToPoints(7.5);
    return indent;
}

MQReportElementPrefs::MQReportElementPrefs() : mFontName(kDefaultFontName)
{
    std::int32_t kind = 1;
    for (const Default& d : kDefaults) {
        MQParagraphDesc paragraph;
        paragraph.SetLeftIndent(ReportLeftIndent());
        paragraph.SetRightIndent(ReportRightIndent());
        if (d.alignment != kNoAlignment)
            paragraph.SetAlignment(d.alignment);
        mElements.emplace_back(kind++, paragraph,
                               MQFontSpec(mFontName, d.size, d.style, MQColor::kBlack, MQColor::kWhite, 0, 0));
    }
}

MQReportElementPrefs::~MQReportElementPrefs() = default;

MQReportElement MQReportElementPrefs::GetElement(std::int32_t kind) const
{
    for (const MQReportElement& element : mElements) {
        if (element.GetKind() == kind)
            return element;
    }
    return MQReportElement();
}

void MQReportElementPrefs::SetFontName(const std::string& name)
{
    if (name == mFontName)
        return;
    mFontName = name;
    for (MQReportElement& element : mElements) {
        MQFontSpec font = element.GetFontSpec();
        font.SetName(name);
        element.SetFontSpec(font);
    }
}

void MQReportElementPrefs::Read(MQIStream& stream)
{
    MQString stored;
    stream.ReadMQString(stored);
    std::string name = stored.str();
    name.erase(std::min(name.find('\0'), name.size()));
    // A record cut short must not leave the styles without a font.
    if (!name.empty())
        SetFontName(name);
}

void MQReportElementPrefs::Write(MQOStream& stream) const { stream.WriteString(mFontName); }
