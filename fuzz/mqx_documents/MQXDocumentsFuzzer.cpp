// Opens arbitrary bytes as a native document from memory, as the cloud
// service, script compare and collaboration do: the factory's checks, then
// every section read into a text or a script document. Whatever was accepted is written
// again, and that writing must open and write back the same.
#include "fuzz/FuzzTextEngine.h"
#include "TelaText/Common/MQTelaDocument.h"
#include "TelaText/Common/MQTextEngine.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A document with a platform side that answers harmlessly.
class Platform : public MQNullPlatformDocument {
public:
    Platform()
    {
        SetDocument(std::make_shared<MQTelaDocument>());
        Core().AttachPlatformDocument(this);
    }
    MQTelaDocument& Core() const { return static_cast<MQTelaDocument&>(*GetDocument()); }
};

// The document the text opens as, written again; empty when it is refused.
std::string OpenAndWrite(const std::string& text)
{
    const std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(text);
    if (!reader)
        return std::string();
    if (reader->GetDocumentType() == "Script") {
        MQSPDocument script;
        reader->ReadInto(script);
        return MQXMLDocumentFactory::Get().CreateForDocument(script)->WriteToMemory();
    }
    Platform platform;
    reader->ReadInto(platform.Core());
    return MQXMLDocumentFactory::Get().CreateForDocument(platform.Core())->WriteToMemory();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzTextEngine();
    if (size > (std::size_t(1) << 20))
        return 0;
    std::string once;
    try {
        once = OpenAndWrite(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const MQException&) {
        // Refused while reading: fine, as long as nothing else went wrong.
        return 0;
    }
    if (once.empty())
        return 0;
    if (OpenAndWrite(once) != once)
        std::abort();
    return 0;
}
