// The per-folder cursor of a directory walk.
#include "Common/Foundation/MQIterationState.h"

MQIterationState::MQIterationState(MQDirectory directory) : mDirectory(std::move(directory)) {}
MQIterationState::~MQIterationState() = default;

std::shared_ptr<MQFileSysObj> MQIterationState::MakeCurrent()
{
    return IsDirectory() ? MakeDirectory() : MakeFile();
}
