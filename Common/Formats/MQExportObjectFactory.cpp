// The export object factory.
#include "Common/Formats/MQExportObjectFactory.h"

#include "Common/Formats/MQFileConverterExportObject.h"
#include "Common/Formats/MQHTMLTextExportObject.h"
#include "Common/Formats/MQLayoutTextExportObject.h"
#include "Common/Formats/MQRTFExportObject.h"
#include "Common/Formats/MQLegacyExportObjects.h"
#include "Common/Formats/MQTabDelimitedExportObject.h"
#include "Common/Formats/MQTextExportObject.h"

#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQOTextStream.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQDocumentTypes.h"

#include <functional>

namespace {

using TextStreamMaker = std::function<std::unique_ptr<MQOTextStream>()>;
using DataStreamMaker = std::function<std::unique_ptr<MQODataStream>()>;

// Picks the export object for a type id. The two makers put off building a stream until the id is
// known: the two legacy types call makeData, every other id calls makeStream, so one call builds
// one stream. The same tests thus serve files and memory blocks.
std::unique_ptr<MQCoreExportObject> Create(const MQString& type, MQDocument& document, const MQString& outputName,
                                           const TextStreamMaker& makeStream, const DataStreamMaker& makeData,
                                           MQMemObject* memory)
{
    const std::string& id = type.str();
    // The legacy types are the document's own binary form.
    if (id == MQDocumentTypes::kMQR)
        return std::make_unique<MQMQRExportObject>(document, makeData(), outputName, memory);
    // Like the type above, this one takes the whole document and a data stream, so both return
    // before a text stream is made.
    if (id == MQDocumentTypes::kMQT)
        return std::make_unique<MQMarrowquill5_7TemplateExportObject>(document, makeData(), outputName, memory);
    // From here on the objects work from the document's text interface, not from the document
    // alone.
    MQTextInterface* text = document.GetTextInterface();
    // Each branch below moves this stream into the object it returns, which leaves the variable
    // null. Anything that still has to be set on the stream must therefore come before the branch
    // that takes it.
    std::unique_ptr<MQOTextStream> stream = makeStream();
    // RTF says its character set itself: its bytes go out as written.
    if (id == MQDocumentTypes::kRTF)
        return std::make_unique<MQRTFExportObject>(text, std::move(stream), outputName,
                                                   MQRTFExportObject::ProgramMeasures(), memory);
    // Binary, its texts Mac Roman.
    if (id == MQDocumentTypes::kMQF)
        return std::make_unique<MQFileConverterExportObject>(text, std::move(stream), outputName, memory);
    // Text files for other programs are UTF-8.
    stream->SetOutputEncoding(MQOTextStream::Encoding::kUTF8);
    // Layout text and script-based editing text share one class; the flag before memory tells them
    // apart, false here and true below.
    if (id == MQDocumentTypes::kLayoutText)
        return std::make_unique<MQLayoutTextExportObject>(text, std::move(stream), outputName, false, memory);
    if (id == MQDocumentTypes::kHTML)
        return std::make_unique<MQHTMLTextExportObject>(text, std::move(stream), outputName, true, memory);
    // The one text format here that takes the document as well as its text.
    if (id == MQDocumentTypes::kTabDelimitedText)
        return std::make_unique<MQTabDelimitedExportObject>(document, text, std::move(stream), outputName, memory);
    if (id == MQDocumentTypes::kScriptBasedEditingText)
        return std::make_unique<MQLayoutTextExportObject>(text, std::move(stream), outputName, true, memory);
    // No test is left, so an id that matched nothing ends up as plain text and the caller gets an
    // object, not null.
    return std::make_unique<MQTextExportObject>(text, std::move(stream), outputName, memory);
}

} // namespace

std::unique_ptr<MQCoreExportObject> MQExportObjectFactory::CreateForFile(const MQString& type, MQDocument& document,
                                                                         const MQString& outputName,
                                                                         MQFileStream& file)
{
    // The makers capture the file by reference and run before Create returns, so the captures
    // cannot dangle. The null says there is no memory block to answer bytes from.
    return Create(
        type, document, outputName, [&file] { return std::make_unique<MQOTextStream>(file); },
        [&file] { return std::make_unique<MQODataStream>(file); }, nullptr);
}

std::unique_ptr<MQCoreExportObject> MQExportObjectFactory::CreateForMemory(const MQString& type,
                                                                           MQDocument& document,
                                                                           const MQString& outputName,
                                                                           MQMemObject& memory)
{
    // The block goes in twice: as the target of the stream and as the pointer the object answers
    // its bytes from. Both must name the same block. MQExportObject holds only a plain pointer to
    // it, so the caller keeps ownership.
    return Create(
        type, document, outputName, [&memory] { return std::make_unique<MQOTextStream>(memory); },
        [&memory] { return std::make_unique<MQODataStream>(memory); }, &memory);
}
