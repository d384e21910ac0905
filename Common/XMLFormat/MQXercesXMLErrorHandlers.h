// The error handlers of parsing and serialising: nothing is shown to the
// user; the caller decides what a failure means.
#pragma once

#include <xercesc/dom/DOMErrorHandler.hpp>
#include <xercesc/dom/DOMLSResourceResolver.hpp>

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

} // namespace MQXercesXMLErrorHandlers
