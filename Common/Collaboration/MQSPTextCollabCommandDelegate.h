// The application's side of a session: only scripts can be shared. The
// replay of the control holder's edits joins it with the packet processing.
#pragma once

#include "Common/Collaboration/MQCollabController.h"

class MQSPTextCollabCommandDelegate : public MQCollabControllerDelegate {
public:
    bool IsDocumentSupported(MQCollabController& controller, const MQDocument* document) override;
};
