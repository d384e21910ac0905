// Serialised bytes straight into one of our output streams.
#pragma once

#include <xercesc/framework/XMLFormatter.hpp>

class MQOStream;

class MQStreamFormatTarget : public xercesc::XMLFormatTarget {
public:
    explicit MQStreamFormatTarget(MQOStream& out) : mOut(out) {}

    void writeChars(const XMLByte* const bytes, const XMLSize_t count, xercesc::XMLFormatter* const formatter) override;
    void flush() override {}

private:
    MQOStream& mOut;
};
