// One locked page: where it starts in the text and the label it keeps.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <string>

class MQPageRun : public MQStreamObject {
public:
    MQPageRun() = default;
    // The form the legacy reader builds.
    MQPageRun(std::int32_t position, std::int32_t levelIndex, std::int32_t lockLevel, std::string pageNumber);
    MQPageRun(const MQPageRun&) = default;
    MQPageRun& operator=(const MQPageRun&) = default;
    ~MQPageRun() override;

    // Position, level index, lock level and label; the deleted count and
    // the creation revision live only in the XML form.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    // Ends the run vector in the binary form of a locked script.
    static MQPageRun Terminator();
    // Position, level, index and label equal the terminator's.
    bool IsTerminator() const;

    friend bool operator==(const MQPageRun& a, const MQPageRun& b)
    {
        return a.Position == b.Position && a.LockLevel == b.LockLevel && a.LevelIndex == b.LevelIndex &&
               a.PageNumber == b.PageNumber && a.RevisionIDAtPageCreation == b.RevisionIDAtPageCreation &&
               a.Deleted == b.Deleted;
    }

    // Text offset of the page start; -1 only while a merge runs.
    std::int32_t Position = 0;
    // 0 for the first lock, n + 1 for a page a later lock put after one of
    // level n.
    std::int32_t LockLevel = 0;
    // Level 0: the page number offset; deeper: the letter, 0 for A.
    std::int32_t LevelIndex = 0;
    // Computed once while empty, then kept: that is the lock.
    std::string PageNumber;
    std::int32_t RevisionIDAtPageCreation = -1;
    // Locked pages merged away behind this one.
    std::int32_t Deleted = 0;
};
