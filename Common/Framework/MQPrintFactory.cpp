// The print factory.
#include "Common/Framework/MQPrintFactory.h"

#include "Common/Framework/MQPrintAreaImp.h"
#include "Common/Framework/MQPrintSessionImp.h"
#include "Common/Framework/MQPrintSpec.h"

// Gives the abstract print factory its destructor; derived factories supply the products.
MQPrintFactory::~MQPrintFactory() = default;
