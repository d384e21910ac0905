// The default undo delegate.
#include "Common/Framework/MQUndoMgrDelegate.h"

// Every hook has a body that ignores its manager, so a derived delegate overrides only the ones it
// needs and vetoes by returning false.
MQUndoMgrDelegate::~MQUndoMgrDelegate() = default;

void MQUndoMgrDelegate::UndoGroupOpened(MQUndoMgr&, std::int32_t, bool) {}
void MQUndoMgrDelegate::UndoGroupClosed(MQUndoMgr&) {}
void MQUndoMgrDelegate::UndoObjectAdded(MQUndoMgr&) {}
void MQUndoMgrDelegate::WillUndo(MQUndoMgr&) {}
void MQUndoMgrDelegate::WillRedo(MQUndoMgr&) {}
bool MQUndoMgrDelegate::ShouldRedo(MQUndoMgr&) { return true; }
bool MQUndoMgrDelegate::ShouldUndo(MQUndoMgr&) { return true; }
