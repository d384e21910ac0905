// The nine paragraph styles of report output and their shared font. Only
// the font name is stored: the styles are rebuilt by every constructor.
#pragma once

#include "Common/Reports/MQReportElement.h"

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <string>
#include <vector>

class MQReportElementPrefs : public MQStreamObject {
public:
    // The report font family of a fresh object.
    static constexpr const char* kDefaultFontName = "Courier Marrowquill";
    // The indents every report style shares, from the text area's left edge.
    static std::int32_t ReportLeftIndent();
    static std::int32_t ReportRightIndent();

    MQReportElementPrefs();
    ~MQReportElementPrefs() override;

    // A copy of the first element of the kind; the default element (kind
    // 0) when none has it.
    MQReportElement GetElement(std::int32_t kind) const;
    const std::vector<MQReportElement>& GetElements() const { return mElements; }
    const std::string& GetFontName() const { return mFontName; }
    // A new name reaches every element's font; the same name changes nothing.
    void SetFontName(const std::string& name);

    // The font name as one string. Reading applies the stored name up to
    // its first zero byte; an empty or missing name keeps the font.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    std::vector<MQReportElement> mElements;
    std::string mFontName;
};
