// Makes the platform's pop-up menus.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <memory>

class MQContextMenuImp;

class MQContextMenuFactory : public MQAbstractSingleton<MQContextMenuFactory> {
public:
    MQContextMenuFactory() = default;
    ~MQContextMenuFactory() override;

    virtual std::unique_ptr<MQContextMenuImp> NewContextMenuImp() = 0;
};
