// A column definition of the cast and character tables: a name, a value and a text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

class MQNamedValue {
public:
    MQNamedValue(std::string name, int32_t value, std::string text)
        : mName(std::move(name)), mValue(value), mText(std::move(text))
    {
    }

    const std::string& GetName() const { return mName; }
    int32_t GetValue() const { return mValue; }
    const std::string& GetText() const { return mText; }

    friend bool operator==(const MQNamedValue&, const MQNamedValue&) = default;

private:
    std::string mName;
    int32_t mValue = 0;
    std::string mText;
};
