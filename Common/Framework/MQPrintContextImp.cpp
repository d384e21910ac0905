// Print context implementations.
#include "Common/Framework/MQPrintContextImp.h"

// Gives contexts without output of their own a successful finish and no failure.
MQPrintContextImp::~MQPrintContextImp() = default;

bool MQPrintContextImp::FinishOutput(bool) { return true; }

MQString MQPrintContextImp::GetFailure() const { return MQString(); }
