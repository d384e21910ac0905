// Exit statuses of MQZip and the error that carries one up to the command line.
#include "archive/MQZipError.h"

MQZipError::MQZipError(MQZipStatus status, const std::string& message)
    : std::runtime_error(message), mStatus(status)
{
}

MQZipError::~MQZipError() = default;
