/*
 * Holds one maker function for the whole process and creates collections through it; until
 * InstallMaker has run, MakeIfInstalled answers null and Make throws.
 */
#include "Common/Framework/MQAbstractUserDataCollection.h"

#include "Common/Foundation/MQException.h"

namespace {
MQAbstractUserDataCollection::Maker gMaker = nullptr;
}

void MQAbstractUserDataCollection::InstallMaker(Maker maker) { gMaker = maker; }

std::shared_ptr<MQAbstractUserDataCollection> MQAbstractUserDataCollection::MakeIfInstalled()
{
    return gMaker ? gMaker() : nullptr;
}

std::shared_ptr<MQAbstractUserDataCollection> MQAbstractUserDataCollection::Make()
{
    if (!gMaker)
        throw MQException("User data needs the XML format, which is not installed.");
    return gMaker();
}
