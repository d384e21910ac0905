// A character cue split into the name, the extension and the automatic
// continued text ("JOHN (V.O.) (CONT'D)"), by the SmartType lists.
#pragma once

#include "Common/ScriptDocuments/MQTextElement.h"

#include <cstdint>
#include <string>

struct MQSmartTypeLists;

class MQCharacterElement : public MQTextElement {
public:
    // The paragraph at the selection, case kept, parsed by the text's lists
    // and its continued text.
    explicit MQCharacterElement(const MQSPText& text);
    MQCharacterElement(const std::string& cue, const MQSmartTypeLists& lists, const std::string& continuedText);

    bool IsAtNextPartStart(std::int32_t position) const override;
    int GetPartAt(std::int32_t position) const override;
    std::int32_t GetPartEnd(std::int32_t position, bool keepSpaces) const override;
    int GetCompletionKind(std::int32_t position) const override;

    // Trimmed, upper case.
    std::string GetName() const;
    // Trailing white space removed, upper case.
    std::string GetExtension() const;

    std::int32_t GetExtensionStart() const { return mExtensionStart; }
    std::int32_t GetExtensionEnd() const { return mExtensionEnd; }
    std::int32_t GetContinuedStart() const { return mContinuedStart; }
    std::int32_t GetContinuedEnd() const { return mContinuedEnd; }

    // Rules for finished cues: before the first "(" and from the last "(",
    // leading white space removed, trailing too with trim.
    static std::string StripExtension(const std::string& text, bool trim);
    static std::string ExtractExtension(const std::string& text, bool trim);

private:
    void Parse(const MQSmartTypeLists& lists, const std::string& continuedText);

    std::int32_t mExtensionStart = 0;
    std::int32_t mExtensionEnd = 0;
    std::int32_t mContinuedStart = 0;
    std::int32_t mContinuedEnd = 0;
};
