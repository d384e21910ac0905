// Feeds arbitrary bytes to the native document parser, then walks, reads,
// copies and re-serialises whatever it accepted; the text sections are read
// into a text, a script, headers and an element table and written back.
// Refusal is fine; a crash, a leak, or a parsed document that does not
// survive its own output is not.
#include "fuzz/FuzzDocuments.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLFactory.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLPageLayoutNode.h"
#include "Common/XMLFormat/MQXMLSpellCheckIgnoreListsNode.h"
#include "Common/XMLFormat/MQXMLUserDataCollection.h"
#include "Common/XMLFormat/MQXMLWatermarkingNode.h"
#include "Common/XMLFormat/MQXercesXML.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/Framework/MQSplitViewState.h"
#include "Common/XMLFormat/MQSPXMLText.h"
#include "Common/XMLFormat/MQXMLParagraphBatch.h"
#include "Common/XMLFormat/MQXMLScriptSections.h"
#include "Common/XMLFormat/MQXMLElementNodeReader.h"
#include "Common/XMLFormat/MQXMLElementNodeWriter.h"
#include "Common/XMLFormat/MQXMLHeaderAndFooterNode.h"
#include "Common/XMLFormat/MQXMLText.h"
#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Written(MQXML& xml)
{
    MQMemObject bytes;
    {
        MQOStream out(bytes);
        xml.SaveToStream(out);
    }
    return std::string(bytes.GetDataConst(), std::size_t(bytes.GetLength()));
}

// What every section reader does: step into children, read attributes and
// text the lenient way, and come back out where it started.
void ReadLikeASection(MQXML& xml)
{
    for (const char* name : {"HeaderAndFooter", "PageLayout", "Watermarking", "Paragraph", "Text", "Element"}) {
        MQXMLReadNode node(xml, name);
        if (!node.Exists())
            continue;
        (void)node.GetText();
        (void)node.GetIntText();
        (void)node.GetAttribute("Type");
        (void)xml.GetIntAttribute("Size");
        (void)xml.GetLongAttribute("Offset");
        if (xml.GoToChild("Text")) {
            while (xml.GoToNextSiblingNamed("Text"))
                (void)xml.GetText();
            xml.GoToParent();
        }
    }
}

// A note without a valid time takes the time it is read at: the two
// reads of BodyRead may fall in different seconds.
std::string WithoutNoteTimes(std::string text)
{
    for (const std::string key : {" DateTime=\"", " DateModified=\""}) {
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
            const std::size_t end = text.find('"', at + key.size());
            text.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
        }
    }
    return text;
}

// The script body written after reading it collected and alone: a
// difference means collecting gave some paragraph other formats.
std::string BodyRead(MQXML& xml, bool collecting)
{
    MQXMLParagraphBatch::SetEnabled(collecting);
    struct Restore {
        ~Restore() { MQXMLParagraphBatch::SetEnabled(true); }
    } restore;
    MQScript script;
    script.GetText().SetPageRect(MQRect(0, 0, 612, 792));
    MQXMLScriptSections sections(xml, script);
    sections.CheckStructure();
    sections.ReadBeforeContent();
    MQSPXMLText(xml, script.GetText()).ReadContent("Content");
    auto out = MQXMLFactory::Get().NewXML();
    out->CreateDocument("Marrowquill");
    MQSPXMLText(*out, script.GetText()).WriteContent("Content");
    return WithoutNoteTimes(Written(*out));
}

// What the document writes, parsed again; it must parse.
std::unique_ptr<MQXML> Reparsed(MQXML& xml)
{
    MQMemObject saved;
    {
        MQOStream stream(saved);
        xml.SaveToStream(stream);
    }
    auto again = MQXMLFactory::Get().NewXML();
    if (!again->Parse(saved))
        __builtin_trap();
    return again;
}

// The script's body and element table written alone and read into a new
// script: it must hold what the script read.
void CheckScriptBodySave(MQScript& script)
{
    auto out = MQXMLFactory::Get().NewXML();
    out->CreateDocument("Marrowquill");
    MQXMLElementNodeWriter(script.GetElements().GetItems(), *out).Write();
    MQSPXMLText(*out, script.GetText()).WriteContent("Content");
    const std::unique_ptr<MQXML> again = Reparsed(*out);
    MQScript read;
    read.GetText().SetPageRect(MQRect(0, 0, 612, 792));
    MQXMLScriptSections sections(*again, read);
    sections.ReadBeforeContent();
    MQSPXMLText(*again, read.GetText()).ReadContent("Content");
    if (FuzzReadScript(read) != FuzzReadScript(script))
        __builtin_trap();
}

// The text sections as a document opens them, each into a fresh model
// object, then written back into a document of their own, which must parse
// and hold what was read.
void ReadTextSections(MQXML& xml)
{
    const MQXMLNodeHandle root = xml.GetCurrentNode();
    MQTelaText text(nullptr, nullptr);
    text.SetPageRect(MQRect(0, 0, 612, 792));
    MQXMLText(xml, text).ReadContent("Content");
    MQScript script;
    script.GetText().SetPageRect(MQRect(0, 0, 612, 792));
    MQSplitViewState split;
    MQXMLScriptSections sections(xml, script);
    sections.SetSplitViewState(&split);
    // A structure no script holds is refused before anything is read.
    sections.CheckStructure();
    sections.ReadBeforeContent();
    MQSPXMLText(xml, script.GetText()).ReadContent("Content");
    sections.ReadAfterContent();
    MQHeaderMgr headers;
    MQXMLHeaderAndFooterNode(headers, xml).Read();
    std::vector<MQElement> elements;
    BuildElementTable(elements);
    MQXMLElementNodeReader(elements, xml).ReadAll();
    if (xml.GetCurrentNode() != root)
        __builtin_trap();
    if (BodyRead(xml, true) != BodyRead(xml, false) || xml.GetCurrentNode() != root)
        __builtin_trap();

    auto out = MQXMLFactory::Get().NewXML();
    out->CreateDocument("Marrowquill");
    MQXMLText(*out, text).WriteContent("Content");
    MQXMLScriptSections written(*out, script);
    written.SetSplitViewState(&split);
    written.PrepareForWriting();
    MQSPXMLText(*out, script.GetText()).WriteContent("Content");
    written.Write();
    MQXMLHeaderAndFooterNode(headers, *out).Write();
    MQXMLElementNodeWriter(elements, *out).Write();
    const std::unique_ptr<MQXML> again = Reparsed(*out);
    // The first save holds what was read: the text (its body written first).
    MQTelaText textAgain(nullptr, nullptr);
    textAgain.SetPageRect(MQRect(0, 0, 612, 792));
    MQXMLText(*again, textAgain).ReadContent("Content");
    const auto plain = [](const MQTelaText& t) { return t.GetText(MQDocumentRangeSpec(), false, false).str(); };
    if (plain(textAgain) != plain(text))
        __builtin_trap();
    CheckScriptBodySave(script);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kFuzzMostDocumentBytes)
        return 0;
    StartFuzzDocuments();
    try {
        auto xml = MQXMLFactory::Get().NewXML();
        MQMemObject block;
        block.Write(data, int32_t(size));
        // Our tree and the library's DOM parse must agree on what they accept
        // and, written through the same serialiser, on what they hold.
        auto* parsed = dynamic_cast<MQXercesXML*>(xml.get());
        const bool accepted = xml->Parse(block);
        if (parsed) {
            MQXercesXML library;
            if (library.ParseAsLibraryDocument(reinterpret_cast<const char*>(data), size) != accepted)
                __builtin_trap();
            if (accepted && Written(*xml->Clone()) != Written(*library.Clone()))
                __builtin_trap();
        }
        if (!accepted)
            return 0;

        const MQXMLNodeHandle root = xml->GetCurrentNode();
        ReadLikeASection(*xml);
        MQXMLPageLayoutSettings layout;
        MQXMLPageLayoutNode(*xml, layout, true).Read();
        MQXMLWatermarkSettings watermark;
        MQXMLWatermarkingNode(*xml, watermark).Read();
        MQXMLSpellCheckIgnoreLists ignoreLists;
        MQXMLSpellCheckIgnoreListsNode(*xml, ignoreLists, 1000).Read();
        if (xml->GetCurrentNode() != root)
            __builtin_trap();
        ReadTextSections(*xml);
        if (xml->GoToChild("UserDocumentData")) {
            auto item = MQXMLUserDataCollection::KeepCurrentNode(*xml);
            MQXMLUserDataCollection::AdjustOffsets(*item, -3, 2, 50);
            xml->SetCurrentNode(root);
        }

        int steps = 0;
        while (xml->GoToNextNode() && ++steps < 100000) {
            (void)xml->GetNodeName();
            (void)xml->GetNodeValue();
            (void)xml->GetAttribute("Name");
            (void)xml->HasPreviousSiblingOfType(3);
            (void)xml->GoToSibling("Text");
        }
        xml->SetCurrentNode(root);

        auto clone = xml->Clone();
        auto copy = MQXMLFactory::Get().NewXML();
        copy->CreateDocument("Copy");
        copy->ImportNode(*xml);
        // A written document is our own tree: its bytes must be the library's.
        if (auto* tree = dynamic_cast<MQXercesXML*>(copy.get())) {
            MQMemObject ours;
            MQMemObject library;
            {
                MQOStream out(ours);
                tree->SaveToStream(out);
                MQOStream libraryOut(library);
                tree->CopyAsLibraryDocument()->SaveToStream(libraryOut);
            }
            if (ours.GetLength() != library.GetLength()
                || std::string(ours.GetDataConst(), std::size_t(ours.GetLength()))
                       != std::string(library.GetDataConst(), std::size_t(library.GetLength())))
                __builtin_trap();
        }

        MQMemObject saved;
        {
            MQOStream out(saved);
            xml->SaveToStream(out);
        }
        auto again = MQXMLFactory::Get().NewXML();
        if (!again->Parse(saved))
            __builtin_trap();
        if (again->CountElements() != xml->CountElements())
            __builtin_trap();
    } catch (const MQException&) {
    }
    return 0;
}
