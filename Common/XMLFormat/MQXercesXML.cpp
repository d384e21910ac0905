#include "Common/XMLFormat/MQXercesXML.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/XMLFormat/MQStreamFormatTarget.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/XMLFormat/MQXercesTranscode.h"
#include "Common/XMLFormat/MQXercesXMLErrorHandlers.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUniDefs.hpp>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

using namespace xercesc;

namespace {

std::u16string Name(const std::string& name) { return MQXercesTranscode::ToXMLCh(name, false); }

std::u16string Value(const MQString& value) { return MQXercesTranscode::ToXMLCh(value.str(), true); }

bool NameIs(const DOMNode* node, const std::u16string& name)
{
    return node && XMLString::equals(node->getNodeName(), name.c_str());
}

// The nearest sibling with the name, following or preceding; null when none.
DOMNode* SiblingNamed(const DOMNode* from, const std::u16string& name, bool following)
{
    for (DOMNode* node = following ? from->getNextSibling() : from->getPreviousSibling(); node;
         node = following ? node->getNextSibling() : node->getPreviousSibling())
        if (NameIs(node, name))
            return node;
    return nullptr;
}

// Library failures become our exception family, with a readable message.
[[noreturn]] void Rethrow(const char* what)
{
    try {
        throw;
    } catch (const DOMException& e) {
        throw MQException(std::string(what) + ": " + MQXercesTranscode::FromXMLCh(e.getMessage()));
    } catch (const XMLException& e) {
        throw MQException(std::string(what) + ": " + MQXercesTranscode::FromXMLCh(e.getMessage()));
    } catch (const OutOfMemoryException&) {
        throw MQException(std::string(what) + ": out of memory");
    }
}

// Depth and node count of the parsed tree, iteratively: hostile input must
// not be able to exhaust the stack here or in later recursive walks.
bool WithinLimits(const DOMDocument* document)
{
    std::size_t nodes = 0;
    int depth = 1; // the root element's level
    const DOMNode* node = document->getFirstChild();
    while (node) {
        if (++nodes > MQXercesXML::kMaxNodes)
            return false;
        if (const DOMNode* child = node->getFirstChild()) {
            if (++depth > MQXercesXML::kMaxDepth)
                return false;
            node = child;
            continue;
        }
        while (node && !node->getNextSibling()) {
            node = node->getParentNode();
            if (node == document)
                return true;
            --depth;
        }
        if (node)
            node = node->getNextSibling();
    }
    return true;
}

} // namespace

MQXercesXML::MQXercesXML()
{
    static const XMLCh kCore[] = {chLatin_C, chLatin_o, chLatin_r, chLatin_e, chNull};
    mImplementation = DOMImplementationRegistry::getDOMImplementation(kCore);
    if (!mImplementation)
        throw MQException("The XML library has no DOM implementation.");
}

MQXercesXML::~MQXercesXML() { ReleaseDocument(); }

void MQXercesXML::ReleaseDocument()
{
    if (mDocument)
        mDocument->release();
    mDocument = nullptr;
    mCurrent = nullptr;
}

DOMNode* MQXercesXML::CurrentElement() const
{
    return mCurrent && mCurrent->getNodeType() == DOMNode::ELEMENT_NODE ? mCurrent : nullptr;
}

void MQXercesXML::CreateDocument(const std::string& rootName)
{
    ReleaseDocument();
    try {
        mDocument = mImplementation->createDocument(nullptr, Name(rootName).c_str(), nullptr);
    } catch (...) {
        Rethrow("Cannot create the XML document");
    }
    mCurrent = mDocument->getDocumentElement();
}

void MQXercesXML::Serialise(XMLFormatTarget& target)
{
    if (!mDocument)
        throw MQException("There is no XML document to write.");
    MQXercesXMLErrorHandlers::MQXMLWriteErrorHandler handler;
    DOMLSSerializer* writer = static_cast<DOMImplementationLS*>(mImplementation)->createLSSerializer();
    DOMLSOutput* output = static_cast<DOMImplementationLS*>(mImplementation)->createLSOutput();
    bool written = false;
    try {
        DOMConfiguration* config = writer->getDomConfig();
        if (config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true))
            config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
        config->setParameter(XMLUni::fgDOMErrorHandler, &handler);
        output->setByteStream(&target);
        written = writer->write(mDocument, output);
    } catch (const MQException&) {
        output->release();
        writer->release();
        throw;
    } catch (...) {
        output->release();
        writer->release();
        Rethrow("Cannot write the XML document");
    }
    output->release();
    writer->release();
    if (!written)
        throw MQException("The XML document could not be written.");
}

void MQXercesXML::SaveBuffered(MQOStream& out)
{
    MemBufFormatTarget buffer(1023);
    Serialise(buffer);
    out.Seek(0);
    out.WriteBytes(buffer.getRawBuffer(), int32_t(buffer.getLen()));
}

void MQXercesXML::SaveToStream(MQOStream& out)
{
    out.Seek(0);
    AppendToStream(out);
}

void MQXercesXML::AppendToStream(MQOStream& out)
{
    MQStreamFormatTarget target(out);
    Serialise(target);
}

void MQXercesXML::AddChildElement(const std::string& name)
{
    if (!mDocument || !mCurrent)
        throw MQException("There is no XML document to add \"" + name + "\" to.");
    try {
        DOMElement* element = mDocument->createElement(Name(name).c_str());
        mCurrent = mCurrent->appendChild(element);
    } catch (...) {
        Rethrow("Cannot add the XML element");
    }
}

void MQXercesXML::AddText(const MQString& text)
{
    if (!mDocument || !mCurrent)
        throw MQException("There is no XML document to add text to.");
    try {
        mCurrent->appendChild(mDocument->createTextNode(Value(text).c_str()));
    } catch (...) {
        Rethrow("Cannot add the XML text");
    }
}

void MQXercesXML::SetAttribute(const std::string& name, const MQString& value)
{
    if (DOMNode* element = CurrentElement()) {
        try {
            static_cast<DOMElement*>(element)->setAttribute(Name(name).c_str(), Value(value).c_str());
        } catch (...) {
            Rethrow("Cannot set the XML attribute");
        }
    }
}

void MQXercesXML::SetIntAttribute(const std::string& name, int value)
{
    SetAttribute(name, MQString(std::to_string(value)));
}

void MQXercesXML::SetLongAttribute(const std::string& name, long value)
{
    SetAttribute(name, MQString(std::to_string(value)));
}

MQXMLNodeHandle MQXercesXML::GoToParent()
{
    if (!mCurrent || !mCurrent->getParentNode())
        return nullptr;
    mCurrent = mCurrent->getParentNode();
    return mCurrent;
}

bool MQXercesXML::HasParent() const { return mCurrent && mCurrent->getParentNode(); }

MQXMLNodeHandle MQXercesXML::GetCurrentNode() const { return mCurrent; }

MQXMLNodeHandle MQXercesXML::SetCurrentNode(MQXMLNodeHandle node)
{
    mCurrent = static_cast<DOMNode*>(node);
    return mCurrent;
}

void MQXercesXML::RemoveAttribute(const std::string& name)
{
    if (DOMNode* element = CurrentElement()) {
        try {
            static_cast<DOMElement*>(element)->removeAttribute(Name(name).c_str());
        } catch (...) {
            Rethrow("Cannot remove the XML attribute");
        }
    }
}

bool MQXercesXML::Parse(const MQMemObject& bytes)
{
    return ParseBytes(bytes.GetDataConst(), std::size_t(bytes.GetLength()));
}

bool MQXercesXML::ParseBytes(const char* bytes, std::size_t length)
{
    ReleaseDocument();
    if (!bytes || length == 0 || length > kMaxInputBytes)
        return false;
    // The native format never has a document type; refusing it outright keeps
    // entity declarations, external subsets and their fetching out of reach.
    static constexpr std::string_view kDoctype = "<!DOCTYPE";
    if (std::string_view(bytes, length).find(kDoctype) != std::string_view::npos)
        return false;

    MQXercesXMLErrorHandlers::MQXMLParseErrorHandler errors;
    MQXercesXMLErrorHandlers::MQXMLRefusingResolver resolver;
    SecurityManager security;
    security.setEntityExpansionLimit(100);

    DOMLSParser* parser = static_cast<DOMImplementationLS*>(mImplementation)
                              ->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr);
    DOMDocument* document = nullptr;
    try {
        DOMConfiguration* config = parser->getDomConfig();
        config->setParameter(XMLUni::fgDOMValidate, false);
        config->setParameter(XMLUni::fgDOMValidateIfSchema, false);
        config->setParameter(XMLUni::fgDOMNamespaces, false);
        config->setParameter(XMLUni::fgXercesSchema, false);
        config->setParameter(XMLUni::fgXercesSchemaFullChecking, false);
        config->setParameter(XMLUni::fgDOMEntities, true);
        config->setParameter(XMLUni::fgXercesLoadExternalDTD, false);
        config->setParameter(XMLUni::fgXercesDisableDefaultEntityResolution, true);
        // Also catches a document type in an encoding the byte check cannot see.
        config->setParameter(XMLUni::fgDOMDisallowDoctype, true);
        config->setParameter(XMLUni::fgXercesSecurityManager, &security);
        config->setParameter(XMLUni::fgDOMResourceResolver, &resolver);
        config->setParameter(XMLUni::fgDOMErrorHandler, &errors);
        config->setParameter(XMLUni::fgXercesUserAdoptsDOMDocument, true);

        static const XMLCh kSystemId[] = u"MQXMLStream";
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes), XMLSize_t(length), kSystemId, false);
        Wrapper4InputSource input(&source, false);
        document = parser->parse(&input);
    } catch (...) {
        // Malformed input fails the parse; nothing is reported.
        if (document)
            document->release();
        document = nullptr;
    }
    parser->release();

    if (document && (errors.GetErrorCount() != 0 || !document->getDocumentElement() || !WithinLimits(document))) {
        document->release();
        document = nullptr;
    }
    if (!document)
        return false;
    mDocument = document;
    mCurrent = mDocument->getDocumentElement();
    return true;
}

bool MQXercesXML::GoToChild(const std::string& name)
{
    if (!mCurrent)
        return false;
    const std::u16string wanted = Name(name);
    for (DOMNode* child = mCurrent->getFirstChild(); child; child = child->getNextSibling()) {
        if (NameIs(child, wanted)) {
            mCurrent = child;
            return true;
        }
    }
    return false;
}

bool MQXercesXML::GoToFirstChild()
{
    if (!mCurrent || !mCurrent->getFirstChild())
        return false;
    mCurrent = mCurrent->getFirstChild();
    return true;
}

bool MQXercesXML::GoToSibling(const std::string& name)
{
    if (!mCurrent)
        return false;
    const std::u16string wanted = Name(name);
    if (NameIs(mCurrent, wanted))
        return true;
    DOMNode* found = SiblingNamed(mCurrent, wanted, true);
    if (!found)
        found = SiblingNamed(mCurrent, wanted, false);
    if (found)
        mCurrent = found;
    return found != nullptr;
}

bool MQXercesXML::GoToNextSiblingNamed(const std::string& name)
{
    DOMNode* found = mCurrent ? SiblingNamed(mCurrent, Name(name), true) : nullptr;
    if (found)
        mCurrent = found;
    return found != nullptr;
}

bool MQXercesXML::GoToNextSibling()
{
    if (!mCurrent || !mCurrent->getNextSibling())
        return false;
    mCurrent = mCurrent->getNextSibling();
    return true;
}

bool MQXercesXML::HasAttribute(const std::string& name) const
{
    const DOMNode* element = CurrentElement();
    return element && static_cast<const DOMElement*>(element)->hasAttribute(Name(name).c_str());
}

bool MQXercesXML::HasPreviousSiblingOfType(short nodeType) const
{
    for (const DOMNode* node = mCurrent ? mCurrent->getPreviousSibling() : nullptr; node;
         node = node->getPreviousSibling())
        if (node->getNodeType() == nodeType)
            return true;
    return false;
}

bool MQXercesXML::HasPreviousSiblingNamed(const std::string& name) const
{
    return mCurrent && SiblingNamed(mCurrent, Name(name), false);
}

MQString MQXercesXML::GetText() const
{
    for (const DOMNode* child = mCurrent ? mCurrent->getFirstChild() : nullptr; child;
         child = child->getNextSibling())
        if (child->getNodeType() == DOMNode::TEXT_NODE)
            return MQString(MQXercesTranscode::FromXMLCh(child->getNodeValue()));
    return MQString();
}

MQString MQXercesXML::GetNodeValue() const
{
    return mCurrent ? MQString(MQXercesTranscode::FromXMLCh(mCurrent->getNodeValue())) : MQString();
}

MQString MQXercesXML::GetAttribute(const std::string& name) const
{
    const DOMNode* element = CurrentElement();
    if (!element)
        return MQString();
    return MQString(
        MQXercesTranscode::FromXMLCh(static_cast<const DOMElement*>(element)->getAttribute(Name(name).c_str())));
}

int MQXercesXML::GetIntAttribute(const std::string& name) const
{
    if (!HasAttribute(name))
        return -1;
    return StringToInt(GetAttribute(name).str());
}

long MQXercesXML::GetLongAttribute(const std::string& name) const
{
    if (!HasAttribute(name))
        return 0;
    return StringToLong(GetAttribute(name).str());
}

int MQXercesXML::CountElements() const
{
    if (!mDocument)
        return 0;
    int count = 0;
    const DOMNode* node = mDocument;
    while (node) {
        if (node->getNodeType() == DOMNode::ELEMENT_NODE)
            ++count;
        if (node->getFirstChild()) {
            node = node->getFirstChild();
            continue;
        }
        while (node && node != mDocument && !node->getNextSibling())
            node = node->getParentNode();
        node = (node && node != mDocument) ? node->getNextSibling() : nullptr;
    }
    return count;
}

bool MQXercesXML::GoToNextNode()
{
    if (GoToFirstChild() || GoToNextSibling())
        return true;
    if (!HasParent())
        return false;
    GoToParent();
    return GoToNextSibling();
}

MQXMLNodeHandle MQXercesXML::GetRootNode() const { return mDocument ? mDocument->getDocumentElement() : nullptr; }

std::unique_ptr<MQXML> MQXercesXML::Clone() const
{
    auto clone = std::make_unique<MQXercesXML>();
    clone->CreateDocument("root");
    if (mCurrent && mCurrent->getNodeType() != DOMNode::DOCUMENT_NODE) {
        try {
            clone->mCurrent->appendChild(clone->mDocument->importNode(mCurrent, true));
        } catch (...) {
            Rethrow("Cannot copy the XML element");
        }
    }
    return clone;
}

void MQXercesXML::ImportNode(const MQXML& other)
{
    const auto* source = dynamic_cast<const MQXercesXML*>(&other);
    if (!source || !source->mCurrent || !mDocument || !mCurrent)
        return;
    try {
        mCurrent->appendChild(mDocument->createTextNode(u""));
        mCurrent->appendChild(mDocument->importNode(source->mCurrent, true));
        mCurrent->appendChild(mDocument->createTextNode(u""));
    } catch (...) {
        Rethrow("Cannot copy the XML element");
    }
}

short MQXercesXML::GetNodeType() const { return mCurrent ? short(mCurrent->getNodeType()) : short(0); }

std::string MQXercesXML::GetNodeName() const
{
    return mCurrent ? MQXercesTranscode::FromXMLCh(mCurrent->getNodeName()) : std::string();
}
