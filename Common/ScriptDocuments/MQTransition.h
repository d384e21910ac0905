// A transition paragraph ("CUT TO:"): upper case, one part.
#pragma once

#include "Common/ScriptDocuments/MQTextElement.h"

#include <cstdint>
#include <string>

class MQTransition : public MQTextElement {
public:
    explicit MQTransition(const MQSPText& text);
    explicit MQTransition(const std::string& text);

    int GetPartAt(std::int32_t position) const override;
    int GetCompletionKind(std::int32_t position) const override;

    // Leading white space removed, trailing too with trim.
    static std::string ExtractTransition(const std::string& text, bool trim);
};
