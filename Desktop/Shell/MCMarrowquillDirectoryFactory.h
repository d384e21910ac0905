// The application's directory factory: the free desktop's folders, with
// the two folders of other applications (which the desktop has none of)
// answered as none.
#pragma once

#include "Common/Foundation/MQPosixDirectoryFactory.h"

class MCMarrowquillDirectoryFactory : public MQPosixDirectoryFactory {
public:
    using MQPosixDirectoryFactory::MQPosixDirectoryFactory;

    MQDirectorySpecImp* NewFirstApplicationSpec() override { return nullptr; }
    MQDirectorySpecImp* NewSecondApplicationSpec() override { return nullptr; }

    // Installs a new factory over the main bundle's resources as the
    // process's.
    static void Install();
};
