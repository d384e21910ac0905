// Vectors kept per thread from one use to the next for their room: a key's
// drawing would otherwise allocate the same lists again each time.
#pragma once

#include <vector>

// Slot tells apart the vectors of one type in use at once. A vector
// borrowed while its slot is out (a use within a use) starts with no room.
template <typename T, int Slot>
std::vector<T>& TeKeptVector()
{
    thread_local std::vector<T> kept;
    return kept;
}

template <int Slot, typename T>
void TeBorrowKept(std::vector<T>& into)
{
    into.swap(TeKeptVector<T, Slot>());
    into.clear();
}

template <int Slot, typename T>
void TeGiveBackKept(std::vector<T>& from)
{
    from.clear();
    TeKeptVector<T, Slot>().swap(from);
}

// A kept vector borrowed for a scope.
template <typename T, int Slot>
class TeScopedVector {
public:
    TeScopedVector() { TeBorrowKept<Slot>(mVector); }
    ~TeScopedVector() { TeGiveBackKept<Slot>(mVector); }
    TeScopedVector(const TeScopedVector&) = delete;
    TeScopedVector& operator=(const TeScopedVector&) = delete;
    std::vector<T>& operator*() { return mVector; }

private:
    std::vector<T> mVector;
};
