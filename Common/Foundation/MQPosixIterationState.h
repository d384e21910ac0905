// The listing of one folder on a POSIX file system, taken on the first Next.
#pragma once

#include "Common/Foundation/MQIterationState.h"

#include <string>
#include <vector>

class MQPosixIterationState : public MQIterationState {
public:
    explicit MQPosixIterationState(const MQDirectory& directory);

    bool Next() override;
    std::shared_ptr<MQFileSysObj> MakeDirectory() override;
    std::shared_ptr<MQFileSysObj> MakeFile() override;
    bool IsDirectory() const override;
    bool IsLink() const override;

private:
    std::string CurrentPath() const;

    std::vector<std::string> mNames; // native names
    std::size_t mNext = 0;
    bool mListed = false;
    bool mHasCurrent = false;
};
