/*
 * Hands the bytes Xerces serialises to an MQOStream, which counts in int32_t, so a larger block
 * throws instead of being cut.
 */
#include "Common/XMLFormat/MQStreamFormatTarget.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQOStream.h"

#include <limits>

void MQStreamFormatTarget::writeChars(const XMLByte* const bytes, const XMLSize_t count, xercesc::XMLFormatter* const)
{
    if (count > XMLSize_t(std::numeric_limits<int32_t>::max()))
        throw MQException("The XML document is too large to write.");
    mOut.WriteBytes(bytes, int32_t(count));
}
