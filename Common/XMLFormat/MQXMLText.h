// Binds the XML cursor to one text for reading or writing it as
// "Paragraph" elements, each holding one "Text" element per style run.
// Readers of child elements are made here by name, so that nested
// elements of other kinds are still found.
#pragma once

#include "Common/XMLFormat/MQXMLReaderFactory.h"

#include "Common/Foundation/MQGenericRange.h"

#include <memory>
#include <string>
#include <vector>

class MQTelaText;
class MQXML;
class MQXMLNodeReader;
class MQXMLParagraphNodeWriter;

// One integer attribute of a container element.
struct MQXMLContentAttribute {
    std::string name;
    int value = 0;
};

class MQXMLText : public MQXMLReaderFactory {
public:
    // Neither is owned; both outlive the binding.
    MQXMLText(MQXML& xml, MQTelaText& text) : mXML(xml), mText(text) {}
    MQXMLText(const MQXMLText&) = delete;
    MQXMLText& operator=(const MQXMLText&) = delete;
    ~MQXMLText() override = default;

    std::unique_ptr<MQXMLNodeReader> CreateReader(MQXML& xml) override;
    // The writer of the paragraph (start, end without its return), whose
    // element is added under the current node. Under "Header", "Footer" and
    // "DynamicContent" it writes header fields as "DynamicLabel".
    virtual std::unique_ptr<MQXMLParagraphNodeWriter> CreateParagraphWriter(const MQRange& paragraph);

    // Reads the named child's paragraphs, appending them to the text;
    // nothing when there is no such child.
    void ReadContent(const std::string& name);
    // The same, staying on the current element when it has no such child;
    // each listed attribute gets the element's integer value (-1 when absent).
    void ReadContent(const std::string& name, std::vector<MQXMLContentAttribute>& attributes);
    // Adds the named child with the attributes and writes every paragraph into it.
    void WriteContent(const std::string& name, const std::vector<MQXMLContentAttribute>& attributes = {});
    // Every paragraph under the current node: an empty text is one empty
    // paragraph, and a text ending in a return ends with an empty one.
    void WriteParagraphs();

    MQXML& GetXML() const { return mXML; }
    MQTelaText& GetText() const { return mText; }

protected:
    // The choice of plain text, which the script binding falls back on.
    std::unique_ptr<MQXMLNodeReader> CreatePlainReader(MQXML& xml, const std::string& name);
    static bool IsDynamicContent(const std::string& containerName);
    // Around the reading of a content element and its children: what a
    // binding collected while reading goes into the text at the finish.
    virtual void StartCollecting() {}
    virtual void FinishCollecting() {}

private:
    void ReadCurrent();

    MQXML& mXML;
    MQTelaText& mText;
};

// The root element's "Version" as an integer; 3 for a document without root.
// The cursor is left where it was.
int ReadDocumentVersion(MQXML& xml);
