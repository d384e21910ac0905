// Hostile native documents opened as the document factory opens them:
// numbers no layout takes, XML 1.1 controls, repeated sections, and a save
// that the reader could not open again. What is left afterwards is checked:
// one clear error and the document as it was, or a first save that holds
// what was read and writes the same again.
#include "Common/XMLFormat/tests/XMLDocumentTestSupport.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/XMLFormat/MQXercesXML.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "tests/support/MQTempFolder.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr const char* kScriptRoot = R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>
<Marrowquill DocumentType="Script" Template="No" Version="3">)";

std::string ScriptWith(const std::string& body) { return std::string(kScriptRoot) + body + "</Marrowquill>"; }

std::string TextWith(const std::string& body)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>
<Marrowquill DocumentType="Text" Template="No" Version="3">)" +
           body + "</Marrowquill>";
}

// The value of the attribute's first occurrence in the text; "" when none.
std::string AttributeValue(const std::string& text, const std::string& name)
{
    const std::string key = " " + name + "=\"";
    const std::size_t at = text.find(key);
    if (at == std::string::npos)
        return "";
    const std::size_t start = at + key.size();
    return text.substr(start, text.find('"', start) - start);
}

class XMLHostileDocumentTest : public xmltest::XMLDocumentTest {
protected:
    // Opened into a new script, as the program opens a file.
    static std::unique_ptr<MQSPDocument> OpenScript(const std::string& text)
    {
        std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(text);
        EXPECT_NE(reader, nullptr) << text;
        auto document = std::make_unique<MQSPDocument>();
        if (reader)
            reader->ReadInto(*document);
        return document;
    }
};

TEST_F(XMLHostileDocumentTest, NumbersNoLayoutTakesAreReadWithinItsLimits)
{
    // Indents lie within the widest paper (100 inches), sizes within the
    // engine's 16-bit points; a size beyond is passed over as one of 0 is.
    struct Case {
        const char* name;
        std::string body; // of a script; of a text document when it starts "<Content><Paragraph "
        const char* attribute;
        std::string expected; // in the first save; "" for none
    };
    const auto action = [](const std::string& attributes, const std::string& runs) {
        return "<Content><Paragraph Type=\"Action\" " + attributes + ">" + runs + "</Paragraph></Content>";
    };
    // A text document keeps the paragraph format the file gives.
    const auto plain = [](const std::string& attributes) {
        return "<Content><Paragraph " + attributes + "><Text>x</Text></Paragraph></Content>";
    };
    const Case cases[] = {
        {"right indent of millions", action("RightIndent=\"-30000000\"", "<Text>x</Text>"), "RightIndent", "-100.00"},
        {"right indent of -1e308", action("RightIndent=\"-1e308\"", "<Text>x</Text>"), "RightIndent", "-100.00"},
        {"left indent of 1e308", action("LeftIndent=\"1e308\"", "<Text>x</Text>"), "LeftIndent", "100.00"},
        // A plain text's paragraph stays on its 8.5-inch page.
        {"text: first indent of -9e9 points", plain("FirstIndent=\"-9000000000pt\""), "FirstIndent", "0.00"},
        {"text: right indent of 1e308", plain("RightIndent=\"1e308\""), "RightIndent", "8.50"},
        {"text: indent within the paper kept", plain("RightIndent=\"7.50\""), "RightIndent", "7.50"},
        {"size 32767 kept", action("", "<Text Size=\"32767\">x</Text>"), "Size", "32767"},
        {"size 32768", action("", "<Text Size=\"32768\">x</Text>"), "Size", "12"},
        {"size 65536 before a run without one", action("", "<Text Size=\"65536\">x</Text><Text>y</Text>"), "Size",
         "12"},
        {"size 2147483648", action("", "<Text Size=\"2147483648\">x</Text>"), "Size", "12"},
        {"size 99999999999", action("", "<Text Size=\"99999999999\">x</Text>"), "Size", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool text = c.body.rfind("<Content><Paragraph ", 0) == 0 && c.body.find("Type=") == std::string::npos;
        const std::string once =
            text ? Written(ReadBack(TextWith(c.body))->Core()) : Written(*OpenScript(ScriptWith(c.body)));
        const std::string content = once.substr(once.find("<Content>"));
        EXPECT_EQ(AttributeValue(content, c.attribute), c.expected);
        EXPECT_EQ(text ? Written(ReadBack(once)->Core()) : Written(*OpenScript(once)), once) << "save, open, save";
    }
}

TEST_F(XMLHostileDocumentTest, XML11ControlsAreLeftOutOnReadingSoTheFirstSaveIsWhatWasRead)
{
    // 0x1F would be the engine's discretionary hyphen; 0x7F is an XML 1.0
    // character and stays.
    const std::string text = R"(<?xml version="1.1" encoding="UTF-8"?>
<Marrowquill DocumentType="Text" Template="No" Version="3"><Content><Paragraph>)"
                             R"(<Text>A&#x1;&#x1F;&#x8;B&#x7F;C</Text></Paragraph></Content></Marrowquill>)";
    std::unique_ptr<xmltest::RecordingPlatform> read = ReadBack(text);
    EXPECT_EQ(Bytes(*read->Core().GetMultiPageText()), "AB\x7F" "C");
    const std::string once = Written(read->Core());
    std::unique_ptr<xmltest::RecordingPlatform> again = ReadBack(once);
    EXPECT_EQ(Bytes(*again->Core().GetMultiPageText()), Bytes(*read->Core().GetMultiPageText()));
    EXPECT_EQ(Written(again->Core()), once);
}

TEST_F(XMLHostileDocumentTest, ARepeatedSectionRefusesTheDocumentAndChangesNothing)
{
    const std::string content = "<Content><Paragraph Type=\"Action\"><Text>Read</Text></Paragraph></Content>";
    const std::string layout = "<PageLayout TopMargin=\"72\" BottomMargin=\"72\"/>";
    const std::string title = "<TitlePage><Content><Paragraph><Text>Title</Text></Paragraph></Content></TitlePage>";
    struct Case {
        const char* name;
        std::string text;
        const char* section;
    };
    const Case cases[] = {
        {"two script bodies", ScriptWith(content + content), "Content"},
        {"two script page layouts", ScriptWith(content + layout + layout), "PageLayout"},
        {"two title pages", ScriptWith(content + title + "<Macros/>" + title), "TitlePage"},
        {"two text bodies", TextWith(content + layout + content), "Content"},
        {"two text page layouts", TextWith(layout + content + layout), "PageLayout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(c.text);
        ASSERT_NE(reader, nullptr);
        std::string message;
        if (reader->GetDocumentType() == "Script") {
            MQSPDocument document;
            document.GetScript().GetText().InsertText(MQString("Kept"), MQRangeSpec(0));
            const std::string before = Written(document);
            try {
                reader->ReadInto(document);
            } catch (const MQException& e) {
                message = e.GetMessage();
            }
            EXPECT_EQ(Written(document), before);
        } else {
            std::unique_ptr<xmltest::RecordingPlatform> platform = NewDocument("Kept");
            const std::string before = Written(platform->Core());
            try {
                reader->ReadInto(platform->Core());
            } catch (const MQException& e) {
                message = e.GetMessage();
            }
            EXPECT_EQ(Written(platform->Core()), before);
        }
        EXPECT_EQ(message, std::string("The document is damaged: it holds more than one \"") + c.section +
                               "\" section.");
    }
    // One of each still opens.
    EXPECT_EQ(Bytes(OpenScript(ScriptWith(content + layout + title))->GetScript().GetText()), "Read");
}

TEST_F(XMLHostileDocumentTest, ASaveTheReaderWouldRefuseFailsAndReplacesNothing)
{
    // Each "&" is written as "&amp;": a fifth of the reader's limit in
    // text writes more than it would open.
    const std::string line = std::string(4000, '&') + "\r";
    std::string bytes;
    while (bytes.size() < MQXercesXML::kMaxInputBytes / 5 + line.size())
        bytes += line;
    auto platform = NewDocument(bytes);
    MQTempFolder folder;
    const std::filesystem::path path = folder.Write("Long.mqx", "the old script");
    const MQFileSpec file = MQFileSpec::FromNativePath(path.native());
    std::string message;
    try {
        MQXMLDocumentFactory::Get().CreateForDocument(platform->Core())->WriteFile(file);
    } catch (const MQException& e) {
        message = e.GetMessage();
    }
    EXPECT_EQ(message.rfind("The document is too large to save", 0), 0u) << message;
    EXPECT_EQ(MQTempFolder::Read(path), "the old script");
    EXPECT_TRUE(platform->modified);
    EXPECT_THROW(Written(platform->Core()), MQException);
}

} // namespace
