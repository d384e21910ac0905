// The engine's failure exception.
#include "TelaText/Engine/Base/TeFailure.h"

#include <cstdio>

// Formats the message once into a member buffer, so what() only returns a pointer, valid while the
// exception lives.
TeFailure::TeFailure(std::int32_t status, TeMemRef block) : mStatus(status), mBlock(block)
{
    std::snprintf(mText, sizeof mText, "engine failure %d", static_cast<int>(status));
}

TeFailure::~TeFailure() = default;

const char* TeFailure::what() const noexcept
{
    return mText;
}
