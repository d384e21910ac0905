// Hostile XML: document types, entities, external fetches, size and depth.
#include "Common/Foundation/MQMemObject.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLFactory.h"
#include "Common/XMLFormat/MQXercesXML.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// Each call gets a new XML object, so one refused input cannot affect the next. The length is
// narrowed to int32_t, so inputs must stay below 2 GiB.
bool Parse(const std::string& bytes)
{
    auto xml = MQXMLFactory::Get().NewXML();
    MQMemObject block;
    block.Write(bytes.data(), int32_t(bytes.size()));
    return xml->Parse(block);
}

// UTF-16 (little-endian, with a byte order mark) hides "<!DOCTYPE" from a
// byte search, so the parser's own refusal is what is tested.
std::string Utf16(const std::string& ascii)
{
    // Works for ASCII only: each character becomes its own byte followed by a zero byte. "<R"
    // gives FF FE 3C 00 52 00.
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// A TCP listener on the loopback interface that counts who connected.
class Listener {
public:
    // Port 0 lets the kernel pick a free port, which getsockname then reports. On failure the port
    // stays 0, and the test has to check for that, as a constructor that returns early says
    // nothing.
    Listener()
    {
        mFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (mFd < 0 || bind(mFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(mFd, 8) != 0)
            return;
        socklen_t length = sizeof addr;
        getsockname(mFd, reinterpret_cast<sockaddr*>(&addr), &length);
        mPort = ntohs(addr.sin_port);
        // Without this, accept would wait forever once no connection is left, and Connections
        // would hang in the very case the tests hope for.
        fcntl(mFd, F_SETFL, O_NONBLOCK);
    }
    // A socket that was opened but could not be bound still has its descriptor closed here.
    ~Listener()
    {
        if (mFd >= 0)
            close(mFd);
    }
    int Port() const { return mPort; }
    // A connection completes in the kernel even before accept.
    int Connections()
    {
        // Empties the queue, so the result is the number of connections since the last call, not a
        // running total.
        int count = 0;
        for (int fd; (fd = accept(mFd, nullptr, nullptr)) >= 0; ++count)
            close(fd);
        return count;
    }

private:
    int mFd = -1;
    int mPort = 0;
};

TEST(XMLHostileInput, RefusedDocuments)
{
    // Each level repeats the one below 8 times: a is 10 characters, b 80, c 640, d 5120, and the
    // body would grow to 40960.
    const std::string laughs = "<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                               "<l>&d;&d;&d;&d;&d;&d;&d;&d;</l>";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The undeclared entity and the missing root have no document type, so they show refusals that
    // do not depend on finding one.
    const Case cases[] = {
        {"entity expansion", laughs},
        {"internal subset", "<?xml version='1.0'?><!DOCTYPE R [<!ENTITY e 'x'>]><R>&e;</R>"},
        {"local file entity", "<!DOCTYPE R [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><R>&e;</R>"},
        {"doctype in UTF-16", Utf16("<?xml version='1.0' encoding='UTF-16'?><!DOCTYPE R [<!ENTITY e 'x'>]><R>&e;</R>")},
        {"undeclared entity", "<R>&undeclared;</R>"},
        {"no root element", "<?xml version='1.0'?><!-- only a comment -->"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Parse(c.bytes));
    }
    // The same document in UTF-16 without a document type is fine.
    EXPECT_TRUE(Parse(Utf16("<?xml version='1.0' encoding='UTF-16'?><R>&amp;</R>")));
}

TEST(XMLHostileInput, ExternalEntitiesMakeNoConnection)
{
    Listener listener;
    // Without a listening port a count of 0 would prove nothing, so the test stops here.
    ASSERT_NE(listener.Port(), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.Port());
    // The ways a document can name an outside resource: a general entity, an external subset by
    // SYSTEM or PUBLIC, and a parameter entity.
    const std::string documents[] = {
        "<!DOCTYPE R [<!ENTITY e SYSTEM '" + url + "/e'>]><R>&e;</R>",
        "<!DOCTYPE R SYSTEM '" + url + "/r.dtd'><R/>",
        "<!DOCTYPE R PUBLIC '-//x//y' '" + url + "/p.dtd'><R/>",
        "<!DOCTYPE R [<!ENTITY % p SYSTEM '" + url + "/p'> %p;]><R/>",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        EXPECT_FALSE(Parse(document));
        // Past the byte check: the parser itself must refuse without fetching.
        EXPECT_FALSE(Parse(Utf16(document)));
        // Checked after both parses of each document, so a fetch by either one is reported under
        // the document that caused it.
        EXPECT_EQ(listener.Connections(), 0);
    }
    // The namespace and schema hints of an ordinary document fetch nothing either.
    EXPECT_TRUE(Parse("<R xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:schemaLocation='x " + url +
                      "/s.xsd' xsi:noNamespaceSchemaLocation='" + url + "/n.xsd'/>"));
    // This document is accepted, so unlike the ones above it is parsed to the end with its
    // location hints in view.
    EXPECT_EQ(listener.Connections(), 0);
}

// Nested(2) is "<e><e></e></e>", so the root counts as the first level.
std::string Nested(int depth)
{
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<e>";
        close += "</e>";
    }
    return open + close;
}

TEST(XMLHostileInput, DepthIsCapped)
{
    // The cap itself is allowed and one more is not. The very deep input must also come back as a
    // plain refusal, without exhausting the stack.
    EXPECT_TRUE(Parse(Nested(MQXercesXML::kMaxDepth)));
    EXPECT_FALSE(Parse(Nested(MQXercesXML::kMaxDepth + 1)));
    EXPECT_FALSE(Parse(Nested(100000)));
}

TEST(XMLHostileInput, SizeIsCapped)
{
    auto xml = MQXMLFactory::Get().NewXML();
    // ParseBytes is called on the concrete class, so the test needs to know that the factory made
    // one.
    auto* xerces = dynamic_cast<MQXercesXML*>(xml.get());
    ASSERT_NE(xerces, nullptr);
    // The spaces alone fill the limit; the tags add 7 bytes and take it over.
    std::string big = "<R>" + std::string(MQXercesXML::kMaxInputBytes, ' ') + "</R>";
    // Refused before the parser reads a byte.
    EXPECT_FALSE(xerces->ParseBytes(big.data(), big.size()));
}

// A root holding children, each an empty element with attributes.
std::string Children(std::size_t children, int attributes)
{
    // Children(2, 1) is "<R><b a0=''/><b a0=''/></R>". Attribute names are numbered because a
    // repeated name would not be well formed.
    std::string element = "<b";
    for (int i = 0; i < attributes; ++i)
        element += " a" + std::to_string(i) + "=''";
    element += "/>";
    std::string out;
    // The root's tags need 7 of the 8 extra bytes, so even the largest documents are built without
    // reallocating.
    out.reserve(children * element.size() + 8);
    out += "<R>";
    for (std::size_t i = 0; i < children; ++i)
        out += element;
    return out + "</R>";
}

TEST(XMLHostileInput, NodesAndAttributesAreCappedTogether)
{
    // The root is a node too; an attribute counts as one.
    const std::size_t cap = MQXercesXML::kMaxNodes;
    // A child with two attributes counts as 3. With a cap of 10, the root and 3 children make
    // exactly 10, and a fourth child makes 13. Were the division not exact, the accepted case
    // would stop short of the cap and no longer test it.
    static_assert((MQXercesXML::kMaxNodes - 1) % 3 == 0, "children of three nodes fill the cap exactly");
    struct Case {
        const char* name;
        std::size_t children;
        int attributes;
        bool accepted;
    };
    const Case cases[] = {
        {"nodes at the cap", cap - 1, 0, true},
        {"one node past the cap", cap, 0, false},
        {"nodes and attributes at the cap", (cap - 1) / 3, 2, true},
        {"attributes past the cap", (cap - 1) / 3 + 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(Children(c.children, c.attributes)), c.accepted);
    }
}

TEST(XMLHostileInput, AnElementsAttributesComeOutInNameOrderHoweverTheyCame)
{
    // Written in the order the library keeps: by name.
    for (const bool descending : {true, false}) {
        // Both directions are needed: names that arrive in order would pass even if nothing sorted
        // them.
        SCOPED_TRACE(descending ? "descending" : "ascending");
        std::string text = "<R";
        // Starting at 10000 gives every name five digits, so text order and number order agree.
        // Descending begins with n11999='0' and ends with n10000='1999'.
        for (int i = 0; i < 2000; ++i)
            text += " n" + std::to_string(10000 + (descending ? 1999 - i : i)) + "='" + std::to_string(i) + "'";
        text += "/>";
        auto xml = MQXMLFactory::Get().NewXML();
        MQMemObject block;
        block.Write(text.data(), int32_t(text.size()));
        ASSERT_TRUE(xml->Parse(block));
        const auto attributes = xml->GetAttributes();
        ASSERT_EQ(attributes.size(), 2000u);
        for (std::size_t i = 0; i < attributes.size(); ++i)
            ASSERT_EQ(attributes[i].first, "n" + std::to_string(10000 + i));
        // The value is the arrival position, so this shows that sorting moved each value along
        // with its name.
        EXPECT_EQ(xml->GetAttribute("n10000").str(), descending ? "1999" : "0");
    }
}

} // namespace
