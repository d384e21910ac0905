/*
 * Turns the problems Xerces-C reports into a continue-or-stop answer, a count or a printed line.
 * The DOM handlers answer by return value, where false stops the work; the SAX handler can only
 * print and set a flag. Count and flag are never reset, so they cover the handler's whole life.
 */
#include "Common/XMLFormat/MQXercesXMLErrorHandlers.h"

#include "Common/XMLFormat/MQXercesTranscode.h"

#include <xercesc/dom/DOMError.hpp>
#include <xercesc/sax/SAXParseException.hpp>

#include <cstdio>
#include <string>

namespace MQXercesXMLErrorHandlers {

bool MQXMLParseErrorHandler::handleError(const xercesc::DOMError& error)
{
    if (error.getSeverity() == xercesc::DOMError::DOM_SEVERITY_WARNING)
        return true;
    // Fatal errors count too: a warning, an error and a fatal error leave 1 + 1 = 2.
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

void MQXMLLoggingErrorHandler::Log(const char* kind, const xercesc::SAXParseException& exception)
{
    const std::string message = MQXercesTranscode::FromXMLCh(exception.getMessage());
    std::printf("%s: parsing line %llu: %s\n", kind, static_cast<unsigned long long>(exception.getLineNumber()),
                message.c_str());
    // Redirected output is usually block-buffered; flushing gets each line out even if the process
    // dies later.
    std::fflush(stdout);
    mErrorSeen = true;
}

void MQXMLLoggingErrorHandler::warning(const xercesc::SAXParseException& exception) { Log("warning", exception); }

void MQXMLLoggingErrorHandler::error(const xercesc::SAXParseException& exception) { Log("error", exception); }

// Shares the "error" label, so the output does not tell fatal errors apart.
void MQXMLLoggingErrorHandler::fatalError(const xercesc::SAXParseException& exception) { Log("error", exception); }

} // namespace MQXercesXMLErrorHandlers
