// One QMenu implementation per pop-up.
#include "Desktop/Framework/MCContextMenuFactory.h"

#include "Desktop/Framework/MCContextMenuImp.h"

// Gives each pop-up an implementation of its own, so that no two share a chosen tag.
std::unique_ptr<MQContextMenuImp> MCContextMenuFactory::NewContextMenuImp()
{
    return std::make_unique<MCContextMenuImp>();
}

void MCContextMenuFactory::Install()
{
    SetInstance(std::make_unique<MCContextMenuFactory>());
}
