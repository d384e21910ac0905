/*
 * Maps a multi-page text document to the sections of the native format and back. The settings
 * sections share one pattern: take the text's current values, let a node class write them or
 * overwrite them from the XML, and after a read apply the result to the text. The other sections
 * hand the text or the document to a node class directly. The section methods work on the shared
 * cursor mXML and reach the text through virtual getters, so a derived class can put its own text
 * in place.
 */
#include "Common/XMLFormat/MQTextXMLDocument.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQTelaDocument.h"
#include "TelaText/Common/MQWatermarkInfo.h"

#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLHeaderAndFooterNode.h"
#include "Common/XMLFormat/MQXMLText.h"
#include "Common/XMLFormat/MQXMLTextSettings.h"
#include "Common/XMLFormat/MQXMLTextStateNode.h"
#include "Common/XMLFormat/MQXMLUserDataCollection.h"
#include "Common/XMLFormat/MQXMLUserDataNode.h"
#include "Common/XMLFormat/MQXMLWindowStateNode.h"

namespace {
constexpr const char* kUserDocumentData = "UserDocumentData";
}

MQMultiPageText& MQTextXMLDocument::GetText() const { return *RequireDocument().GetMultiPageText(); }

// The same object as GetText, seen through its base; a class that overrides one getter has to
// consider the other.
MQTelaText& MQTextXMLDocument::GetBodyText() const { return GetText(); }

void MQTextXMLDocument::WriteSections()
{
    WriteContent();
    WriteWatermarking();
    WriteHeaderAndFooter();
    WriteSpellCheckIgnoreLists();
    WritePageLayout();
    MQXMLWindowStateNode(*mXML, RequireDocument()).Write();
    MQXMLTextStateNode(*mXML, GetBodyText()).Write();
    WriteUserData();
}

// The order differs from the one in WriteSections: layout and header and footer are in place
// before the content, though the file holds the content first. A section therefore can't be
// expected where the previous one ended.
void MQTextXMLDocument::ReadSections()
{
    ReadPageLayout();
    ReadHeaderAndFooter();
    ReadContent();
    ReadWatermarking();
    ReadSpellCheckIgnoreLists();
    MQXMLWindowStateNode(*mXML, RequireDocument()).Read();
    MQXMLTextStateNode(*mXML, GetBodyText()).Read();
    ReadUserData();
}

void MQTextXMLDocument::WriteContent() { NewXMLText()->WriteContent("Content"); }

void MQTextXMLDocument::ReadContent() { NewXMLText()->ReadContent("Content"); }

std::unique_ptr<MQXMLText> MQTextXMLDocument::NewXMLText() const
{
    return std::make_unique<MQXMLText>(*mXML, GetText());
}

void MQTextXMLDocument::WriteHeaderAndFooter() { MQXMLHeaderAndFooterNode(GetText().GetHeaderMgr(), *mXML).Write(); }

void MQTextXMLDocument::ReadHeaderAndFooter() { MQXMLHeaderAndFooterNode(GetText().GetHeaderMgr(), *mXML).Read(); }

void MQTextXMLDocument::WriteWatermarking()
{
    MQXMLWatermarkSettings settings = GetWatermarkSettings(GetText());
    MQXMLText watermark(*mXML, GetText().GetWatermarkInfo().GetText());
    MQXMLWatermarkingNode(*mXML, settings, &watermark).Write();
}

void MQTextXMLDocument::ReadWatermarkingInto(MQMultiPageText& text)
{
    MQXMLWatermarkSettings settings = GetWatermarkSettings(text);
    // This binds to the watermark's own text object, not to the body; the settings travel
    // separately and reach the text only through ApplyWatermarkSettings.
    MQXMLText watermark(*mXML, text.GetWatermarkInfo().GetText());
    MQXMLWatermarkingNode(*mXML, settings, &watermark).Read();
    ApplyWatermarkSettings(text, settings);
}

void MQTextXMLDocument::WriteSpellCheckIgnoreLists()
{
    MQXMLSpellCheckIgnoreLists lists = GetSpellCheckIgnoreLists(GetText());
    MQXMLSpellCheckIgnoreListsNode(*mXML, lists, GetText().GetTextLength()).Write();
}

// Has to run after ReadContent: the node is given the text's length, which is the loaded
// document's only once the content is in.
void MQTextXMLDocument::ReadSpellCheckIgnoreLists()
{
    MQXMLSpellCheckIgnoreLists lists = GetSpellCheckIgnoreLists(GetText());
    MQXMLSpellCheckIgnoreListsNode(*mXML, lists, GetText().GetTextLength()).Read();
    ApplySpellCheckIgnoreLists(GetText(), lists);
}

MQXMLPageLayoutSettings MQTextXMLDocument::GetPageLayout() const { return GetPageLayoutSettings(GetText()); }

void MQTextXMLDocument::WritePageLayout()
{
    MQXMLPageLayoutSettings settings = GetPageLayout();
    MQXMLPageLayoutNode(*mXML, settings, IsScriptDocument()).Write();
}

// Starts from the text's current values, so the node has a filled object to overwrite. The result
// is returned for a derived class that added settings of its own in GetPageLayout; ReadSections
// here ignores it.
MQXMLPageLayoutSettings MQTextXMLDocument::ReadPageLayout()
{
    MQXMLPageLayoutSettings settings = GetPageLayout();
    MQXMLPageLayoutNode(*mXML, settings, IsScriptDocument()).Read();
    ApplyPageLayoutSettings(GetText(), settings);
    return settings;
}

void MQTextXMLDocument::WriteUserData()
{
    // A document without a collection gets no user data section.
    if (const MQXMLUserDataCollection* collection = RequireDocument().GetUserData())
        MQXMLUserDataNodeWriter::Write(*mXML, *collection);
}

void MQTextXMLDocument::ReadUserData()
{
    MQXMLUserDataNodeReader::ReadAll(*mXML, MQXMLUserDataCollection::Of(RequireDocument()), kUserDocumentData);
}
