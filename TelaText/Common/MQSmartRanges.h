// A set of text ranges that streams itself: a flag, the count and each
// (start, end), in the order held. Empty ranges are dropped on every change.
#pragma once

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObject.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

template <class R>
class MQSmartRanges : public std::vector<R>, public MQStreamObject {
public:
    MQSmartRanges() = default;
    explicit MQSmartRanges(const std::vector<R>& ranges) : std::vector<R>(ranges) {}
    ~MQSmartRanges() override = default;

    void Write(MQOStream& stream) const override
    {
        stream << mSetFlag << static_cast<int>(this->size());
        for (const R& range : *this)
            stream << static_cast<int>(range.start) << static_cast<int>(range.end);
    }
    // A count that the bytes left cannot hold raises "Corrupted file" and
    // leaves the set as it was: sets come from files and the clipboard.
    void Read(MQIStream& stream) override
    {
        bool flag = false;
        int count = 0;
        stream >> flag >> count;
        std::vector<R> ranges;
        if (count > 0) {
            stream.CheckCount(count, 8);
            ranges.reserve(static_cast<std::size_t>(count));
        }
        for (int i = 0; i < count; ++i) {
            int start = 0;
            int end = 0;
            stream >> start >> end;
            ranges.push_back(R{start, end});
        }
        static_cast<std::vector<R>&>(*this) = std::move(ranges);
        mSetFlag = flag;
    }

    // Inserts after every range that starts at or before the new one.
    void AddRange(const R& range)
    {
        const auto at = std::upper_bound(this->begin(), this->end(), range,
                                         [](const R& a, const R& b) { return a.start < b.start; });
        this->insert(at, range);
        Normalize();
    }
    virtual void Normalize() { RemoveEmptyRanges(); }
    virtual void RemoveEmptyRanges()
    {
        this->erase(std::remove_if(this->begin(), this->end(), [](const R& r) { return !(r.start < r.end); }),
                    this->end());
    }

    bool GetSetFlag() const { return mSetFlag; }
    void SetSetFlag(bool flag) { mSetFlag = flag; }

private:
    bool mSetFlag = false;
};
