// A scene heading split into intro, location and time of day
// ("INT. HOUSE - DAY"), by the separators and the SmartType lists.
#pragma once

#include "Common/ScriptDocuments/MQTextElement.h"

#include <cstdint>
#include <string>

struct MQSmartTypeLists;

class MQSceneHeading : public MQTextElement {
public:
    // The paragraph at the selection, upper-cased, parsed by the text's lists.
    explicit MQSceneHeading(const MQSPText& text);
    // The given heading instead, parsed by the text's lists.
    MQSceneHeading(const MQSPText& text, const std::string& heading);
    MQSceneHeading(const std::string& heading, const MQSmartTypeLists& lists);

    bool IsAtNextPartStart(std::int32_t position) const override;
    int GetPartAt(std::int32_t position) const override;
    std::int32_t GetPartEnd(std::int32_t position, bool keepSpaces) const override;
    int GetCompletionKind(std::int32_t position) const override;

    std::string GetIntro() const;
    // Without leading white space.
    std::string GetLocation() const;
    std::string GetTimeOfDay() const;
    // What is left to type of the separator after the part the position
    // ends; empty outside the gaps between parts.
    std::string GetRemainingSeparator(std::int32_t position, const std::string& introSeparator,
                                      const std::string& timeSeparator) const;

    std::int32_t GetIntroEnd() const { return mIntroEnd; }
    std::int32_t GetLocationStart() const { return mLocationStart; }
    std::int32_t GetLocationEnd() const { return mLocationEnd; }
    std::int32_t GetTimeStart() const { return mTimeStart; }
    std::int32_t GetTimeEnd() const { return mTimeEnd; }

    // Rules for finished headings, used when lists are rebuilt from the
    // script and by reports; trim removes trailing white space. Letters and
    // digits are those of the Mac Roman tables.
    static std::string ExtractIntro(const std::string& text, bool trim);
    static std::string ExtractLocation(const std::string& text, bool trim);
    static std::string ExtractTimeOfDay(const std::string& text);

private:
    void Parse(const MQSmartTypeLists& lists);

    std::int32_t mIntroEnd = 0;
    std::int32_t mLocationStart = 0;
    std::int32_t mLocationEnd = 0;
    std::int32_t mTimeStart = 0;
    std::int32_t mTimeEnd = 0;
};
