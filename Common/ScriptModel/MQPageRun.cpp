// Page runs of locked pages.
#include "Common/ScriptModel/MQPageRun.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

#include <utility>

// The index comes before the level here, the reverse of the member order; all three are plain
// integers, so a swapped call still compiles.
MQPageRun::MQPageRun(std::int32_t position, std::int32_t levelIndex, std::int32_t lockLevel, std::string pageNumber)
    : Position(position), LockLevel(lockLevel), LevelIndex(levelIndex), PageNumber(std::move(pageNumber))
{
}

MQPageRun::~MQPageRun() = default;

void MQPageRun::Read(MQIStream& stream)
{
    stream >> Position;
    stream >> LevelIndex;
    stream >> LockLevel;
    stream.ReadString(PageNumber);
}

void MQPageRun::Write(MQOStream& stream) const
{
    stream << Position;
    stream << LevelIndex;
    stream << LockLevel;
    stream.WriteString(PageNumber);
}

// IsTerminator compares these same four values, so both must change together. The revision id and
// deleted count stay out of the test because Read does not load them.
MQPageRun MQPageRun::Terminator()
{
    return MQPageRun(-555, -1, -1, std::string());
}

bool MQPageRun::IsTerminator() const
{
    return Position == -555 && LockLevel == -1 && LevelIndex == -1 && PageNumber.empty();
}
