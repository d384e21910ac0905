// One tab stop as the text objects exchange it.
#pragma once

#include <cstdint>

class MQTabStop {
public:
    // Kinds: 0 none (setting it removes the stop), 1 left, 2 centre, 3 right, 4 decimal.
    MQTabStop(int32_t position = 0, int32_t kind = 0, bool consistent = true)
        : mPosition(position), mKind(kind), mConsistent(consistent)
    {
    }

    // Points from the left edge of the text area.
    int32_t GetPosition() const { return mPosition; }
    void SetPosition(int32_t position) { mPosition = position; }
    int32_t GetKind() const { return mKind; }
    void SetKind(int32_t kind) { mKind = kind; }
    // When read from a text: set alike in every paragraph of the range.
    bool IsConsistent() const { return mConsistent; }
    void SetConsistent(bool consistent) { mConsistent = consistent; }

    bool operator==(const MQTabStop&) const = default;

private:
    int32_t mPosition;
    int32_t mKind;
    bool mConsistent;
};
