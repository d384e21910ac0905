// The save-as formats and their lists.
#include "Common/Formats/MQSaveAsFormats.h"

#include "Common/Formats/MQPDFExportObject.h"
#include "Common/XMLFormat/MQXMLFormat.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Framework/MQCoreExportObject.h"
#include "Common/Framework/MQCoreExportObjectFactory.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Framework/MQPlatformDocument.h"
#include "Common/Framework/MQPrintingPrefs.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int kFileWriteMode = 1;

// Takes the message from GetMessage() when the failure is an MQException and from what()
// otherwise. Save uses it twice, so the alert and the exception it throws carry the same reason.
std::string ReasonOf(const std::exception& failure)
{
    if (const auto* known = dynamic_cast<const MQException*>(&failure))
        return known->GetMessage();
    return failure.what();
}

// The bytes D2 and D3 are the curly double quotes of Mac Roman. The space after D3 also ends the
// hex escape: a letter from a to f or a digit there would be read as part of it.
void TellSaveFailed(const MQFileSpec& file, const std::exception& failure)
{
    ShowAlert(MQString("\xD2" + file.GetName() + "\xD3 could not be saved. The file was left as it was."),
              MQString(ReasonOf(failure)), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
}

} // namespace

// A resource that yields an empty text counts as missing, so the caller gets the fallback.
MQString MQFormatDisplayName(int resource, const char* fallback)
{
    const std::string text = MQStringResource(resource).GetString();
    return text.empty() ? MQString(fallback) : MQString(text);
}

MQString MQExportingFormat::GetDisplayName() const { return MQDocumentTypes::GetDisplayNameForType(GetTypeId()); }

// Everything that can fail runs inside the try, so a missing factory, a refused format and a
// failed export all take the same way out: one alert, then MQToldException. The saveCopy argument
// is not used here.
void MQExportingFormat::Save(MQDocument& document, const MQFileSpec& file, bool)
{
    try {
        MQCoreExportObjectFactory* factory = MQCoreExportObjectFactory::GetInstance();
        if (!factory)
            throw MQException("No exporter is installed.");
        // The export goes to a new file beside the target, which replaces
        // the target only once complete.
        MQAtomicFileWriter writer(file.GetNativePath());
        {
            MQFileStream stream(writer.GetTemporaryPath(), kFileWriteMode);
            {
                // The nested scopes fix the order of the ending: the exporter is destroyed while
                // the stream it was given is still open, then the stream is closed, and only then
                // is the file committed.
                const std::unique_ptr<MQCoreExportObject> exporter =
                    factory->CreateForFile(GetTypeId(), document, MQString(file.GetName()), stream);
                // A null exporter is turned into an exception so that it reaches the alert instead
                // of being dereferenced.
                if (!exporter)
                    throw MQException("The document cannot be written in this format.");
                exporter->Export();
            }
            stream.Close();
        }
        // An exception from any earlier step skips this line, which is what makes the alert's
        // promise about the old file true.
        writer.Commit();
    } catch (const std::exception& failure) {
        TellSaveFailed(file, failure);
        // Thrown as a different type from the original failure, after the alert has been shown, so
        // a caller can tell it from a failure the user has not heard of.
        throw MQToldException(ReasonOf(failure));
    }
}

// The type id serves twice: it looks up the display name and tells the factory which exporter to
// make.
const char* MQRichTextFormat::GetTypeId() const { return MQDocumentTypes::kRTF; }
const char* MQTextOnlyFormat::GetTypeId() const { return MQDocumentTypes::kPlainText; }
const char* MQTextOnlyWithLayoutFormat::GetTypeId() const { return MQDocumentTypes::kLayoutText; }
const char* MQHTMLDocumentFormat::GetTypeId() const { return MQDocumentTypes::kHTML; }
const char* MQFileConverterFormat::GetTypeId() const { return MQDocumentTypes::kMQF; }
const char* MQAvidScriptBasedEditingFormat::GetTypeId() const { return MQDocumentTypes::kScriptBasedEditingText; }
const char* MQTabDelimitBasedEditingFormat::GetTypeId() const { return MQDocumentTypes::kTabDelimitedText; }
const char* MQMQRFormat::GetTypeId() const { return MQDocumentTypes::kMQR; }
const char* MQMarrowquill5_7TemplateFormat::GetTypeId() const { return MQDocumentTypes::kMQT; }

MQString MQMarrowquillTemplateFormat::GetDisplayName() const
{
    return MQDocumentTypes::GetDisplayNameForType(MQDocumentTypes::kMQXT);
}

void MQMarrowquillTemplateFormat::Save(MQDocument& document, const MQFileSpec& file, bool saveCopy)
{
    document.SetTemplateOut(true);
    MQXMLFormat native;
    // Unlike the exporting formats, this one hands saveCopy on to the writer, and shows no alert
    // of its own.
    native.SaveIfUsable(document, file, saveCopy);
}

MQString MQMarrowquillSecureDocumentFormat::GetDisplayName() const
{
    return MQFormatDisplayName(kNameResource, "Marrowquill Secure Document");
}

void MQMarrowquillSecureDocumentFormat::Save(MQDocument& document, const MQFileSpec& file, bool)
{
    // The destructor clears the mark on every way out, including an exception from Write or
    // WriteFile. It is declared before the mark is set so that no exit can miss it.
    struct Unmark {
        MQDocument& document;
        ~Unmark() { document.SetSecure(false); }
    } unmark{document};
    document.SetSecure(true);
    MQMemObject memory(0, 256);
    {
        // The stream ends with this scope, before the length of the memory is read below.
        MQODataStream out(memory);
        document.Write(out);
    }
    // The view only borrows the bytes, so memory must stay alive and unchanged until WriteFile
    // returns. The target is not touched until the whole document has been written to memory.
    const std::string_view bytes(memory.GetDataConst(), static_cast<std::size_t>(memory.GetLength()));
    MQAtomicFileWriter::WriteFile(file.GetNativePath(), bytes);
}

// The order here is the order of the returned list. A script gets nine formats, with the
// tab-delimited one after PDF; other documents get six.
std::vector<MQSaveAsFormat> MQFormatLists::GetExportFormats(DocumentKind kind)
{
    std::vector<MQSaveAsFormat> formats;
    formats.emplace_back(new MQMarrowquillTemplateFormat);
    formats.emplace_back(new MQRichTextFormat);
    formats.emplace_back(new MQTextOnlyFormat);
    formats.emplace_back(new MQTextOnlyWithLayoutFormat);
    formats.emplace_back(new MQHTMLDocumentFormat);
    if (kind == kScriptDocument) {
        formats.emplace_back(new MQFileConverterFormat);
        formats.emplace_back(new MQAvidScriptBasedEditingFormat);
    }
    formats.emplace_back(new MQPDFExportObject);
    if (kind == kScriptDocument)
        formats.emplace_back(new MQTabDelimitBasedEditingFormat);
    return formats;
}

std::vector<MQSaveAsFormat> MQFormatLists::GetNativeFormats(DocumentKind)
{
    std::vector<MQSaveAsFormat> formats;
    formats.emplace_back(new MQXMLFormat);
    return formats;
}

// The title page option is read at this call, and only for scripts.
MQSaveAsFormat MQFormatLists::GetPDFWriter(DocumentKind kind)
{
    if (kind == kScriptDocument)
        return MQSaveAsFormat(new MQSPToPDFExportObject(MQPrintingPrefs::Instance().mPrintTitlePage));
    return MQSaveAsFormat(new MQTextToPDFExportObject);
}
