// Print specification implementations.
#include "Common/Framework/MQPrintSpecImp.h"

#include "Common/Framework/MQPrintContextImp.h"

MQPrintSpecImp::~MQPrintSpecImp() = default;

MQString MQPrintSpecImp::GetPageRangeText() { return mPageRangeText; }

void MQPrintSpecImp::SetPaperSize(double, double) {}
