#include "Common/XMLFormat/MQXercesXMLErrorHandlers.h"

#include <xercesc/dom/DOMError.hpp>

namespace MQXercesXMLErrorHandlers {

bool MQXMLParseErrorHandler::handleError(const xercesc::DOMError& error)
{
    if (error.getSeverity() == xercesc::DOMError::DOM_SEVERITY_WARNING)
        return true;
    ++mErrors;
    return error.getSeverity() != xercesc::DOMError::DOM_SEVERITY_FATAL_ERROR;
}

bool MQXMLWriteErrorHandler::handleError(const xercesc::DOMError& error)
{
    return error.getSeverity() != xercesc::DOMError::DOM_SEVERITY_FATAL_ERROR;
}

xercesc::DOMLSInput* MQXMLRefusingResolver::resolveResource(const XMLCh*, const XMLCh*, const XMLCh*,
                                                            const XMLCh*, const XMLCh*)
{
    return nullptr;
}

} // namespace MQXercesXMLErrorHandlers
