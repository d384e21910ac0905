// The not-a-Marrowquill-file exception.
#include "Common/Framework/MQNotAMarrowquillFileException.h"

// Takes no arguments: the text and the code are fixed, so each instance says the same.
MQNotAMarrowquillFileException::MQNotAMarrowquillFileException()
    : MQException("File header indicates that this is not a Marrowquill file.", 0)
{
}

MQNotAMarrowquillFileException::~MQNotAMarrowquillFileException() = default;
