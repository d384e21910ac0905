// Native documents for fuzz targets: the text engine, the string lists that
// name the elements and the user-data collection, installed once as the
// program installs them; opening bytes as the document factory opens a
// file, writing back, and what was read, for checking a save against it.
#pragma once

#include "fuzz/FuzzTextEngine.h"

#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Common/XMLFormat/MQXMLUserDataCollection.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// Inputs past this many bytes are passed over.
inline constexpr std::size_t kFuzzMostDocumentBytes = std::size_t(8) << 20;

inline void StartFuzzDocuments()
{
    static const bool started = [] {
        MQDirectoryFactory::SetInstance(
            std::make_unique<MQPosixDirectoryFactory>(std::filesystem::path(MQ_SOURCE_DIR) / "resources"));
        MQXMLUserDataCollection::Install();
        StartFuzzTextEngine();
        return true;
    }();
    (void)started;
}

// A text document with a platform side that answers harmlessly.
class FuzzTextPlatform : public MQNullPlatformDocument {
public:
    FuzzTextPlatform()
    {
        SetDocument(std::make_shared<MQTelaDocument>());
        Core().AttachPlatformDocument(this);
    }
    MQTelaDocument& Core() const { return static_cast<MQTelaDocument&>(*GetDocument()); }
};

// A document as opened from the bytes, with what was read of it: each
// paragraph's element name and text, one paragraph a line.
struct FuzzOpened {
    std::unique_ptr<MQSPDocument> script;
    std::unique_ptr<FuzzTextPlatform> text;
    std::string read;

    std::string Write() const
    {
        MQTelaDocument& document = script ? static_cast<MQTelaDocument&>(*script) : text->Core();
        return MQXMLDocumentFactory::Get().CreateForDocument(document)->WriteToMemory();
    }
};

inline std::string FuzzReadScript(MQScript& script)
{
    MQSPText& text = script.GetText();
    std::string out;
    for (std::int32_t start = 0; start >= 0; start = text.NextParagraphStart(start)) {
        const MQElement* element = text.FindElementAt(MQRangeSpec(start));
        out += element ? element->GetName() : std::string("-");
        out += ':';
        const MQRange paragraph = text.ParagraphRangeAt(start);
        out += text.GetText(MQRangeSpec(paragraph.start, paragraph.end), false, false).str();
        out += '\n';
    }
    return out;
}

// Empty (nothing opened) when the factory refuses the bytes; reading
// raises MQException for a document it refuses.
inline FuzzOpened FuzzOpen(const std::string& bytes)
{
    FuzzOpened opened;
    const std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(bytes);
    if (!reader)
        return opened;
    if (reader->GetDocumentType() == "Script") {
        opened.script = std::make_unique<MQSPDocument>();
        reader->ReadInto(*opened.script);
        opened.read = FuzzReadScript(opened.script->GetScript());
    } else {
        opened.text = std::make_unique<FuzzTextPlatform>();
        reader->ReadInto(opened.text->Core());
        opened.read = opened.text->Core().GetMultiPageText()->GetText(MQDocumentRangeSpec(), false, false).str();
    }
    return opened;
}

// Opens the bytes; when they are accepted, the first save must open to
// what was read, and write itself again. Refusal (MQException) is fine.
inline void FuzzOpenSaveOpen(const std::string& bytes)
{
    StartFuzzDocuments();
    std::string once;
    std::string read;
    try {
        const FuzzOpened opened = FuzzOpen(bytes);
        if (!opened.script && !opened.text)
            return;
        read = opened.read;
        once = opened.Write();
    } catch (const MQException&) {
        return;
    }
    const FuzzOpened again = FuzzOpen(once);
    if (!again.script && !again.text)
        std::abort();
    if (again.read != read)
        std::abort();
    if (again.Write() != once)
        std::abort();
}
