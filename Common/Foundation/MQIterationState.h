// The cursor of a directory walk inside one folder.
#pragma once

#include "Common/Foundation/MQDirectory.h"

#include <memory>

class MQIterationState {
public:
    explicit MQIterationState(MQDirectory directory);
    virtual ~MQIterationState();

    // Moves to the next entry; false when there is none.
    virtual bool Next() = 0;
    std::shared_ptr<MQFileSysObj> MakeCurrent();
    virtual std::shared_ptr<MQFileSysObj> MakeDirectory() = 0;
    virtual std::shared_ptr<MQFileSysObj> MakeFile() = 0;
    virtual bool IsDirectory() const = 0;
    // A symbolic link: shown like its target but never descended into.
    virtual bool IsLink() const { return false; }

    const MQDirectory& GetDirectory() const { return mDirectory; }

private:
    MQDirectory mDirectory;
};
