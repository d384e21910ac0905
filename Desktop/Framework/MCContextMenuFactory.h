// Makes the QMenu context menus.
#pragma once

#include "Common/Framework/MQContextMenuFactory.h"

class MCContextMenuFactory : public MQContextMenuFactory {
public:
    std::unique_ptr<MQContextMenuImp> NewContextMenuImp() override;

    static void Install();
};
