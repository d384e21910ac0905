// Engine invariant failures.
#include "TelaText/Engine/Base/TeAssertion.h"

#include <string>

// Builds the what() text up front as file, line and condition, joined by colons.
TeAssertion::TeAssertion(const char* condition, const char* file, int line)
    : std::logic_error(std::string(file) + ":" + std::to_string(line) + ": " + condition)
{
}

TeAssertion::~TeAssertion() = default;
