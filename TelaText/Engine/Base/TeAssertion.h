// A broken engine invariant (stale handle, lock count below zero, index out
// of a block): a programming error that no engine handler catches.
#pragma once

#include <stdexcept>

class TeAssertion : public std::logic_error {
public:
    TeAssertion(const char* condition, const char* file, int line);
    ~TeAssertion() override;
};

#define TE_ASSERT(cond)                                                                   \
    do {                                                                                  \
        if (!(cond))                                                                      \
            throw TeAssertion(#cond, __FILE__, __LINE__);                                 \
    } while (false)
