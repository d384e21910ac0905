/*
 * Connects an XML cursor with one text in both directions. For reading, a content element is
 * entered, updates are batched, and a reader chosen by element name does the work between the
 * start and finish of collecting. For writing, the text is walked paragraph by paragraph and each
 * gets its own writer. Reading and the version lookup move the shared cursor, so they save its
 * position and put it back.
 */
#include "Common/XMLFormat/MQXMLText.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLDynamicContentNodeWriter.h"
#include "Common/XMLFormat/MQXMLDynamicLabelNodeReader.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLNodeReader.h"
#include "Common/XMLFormat/MQXMLTabStopsNodeReader.h"
#include "Common/XMLFormat/MQXMLTextNodeReader.h"
#include "Common/XMLFormat/MQXMLTextParagraphNodeReader.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

std::unique_ptr<MQXMLNodeReader> MQXMLText::CreateReader(MQXML& xml) { return CreatePlainReader(xml, xml.GetNodeName()); }

std::unique_ptr<MQXMLNodeReader> MQXMLText::CreatePlainReader(MQXML& xml, const std::string& name)
{
    if (name == "Paragraph")
        return std::make_unique<MQXMLTextParagraphNodeReader>(*this, xml, mText);
    if (name == "Text")
        return std::make_unique<MQXMLTextNodeReader>(*this, xml, mText);
    if (name == "Tabstops")
        return std::make_unique<MQXMLTabStopsNodeReader>(*this, xml, mText);
    if (name == "DynamicLabel")
        return std::make_unique<MQXMLDynamicLabelNodeReader>(*this, xml, mText);
    // An unknown element gets a null reader object, not a null pointer, so a caller can run it
    // like the others.
    return std::make_unique<MQNullXMLNodeReader>(*this, xml);
}

bool MQXMLText::IsDynamicContent(const std::string& containerName)
{
    return containerName == "Header" || containerName == "Footer" || containerName == "DynamicContent";
}

std::unique_ptr<MQXMLParagraphNodeWriter> MQXMLText::CreateParagraphWriter(const MQRange& paragraph)
{
    // A header field read into a body ("DynamicLabel" is read in any
    // content) is written back as one too: as a plain run it would be lost.
    return std::make_unique<MQXMLDynamicContentNodeWriter>(mXML, mText, paragraph);
}

void MQXMLText::ReadCurrent()
{
    // The readers move the cursor, so the element is remembered and restored on both the normal
    // and the failing path.
    const MQXMLNodeHandle element = mXML.GetCurrentNode();
    StartCollecting();
    try {
        if (std::unique_ptr<MQXMLNodeReader> reader = CreateReader(mXML))
            reader->Read();
    } catch (...) {
        // What was read before the fault stays in the text, as it would
        // have without collecting.
        try {
            // A second exception from the finish is swallowed here, so that the caller gets the
            // first one, which names the actual cause.
            FinishCollecting();
        } catch (...) {
        }
        mXML.SetCurrentNode(element);
        throw;
    }
    FinishCollecting();
    mXML.SetCurrentNode(element);
}

void MQXMLText::ReadContent(const std::string& name)
{
    const MQXMLReadNode node(mXML, name);
    if (!node.Exists())
        return;
    // The guard lives until the function returns, so the reading and the finish of collecting both
    // fall within one update of the text.
    const MQTextUpdateGuard batch(&mText, false);
    ReadCurrent();
}

void MQXMLText::ReadContent(const std::string& name, std::vector<MQXMLContentAttribute>& attributes)
{
    // Callers that stand on the element itself rely on the fallback.
    const MQXMLReadNode node(mXML, name);
    // The attributes are taken while the cursor is still on the content element, before its
    // children are read.
    for (MQXMLContentAttribute& attribute : attributes)
        attribute.value = StringToInt(mXML.GetAttribute(attribute.name).str());
    const MQTextUpdateGuard batch(&mText, false);
    ReadCurrent();
}

void MQXMLText::WriteContent(const std::string& name, const std::vector<MQXMLContentAttribute>& attributes)
{
    MQXMLNewNode node(mXML, name);
    for (const MQXMLContentAttribute& attribute : attributes)
        node.SetIntAttribute(attribute.name, attribute.value);
    WriteParagraphs();
}

void MQXMLText::WriteParagraphs()
{
    const std::int32_t length = mText.GetTextLength();
    std::int32_t offset = 0;
    while (true) {
        // For "ab", a return and "cd", length 5, the ranges are 0 to 2 and then 3 to 5, where the
        // end reaches the length. For "ab" and a return, length 3, the second range is 3 to 3, the
        // empty last paragraph.
        const MQRange paragraph = mText.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(offset)));
        {
            const std::unique_ptr<MQXMLParagraphNodeWriter> writer = CreateParagraphWriter(paragraph);
            writer->Write();
        }
        // Past the return; a paragraph that does not advance ends the walk.
        if (paragraph.end >= length || paragraph.end < offset)
            break;
        offset = paragraph.end + 1;
    }
}

int ReadDocumentVersion(MQXML& xml)
{
    const MQXMLNodeHandle root = xml.GetRootNode();
    if (!root)
        return 3;
    // Attributes are read from the current node, so the cursor has to visit the root and then
    // return. The exit above comes before it has moved.
    const MQXMLNodeHandle current = xml.GetCurrentNode();
    xml.SetCurrentNode(root);
    const int version = StringToInt(xml.GetAttribute("Version").str());
    xml.SetCurrentNode(current);
    return version;
}
