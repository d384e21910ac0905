// The engine's failure: a numeric status code and the failing block,
// unwinding to the innermost failure frame. Deliberately not an MQException.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>
#include <exception>

class TeFailure : public std::exception {
public:
    explicit TeFailure(std::int32_t status, TeMemRef block = kTeNoBlock);
    ~TeFailure() override;

    std::int32_t Status() const { return mStatus; }
    TeMemRef Block() const { return mBlock; }
    const char* what() const noexcept override;

private:
    std::int32_t mStatus = 0;
    TeMemRef mBlock = kTeNoBlock;
    char mText[32] = {};
};
