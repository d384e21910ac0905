// What a stream tells of a long read or write. The foundation shows
// nothing itself: the application installs the display that streams make
// for themselves, so that the stream layer never reaches up to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class MQStreamProgress {
public:
    enum class Direction { kReading, kWriting };
    using Factory = std::function<std::unique_ptr<MQStreamProgress>()>;

    virtual ~MQStreamProgress() = default;

    // The total is the number of bytes the operation expects to pass.
    virtual void Begin(Direction direction, std::int32_t total) = 0;
    // The stream's position, told before every read or write of bytes.
    virtual void Update(std::int32_t position) = 0;
    virtual void End() = 0;

    // An empty factory (the default) makes streams report to no one.
    static void SetFactory(Factory factory);
    // Null without a factory.
    static std::unique_ptr<MQStreamProgress> Make();
};
