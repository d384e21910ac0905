// The application's directory factory.
#include "Desktop/Shell/MCMarrowquillDirectoryFactory.h"

#include <memory>

// Makes this factory the process-wide one and hands over its ownership.
void MCMarrowquillDirectoryFactory::Install()
{
    MQDirectoryFactory::SetInstance(std::make_unique<MCMarrowquillDirectoryFactory>());
}
