// Makes the split view's commands by number: what the active pane shows
// (script modes, index cards, outline, beat board), split, unsplit and swap.
// Every command is off while the split view's commands are disabled or the
// front document is shared in a running session.
#pragma once

#include "Common/Framework/MQCommand.h"
#include "Common/Framework/MQCommandID.h"

class MQSplitView;

class MQSplitViewCommandFactory {
public:
    MQSplitViewCommandFactory() = default;
    MQSplitViewCommandFactory(const MQSplitViewCommandFactory&) = delete;
    MQSplitViewCommandFactory& operator=(const MQSplitViewCommandFactory&) = delete;
    virtual ~MQSplitViewCommandFactory();

    // Empty for a number it does not know.
    virtual MQCommand MakeCommand(MQCommandID commandNumber, MQSplitView& view);
};
