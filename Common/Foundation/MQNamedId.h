// A string-resource id: a string list's name and an entry number from 0.
#pragma once

#include <cstdint>
#include <string>

class MQNamedId {
public:
    MQNamedId() = default;
    MQNamedId(std::string listName, int32_t number) : mListName(std::move(listName)), mNumber(number) {}

    const std::string& GetListName() const { return mListName; }
    int32_t GetNumber() const { return mNumber; }

    friend bool operator==(const MQNamedId&, const MQNamedId&) = default;

private:
    std::string mListName;
    int32_t mNumber = 0;
};
