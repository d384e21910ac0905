// The installed maker of stream progress displays.
#include "Common/Foundation/MQStreamProgress.h"

#include <utility>

namespace {

// Keeps one process-wide factory in a function-local static, built on first use; SetFactory
// replaces it and Make calls it, giving null while it is empty.
MQStreamProgress::Factory& InstalledFactory()
{
    static MQStreamProgress::Factory factory;
    return factory;
}

} // namespace

void MQStreamProgress::SetFactory(Factory factory)
{
    InstalledFactory() = std::move(factory);
}

std::unique_ptr<MQStreamProgress> MQStreamProgress::Make()
{
    const Factory& factory = InstalledFactory();
    return factory ? factory() : nullptr;
}
