/*
 * Keeps one XML document in one of two forms: an MQXMLTree, made by CreateDocument and ParseBytes,
 * or a Xerces DOM document, made by ParseAsLibraryDocument and by copying a DOM. Navigation,
 * editing and saving test mTree first and turn to the DOM when it is null, with mTreeCurrent or
 * mCurrent as the cursor that most calls read or move. A normal read runs from a check of the raw
 * bytes through the SAX reader's events into TreeBuilder, and the finished tree is taken over only
 * after the whole parse succeeded. The tree holds UTF-8 and the DOM 16-bit characters while
 * callers pass and get Mac Roman, so text is converted at this boundary. Replacing or releasing
 * the document invalidates node handles given out before.
 */
#include "Common/XMLFormat/MQXercesXML.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/XMLFormat/MQStreamFormatTarget.h"
#include "Common/XMLFormat/MQUnheldText.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/XMLFormat/MQXercesTranscode.h"
#include "Common/XMLFormat/MQXercesXMLErrorHandlers.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLDocumentHandler.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLChar.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUniDefs.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

using namespace xercesc;

namespace {

// Nothing is dropped from a name: a character XML forbids must reach the name check and be refused
// there, not vanish and leave a different, valid name.
std::u16string Name(const std::string& name) { return MQXercesTranscode::ToXMLCh(name, false); }

// Values, unlike names, are cleaned: a control such as 0x01 between "A" and "B" is left out and
// "AB" is stored.
std::u16string Value(const MQString& value) { return MQXercesTranscode::ToXMLCh(value.str(), true); }

// A null node matches no name, so callers need no test of their own.
bool NameIs(const DOMNode* node, const std::u16string& name)
{
    return node && XMLString::equals(node->getNodeName(), name.c_str());
}

// The nearest sibling with the name, following or preceding; null when none.
DOMNode* SiblingNamed(const DOMNode* from, const std::u16string& name, bool following)
{
    // The search starts beside from, so from itself is not a match; GoToSibling tests the current
    // node before it comes here. from must not be null.
    for (DOMNode* node = following ? from->getNextSibling() : from->getPreviousSibling(); node;
         node = following ? node->getNextSibling() : node->getPreviousSibling())
        if (NameIs(node, name))
            return node;
    return nullptr;
}

// Library failures become our exception family, with a readable message.
[[noreturn]] void Rethrow(const char* what)
{
    // Call this only from inside a catch block: the bare throw raises the exception being handled
    // once more, so that its type can be sorted out here. With none being handled it would end the
    // program.
    try {
        // What none of the clauses below names, an MQException or a standard exception for
        // instance, leaves this function unchanged.
        throw;
    } catch (const DOMException& e) {
        throw MQException(std::string(what) + ": " + MQXercesTranscode::FromXMLCh(e.getMessage()));
    } catch (const XMLException& e) {
        throw MQException(std::string(what) + ": " + MQXercesTranscode::FromXMLCh(e.getMessage()));
    } catch (const OutOfMemoryException&) {
        // The library's out-of-memory exception is not one of its XMLException family and so needs
        // its own clause; it gets a fixed text in place of a library message.
        throw MQException(std::string(what) + ": out of memory");
    }
}

// Depth and node count of the parsed tree, iteratively: hostile input must
// not be able to exhaust the stack here or in later recursive walks.
bool WithinLimits(const DOMDocument* document)
{
    // Walks parent before children with no stack but the DOM's own links. The count follows the
    // same rule as TreeBuilder::Count: an element with three attributes adds 4.
    std::size_t nodes = 0;
    int depth = 1; // the root element's level
    const DOMNode* node = document->getFirstChild();
    while (node) {
        const DOMNamedNodeMap* attributes = node->getAttributes();
        nodes += 1 + (attributes ? attributes->getLength() : 0);
        if (nodes > MQXercesXML::kMaxNodes)
            return false;
        // A text or comment is a level too: text in an element at level 3 stands at level 4 and is
        // measured as such.
        if (const DOMNode* child = node->getFirstChild()) {
            if (++depth > MQXercesXML::kMaxDepth)
                return false;
            node = child;
            continue;
        }
        // Climbs from a node without a next sibling to the nearest ancestor that has one. In a
        // root whose one child is a leaf, depth goes from 1 to 2 and back to 1, then the climb
        // meets the document and the walk is complete.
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

using Tree = MQXMLTree;
using TreeNode = MQXMLTree::Node;
using TreeKind = MQXMLTree::Kind;

// The colon counts as a name character because names are handled whole, prefix included, with
// namespace processing off.
bool IsAsciiNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }

bool IsAsciiNameChar(unsigned char c)
{
    return IsAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// A name given in Mac Roman as UTF-8; scratch holds it when it is not ASCII.
std::string_view Utf8Name(const std::string& name, std::string& scratch)
{
    // The result is a view of name or of scratch, so both must live as long as it is used. An
    // ASCII name is returned without a copy; the single Mac Roman byte 0x8E, an e with acute
    // accent, comes back as the two bytes C3 A9 in scratch.
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            scratch = MQMacRoman::ToUtf8(name);
            return scratch;
        }
    }
    return name;
}

// The name as the tree stores it, refused as the library refuses names
// that XML cannot have.
std::string_view CheckedName(const std::string& name, std::string& scratch, const char* what)
{
    // Plain ASCII names are settled here without conversion. The first character has the stricter
    // rule and is tested apart: "a-1" passes, while "1a" and the empty name fall through to the
    // full check.
    bool ascii = !name.empty() && IsAsciiNameStart(static_cast<unsigned char>(name[0]));
    for (std::size_t i = 1; ascii && i < name.size(); ++i)
        ascii = IsAsciiNameChar(static_cast<unsigned char>(name[i]));
    if (ascii)
        return name;
    // Reached by names that are not plain ASCII and by bad ones. The library's XML 1.0 rule
    // decides, and an empty name is refused before it is asked.
    const std::u16string wide = Name(name);
    if (wide.empty() || !XMLChar1_0::isValidName(wide.c_str(), wide.size()))
        throw MQException(std::string(what) + ": \"" + name + "\" is not an XML name.");
    return Utf8Name(name, scratch);
}

// Text read from the document; what a script cannot hold reads as "?" (and
// is counted by GetUnheldText).
std::string ScriptText(std::string_view utf8) { return MQMacRoman::ToScriptText(utf8, '?').text; }

// The '?' appears in the caller's copy alone; the node keeps its UTF-8, which is what a save of
// the tree writes.
MQString MacRoman(std::string_view utf8) { return MQString(ScriptText(utf8)); }

// The elements whose text is an entry of a list of names: the cast list's
// and SmartType's.
bool HoldsListName(std::string_view element)
{
    // Matched exactly, case included. A name added here makes GetUnheldText report that element's
    // text as a list entry and no longer as plain text.
    static constexpr std::string_view kNames[] = {"Character", "Extension", "SceneIntro",
                                                  "Location",  "TimeOfDay", "Transition"};
    return std::find(std::begin(kNames), std::end(kNames), element) != std::end(kNames);
}

// The list an element is an entry of: its parent's name and its own.
std::string ListOf(const TreeNode& element)
{
    // An element "B" inside "A" gives "A/B", which keeps entries of the same element name in
    // different lists apart. Without a parent the result starts with the slash.
    return std::string(element.parent ? Tree::NameOf(*element.parent) : std::string_view()) + "/"
           + std::string(Tree::NameOf(element));
}

bool TreeNameIs(const TreeNode* node, std::string_view name) { return node && Tree::NameOf(*node) == name; }

const TreeNode* TreeSiblingNamed(const TreeNode* from, std::string_view name, bool following)
{
    // Same search as SiblingNamed, for the tree. It takes and returns const nodes so that const
    // methods can use it; the methods that move the cursor cast the const away again.
    for (const TreeNode* node = following ? from->next : from->previous; node;
         node = following ? node->next : node->previous)
        if (TreeNameIs(node, name))
            return node;
    return nullptr;
}

// A parsed node and everything in it as parent's last child in the tree.
void CopyIntoTree(Tree& tree, TreeNode* parent, const DOMNode* source)
{
    using MQXercesTranscode::Utf8FromXMLCh;
    // Recurses once for each level of nesting, which is one reason a parsed DOM must pass
    // WithinLimits before it is accepted.
    switch (source->getNodeType()) {
    case DOMNode::ELEMENT_NODE: {
        TreeNode* element = tree.Append(parent, TreeKind::kElement, Utf8FromXMLCh(source->getNodeName()), {});
        if (const DOMNamedNodeMap* attributes = source->getAttributes()) {
            for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
                const DOMNode* attribute = attributes->item(i);
                tree.AppendAttribute(element, Utf8FromXMLCh(attribute->getNodeName()),
                                     Utf8FromXMLCh(attribute->getNodeValue()));
            }
            // One sort after the last attribute brings them into the order TreeBuilder also
            // leaves, so both ways into the tree agree.
            Tree::SortAttributes(*element);
        }
        for (const DOMNode* child = source->getFirstChild(); child; child = child->getNextSibling())
            CopyIntoTree(tree, element, child);
        break;
    }
    case DOMNode::TEXT_NODE:
        tree.Append(parent, TreeKind::kText, {}, Utf8FromXMLCh(source->getNodeValue()));
        break;
    case DOMNode::CDATA_SECTION_NODE:
        tree.Append(parent, TreeKind::kCData, {}, Utf8FromXMLCh(source->getNodeValue()));
        break;
    case DOMNode::COMMENT_NODE:
        tree.Append(parent, TreeKind::kComment, {}, Utf8FromXMLCh(source->getNodeValue()));
        break;
    case DOMNode::PROCESSING_INSTRUCTION_NODE:
        tree.Append(parent, TreeKind::kInstruction, Utf8FromXMLCh(source->getNodeName()),
                    Utf8FromXMLCh(source->getNodeValue()));
        break;
    // Other kinds add nothing to the tree. A document node would be dropped here without a word,
    // so Clone and ImportNode rule it out before they call.
    default:
        // Entity references need a document type, which parsing refuses.
        break;
    }
}

// A tree node and everything in it as the library's node.
DOMNode* CopyAsLibraryNode(DOMDocument* document, const TreeNode& node)
{
    using MQXercesTranscode::XMLChFromUtf8;
    // The new node belongs to document but hangs nowhere until the caller appends it. Creating it
    // through the target document matters, since a DOM refuses to take in nodes of another one.
    switch (node.kind) {
    case TreeKind::kElement: {
        DOMElement* element = document->createElement(XMLChFromUtf8(node.name).c_str());
        for (const MQXMLTree::Attribute& attribute : node.attributes)
            element->setAttribute(XMLChFromUtf8(attribute.name).c_str(), XMLChFromUtf8(attribute.value).c_str());
        for (const TreeNode* child = node.first; child; child = child->next)
            element->appendChild(CopyAsLibraryNode(document, *child));
        return element;
    }
    case TreeKind::kText: return document->createTextNode(XMLChFromUtf8(node.value).c_str());
    case TreeKind::kCData: return document->createCDATASection(XMLChFromUtf8(node.value).c_str());
    case TreeKind::kComment: return document->createComment(XMLChFromUtf8(node.value).c_str());
    case TreeKind::kInstruction:
        return document->createProcessingInstruction(XMLChFromUtf8(node.name).c_str(),
                                                     XMLChFromUtf8(node.value).c_str());
    // Leaves the switch for the throw below: a document cannot be the child of another node.
    case TreeKind::kDocument: break;
    }
    throw MQException("Cannot copy the XML document node.");
}

// Builds our tree from the reader's events, as the library's DOM parser
// builds its DOM: adjacent character data is one text, each CDATA section
// a node of its own, comments and instructions before and after the root
// element children of the document, attributes in name order. The
// depth and node limits are checked as nodes arrive, so hostile nesting
// stops the parse early.
class TreeBuilder : public DefaultHandler {
public:
    // Building starts at the document node, so the root element and whatever stands beside it
    // become its children. The tree must outlive the builder.
    explicit TreeBuilder(Tree& tree) : mTree(tree), mCurrent(tree.GetDocument()) {}

    // Recoverable errors do not stop the reader, so ParseBytes has to ask for this after a parse
    // that ended normally.
    std::size_t GetErrorCount() const { return mErrors; }

    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                      const Attributes& attributes) override
    {
        // Text gathered so far stands before this element in the document and must become a node
        // first, or it would end up behind it.
        FlushText();
        const XMLSize_t count = attributes.getLength();
        // Attributes are nodes of the DOM too, and count against the cap.
        Count(1 + count);
        // The count comes before this point so that an element over the limit is refused before it
        // is added to the tree.
        mScratch.clear();
        MQXercesTranscode::AppendUtf8FromXMLCh(mScratch, qname, XMLString::stringLen(qname));
        TreeNode* element = mTree.Append(mCurrent, TreeKind::kElement, mScratch, {});
        if (count)
            element->attributes.reserve(count);
        for (XMLSize_t i = 0; i < count; ++i) {
            const XMLCh* name = attributes.getQName(i);
            const XMLCh* value = attributes.getValue(i);
            mScratch.clear();
            MQXercesTranscode::AppendUtf8FromXMLCh(mScratch, name, XMLString::stringLen(name));
            // Name and value share one buffer: for Id="42" it holds "Id42" and nameLength is 2.
            // The views are cut only after the second append, because growing the buffer can move
            // its characters.
            const std::size_t nameLength = mScratch.size();
            MQXercesTranscode::AppendUtf8FromXMLCh(mScratch, value, XMLString::stringLen(value));
            const std::string_view both(mScratch);
            mTree.AppendAttribute(element, both.substr(0, nameLength), both.substr(nameLength));
        }
        Tree::SortAttributes(*element);
        // The cursor and mLevel must change together here and in endElement, as Count derives a
        // new node's level from mLevel.
        mCurrent = element;
        ++mLevel;
    }

    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override
    {
        // Must run before the cursor moves up: in <a><b>x</b></a> the "x" is still pending when b
        // ends and would otherwise land in a.
        FlushText();
        mCurrent = mCurrent->parent;
        --mLevel;
    }

    void characters(const XMLCh* const chars, const XMLSize_t length) override
    {
        // Outside the root element only white space can come, which the
        // DOM leaves out too.
        if (mLevel == 0)
            return;
        // The reader may hand over one text in several pieces, so pieces are gathered until
        // another event closes the text. CDATA has its own buffer because it becomes a node of its
        // own kind.
        MQXercesTranscode::AppendUtf8FromXMLCh(mInCData ? mCData : mText, chars, length);
        // Goes by the length received, not by what was kept: an empty piece makes no node, but a
        // text whose characters were all dropped still gives an empty one.
        mHasText = mHasText || (!mInCData && length != 0);
    }

    // White space inside elements is kept as text even if the reader calls it ignorable.
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override { characters(chars, length); }

    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override
    {
        // Also what splits a text around an instruction into two nodes.
        FlushText();
        Count();
        // Name and data go into the same Append call, so the name needs a string apart from
        // mScratch.
        std::string name;
        MQXercesTranscode::AppendUtf8FromXMLCh(name, target, XMLString::stringLen(target));
        mScratch.clear();
        // An instruction without data may come with a null pointer and gets an empty value.
        if (data)
            MQXercesTranscode::AppendUtf8FromXMLCh(mScratch, data, XMLString::stringLen(data));
        mTree.Append(mCurrent, TreeKind::kInstruction, name, mScratch);
    }

    void comment(const XMLCh* const chars, const XMLSize_t length) override
    {
        // A comment ends the text before it: "ab<!--x-->cd" gives three nodes, the text "ab", the
        // comment and the text "cd".
        FlushText();
        Count();
        mScratch.clear();
        MQXercesTranscode::AppendUtf8FromXMLCh(mScratch, chars, length);
        mTree.Append(mCurrent, TreeKind::kComment, {}, mScratch);
    }

    void startCDATA() override
    {
        // Text before the section is stored first to keep document order; from here to endCDATA,
        // characters go to mCData.
        FlushText();
        mInCData = true;
        mCData.clear();
    }

    void endCDATA() override
    {
        // The node is added even when the section is empty, which is why characters leaves
        // mHasText alone inside a section.
        mInCData = false;
        Count();
        mTree.Append(mCurrent, TreeKind::kCData, {}, mCData);
    }

    // The native format never has a document type: refusing it here also
    // catches one in an encoding the check of the bytes cannot see.
    void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override { throw Refused(); }

    // Resolves nothing: no external DTD or entity is ever opened.
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override { throw Refused(); }

    // Warnings neither stop the parse nor count against the document.
    void warning(const SAXParseException&) override {}
    // The reader goes on after such an error; the count makes ParseBytes reject the result in the
    // end.
    void error(const SAXParseException&) override { ++mErrors; }
    void fatalError(const SAXParseException&) override
    {
        // Throwing leaves the library's parse at once; the handler in ParseBytes turns it into a
        // plain failure.
        ++mErrors;
        throw Refused();
    }

    // Carries no detail, since ParseBytes answers every failed parse with false and gives no
    // reason.
    struct Refused {};

private:
    void Count(std::size_t nodes = 1)
    {
        // The level tested is that of the node about to be added, one below mCurrent: under an
        // element at level 3 it is 4. Callers count first and append afterwards.
        mNodes += nodes;
        if (mNodes > MQXercesXML::kMaxNodes || mLevel + 1 > MQXercesXML::kMaxDepth)
            throw Refused();
    }

    void FlushText()
    {
        // Called before a node is added and before an element is left. At the end of the document
        // nothing is pending: the root's end has flushed, and characters outside the root are not
        // gathered.
        if (!mHasText)
            return;
        Count();
        mTree.Append(mCurrent, TreeKind::kText, {}, mText);
        mText.clear();
        mHasText = false;
    }

    Tree& mTree;
    // The node that receives new children: the document at first, and again once the root element
    // has ended.
    TreeNode* mCurrent;
    int mLevel = 0; // of mCurrent; the document's children are at level 1
    // Running total of nodes, attributes included, compared with kMaxNodes.
    std::size_t mNodes = 0;
    std::size_t mErrors = 0;
    bool mInCData = false;
    // Tells whether mText holds a text still to be stored; mText alone cannot, as it may be empty
    // when every character was dropped.
    bool mHasText = false;
    std::string mText;
    std::string mCData;
    // Reused from event to event to spare allocations; its content means nothing beyond the event
    // that filled it.
    std::string mScratch;
};

// The library's DOM cannot hold a declared version other than 1.0 and 1.1
// and refuses the document, while the reader takes any 1.x as 1.0: opening
// refuses it too, as it always did.
class DeclaredVersionCheck : public XMLDocumentHandler {
public:
    void XMLDecl(const XMLCh* const version, const XMLCh* const, const XMLCh* const, const XMLCh* const) override
    {
        // A missing or empty version passes, and so do "1.0" and "1.1"; "1.2" ends the parse with
        // the same exception the builder uses.
        if (version && *version && !XMLString::equals(version, u"1.0") && !XMLString::equals(version, u"1.1"))
            throw TreeBuilder::Refused();
    }
    // The rest of the interface has to be implemented but needs no action, because the content
    // reaches TreeBuilder through the SAX2 handlers.
    void docCharacters(const XMLCh* const, const XMLSize_t, const bool) override {}
    void docComment(const XMLCh* const) override {}
    void docPI(const XMLCh* const, const XMLCh* const) override {}
    void endDocument() override {}
    void endElement(const XMLElementDecl&, const unsigned int, const bool, const XMLCh* const) override {}
    void endEntityReference(const XMLEntityDecl&) override {}
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
    void resetDocument() override {}
    void startDocument() override {}
    void startElement(const XMLElementDecl&, const unsigned int, const XMLCh* const, const RefVectorOf<XMLAttr>&,
                      const XMLSize_t, const bool, const bool) override
    {
    }
    void startEntityReference(const XMLEntityDecl&) override {}
};

} // namespace

MQXercesXML::MQXercesXML()
{
    static const XMLCh kCore[] = {chLatin_C, chLatin_o, chLatin_r, chLatin_e, chNull};
    // Xerces must have been initialised before an object is constructed. The implementation
    // belongs to the library and is not released here.
    mImplementation = DOMImplementationRegistry::getDOMImplementation(kCore);
    if (!mImplementation)
        throw MQException("The XML library has no DOM implementation.");
}

// The tree would go with its pointer, but a DOM document must be released explicitly.
MQXercesXML::~MQXercesXML() { ReleaseDocument(); }

void MQXercesXML::ReleaseDocument()
{
    // Both forms are cleared together, so that at most one is held when a new document is put in
    // place. The cursors are reset too, since they point into what has just been freed.
    if (mDocument)
        mDocument->release();
    mDocument = nullptr;
    mCurrent = nullptr;
    mTree.reset();
    mTreeCurrent = nullptr;
}

DOMNode* MQXercesXML::CurrentElement() const
{
    // Null while the cursor is on a text, a comment or the document node; the attribute methods
    // depend on this before they cast to DOMElement.
    return mCurrent && mCurrent->getNodeType() == DOMNode::ELEMENT_NODE ? mCurrent : nullptr;
}

MQXMLTree::Node* MQXercesXML::CurrentTreeElement() const
{
    return mTreeCurrent && mTreeCurrent->kind == TreeKind::kElement ? mTreeCurrent : nullptr;
}

void MQXercesXML::CreateDocument(const std::string& rootName)
{
    // The old document goes first, so a refused root name leaves the object empty and not with its
    // previous content.
    ReleaseDocument();
    std::string scratch;
    mTree = std::make_unique<MQXMLTree>(CheckedName(rootName, scratch, "Cannot create the XML document"));
    mTreeCurrent = mTree->GetRoot();
}

void MQXercesXML::SerialiseTree(MQOStream& out) const
{
    // One write of the whole text: a memory stream then grows once, not at
    // every piece.
    std::string text;
    // The estimate just saves regrowth; a wrong one does not change the text.
    text.reserve(mTree->EstimateSize());
    mTree->Serialise([&text](std::string_view bytes) { text.append(bytes); });
    // WriteBytes takes a 32-bit signed length. Testing before the cast means an oversized document
    // throws with none of its bytes written.
    if (text.size() > std::size_t(std::numeric_limits<int32_t>::max()))
        throw MQException("The XML document is too large to write.");
    out.WriteBytes(text.data(), int32_t(text.size()));
}

std::unique_ptr<MQXercesXML> MQXercesXML::CopyAsLibraryDocument() const
{
    // The copy owns its document from the moment of creation, so an exception further down frees
    // the half-built DOM through the copy's destructor.
    auto copy = std::make_unique<MQXercesXML>();
    try {
        if (mTree) {
            const TreeNode* root = mTree->GetRoot();
            // createDocument already makes the root element. Its attributes and children are
            // therefore copied one by one below; passing the root to CopyAsLibraryNode would make
            // a second root.
            copy->mDocument = mImplementation->createDocument(
                nullptr, MQXercesTranscode::XMLChFromUtf8(root->name).c_str(), nullptr);
            DOMElement* element = copy->mDocument->getDocumentElement();
            for (const MQXMLTree::Attribute& attribute : root->attributes)
                element->setAttribute(MQXercesTranscode::XMLChFromUtf8(attribute.name).c_str(),
                                      MQXercesTranscode::XMLChFromUtf8(attribute.value).c_str());
            for (const TreeNode* child = root->first; child; child = child->next)
                element->appendChild(CopyAsLibraryNode(copy->mDocument, *child));
        } else if (mDocument) {
            // A deep clone is a document of its own, released by the copy independently of this
            // one.
            copy->mDocument = static_cast<DOMDocument*>(mDocument->cloneNode(true));
        }
    } catch (const MQException&) {
        throw;
    } catch (...) {
        Rethrow("Cannot copy the XML document");
    }
    // The copy's cursor starts at its root wherever this object's cursor stands; an empty object
    // gives an empty copy.
    copy->mCurrent = copy->mDocument ? copy->mDocument->getDocumentElement() : nullptr;
    return copy;
}

void MQXercesXML::Serialise(XMLFormatTarget& target)
{
    // Serves the DOM form alone; the callers have dealt with a tree before they come here.
    if (!mDocument)
        throw MQException("There is no XML document to write.");
    // Declared before the writer, which keeps a pointer to it, so it is still alive when the
    // writer is released.
    MQXercesXMLErrorHandlers::MQXMLWriteErrorHandler handler;
    DOMLSSerializer* writer = static_cast<DOMImplementationLS*>(mImplementation)->createLSSerializer();
    DOMLSOutput* output = static_cast<DOMImplementationLS*>(mImplementation)->createLSOutput();
    bool written = false;
    try {
        DOMConfiguration* config = writer->getDomConfig();
        // Pretty printing is optional in the library, hence the question before setting it.
        if (config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true))
            config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
        config->setParameter(XMLUni::fgDOMErrorHandler, &handler);
        output->setByteStream(&target);
        written = writer->write(mDocument, output);
    } catch (const MQException&) {
        // Writer and output are plain library objects without an owner, so each way out has to
        // release both. Rethrow comes after the releases and still finds the exception, as the
        // handler is still active.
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
    // The writer can also report failure by returning false without throwing.
    if (!written)
        throw MQException("The XML document could not be written.");
}

void MQXercesXML::SaveBuffered(MQOStream& out)
{
    if (mTree) {
        // No memory buffer is needed on this side: SerialiseTree makes the whole text before its
        // single write.
        out.Seek(0);
        SerialiseTree(out);
        return;
    }
    // The DOM is written to memory first, so if Serialise throws, the stream has been neither
    // moved nor written to.
    MemBufFormatTarget buffer(1023);
    Serialise(buffer);
    out.Seek(0);
    out.WriteBytes(buffer.getRawBuffer(), int32_t(buffer.getLen()));
}

void MQXercesXML::SaveToStream(MQOStream& out)
{
    // The rewind is all that sets this apart from AppendToStream, which writes at the stream's
    // present position.
    out.Seek(0);
    AppendToStream(out);
}

void MQXercesXML::AppendToStream(MQOStream& out)
{
    if (mTree) {
        SerialiseTree(out);
        return;
    }
    // Here the library writes to a target on the stream itself, without the memory buffer that
    // SaveBuffered puts between.
    MQStreamFormatTarget target(out);
    Serialise(target);
}

void MQXercesXML::AddChildElement(const std::string& name)
{
    // The cursor moves into the new element, so two calls in a row nest: adding "a" and then "b"
    // puts b inside a. To add a sibling, call GoToParent first.
    if (mTree) {
        if (!CurrentTreeElement())
            throw MQException("Cannot add the XML element \"" + name + "\" outside an element.");
        std::string scratch;
        // The name is checked before Append runs; a refused name leaves both tree and cursor as
        // they were.
        mTreeCurrent =
            mTree->Append(mTreeCurrent, TreeKind::kElement, CheckedName(name, scratch, "Cannot add the XML element"), {});
        return;
    }
    if (!mDocument || !mCurrent)
        throw MQException("There is no XML document to add \"" + name + "\" to.");
    try {
        DOMElement* element = mDocument->createElement(Name(name).c_str());
        // The cursor is assigned last, so it stays where it was if creating or appending the
        // element throws.
        mCurrent = mCurrent->appendChild(element);
    } catch (...) {
        Rethrow("Cannot add the XML element");
    }
}

void MQXercesXML::AddText(const MQString& text)
{
    // Unlike AddChildElement, this leaves the cursor on the element, so further text or children
    // go into the same one.
    if (mTree) {
        if (!CurrentTreeElement())
            throw MQException("Cannot add the XML text outside an element.");
        mTree->AppendMacRoman(mTreeCurrent, TreeKind::kText, {}, text.str(), true);
        return;
    }
    if (!mDocument || !mCurrent)
        throw MQException("There is no XML document to add text to.");
    try {
        // Each call adds a text node of its own to the DOM, and GetText reads back just the first.
        // Characters XML cannot hold are dropped by Value.
        mCurrent->appendChild(mDocument->createTextNode(Value(text).c_str()));
    } catch (...) {
        Rethrow("Cannot add the XML text");
    }
}

void MQXercesXML::SetAttribute(const std::string& name, const MQString& value)
{
    // With no element under the cursor the call does nothing, in either form, where
    // AddChildElement would throw. The name is not checked in that case.
    if (mTree) {
        if (TreeNode* element = CurrentTreeElement()) {
            std::string scratch;
            mTree->SetAttributeMacRoman(element, CheckedName(name, scratch, "Cannot set the XML attribute"),
                                        value.str());
        }
        return;
    }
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
    // Stored as decimal text. A value of -1 reads back like a missing attribute through
    // GetIntAttribute; HasAttribute tells the two apart.
    SetAttribute(name, MQString(std::to_string(value)));
}

void MQXercesXML::SetLongAttribute(const std::string& name, long value)
{
    // Here 0 is the value that GetLongAttribute also returns for a missing attribute.
    SetAttribute(name, MQString(std::to_string(value)));
}

MQXMLNodeHandle MQXercesXML::GoToParent()
{
    // From the root element this still succeeds and reaches the document node, where the attribute
    // methods find no element. One step further it returns null and the cursor stays.
    if (mTree) {
        if (!mTreeCurrent || !mTreeCurrent->parent)
            return nullptr;
        mTreeCurrent = mTreeCurrent->parent;
        return mTreeCurrent;
    }
    if (!mCurrent || !mCurrent->getParentNode())
        return nullptr;
    mCurrent = mCurrent->getParentNode();
    return mCurrent;
}

bool MQXercesXML::HasParent() const
{
    // True on the root element too, its parent being the document node.
    if (mTree)
        return mTreeCurrent && mTreeCurrent->parent;
    return mCurrent && mCurrent->getParentNode();
}

MQXMLNodeHandle MQXercesXML::GetCurrentNode() const
{
    // The handle is a tree node or a DOM node depending on the form held, and it is valid only
    // until the document is replaced.
    if (mTree)
        return mTreeCurrent;
    return mCurrent;
}

MQXMLNodeHandle MQXercesXML::SetCurrentNode(MQXMLNodeHandle node)
{
    // The cast is not checked: the node must come from this object's present document. Null is
    // accepted and leaves no current node, which the navigation methods answer with false or null.
    if (mTree) {
        mTreeCurrent = static_cast<TreeNode*>(node);
        return mTreeCurrent;
    }
    mCurrent = static_cast<DOMNode*>(node);
    return mCurrent;
}

void MQXercesXML::RemoveAttribute(const std::string& name)
{
    // The name is converted but not checked, since a name XML cannot have simply matches no
    // attribute.
    if (mTree) {
        std::string scratch;
        if (TreeNode* element = CurrentTreeElement())
            mTree->RemoveAttribute(element, Utf8Name(name, scratch));
        return;
    }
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

bool MQXercesXML::RefusedBeforeParsing(const char* bytes, std::size_t length)
{
    // These tests come first because the view below needs a real pointer and length. Input of
    // exactly kMaxInputBytes is still accepted.
    if (!bytes || length == 0 || length > kMaxInputBytes)
        return true;
    // The native format never has a document type; refusing it outright keeps
    // entity declarations, external subsets and their fetching out of reach.
    static constexpr std::string_view kDoctype = "<!DOCTYPE";
    // The match is on the raw bytes wherever they occur, comments and CDATA sections included, and
    // in this exact upper-case spelling.
    return std::string_view(bytes, length).find(kDoctype) != std::string_view::npos;
}

bool MQXercesXML::ParseBytes(const char* bytes, std::size_t length)
{
    // The old document is gone even if the new one is refused, so after false the object is empty.
    ReleaseDocument();
    if (RefusedBeforeParsing(bytes, length))
        return false;

    // Built apart from the members, so a parse that stops halfway leaves no partial tree behind.
    // The builder, version check and security manager are declared before the reader, which keeps
    // plain pointers to them.
    auto tree = std::make_unique<MQXMLTree>();
    TreeBuilder builder(*tree);
    DeclaredVersionCheck versionCheck;
    SecurityManager security;
    security.setEntityExpansionLimit(100);
    bool parsed = false;
    std::unique_ptr<SAX2XMLReader> reader;
    try {
        reader.reset(XMLReaderFactory::createXMLReader());
        // This path reads without validating. With namespaces off, a prefixed name such as "a:b"
        // stays whole, and TreeBuilder uses just that qualified name.
        reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
        reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, false);
        reader->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, false);
        reader->setFeature(XMLUni::fgXercesSchema, false);
        reader->setFeature(XMLUni::fgXercesSchemaFullChecking, false);
        reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
        reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
        reader->setProperty(XMLUni::fgXercesSecurityManager, &security);
        reader->setContentHandler(&builder);
        reader->setLexicalHandler(&builder);
        reader->setErrorHandler(&builder);
        reader->setEntityResolver(&builder);
        // The SAX2 handlers are not told of the XML declaration; this extra handler is how its
        // version is seen.
        reader->installAdvDocHandler(&versionCheck);

        static const XMLCh kSystemId[] = u"MQXMLStream";
        // The last argument leaves the bytes with the caller, so they must stay in place until
        // parse returns. The system id is a mere label for the input.
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes), XMLSize_t(length), kSystemId, false);
        reader->parse(source);
        parsed = true;
    } catch (...) {
        // Malformed or refused input fails the parse; nothing is reported.
    }
    // The reader goes before the objects it points to, and before the tree is handed over.
    reader.reset();
    // Three separate conditions: the parse may have thrown, may have ended normally with errors
    // counted, or may have produced no root element.
    if (!parsed || builder.GetErrorCount() != 0 || !tree->GetRoot())
        return false;
    mTree = std::move(tree);
    mTreeCurrent = mTree->GetRoot();
    return true;
}

bool MQXercesXML::ParseAndValidate(const MQMemObject& bytes, const std::string& schemaLocation)
{
    // Just answers whether the bytes fit the schema: the document held by this object and its
    // cursor are left alone.
    const char* data = bytes.GetDataConst();
    const std::size_t length = std::size_t(bytes.GetLength());
    if (RefusedBeforeParsing(data, length))
        return false;
    MQXercesXMLErrorHandlers::MQXMLLoggingErrorHandler handler;
    SecurityManager security;
    security.setEntityExpansionLimit(100);
    try {
        XercesDOMParser parser;
        // The opposite settings to ParseBytes: validation is forced on, and namespace processing
        // goes with it because schema validation works on namespace-aware names.
        parser.setValidationScheme(XercesDOMParser::Val_Always);
        parser.setDoNamespaces(true);
        parser.setDoSchema(true);
        parser.setValidationSchemaFullChecking(true);
        // Applies to elements that are in no namespace.
        parser.setExternalNoNamespaceSchemaLocation(Name(schemaLocation).c_str());
        parser.setSecurityManager(&security);
        parser.setErrorHandler(&handler);
        static const XMLCh kSystemId[] = u"MQXMLStream";
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(data), XMLSize_t(length), kSystemId, false);
        parser.parse(source);
    } catch (...) {
        return false;
    }
    // Schema violations are reported to the handler and do not throw, so a parse that returns
    // normally is not yet a valid document. The parsed DOM goes away with the parser.
    return !handler.GetErrorSeen();
}

bool MQXercesXML::ParseAsLibraryDocument(const char* bytes, std::size_t length)
{
    // Same start as ParseBytes, so a failure here also leaves the object empty.
    ReleaseDocument();
    if (RefusedBeforeParsing(bytes, length))
        return false;

    MQXercesXMLErrorHandlers::MQXMLParseErrorHandler errors;
    MQXercesXMLErrorHandlers::MQXMLRefusingResolver resolver;
    SecurityManager security;
    security.setEntityExpansionLimit(100);

    // Has to be released by hand on success and failure alike; the parameters below give it plain
    // pointers to errors, resolver and security, which must outlive it.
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
        // Without this the document would belong to the parser and be freed by the release below.
        // With it, the document is ours to release.
        config->setParameter(XMLUni::fgXercesUserAdoptsDOMDocument, true);

        static const XMLCh kSystemId[] = u"MQXMLStream";
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes), XMLSize_t(length), kSystemId, false);
        // The wrapper must not delete the source, which lives on the stack.
        Wrapper4InputSource input(&source, false);
        document = parser->parse(&input);
    } catch (...) {
        // Malformed input fails the parse; nothing is reported.
        if (document)
            document->release();
        document = nullptr;
    }
    parser->release();

    // Here the limits are checked once the whole DOM exists, whereas TreeBuilder stops in
    // mid-parse. A document that fails is released at once, as nothing else owns it.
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
    // Looks at direct children and takes the first match. If there is none the cursor stays, so a
    // caller may try another name from the same place.
    if (mTree) {
        if (!mTreeCurrent)
            return false;
        std::string scratch;
        const std::string_view wanted = Utf8Name(name, scratch);
        for (TreeNode* child = mTreeCurrent->first; child; child = child->next) {
            if (TreeNameIs(child, wanted)) {
                mTreeCurrent = child;
                return true;
            }
        }
        return false;
    }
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
    // Takes a child of whatever kind, so in indented XML this is often the white space before the
    // first element. GoToChild goes by name instead.
    if (mTree) {
        if (!mTreeCurrent || !mTreeCurrent->first)
            return false;
        mTreeCurrent = mTreeCurrent->first;
        return true;
    }
    if (!mCurrent || !mCurrent->getFirstChild())
        return false;
    mCurrent = mCurrent->getFirstChild();
    return true;
}

bool MQXercesXML::GoToSibling(const std::string& name)
{
    if (mTree) {
        if (!mTreeCurrent)
            return false;
        std::string scratch;
        const std::string_view wanted = Utf8Name(name, scratch);
        // The current node counts as found. After it the following siblings are tried, then the
        // preceding ones: with A B C A and the cursor on B, "A" leads to the last one, although
        // the first is nearer.
        if (TreeNameIs(mTreeCurrent, wanted))
            return true;
        const TreeNode* found = TreeSiblingNamed(mTreeCurrent, wanted, true);
        if (!found)
            found = TreeSiblingNamed(mTreeCurrent, wanted, false);
        // The const comes from the helper's signature alone; the node is part of this object's own
        // tree.
        if (found)
            mTreeCurrent = const_cast<TreeNode*>(found);
        return found != nullptr;
    }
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
    // Does not accept the current node, unlike GoToSibling. A loop over entries of one name
    // therefore advances at each step and ends with false, the cursor on the last entry.
    if (mTree) {
        std::string scratch;
        const TreeNode* found = mTreeCurrent ? TreeSiblingNamed(mTreeCurrent, Utf8Name(name, scratch), true) : nullptr;
        if (found)
            mTreeCurrent = const_cast<TreeNode*>(found);
        return found != nullptr;
    }
    DOMNode* found = mCurrent ? SiblingNamed(mCurrent, Name(name), true) : nullptr;
    if (found)
        mCurrent = found;
    return found != nullptr;
}

bool MQXercesXML::GoToNextSibling()
{
    // Steps to the next node of whatever kind, texts and comments included.
    if (mTree) {
        if (!mTreeCurrent || !mTreeCurrent->next)
            return false;
        mTreeCurrent = mTreeCurrent->next;
        return true;
    }
    if (!mCurrent || !mCurrent->getNextSibling())
        return false;
    mCurrent = mCurrent->getNextSibling();
    return true;
}

bool MQXercesXML::HasAttribute(const std::string& name) const
{
    if (mTree) {
        std::string scratch;
        const TreeNode* element = CurrentTreeElement();
        // Present but empty counts as present, which GetAttribute alone cannot show because it
        // returns an empty string in both cases.
        return element && MQXMLTree::FindAttribute(*element, Utf8Name(name, scratch));
    }
    const DOMNode* element = CurrentElement();
    return element && static_cast<const DOMElement*>(element)->hasAttribute(Name(name).c_str());
}

bool MQXercesXML::HasPreviousSiblingOfType(short nodeType) const
{
    if (mTree) {
        // The kind is compared as a number, so MQXMLTree::Kind has to use the numbers of the DOM's
        // node types for both forms to give the same answer.
        for (const TreeNode* node = mTreeCurrent ? mTreeCurrent->previous : nullptr; node; node = node->previous)
            if (short(node->kind) == nodeType)
                return true;
        return false;
    }
    for (const DOMNode* node = mCurrent ? mCurrent->getPreviousSibling() : nullptr; node;
         node = node->getPreviousSibling())
        if (node->getNodeType() == nodeType)
            return true;
    return false;
}

bool MQXercesXML::HasPreviousSiblingNamed(const std::string& name) const
{
    if (mTree) {
        std::string scratch;
        return mTreeCurrent && TreeSiblingNamed(mTreeCurrent, Utf8Name(name, scratch), false);
    }
    return mCurrent && SiblingNamed(mCurrent, Name(name), false);
}

MQString MQXercesXML::GetText() const
{
    // Returns the first direct text child: <a>x<b/>y</a> gives "x". CDATA sections and text inside
    // nested elements are passed over.
    if (mTree) {
        for (const TreeNode* child = mTreeCurrent ? mTreeCurrent->first : nullptr; child; child = child->next)
            if (child->kind == TreeKind::kText)
                return MacRoman(child->value);
        return MQString();
    }
    for (const DOMNode* child = mCurrent ? mCurrent->getFirstChild() : nullptr; child;
         child = child->getNextSibling())
        if (child->getNodeType() == DOMNode::TEXT_NODE)
            return MQString(MQXercesTranscode::FromXMLCh(child->getNodeValue()));
    return MQString();
}

MQString MQXercesXML::GetNodeValue() const
{
    if (mTree)
        return mTreeCurrent ? MacRoman(mTreeCurrent->value) : MQString();
    // The DOM has a null value for an element; FromXMLCh turns that into an empty string.
    return mCurrent ? MQString(MQXercesTranscode::FromXMLCh(mCurrent->getNodeValue())) : MQString();
}

MQString MQXercesXML::GetAttribute(const std::string& name) const
{
    if (mTree) {
        std::string scratch;
        const TreeNode* element = CurrentTreeElement();
        const MQXMLTree::Attribute* found = element ? MQXMLTree::FindAttribute(*element, Utf8Name(name, scratch)) : nullptr;
        // A missing attribute, or a cursor that is not on an element, gives an empty string.
        return found ? MacRoman(found->value) : MQString();
    }
    const DOMNode* element = CurrentElement();
    if (!element)
        return MQString();
    return MQString(
        MQXercesTranscode::FromXMLCh(static_cast<const DOMElement*>(element)->getAttribute(Name(name).c_str())));
}

std::vector<std::pair<std::string, MQString>> MQXercesXML::GetAttributes() const
{
    std::vector<std::pair<std::string, MQString>> attributes;
    if (mTree) {
        if (const TreeNode* element = CurrentTreeElement()) {
            // Names are converted for the caller as well, so a character outside Mac Roman shows
            // as '?' there too.
            for (const MQXMLTree::Attribute& attribute : element->attributes)
                attributes.emplace_back(MacRoman(attribute.name).str(), MacRoman(attribute.value));
        }
        return attributes;
    }
    const DOMNode* element = CurrentElement();
    const DOMNamedNodeMap* map = element ? element->getAttributes() : nullptr;
    if (!map)
        return attributes;
    attributes.reserve(map->getLength());
    for (XMLSize_t i = 0; i < map->getLength(); ++i) {
        const DOMNode* attribute = map->item(i);
        // A value of one text, as parsing gives it, is read from that text:
        // the library's own reading of the value walks its children slowly.
        const DOMNode* only = attribute->getFirstChild();
        // An empty value may have no child, and one put together from several nodes has more; both
        // take the general call.
        const XMLCh* value = only && only->getNodeType() == DOMNode::TEXT_NODE && !only->getNextSibling()
                                 ? only->getNodeValue()
                                 : attribute->getNodeValue();
        attributes.emplace_back(MQXercesTranscode::FromXMLCh(attribute->getNodeName()),
                                MQString(MQXercesTranscode::FromXMLCh(value)));
    }
    return attributes;
}

int MQXercesXML::GetIntAttribute(const std::string& name) const
{
    // The test keeps a missing attribute, which gives -1, apart from one whose text is converted.
    if (!HasAttribute(name))
        return -1;
    return StringToInt(GetAttribute(name).str());
}

long MQXercesXML::GetLongAttribute(const std::string& name) const
{
    // Missing gives 0 here, not the -1 of GetIntAttribute.
    if (!HasAttribute(name))
        return 0;
    return StringToLong(GetAttribute(name).str());
}

int MQXercesXML::CountElements() const
{
    if (mTree)
        return int(mTree->CountElements());
    if (!mDocument)
        return 0;
    // Counts without recursion, the root included: <a><b/><c/></a> gives 3. Other nodes are walked
    // through but not counted.
    int count = 0;
    const DOMNode* node = mDocument;
    while (node) {
        if (node->getNodeType() == DOMNode::ELEMENT_NODE)
            ++count;
        if (node->getFirstChild()) {
            node = node->getFirstChild();
            continue;
        }
        // Climbs until a next sibling turns up. The test against mDocument stops the climb there,
        // and the line after it then ends the loop.
        while (node && node != mDocument && !node->getNextSibling())
            node = node->getParentNode();
        node = (node && node != mDocument) ? node->getNextSibling() : nullptr;
    }
    return count;
}

bool MQXercesXML::GoToNextNode()
{
    // Tries the first child, then the next sibling, and stops at the first that works; failing
    // both, it tries the sibling of the parent.
    if (GoToFirstChild() || GoToNextSibling())
        return true;
    if (!HasParent())
        return false;
    GoToParent();
    return GoToNextSibling();
}

MQXMLNodeHandle MQXercesXML::GetRootNode() const
{
    if (mTree)
        return mTree->GetRoot();
    return mDocument ? mDocument->getDocumentElement() : nullptr;
}

std::unique_ptr<MQXML> MQXercesXML::Clone() const
{
    auto clone = std::make_unique<MQXercesXML>();
    // The clone is a tree whichever form this object has. The copied node goes under an element
    // named "root", and a cursor that is null or on the document leaves that element empty.
    clone->CreateDocument("root");
    if (mTree) {
        if (mTreeCurrent && mTreeCurrent->kind != TreeKind::kDocument)
            clone->mTree->AppendCopy(clone->mTreeCurrent, *mTreeCurrent);
    } else if (mCurrent && mCurrent->getNodeType() != DOMNode::DOCUMENT_NODE) {
        try {
            CopyIntoTree(*clone->mTree, clone->mTreeCurrent, mCurrent);
        } catch (...) {
            Rethrow("Cannot copy the XML element");
        }
    }
    return clone;
}

void MQXercesXML::ImportNode(const MQXML& other)
{
    // Only another MQXercesXML can be read from; a different implementation is ignored without an
    // error.
    const auto* source = dynamic_cast<const MQXercesXML*>(&other);
    if (!source)
        return;
    if (mTree) {
        // Without a current node on either side there is nothing to copy or nowhere to put it, and
        // the call quietly does nothing.
        if (!mTreeCurrent || !(source->mTree ? source->mTreeCurrent != nullptr : source->mCurrent != nullptr))
            return;
        const bool sourceIsDocument = source->mTree ? source->mTreeCurrent->kind == TreeKind::kDocument
                                                    : source->mCurrent->getNodeType() == DOMNode::DOCUMENT_NODE;
        // The target must be an element, and a document node cannot be nested. Throwing before the
        // first Append leaves the tree unchanged.
        if (!CurrentTreeElement() || sourceIsDocument)
            throw MQException("Cannot copy the XML element here.");
        // An import adds three children: an empty text, the copied node and another empty text.
        // The DOM branches below do the same, so the children match in both forms.
        mTree->Append(mTreeCurrent, TreeKind::kText, {}, {});
        if (source->mTree) {
            mTree->AppendCopy(mTreeCurrent, *source->mTreeCurrent);
        } else {
            try {
                CopyIntoTree(*mTree, mTreeCurrent, source->mCurrent);
            } catch (...) {
                Rethrow("Cannot copy the XML element");
            }
        }
        mTree->Append(mTreeCurrent, TreeKind::kText, {}, {});
        return;
    }
    if (!mDocument || !mCurrent)
        return;
    if (source->mTree) {
        if (!source->mTreeCurrent)
            return;
        try {
            mCurrent->appendChild(mDocument->createTextNode(u""));
            // Rebuilt from the tree as nodes of mDocument, with the whole subtree.
            mCurrent->appendChild(CopyAsLibraryNode(mDocument, *source->mTreeCurrent));
            mCurrent->appendChild(mDocument->createTextNode(u""));
        } catch (const MQException&) {
            throw;
        } catch (...) {
            Rethrow("Cannot copy the XML element");
        }
        return;
    }
    if (!source->mCurrent)
        return;
    try {
        mCurrent->appendChild(mDocument->createTextNode(u""));
        // A node of another document cannot be appended directly; importNode makes a deep copy
        // that belongs to mDocument and leaves the source untouched.
        mCurrent->appendChild(mDocument->importNode(source->mCurrent, true));
        mCurrent->appendChild(mDocument->createTextNode(u""));
    } catch (...) {
        Rethrow("Cannot copy the XML element");
    }
}

short MQXercesXML::GetNodeType() const
{
    // 0 stands for no current node; it is not the number of a DOM node type.
    if (mTree)
        return mTreeCurrent ? short(mTreeCurrent->kind) : short(0);
    return mCurrent ? short(mCurrent->getNodeType()) : short(0);
}

std::string MQXercesXML::GetNodeName() const
{
    if (mTree)
        return mTreeCurrent ? ScriptText(MQXMLTree::NameOf(*mTreeCurrent)) : std::string();
    return mCurrent ? MQXercesTranscode::FromXMLCh(mCurrent->getNodeName()) : std::string();
}

MQUnheldText MQXercesXML::GetUnheldText() const
{
    MQUnheldText unheld;
    // A DOM document gives an empty report, because the text is examined in the tree alone.
    if (!mTree)
        return unheld;
    // An explicit list of nodes in place of recursion, so nesting uses no call stack.
    std::vector<const TreeNode*> pending;
    if (const TreeNode* root = mTree->GetRoot())
        pending.push_back(root);
    while (!pending.empty()) {
        const TreeNode* node = pending.back();
        pending.pop_back();
        if (node->kind == TreeKind::kText || node->kind == TreeKind::kCData) {
            // Text in a list element is filed under its list, "A/B" for an element B in A; other
            // text is added without one.
            if (node->parent && HoldsListName(Tree::NameOf(*node->parent)))
                unheld.AddName(ListOf(*node->parent), node->value);
            else
                unheld.Add(node->value);
            continue;
        }
        // Comments and instructions are left out of the report.
        if (node->kind != TreeKind::kElement)
            continue;
        for (const MQXMLTree::Attribute& attribute : node->attributes) {
            // A Name attribute is treated as a list entry on whatever element it stands, without
            // asking HoldsListName.
            if (attribute.name == "Name")
                unheld.AddName(ListOf(*node), attribute.value);
            else
                unheld.Add(attribute.value);
        }
        // Children are pushed in order and taken from the back, so siblings are visited last to
        // first and the report is not filled in document order.
        for (const TreeNode* child = node->first; child; child = child->next)
            pending.push_back(child);
    }
    return unheld;
}
