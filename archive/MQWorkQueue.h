// A queue that hands work from one thread to another, bounded in items and
// in bytes so that memory stays flat however much passes through it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

template <typename T>
class MQWorkQueue {
public:
    MQWorkQueue(std::size_t maxItems, std::size_t maxBytes) : mMaxItems(maxItems), mMaxBytes(maxBytes) {}

    // Waits while the queue is full; false once it is cancelled.
    bool push(T item, std::size_t bytes)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mRoom.wait(lock, [&] { return mCancelled || (mItems.size() < mMaxItems && mBytes < mMaxBytes); });
        if (mCancelled)
            return false;
        mBytes += bytes;
        mItems.emplace_back(std::move(item), bytes);
        lock.unlock();
        mFilled.notify_one();
        return true;
    }

    // Waits for an item; nothing once cancelled, or once the input has
    // ended and every item is taken.
    std::optional<T> pop()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mFilled.wait(lock, [&] { return mCancelled || mEnded || !mItems.empty(); });
        if (mCancelled || mItems.empty())
            return std::nullopt;
        auto [item, bytes] = std::move(mItems.front());
        mItems.pop_front();
        mBytes -= bytes;
        lock.unlock();
        mRoom.notify_one();
        return std::move(item);
    }

    // No more items will come.
    void endInput()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEnded = true;
        mFilled.notify_all();
    }

    // Both sides stop: pushes fail, pops return nothing, items are dropped.
    void cancel()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mCancelled = true;
        mItems.clear();
        mBytes = 0;
        mFilled.notify_all();
        mRoom.notify_all();
    }

private:
    std::mutex mMutex;
    std::condition_variable mFilled;
    std::condition_variable mRoom;
    std::deque<std::pair<T, std::size_t>> mItems;
    std::size_t mMaxItems;
    std::size_t mMaxBytes;
    std::size_t mBytes = 0;
    bool mEnded = false;
    bool mCancelled = false;
};
