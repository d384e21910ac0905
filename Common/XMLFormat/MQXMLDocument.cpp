/*
 * Drives saving and opening around one MQXML tree. A writing object makes the root, lets the
 * derived class add its sections and turns the tree into text; a reading object binds a target
 * document and lets the derived class fill it. WriteSections and ReadSections hold the section
 * work, and the code here fixes the order around them. The XML cursor is shared state: GetVersion
 * and the reading constructor take attributes from where it stands, while ReadInto moves it to the
 * root first.
 */
#include "Common/XMLFormat/MQXMLDocument.h"

#include "TelaText/Common/MQTelaDocument.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLFactory.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"
#include "Common/XMLFormat/MQXercesXML.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace {
constexpr int32_t kSerialiseBlock = 1 << 20;
}

MQXMLDocument::MQXMLDocument(MQTelaDocument& document)
    : mDocument(&document), mXML(MQXMLFactory::Get().NewXML())
{
}

MQXMLDocument::MQXMLDocument(std::shared_ptr<MQXML> xml) : mXML(std::move(xml))
{
    // Later methods use mXML without a check, so a null tree is refused here.
    if (!mXML)
        throw MQException("There is no XML document to read.");
    mTemplate = mXML->GetAttribute("Template").str() == "Yes";
}

MQXMLDocument::~MQXMLDocument() = default;

std::string MQXMLDocument::Serialize()
{
    MQMemObject block(kSerialiseBlock, kSerialiseBlock);
    {
        // The stream's scope ends before the block is measured, so the length is taken only when
        // the stream is done with it.
        MQOStream out(block);
        mXML->SaveToStream(out);
    }
    if (block.GetLength() <= 0)
        throw MQException("The document could not be written as XML.");
    // Opening refuses a file past the reader's limit: a save must never
    // write one, so that nothing it replaces is lost.
    if (std::size_t(block.GetLength()) > MQXercesXML::kMaxInputBytes)
        throw MQException("The document is too large to save: it would need " +
                          std::to_string(std::size_t(block.GetLength()) >> 20) + " MB, and at most " +
                          std::to_string(MQXercesXML::kMaxInputBytes >> 20) + " MB can be opened again.");
    // The length is passed explicitly, so the text does not depend on a terminating zero in the
    // block.
    return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
}

void MQXMLDocument::Write()
{
    // Through WriteToMemory the root already exists when this notice goes out, so its Template
    // value was taken earlier.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kDocumentIsBeingSaved, nullptr);
    WriteSections();
}

void MQXMLDocument::Read() { ReadSections(); }

void MQXMLDocument::WriteRoot()
{
    // An unbound reader throws here, before CreateDocument can touch its tree.
    MQTelaDocument& document = RequireDocument();
    mXML->CreateDocument("Marrowquill");
    mXML->SetIntAttribute("Version", kCurrentVersion);
    mXML->SetAttribute("DocumentType", MQString(GetDocumentType()));
    mXML->SetAttribute("Template", MQString(FormatXMLBool(document.GetTemplateOut())));
}

void MQXMLDocument::WriteFile(const MQFileSpec& file)
{
    // The whole text exists before the file writer is called, so a document that Serialize refuses
    // never reaches the file.
    const std::string text = WriteToMemory();
    MQAtomicFileWriter::WriteFile(file.GetNativePath(), std::string_view(text));
    RequireDocument().SetModified(false);
}

std::string MQXMLDocument::WriteToMemory()
{
    WriteRoot();
    Write();
    return Serialize();
}

void MQXMLDocument::CheckSingleSections() const
{
    // GoToChild searches below the cursor, so each name must start from the root. With two
    // "Content" elements, GoToChild reaches the first, GoToNextSiblingNamed the second, and
    // repeated is true.
    mXML->SetCurrentNode(mXML->GetRootNode());
    for (const char* name : {"Content", "TitlePage", "PageLayout"}) {
        if (!mXML->GoToChild(name))
            continue;
        const bool repeated = mXML->GoToNextSiblingNamed(name);
        mXML->SetCurrentNode(mXML->GetRootNode());
        // Reading only the first would lose the others at the next save.
        if (repeated)
            throw MQException(std::string("The document is damaged: it holds more than one \"") + name +
                              "\" section.");
    }
}

void MQXMLDocument::ReadInto(MQTelaDocument& document)
{
    // Runs before the binding, so a refused file leaves mDocument and the target's template flag
    // as they were.
    CheckSingleSections();
    mDocument = &document;
    mXML->SetCurrentNode(mXML->GetRootNode());
    mTemplate = mXML->GetAttribute("Template").str() == "Yes";
    document.SetTemplateIn(mTemplate);
    Read();
}

int MQXMLDocument::GetVersion() const { return mXML->GetIntAttribute("Version"); }

MQTelaDocument& MQXMLDocument::RequireDocument() const
{
    if (!mDocument)
        throw MQException("The XML document is not bound to a document.");
    return *mDocument;
}
