// The error handlers of parsing and serialising: nothing is shown to the
// user; the caller decides what a failure means.
#pragma once

#include <xercesc/dom/DOMErrorHandler.hpp>
#include <xercesc/dom/DOMLSResourceResolver.hpp>
#include <xercesc/sax/ErrorHandler.hpp>

#include <cstddef>

namespace MQXercesXMLErrorHandlers {

// Counts errors; a fatal one stops the parse.
class MQXMLParseErrorHandler : public xercesc::DOMErrorHandler {
public:
    bool handleError(const xercesc::DOMError& error) override;
    std::size_t GetErrorCount() const { return mErrors; }

private:
    std::size_t mErrors = 0;
};

// Continues on warnings and errors, stops on a fatal error, which the
// serialiser then reports as a failed write.
class MQXMLWriteErrorHandler : public xercesc::DOMErrorHandler {
public:
    bool handleError(const xercesc::DOMError& error) override;
};

// Resolves nothing: no external DTD, entity or schema is ever opened.
class MQXMLRefusingResolver : public xercesc::DOMLSResourceResolver {
public:
    xercesc::DOMLSInput* resolveResource(const XMLCh* resourceType, const XMLCh* namespaceUri,
                                         const XMLCh* publicId, const XMLCh* systemId,
                                         const XMLCh* baseUri) override;
};

// For validating: every warning and error as one line on standard output,
// "warning: parsing line N: message" or "error: parsing line N: message".
class MQXMLLoggingErrorHandler : public xercesc::ErrorHandler {
public:
    void warning(const xercesc::SAXParseException& exception) override;
    void error(const xercesc::SAXParseException& exception) override;
    void fatalError(const xercesc::SAXParseException& exception) override;
    void resetErrors() override {}
    bool GetErrorSeen() const { return mErrorSeen; }

private:
    void Log(const char* kind, const xercesc::SAXParseException& exception);

    bool mErrorSeen = false;
};

} // namespace MQXercesXMLErrorHandlers
