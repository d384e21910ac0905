// The cursor over one XML document that every reader and writer of the
// native format works through: build elements, walk them, parse, serialise.
#pragma once

#include "Common/Foundation/MQString.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class MQMemObject;
class MQOStream;
class MQUnheldText;

// An opaque position in the held document; valid while the document lives.
using MQXMLNodeHandle = void*;

class MQXML {
public:
    MQXML() = default;
    MQXML(const MQXML&) = delete;
    MQXML& operator=(const MQXML&) = delete;
    virtual ~MQXML() = default;

    // Releases any held document; the new root element becomes current.
    virtual void CreateDocument(const std::string& rootName) = 0;

    // Serialise the whole document as pretty-printed UTF-8 with a declaration.
    // A serialiser failure throws MQException: an empty or cut document must
    // never pass for a saved one.
    virtual void SaveBuffered(MQOStream& out) = 0;
    virtual void SaveToStream(MQOStream& out) = 0;
    virtual void AppendToStream(MQOStream& out) = 0;

    // Appends an element under the cursor and steps into it.
    virtual void AddChildElement(const std::string& name) = 0;
    // Appends a text node (without characters XML cannot hold); the cursor stays.
    virtual void AddText(const MQString& text) = 0;
    virtual void SetAttribute(const std::string& name, const MQString& value) = 0;
    virtual void SetIntAttribute(const std::string& name, int value) = 0;
    virtual void SetLongAttribute(const std::string& name, long value) = 0;

    // The new current node, or null when the cursor had no parent.
    virtual MQXMLNodeHandle GoToParent() = 0;
    virtual bool HasParent() const = 0;
    virtual MQXMLNodeHandle GetCurrentNode() const = 0;
    // Answers the handle it restored.
    virtual MQXMLNodeHandle SetCurrentNode(MQXMLNodeHandle node) = 0;
    virtual void RemoveAttribute(const std::string& name) = 0;

    // False for malformed or refused input (a document type declaration,
    // too large, too deep); the object then holds no document and stays usable.
    virtual bool Parse(const MQMemObject& bytes) = 0;
    // Parses and validates against the schema at the location (a file path
    // or URL, for elements in no namespace); each warning and error goes to
    // standard output as "error: parsing line N: ...". True when none came.
    // The document parsed is not kept, and the one held stays.
    virtual bool ParseAndValidate(const MQMemObject& bytes, const std::string& schemaLocation) = 0;

    virtual bool GoToChild(const std::string& name) = 0;
    virtual bool GoToFirstChild() = 0;
    // The current node itself, else the nearest following, else the nearest
    // preceding sibling with the name.
    virtual bool GoToSibling(const std::string& name) = 0;
    virtual bool GoToNextSiblingNamed(const std::string& name) = 0;
    virtual bool GoToNextSibling() = 0;
    virtual bool HasAttribute(const std::string& name) const = 0;
    virtual bool HasPreviousSiblingOfType(short nodeType) const = 0;
    virtual bool HasPreviousSiblingNamed(const std::string& name) const = 0;
    // The first text child's value; "" when there is none.
    virtual MQString GetText() const = 0;
    virtual MQString GetNodeValue() const = 0;
    virtual MQString GetAttribute(const std::string& name) const = 0;
    // Every attribute of the current element, name and value as GetAttribute
    // gives it, in the document's order; none on other nodes.
    virtual std::vector<std::pair<std::string, MQString>> GetAttributes() const = 0;
    // Read as "%d": -1 when absent or not starting with a number.
    virtual int GetIntAttribute(const std::string& name) const = 0;
    // The leading decimal number; 0 when absent or not a number.
    virtual long GetLongAttribute(const std::string& name) const = 0;
    virtual int CountElements() const = 0;
    // One step of a document walk; climbs at most one level per step.
    virtual bool GoToNextNode() = 0;
    virtual MQXMLNodeHandle GetRootNode() const = 0;
    // A document whose root "root" holds a deep copy of the current node.
    virtual std::unique_ptr<MQXML> Clone() const = 0;
    // Appends a deep copy of the other cursor's node under this cursor.
    virtual void ImportNode(const MQXML& other) = 0;
    virtual short GetNodeType() const = 0;
    virtual std::string GetNodeName() const = 0;

    // What the parsed document's texts hold that a script cannot, counted
    // once over the whole document (reading them shows each as "?").
    virtual MQUnheldText GetUnheldText() const = 0;
};
