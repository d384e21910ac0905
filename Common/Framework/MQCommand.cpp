// The command holder.
#include "Common/Framework/MQCommand.h"

#include "Common/Framework/MQCommandImp.h"

// The shared pointer takes over the raw one, so wrapping the same pointer in a second command
// would delete it twice.
MQCommand::MQCommand(MQCommandImp* imp) : mImp(imp) {}

bool MQCommand::IsEnabled() const { return mImp && mImp->IsEnabled(); }
bool MQCommand::Execute() const { return mImp && mImp->Execute(); }
bool MQCommand::Update(const MQCommandUIObject& item) const { return mImp && mImp->Update(item); }
