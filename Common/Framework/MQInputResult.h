// What the input dialog answers: the button and the text entered.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>

class MQInputResult {
public:
    enum Button : std::int32_t {
        kConfirmed = 0,
        kCancelled = 1,
    };

    MQInputResult() = default;
    MQInputResult(std::int32_t button, MQString text) : mButton(button), mText(std::move(text)) {}

    std::int32_t GetButton() const { return mButton; }
    const MQString& GetText() const { return mText; }
    // The text read as a decimal integer.
    int GetInt() const { return ReadInt(mText); }

    // atoi rules (leading blanks, an optional sign, digits up to the first
    // other character; 0 without digits), saturating where atoi would
    // overflow.
    static int ReadInt(const MQString& text);

private:
    std::int32_t mButton = kCancelled;
    MQString mText;
};
