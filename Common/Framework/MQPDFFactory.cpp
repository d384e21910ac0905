// The PDF factory.
#include "Common/Framework/MQPDFFactory.h"

#include "Common/Framework/MQPrintContextImp.h"

MQPDFFactory::~MQPDFFactory() = default;
