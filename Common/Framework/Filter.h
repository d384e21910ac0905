// What the input dialog accepts. The plain filter accepts anything; derived
// filters judge the text an edit would leave.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <utility>

class Filter {
public:
    enum Kind : std::int32_t {
        kText = 0,
        kNumber = 1, // the input dialog shows its numeric field
    };
    // {first, end} character positions of the text an edit replaces.
    using Range = std::pair<std::int32_t, std::int32_t>;

    Filter();
    virtual ~Filter();

    std::int32_t GetKind() const { return mKind; }
    // -1 for no limit; carried for the caller, the dialog does not enforce it.
    std::int32_t GetMaxLength() const { return mMaxLength; }

    // Whether the current text with the range replaced by the replacement
    // is acceptable; the final flag is set when the user confirms.
    virtual bool Validate(const MQString& current, Range range, const MQString& replacement, bool final);

    // The current text with the range (clamped to the text) replaced.
    static MQString Apply(const MQString& current, Range range, const MQString& replacement);

protected:
    Filter(std::int32_t kind, std::int32_t maxLength);

private:
    std::int32_t mKind;
    std::int32_t mMaxLength;
};
