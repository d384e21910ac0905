// Print managers.
#include "Common/Framework/MQPrintMgr.h"

MQPrintMgr::MQPrintMgr(const MQPrintSpec& spec, MQDocument* document)
    : mSpec(spec), mSession(std::make_unique<MQPrintSession>(spec)), mDocument(document)
{
}

MQPrintMgr::~MQPrintMgr() { mSession.reset(); }

bool MQPrintMgr::Print() { return Setup() && DoPrint(); }
