// Raised by a document's reader when a stream is in none of the forms it
// knows.
#pragma once

#include "Common/Foundation/MQException.h"

class MQNotAMarrowquillFileException : public MQException {
public:
    // "File header indicates that this is not a Marrowquill file.", code 0.
    MQNotAMarrowquillFileException();
    ~MQNotAMarrowquillFileException() override;
};
