/*
 * Keeps an XML document as linked nodes and serialises it as UTF-8 to a sink. Names and values are
 * views into blocks that the tree owns, so strings pass through Store before a node refers to
 * them. The setters and RemoveAttribute find their place by binary search in sorted attributes;
 * AppendAttribute adds at the end instead, so SortAttributes has to run before those are used on
 * the element. Serialise hands the document to a Writer, which carries its buffer and its line
 * break state from node to node.
 */
#include "Common/XMLFormat/MQXMLTree.h"

#include "Common/XMLFormat/MQXercesTranscode.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kBlockBytes = std::size_t(64) << 10;

// Bytes that need no conversion: printable ASCII, TAB, LF and CR.
bool IsPlainAscii(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // DEL (0x7F) and the other control characters count as needing conversion, just as the
        // bytes from 0x80 do.
        if (byte >= 0x7F || (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r'))
            return false;
    }
    return true;
}

// The order of two UTF-8 names as the library compares them, by 16-bit
// units: as bytes, except that characters past U+FFFF (surrogates in
// UTF-16) sort before U+E000..U+FFFF.
int CompareNames(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x == y)
            continue;
        // Lead bytes 0xEE and 0xEF begin U+E000..U+FFFF, and 0xF0 upwards begin the characters
        // past U+FFFF. So U+FFFD (EF BF BD) sorts after U+1F600 (F0 9F 98 80), although its bytes
        // are lower.
        const bool xHigh = x == 0xEE || x == 0xEF;
        const bool yHigh = y == 0xEE || y == 0xEF;
        if (xHigh && y >= 0xF0)
            return 1;
        if (yHigh && x >= 0xF0)
            return -1;
        return x < y ? -1 : 1;
    }
    // With equal bytes so far the shorter name comes first: "tab" before "table".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool IsXMLSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The library's pretty printer, step for step: where it breaks lines and
// indents, and how a text of white space with a line feed in it changes
// the next break and indent.
class Writer {
public:
    explicit Writer(const MQXMLTree::Sink& sink) : mSink(sink) {}

    void Document(const MQXMLTree::Node& document)
    {
        Put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>");
        for (const MQXMLTree::Node* child = document.first; child; child = child->next)
            Node(*child, 0);
        // Ends the last line, then sends what is still in the buffer; without the Flush the tail
        // of the document would not reach the sink.
        NewLine();
        Flush();
    }

private:
    using Kind = MQXMLTree::Kind;
    static constexpr std::size_t kChunk = std::size_t(64) << 10;

    void Flush()
    {
        // The view points into mBuffer, which is filled again afterwards, so a sink has to copy
        // what it wants to keep.
        if (mUsed)
            mSink(std::string_view(mBuffer, mUsed));
        mUsed = 0;
    }

    void Put(const char* bytes, std::size_t count)
    {
        if (count == 0)
            return;
        // With 65000 bytes used, 536 are free, so a piece of 600 first sends the buffer out, which
        // keeps the output in order. A piece larger than the whole buffer then goes straight to
        // the sink without being copied.
        if (count > kChunk - mUsed) {
            Flush();
            if (count > kChunk) {
                mSink(std::string_view(bytes, count));
                return;
            }
        }
        std::memcpy(mBuffer + mUsed, bytes, count);
        mUsed += count;
    }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    // Takes the length from the array type and leaves out the closing null, so it suits string
    // literals and not partly filled buffers.
    template <std::size_t N> void Put(const char (&literal)[N]) { Put(literal, N - 1); }
    void Put(char c)
    {
        if (mUsed == kChunk)
            Flush();
        mBuffer[mUsed++] = c;
    }

    void NewLine()
    {
        // Counts the line feeds the printer adds, not those inside texts or values; Element
        // compares the count to see whether its children broke the line.
        ++mLine;
        Put('\n');
    }

    void Indent(unsigned level)
    {
        // The white space just written already holds part of the indent: a count of 5 stands for 2
        // levels, so at level 3 one more is written. The count is used up here and does not affect
        // later indents.
        if (mLastWhiteSpace) {
            const unsigned written = mLastWhiteSpace / 2;
            mLastWhiteSpace = 0;
            level = written < level ? level - written : 0;
        }
        for (unsigned i = 0; i < level; ++i)
            Put("  ");
    }

    // & < > and CR in character data; & < " and the three white space
    // controls in attribute values.
    void Escaped(std::string_view text, bool attribute)
    {
        // Marks the start of the stretch not yet written, so plain characters go out in one piece
        // between references.
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char* reference = nullptr;
            switch (text[i]) {
            case '&': reference = "&amp;"; break;
            case '<': reference = "&lt;"; break;
            case '>': reference = attribute ? nullptr : "&gt;"; break;
            case '"': reference = attribute ? "&quot;" : nullptr; break;
            case '\n': reference = attribute ? "&#xA;" : nullptr; break;
            // A parser turns a bare CR into a line feed, and a bare tab or line feed in an
            // attribute value into a space; as references they survive being read again.
            case '\r': reference = "&#xD;"; break;
            case '\t': reference = attribute ? "&#x9;" : nullptr; break;
            default: break;
            }
            if (!reference)
                continue;
            Put(text.data() + start, i - start);
            Put(std::string_view(reference));
            start = i + 1;
        }
        Put(text.data() + start, text.size() - start);
    }

    static bool HasElementSibling(const MQXMLTree::Node& node)
    {
        for (const MQXMLTree::Node* s = node.next; s; s = s->next)
            if (s->kind == Kind::kElement)
                return true;
        for (const MQXMLTree::Node* s = node.previous; s; s = s->previous)
            if (s->kind == Kind::kElement)
                return true;
        return false;
    }

    void Text(const MQXMLTree::Node& node)
    {
        // Starting over for each text lets one with visible characters cancel what an earlier
        // white space text left behind.
        mLineFeedInText = false;
        mLastWhiteSpace = 0;
        const std::string_view value = node.value;
        // True for an empty value as well, which then has no line break to find and leaves both
        // members cleared.
        if (std::all_of(value.begin(), value.end(), IsXMLSpace)) {
            std::size_t at = value.rfind('\n');
            if (at == std::string_view::npos)
                at = value.rfind('\r');
            if (at != std::string_view::npos) {
                mLineFeedInText = true;
                // The count includes the line break itself: a line feed and four spaces give 5,
                // which whole division by 2 in Indent makes 2 levels.
                mLastWhiteSpace = unsigned(value.size() - at);
            }
        }
        Escaped(value, false);
    }

    void CData(std::string_view value)
    {
        // Each piece ending at "]]>" (the value taken with one more) is a
        // section of its own, as the library splits them.
        std::size_t start = 0;
        // The body runs at least once, so an empty value still gives one empty section.
        while (true) {
            const std::size_t end = value.find("]]>", start);
            const std::string_view piece =
                value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            Put("<![CDATA[");
            Put(piece);
            Put("]]>");
            if (end == std::string_view::npos)
                break;
            start = end + 3;
        }
    }

    void Element(const MQXMLTree::Node& node, unsigned level)
    {
        // White space with a line feed before the element has already broken the line, so no break
        // is added. Otherwise an element at level 1 gets an empty line above it.
        if (!mLineFeedInText) {
            if (level == 1)
                NewLine();
            NewLine();
        } else {
            mLineFeedInText = false;
        }
        Indent(level);
        // Taken after the element's own break, so that a later difference comes from its children.
        const int line = mLine;
        Put('<');
        Put(node.name);
        for (const MQXMLTree::Attribute& attribute : node.attributes) {
            Put(' ');
            Put(attribute.name);
            Put("=\"");
            Escaped(attribute.value, true);
            Put('"');
        }
        if (!node.first) {
            Put("/>");
            return;
        }
        Put('>');
        for (const MQXMLTree::Node* child = node.first; child; child = child->next)
            Node(*child, level + 1);
        // An element holding just text keeps its closing tag on the same line, even if that text
        // contains line feeds. Once a child has started a new line, the closing tag gets its own,
        // and at level 0 an empty line above it.
        if (line != mLine) {
            if (!mLineFeedInText)
                NewLine();
            else
                mLineFeedInText = false;
            if (level == 0)
                NewLine();
            Indent(level);
        }
        Put("</");
        Put(node.name);
        Put('>');
    }

    void Node(const MQXMLTree::Node& node, unsigned level)
    {
        switch (node.kind) {
        case Kind::kElement:
            Element(node, level);
            break;
        case Kind::kText:
            Text(node);
            break;
        case Kind::kCData:
            CData(node.value);
            break;
        case Kind::kComment:
            // A comment with no element beside it stays inline, so that it adds no white space to
            // the surrounding text; at the top level it gets a line of its own.
            if (level == 0 || HasElementSibling(node)) {
                if (level == 1)
                    NewLine();
                NewLine();
                Indent(level);
            }
            Put("<!--");
            Put(node.value);
            Put("-->");
            break;
        case Kind::kInstruction:
            // An instruction breaks the line even after white space that held a line feed, unlike
            // an element; Indent still takes that white space off the indent.
            if (level == 1)
                NewLine();
            NewLine();
            Indent(level);
            Put("<?");
            Put(node.name);
            if (!node.value.empty()) {
                Put(' ');
                Put(node.value);
            }
            Put("?>");
            break;
        // A document node met as a child writes nothing; the top one is walked by Document.
        case Kind::kDocument:
            break;
        }
    }

    // Held by reference, so the sink has to outlive the writer.
    const MQXMLTree::Sink& mSink;
    char mBuffer[kChunk];
    std::size_t mUsed = 0;
    int mLine = 0;
    // Set by a white space text with a line break in it; cleared by the next text, or by the
    // opening or closing tag that skips its own break because of it.
    bool mLineFeedInText = false;
    unsigned mLastWhiteSpace = 0;
};

} // namespace

MQXMLTree::MQXMLTree() { mDocument.kind = Kind::kDocument; }

MQXMLTree::MQXMLTree(std::string_view rootName)
{
    mDocument.kind = Kind::kDocument;
    Append(&mDocument, Kind::kElement, rootName, {});
}

std::string_view MQXMLTree::Store(std::string_view bytes)
{
    // An empty string takes no space, and its view has a null data pointer.
    if (bytes.empty())
        return {};
    // A string is not split over blocks: with 100 bytes free, one of 200 starts a new block and
    // the 100 stay unused. One above 64 KB gets a block of exactly its size.
    if (bytes.size() > mFreeBytes) {
        const std::size_t size = std::max(kBlockBytes, bytes.size());
        // When the vector grows it moves the pointers and not the blocks, so views handed out
        // earlier stay valid.
        mBlocks.push_back(std::make_unique<char[]>(size));
        mFree = mBlocks.back().get();
        mFreeBytes = size;
    }
    char* stored = mFree;
    std::memcpy(stored, bytes.data(), bytes.size());
    mFree += bytes.size();
    mFreeBytes -= bytes.size();
    mStoredBytes += bytes.size();
    // No null is stored after the bytes, so the view's data cannot be used as a C string.
    return {stored, bytes.size()};
}

std::string_view MQXMLTree::StoreMacRoman(std::string_view macRoman, bool clean)
{
    // Plain ASCII has the same bytes in Mac Roman and UTF-8, so it is copied as it is and the
    // clean flag plays no part.
    if (IsPlainAscii(macRoman))
        return Store(macRoman);
    return Store(MQXercesTranscode::ToUtf8(macRoman, clean));
}

MQXMLTree::Node* MQXMLTree::NewNode(Node* parent, Kind kind)
{
    // Nodes link to each other by raw pointers, so mNodes must keep its elements in place as it
    // grows.
    Node& node = mNodes.emplace_back();
    node.kind = kind;
    node.parent = parent;
    // The old last child has to be read before parent->last moves on; it is null for a first
    // child, which the parent then records as its first too.
    node.previous = parent->last;
    if (parent->last)
        parent->last->next = &node;
    else
        parent->first = &node;
    parent->last = &node;
    return &node;
}

MQXMLTree::Node* MQXMLTree::Append(Node* parent, Kind kind, std::string_view name, std::string_view value)
{
    Node* node = NewNode(parent, kind);
    node->name = Store(name);
    node->value = Store(value);
    return node;
}

MQXMLTree::Node* MQXMLTree::AppendMacRoman(Node* parent, Kind kind, std::string_view name,
                                           std::string_view macRomanValue, bool clean)
{
    Node* node = NewNode(parent, kind);
    node->name = Store(name);
    node->value = StoreMacRoman(macRomanValue, clean);
    return node;
}

namespace {

// The place of the name among the sorted attributes, and whether it is there.
std::pair<std::vector<MQXMLTree::Attribute>::iterator, bool> Locate(std::vector<MQXMLTree::Attribute>& attributes,
                                                                   std::string_view name)
{
    // The binary search is valid only while the attributes are in CompareNames order. For a name
    // not found, the position returned is where inserting it keeps that order.
    auto at = std::lower_bound(attributes.begin(), attributes.end(), name,
                               [](const MQXMLTree::Attribute& a, std::string_view n) { return CompareNames(a.name, n) < 0; });
    return {at, at != attributes.end() && at->name == name};
}

} // namespace

void MQXMLTree::SetAttribute(Node* element, std::string_view name, std::string_view value)
{
    auto [at, found] = Locate(element->attributes, name);
    // A replaced value gets new storage; the old bytes stay in their block, so repeated setting
    // makes the tree grow.
    if (found)
        at->value = Store(value);
    else
        element->attributes.insert(at, Attribute{Store(name), Store(value)});
}

void MQXMLTree::AppendAttribute(Node* element, std::string_view name, std::string_view value)
{
    // Does not look for the name, so appending it twice keeps both attributes.
    element->attributes.push_back(Attribute{Store(name), Store(value)});
}

void MQXMLTree::SortAttributes(Node& element)
{
    // Stable, so attributes of equal name keep the order in which they were appended.
    std::stable_sort(element.attributes.begin(), element.attributes.end(),
                     [](const Attribute& a, const Attribute& b) { return CompareNames(a.name, b.name) < 0; });
}

void MQXMLTree::SetAttributeMacRoman(Node* element, std::string_view name, std::string_view macRomanValue)
{
    // Makes room for four at the first attribute, which spares small elements repeated growing.
    if (element->attributes.empty())
        element->attributes.reserve(4);
    auto [at, found] = Locate(element->attributes, name);
    if (found) {
        at->value = StoreMacRoman(macRomanValue, true);
    } else {
        const std::string_view storedName = Store(name);
        element->attributes.insert(at, Attribute{storedName, StoreMacRoman(macRomanValue, true)});
    }
}

void MQXMLTree::RemoveAttribute(Node* element, std::string_view name)
{
    auto [at, found] = Locate(element->attributes, name);
    if (found)
        element->attributes.erase(at);
}

const MQXMLTree::Attribute* MQXMLTree::FindAttribute(const Node& element, std::string_view name)
{
    // A plain walk, so it also works before the attributes are sorted. The pointer returned is
    // good until the element's attributes change.
    for (const Attribute& attribute : element.attributes)
        if (attribute.name == name)
            return &attribute;
    return nullptr;
}

MQXMLTree::Node* MQXMLTree::AppendCopy(Node* parent, const Node& source)
{
    Node* copy = CopyNode(parent, source);
    // A node copied into itself or into a node inside it meets its own
    // copy among the children it walks: that one is left out.
    CopyChildren(copy, source, copy);
    return copy;
}

MQXMLTree::Node* MQXMLTree::CopyNode(Node* parent, const Node& source)
{
    // Strings are stored again in this tree, so the source may belong to another tree and go away
    // afterwards. The attributes keep the source's order, sorted or not.
    Node* copy = Append(parent, source.kind, source.name, source.value);
    copy->attributes.reserve(source.attributes.size());
    for (const Attribute& attribute : source.attributes)
        copy->attributes.push_back(Attribute{Store(attribute.name), Store(attribute.value)});
    return copy;
}

void MQXMLTree::CopyChildren(Node* copy, const Node& source, const Node* skip)
{
    for (const Node* child = source.first; child; child = child->next) {
        if (child == skip)
            continue;
        // The node to skip is handed down to every level, because the copy may have been added
        // deep inside the source.
        CopyChildren(CopyNode(copy, *child), *child, skip);
    }
}

std::string_view MQXMLTree::NameOf(const Node& node)
{
    // Nodes without a name of their own get the fixed DOM names; elements and instructions give
    // the stored one.
    switch (node.kind) {
    case Kind::kText: return "#text";
    case Kind::kCData: return "#cdata-section";
    case Kind::kComment: return "#comment";
    case Kind::kDocument: return "#document";
    case Kind::kElement:
    case Kind::kInstruction: break;
    }
    return node.name;
}

std::size_t MQXMLTree::CountElements() const
{
    std::size_t count = 0;
    // Goes through the node store instead of the links, so nesting does not matter; mDocument is
    // not in the store.
    for (const Node& node : mNodes)
        if (node.kind == Kind::kElement)
            ++count;
    return count;
}

void MQXMLTree::Serialise(const Sink& sink) const
{
    // The buffer is large for a stack frame.
    const auto writer = std::make_unique<Writer>(sink);
    writer->Document(mDocument);
}
