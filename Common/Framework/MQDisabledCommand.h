// The command of an id that a context does not handle: its item is disabled.
#pragma once

#include "Common/Framework/MQCommandImp.h"

class MQDisabledCommand : public MQCommandImp {
public:
    ~MQDisabledCommand() override;

    // Reports success without doing anything.
    bool Execute() override { return true; }
    // Disables the item.
    bool Update(const MQCommandUIObject& item) override;
    // IsEnabled keeps the base answer, true: context menus rely on Update.
};
