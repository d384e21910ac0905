// The XML cursor over a Xerces-C DOM document, parsing hostile input safely.
#pragma once

#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLTree.h"

#include <xercesc/util/XercesDefs.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMImplementation;
class DOMNode;
class XMLFormatTarget;
XERCES_CPP_NAMESPACE_END

class MQXercesXML : public MQXML {
public:
    // Limits on what Parse accepts; no native document comes near them.
    // Nodes count attributes too.
    static constexpr std::size_t kMaxInputBytes = std::size_t(64) << 20;
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxNodes = 4'000'000;

    // The library must be initialised (MQXercesXMLFactory does it).
    MQXercesXML();
    ~MQXercesXML() override;

    void CreateDocument(const std::string& rootName) override;
    void SaveBuffered(MQOStream& out) override;
    void SaveToStream(MQOStream& out) override;
    void AppendToStream(MQOStream& out) override;
    void AddChildElement(const std::string& name) override;
    void AddText(const MQString& text) override;
    void SetAttribute(const std::string& name, const MQString& value) override;
    void SetIntAttribute(const std::string& name, int value) override;
    void SetLongAttribute(const std::string& name, long value) override;
    MQXMLNodeHandle GoToParent() override;
    bool HasParent() const override;
    MQXMLNodeHandle GetCurrentNode() const override;
    MQXMLNodeHandle SetCurrentNode(MQXMLNodeHandle node) override;
    void RemoveAttribute(const std::string& name) override;
    bool Parse(const MQMemObject& bytes) override;
    bool ParseAndValidate(const MQMemObject& bytes, const std::string& schemaLocation) override;
    bool GoToChild(const std::string& name) override;
    bool GoToFirstChild() override;
    bool GoToSibling(const std::string& name) override;
    bool GoToNextSiblingNamed(const std::string& name) override;
    bool GoToNextSibling() override;
    bool HasAttribute(const std::string& name) const override;
    bool HasPreviousSiblingOfType(short nodeType) const override;
    bool HasPreviousSiblingNamed(const std::string& name) const override;
    MQString GetText() const override;
    MQString GetNodeValue() const override;
    MQString GetAttribute(const std::string& name) const override;
    std::vector<std::pair<std::string, MQString>> GetAttributes() const override;
    int GetIntAttribute(const std::string& name) const override;
    long GetLongAttribute(const std::string& name) const override;
    int CountElements() const override;
    bool GoToNextNode() override;
    MQXMLNodeHandle GetRootNode() const override;
    std::unique_ptr<MQXML> Clone() const override;
    void ImportNode(const MQXML& other) override;
    short GetNodeType() const override;
    std::string GetNodeName() const override;
    MQUnheldText GetUnheldText() const override;

    // Parse over raw bytes, for callers without a memory object. The bytes
    // are read by the library's SAX reader into our own tree.
    bool ParseBytes(const char* bytes, std::size_t length);
    // The same parse into the library's DOM, with the same protections: for
    // checking the tree a parse builds against it.
    bool ParseAsLibraryDocument(const char* bytes, std::size_t length);

    // A document made by CreateDocument or parsed is held in our own tree;
    // the library's DOM is only held by copies made for checking.
    bool HoldsTree() const { return mTree != nullptr; }
    // The same document as the library's DOM, serialised by the library:
    // for checking our serialisation against it.
    std::unique_ptr<MQXercesXML> CopyAsLibraryDocument() const;

private:
    void ReleaseDocument();
    static bool RefusedBeforeParsing(const char* bytes, std::size_t length);
    void Serialise(xercesc::XMLFormatTarget& target);
    xercesc::DOMNode* CurrentElement() const;
    MQXMLTree::Node* CurrentTreeElement() const;
    void SerialiseTree(MQOStream& out) const;

    xercesc::DOMDocument* mDocument = nullptr;
    xercesc::DOMImplementation* mImplementation = nullptr;
    xercesc::DOMNode* mCurrent = nullptr;
    std::unique_ptr<MQXMLTree> mTree;
    MQXMLTree::Node* mTreeCurrent = nullptr;
};
