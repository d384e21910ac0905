// The tree of a document being written: names, attributes and character
// data held as UTF-8 in blocks of its own, and serialised in exactly the
// pretty-printed form the XML library's serialiser gives. Saving builds this
// instead of the library's DOM, whose per-node bookkeeping costs several
// times the writing itself.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MQXMLTree {
public:
    // The node types, numbered as the DOM numbers them.
    enum class Kind : unsigned char {
        kElement = 1,
        kText = 3,
        kCData = 4,
        kInstruction = 7,
        kComment = 8,
        kDocument = 9,
    };

    struct Attribute {
        std::string_view name;
        std::string_view value;
    };

    struct Node {
        Kind kind = Kind::kElement;
        std::string_view name;  // an element's name, an instruction's target
        std::string_view value; // character data, an instruction's data
        // In the order of their names as 16-bit units, which is the order
        // the library keeps and writes them in.
        std::vector<Attribute> attributes;
        Node* parent = nullptr;
        Node* first = nullptr;
        Node* last = nullptr;
        Node* next = nullptr;
        Node* previous = nullptr;
    };

    // The root's name in UTF-8; names are checked by the caller.
    explicit MQXMLTree(std::string_view rootName);
    // A document without a root yet, for a parser to fill.
    MQXMLTree();
    MQXMLTree(const MQXMLTree&) = delete;
    MQXMLTree& operator=(const MQXMLTree&) = delete;

    Node* GetDocument() { return &mDocument; }
    const Node* GetDocument() const { return &mDocument; }
    // The document's element; comments and instructions may come before it.
    Node* GetRoot() const
    {
        Node* node = mDocument.first;
        while (node && node->kind != Kind::kElement)
            node = node->next;
        return node;
    }

    // Appends a node as parent's last child; the texts are copied.
    Node* Append(Node* parent, Kind kind, std::string_view name, std::string_view value);
    // The same with the text given in Mac Roman; with clean, characters XML
    // cannot hold (controls other than TAB, LF, CR) are left out.
    Node* AppendMacRoman(Node* parent, Kind kind, std::string_view name, std::string_view macRomanValue, bool clean);
    // Adds or replaces; the texts are copied.
    void SetAttribute(Node* element, std::string_view name, std::string_view value);
    void SetAttributeMacRoman(Node* element, std::string_view name, std::string_view macRomanValue);
    // For a parser, whose attributes come unsorted and never twice: appended
    // as they come, then put in order once, as one sorted insert each costs
    // the square of their number.
    void AppendAttribute(Node* element, std::string_view name, std::string_view value);
    static void SortAttributes(Node& element);
    void RemoveAttribute(Node* element, std::string_view name);
    static const Attribute* FindAttribute(const Node& element, std::string_view name);
    // A deep copy of a node of any tree as parent's last child.
    Node* AppendCopy(Node* parent, const Node& source);

    // What the DOM answers as the node's name: "#text" for a text, and so on.
    static std::string_view NameOf(const Node& node);
    std::size_t CountElements() const;

    // About the length of the serialised document, for reserving it.
    std::size_t EstimateSize() const { return mStoredBytes + mStoredBytes / 4 + mNodes.size() * 24 + 64; }
    // The whole document, declaration first, handed over in pieces.
    using Sink = std::function<void(std::string_view bytes)>;
    void Serialise(const Sink& sink) const;

private:
    std::string_view Store(std::string_view bytes);
    std::string_view StoreMacRoman(std::string_view macRoman, bool clean);
    Node* NewNode(Node* parent, Kind kind);
    Node* CopyNode(Node* parent, const Node& source);
    void CopyChildren(Node* copy, const Node& source, const Node* skip);

    Node mDocument;
    std::deque<Node> mNodes;
    std::vector<std::unique_ptr<char[]>> mBlocks;
    char* mFree = nullptr;
    std::size_t mFreeBytes = 0;
    std::size_t mStoredBytes = 0;
};
