// Print session holders.
#include "Common/Framework/MQPrintSession.h"

#include "Common/Framework/MQPrintFactory.h"
#include "Common/Framework/MQPrintSessionImp.h"
#include "Common/Framework/MQPrintSpec.h"

// Opens a session through the print factory; without a factory the holder stays empty and IsOpen
// answers false.
MQPrintSession::MQPrintSession(const MQPrintSpec& spec)
{
    if (MQPrintFactory* factory = MQPrintFactory::GetInstance())
        mImp = factory->NewPrintSession(spec);
}

MQPrintSession::~MQPrintSession() = default;
