// Stream progress through the dialog factory's progress updater.
#include "Common/Framework/MQStreamProgressUpdater.h"

#include "Common/Framework/MQCoreStrings.h"

#include <memory>

namespace {

constexpr std::int32_t kReadingEntry = 38;
constexpr std::int32_t kWritingEntry = 39;

} // namespace

void MQStreamProgressUpdater::Begin(Direction direction, std::int32_t total)
{
    mUpdater.Begin(MQCoreStrings::Get(direction == Direction::kReading ? kReadingEntry : kWritingEntry), true, total,
                   false);
    mStarted = true;
    mStart = -1;
}

void MQStreamProgressUpdater::Update(std::int32_t position)
{
    // Positions count from where the operation began, so that a read
    // started past a file's header still runs from zero to its total.
    if (mStart < 0)
        mStart = position;
    mUpdater.SetProgress(position - mStart);
}

void MQStreamProgressUpdater::End()
{
    if (!mStarted)
        return;
    mStarted = false;
    mUpdater.End();
}

void MQStreamProgressUpdater::Install()
{
    MQStreamProgress::SetFactory([] { return std::make_unique<MQStreamProgressUpdater>(); });
}
