// The program's document factory.
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"

#include "Desktop/Shell/MCTextWindow.h"

#include "Common/Formats/MQFileConverterImportObject.h"
#include "Common/Formats/MQFourFileReader.h"
#include "Common/Formats/MQImportMqrFormatPrompt.h"
#include "Common/Formats/MQRTFImportObject.h"
#include "Common/Formats/MQTextCleaner.h"
#include "Common/Formats/MQTextDecoding.h"
#include "Common/Formats/MQTextImportObject.h"
#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQFileTypeTable.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQITextStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQGraphicsFactory.h"
#include "Common/Framework/MQWindowState.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Shell/MQStringResourceID.h"
#include "Common/XMLFormat/MQTelaDocumentXML.h"
#include "Common/XMLFormat/MQUnheldText.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCScriptWindow.h"
#include "Desktop/Shell/MCTelaDocument.h"
#include "TelaText/Common/MQTelaDocument.h"

#include <QMainWindow>
#include <QMenuBar>

namespace {

// Turns the bytes of a file into a platform document and picks the window controller that shows
// it. MakeDocument finds the type by extension and sends the bytes to the native XML reader, an
// importer or a binary reader. These fill a new document and return it, or return null, and the
// told flag carries back whether the user has already been asked or informed. RefreshDocument
// shares the XML path but insists on the kind of document it is to replace. The numbers of the
// enumeration must agree with the file type table, since TypeOf answers with the table's.
enum FileType : std::int32_t {
    kLegacyType = 5,
    kNativeType = 6,
    kSecureType = 7,
    kTemplateType = 9,
    kLegacyTemplateType = 10,
    kDictionaryType = 13,
    kPhoneticType = 14,
    kLexiconType = 15,
    kFileConverterType = 19,
    kRTFType = 20,
    kPlainTextType = 21,
};

// Shows a text with an OK button and no second line. RefuseNamed is the fuller form, with the
// file's name and the reason.
void Alert(const MQStringResourceID& text)
{
    ShowAlert(MQString(text), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
}

// The reason a file was not opened, as the alert under its name gives it.
std::string ReasonFor(MQXMLDocumentFactory::Refusal why)
{
    // The default takes in every other refusal, so there is text for the alert whatever the value.
    switch (why) {
    case MQXMLDocumentFactory::Refusal::kDamaged: return "It is damaged.";
    case MQXMLDocumentFactory::Refusal::kTooLarge: return "It is too large.";
    default: return "It is not a Marrowquill script.";
    }
}

// The refusal of a file we read, told to the user with its name and why.
std::shared_ptr<MCDocument> RefuseNamed(const MQString& name, MQXMLDocumentFactory::Refusal why, bool& told)
{
    // The bytes D2 and D3 are the opening and closing curly quotation marks in Mac Roman. They
    // would be wrong in a UTF-8 string.
    ShowAlert(MQString("The document \xD2" + name.str() + "\xD3 could not be opened."), MQString(ReasonFor(why)),
              kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
    // Setting told and returning null together lets a caller refuse in a single return statement.
    told = true;
    return nullptr;
}

// The refusal of a type we read, told to the user.
std::shared_ptr<MCDocument> Refuse(const MQStringResourceID& text, bool& told)
{
    Alert(text);
    told = true;
    return nullptr;
}

// Characters of an outside file that Mac Roman cannot hold, told once.
void TellUnheldCharacters(int count)
{
    if (count <= 0)
        return;
    // The singular has a wording of its own: a count of 1 gives "has 1 character", a count of 3
    // gives "has 3 characters".
    const std::string message = count == 1 ? std::string("This file has 1 character Marrowquill can't show. It is shown as ?.")
                                           : "This file has " + std::to_string(count)
                                                 + " characters Marrowquill can't show. They are shown as ?.";
    ShowAlert(MQString(message), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(),
              MQString());
}

// The length is passed along, so zero bytes within the data do not end it early.
void Fill(MQMemObject& block, const std::string& bytes)
{
    block.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

// The extension comes without its dot, as LoadStationery cuts it.
std::int32_t TypeOf(const MQString& extension)
{
    return MQFileTypeTable::Get().GetTypeForExtension(extension);
}

} // namespace

MCMarrowquillDocumentFactory::~MCMarrowquillDocumentFactory() = default;

MCMarrowquillDocumentFactory& MCMarrowquillDocumentFactory::Install()
{
    auto factory = std::make_unique<MCMarrowquillDocumentFactory>();
    // The reference is taken before the move empties the pointer. It holds good for as long as
    // this factory stays the installed one.
    MCMarrowquillDocumentFactory& installed = *factory;
    MCDocumentFactory::SetInstance(std::move(factory));
    return installed;
}

// A null answer has two meanings. With told true the user has already been asked or informed; with
// told false, as from the default branch, the reason has not been given.
std::shared_ptr<MCDocument> MCMarrowquillDocumentFactory::MakeDocument(MCNSDocument& document,
                                                                      const std::string& data,
                                                                      const MQString& extension,
                                                                      const MQString& displayName, bool& told)
{
    switch (TypeOf(extension)) {
    case kNativeType:
    case kTemplateType: {
        std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(data);
        // A failed opening gives only a null, so the reason is worked out separately from the same
        // bytes.
        if (reader == nullptr)
            return RefuseNamed(displayName, MQXMLDocumentFactory::WhyRefused(data), told);
        std::shared_ptr<MCDocument> made = ReadXML(document, *reader, displayName);
        // ReadXML tells the user of what it refuses.
        told = made == nullptr;
        if (made != nullptr)
            TellUnheldText(document, *reader);
        // The cast gives null for a document that was refused, and the order of the tests then
        // keeps made from being used. Of the documents that were read, only an unmodified template
        // gets the default frame.
        if (auto* platform = dynamic_cast<MCTelaDocument*>(made.get());
            platform != nullptr && reader->IsTemplate() && !made->IsModified())
            platform->UseDefaultFrame();
        return made;
    }
    // Known types, but not documents to open, so they get a message of their own instead of
    // falling to the default.
    case kDictionaryType:
    case kPhoneticType:
    case kLexiconType:
        return Refuse(kStrCannotOpenDictionary, told);
    case kRTFType:
    case kPlainTextType:
        return ImportOutsideText(document, data, TypeOf(extension) == kRTFType, displayName, told);
    case kFileConverterType:
        return ImportFileConverter(document, data, displayName, told);
    case kLegacyType:
    case kLegacyTemplateType:
        // The display name is the file name.
        ShowLegacyImportPrompt(displayName.str());
        // The older form is tried first. A null with told still false means the bytes are not of
        // that form, and only then does the binary reader get them; with told true the alert has
        // been shown and a second try would bring another.
        if (std::shared_ptr<MCDocument> legacy = ReadLegacy(document, data, told); legacy || told)
            return legacy;
        return ReadBinary(document, data, true, told);
    case kSecureType:
        // The false leaves out the trial reading as a text, so bytes that are not a script are
        // refused.
        return ReadBinary(document, data, false, told);
    default:
        return nullptr;
    }
}

// The extension does not say whether the content is a script or a text, so the user chooses, and
// the same bytes go to one of two importers.
std::shared_ptr<MCDocument> MCMarrowquillDocumentFactory::ImportOutsideText(MCNSDocument& document,
                                                                           const std::string& data, bool rtf,
                                                                           const MQString& displayName, bool& told)
{
    // The answers follow the buttons: 1 is Script and 2 is Text. Cancel, like any other value,
    // opens nothing.
    const int answer = ShowCustomAlert(MQString(), MQString(rtf ? kStrOpenRTFAs : kStrOpenPlainTextAs), MQString(),
                                       MQString(kStrScript), MQString(kStrText), MQString(kStrCancel));
    // Whatever happens next, the user has been asked or told.
    told = true;
    if (answer == 1)
        return ImportScript(document, data, rtf, displayName);
    if (answer == 2)
        return ImportText(document, data, rtf, displayName);
    return nullptr;
}

// Works in two stages. RTF or encoded text first becomes plain text in a memory block, then the
// text importer reads that block into the script.
std::shared_ptr<MCDocument> MCMarrowquillDocumentFactory::ImportScript(MCNSDocument& document,
                                                                      const std::string& data, bool rtf,
                                                                      const MQString& displayName)
{
    std::shared_ptr<MCTelaDocument> made = CreateScriptDocument(document);
    auto* platform = dynamic_cast<MCSPDocument*>(made.get());
    if (platform == nullptr)
        return nullptr;
    // The template is read in before the import, so the lines arrive in a script already set up by
    // it. Afterwards it would be read into a document that holds the user's text.
    LoadStationery(*made);
    SetDefaultFrame(*made);
    MQSPText& script = platform->GetSPDocument()->GetScript().GetText();
    // Filled by either branch and read by the stream below, so it is declared outside both and
    // must outlive that stream.
    MQMemObject plain;
    int unheld = 0;
    if (rtf) {
        MQMemObject block;
        Fill(block, data);
        MQIStream input(block);
        MQRTFImportObject converter(&script, &input, plain, displayName);
        converter.Import();
        // Both the RTF and its plain text must be read to their ends.
        if (converter.HasFailed() || input.GetPosition() != input.GetLength())
            return nullptr;
        unheld = converter.GetUnheldCount();
    } else {
        // Decoding gives the text together with the number of characters that could not be held,
        // the figure the RTF converter counts for itself.
        const MQDecodedText decoded = MQTextDecoding::Decode(data);
        Fill(plain, decoded.text);
        unheld = decoded.unheld;
    }
    MQITextStream lines(plain);
    MQTextImportObject importer(&script, &lines, displayName);
    importer.Import();
    // Lines left over mean that the import stopped early, and the partly filled script is dropped.
    // ImportOutsideText has set told by then.
    if (!lines.AtEnd())
        return nullptr;
    // Comes after both stages have succeeded, so a file that is not opened brings no message about
    // its characters.
    TellUnheldCharacters(unheld);
    return made;
}

// Decides between script and text by looking into the bytes, as the extension does not tell. When
// neither fits, the user gets the alert.
std::shared_ptr<MCDocument> MCMarrowquillDocumentFactory::ReadBinary(MCNSDocument& document,
                                                                    const std::string& data, bool textToo,
                                                                    bool& told)
{
    MQMemObject block(0, 256);
    Fill(block, data);
    block.SetPosition(0);
    MQIDataStream input(block);
    std::shared_ptr<MCTelaDocument> made;
    // The script probe goes first; the costlier trial as a text is made only when it fails and
    // textToo allows it. That trial works on a copy, so this stream keeps its place for the
    // reading below.
    if (MQSPDocument::ProbeFile(input))
        made = CreateScriptDocument(document);
    else if (textToo && IsBinaryText(block))
        made = std::make_shared<MCRTDocument>(&document);
    if (made == nullptr)
        return Refuse(kStrCannotOpenDocument, told);
    try {
        made->GetTelaDocument()->Read(input);
    } catch (const MQException&) {
        // What was read up to the exception goes with made when it leaves scope, so no half-read
        // document gets out.
        return Refuse(kStrCannotOpenDocument, told);
    }
    // Not the native format: closing asks to save it as one.
    made->GetTelaDocument()->SetModified(true);
    return made;
}

// Has three outcomes that MakeDocument tells apart: a document, a null with told untouched when
// the bytes are not of this form, and a null with told set when they are but could not be read.
std::shared_ptr<MCDocument> MCMarrowquillDocumentFactory::ReadLegacy(MCNSDocument& document,
                                                                    const std::string& data, bool& told)
{
    MQMemObject block(0, 256);
    Fill(block, data);
    block.SetPosition(0);
    MQIStream input(block);
    // Older versions wrote the engine's document behind a header of their
    // own; today's binary form is not that.
    if (!MQFourFileReader::CanRead(input))
        return nullptr;
    std::shared_ptr<MCTelaDocument> made = CreateScriptDocument(document);
    auto* script = dynamic_cast<MQSPDocument*>(made->GetTelaDocument());
    if (script == nullptr)
        return nullptr;
    try {
        MQFourFileReader::Read(input, *script);
    } catch (const MQException&) {
        return Refuse(kStrCannotOpenDocument, told);
    }
    // Not the native format: closing asks to save it as one.
    made->GetTelaDocument()->SetModified(true);
    return made;
}

bool MCMarrowquillDocumentFactory::IsBinaryText(MQMemObject& block)
{
    // A trial read of a copy: the text's own reading checks its header.
    MQMemObject copy(0, 256);
    // The copy leaves the caller's block, and the position in it, as they were.
    copy.Write(block.GetDataConst(), block.GetLength());
    copy.SetPosition(0);
    MQIDataStream input(copy);
    try {
        // The trial document is thrown away; all that counts is whether reading it raises an
        // MQException.
        MQRTDocument trial(nullptr);
        trial.Read(input);
        return true;
    } catch (const MQException&) {
        return false;
    }
}

// Makes a script without asking, unlike the RTF and plain text types, where the user chooses.
std::shared_ptr<MCDocument> MCMarrowquillDocumentFactory::ImportFileConverter(MCNSDocument& document,
                                                                             const std::string& data,
                                                                             const MQString& displayName, bool& told)
{
    std::shared_ptr<MCTelaDocument> made = CreateScriptDocument(document);
    auto* platform = dynamic_cast<MCSPDocument*>(made.get());
    if (platform == nullptr)
        return nullptr;
    // Before the import, for the same reason as in ImportScript.
    LoadStationery(*made);
    MQMemObject block;
    Fill(block, data);
    MQIStream input(block);
    MQFileConverterImportObject importer(&platform->GetSPDocument()->GetScript().GetText(), &input, displayName);
    importer.Import();
    // Tested before the position: a damaged file may also stop short of its end, and would then
    // pass for an import the user stopped.
    if (importer.IsDamaged())
        return RefuseNamed(displayName, MQXMLDocumentFactory::Refusal::kDamaged, told);
    // Stopped by the user.
    if (input.GetPosition() != input.GetLength()) {
        // Set although no alert is shown, since the user who stopped the import needs no
        // explanation.
        told = true;
        return nullptr;
    }
    TellUnheldCharacters(importer.GetUnheldCount());
    return made;
}

// Has one stage where ImportScript has two: the importer writes straight into the text, without a
// plain text block between, and no template is loaded.
std::shared_ptr<MCDocument> MCMarrowquillDocumentFactory::ImportText(MCNSDocument& document, const std::string& data,
                                                                    bool rtf, const MQString& displayName)
{
    auto made = std::make_shared<MCRTDocument>(&document);
    SetDefaultFrame(*made);
    MQRTText& text = made->GetRTDocument()->GetText();
    MQMemObject block;
    Fill(block, data);
    MQIStream input(block);
    int unheld = 0;
    if (rtf) {
        MQRTFImportObject importer(&text, &input, displayName);
        importer.Import();
        // A failed conversion returns here without a message of its own; ImportOutsideText has set
        // told already.
        if (importer.HasFailed())
            return nullptr;
        unheld = importer.GetUnheldCount();
    } else {
        MQTextCleaner cleaner(&text, &input, displayName);
        cleaner.Import();
        // The cleaner decodes the bytes itself, so the count is taken from its result.
        unheld = cleaner.GetDecoded().unheld;
    }
    // Serves both branches: input that was not read to its end means an unfinished import, and the
    // document is dropped.
    if (input.GetPosition() != input.GetLength())
        return nullptr;
    TellUnheldCharacters(unheld);
    return made;
}

// Gives up quietly. A template that is missing, of another type, unreadable or not a script leaves
// the new script as it was made, and the import goes on.
void MCMarrowquillDocumentFactory::LoadStationery(MCTelaDocument& made)
{
    const MQDirectory templates = MQDirectoryFactory::GetInstance()->GetTemplatesDirectory();
    const MQFileSpec file(templates.GetSubdirectory("Scripts").GetDirectorySpec(), kDefaultTemplateName);
    const std::string name = file.GetName();
    // The last dot counts: a name such as a.b.txt gives txt. The test for npos must stand before
    // substr, because npos + 1 wraps round to 0 and the whole name would pass for an extension.
    const std::size_t dot = name.rfind('.');
    if (!file.Exists() || dot == std::string::npos || TypeOf(MQString(name.substr(dot + 1))) != kTemplateType)
        return;
    std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenFile(file);
    // The leading :: picks the free function. Without it the name would find this class's own
    // ReadXML, which takes other arguments.
    if (reader != nullptr && reader->GetDocumentType() == "Script")
        ::ReadXML(*made.GetTelaDocument(), *reader);
}

// A file whose text could be held in full gets no message and is not turned into a converted copy.
void MCMarrowquillDocumentFactory::TellUnheldText(MCNSDocument& document, const MQXMLDocument& reader)
{
    const MQUnheldText unheld = reader.GetRoot().GetUnheldText();
    if (unheld.GetCount() == 0)
        return;
    ShowUnicodeAlert(unheld.GetAlertMessage(), unheld.GetAlertInformative());
    document.openAsConvertedCopy();
}

// The type written in the file decides, not its extension. Any type but Script and Text brings the
// alert and a null, which is why MakeDocument can set told from the null alone.
std::shared_ptr<MCDocument> MCMarrowquillDocumentFactory::ReadXML(MCNSDocument& document, MQXMLDocument& reader,
                                                                  const MQString& /*displayName*/)
{
    std::shared_ptr<MCTelaDocument> made;
    const std::string type = reader.GetDocumentType();
    if (type == "Script")
        made = CreateScriptDocument(document);
    else if (type == "Text")
        made = std::make_shared<MCRTDocument>(&document);
    if (made == nullptr) {
        Alert(kStrCannotOpenDocument);
        return nullptr;
    }
    ::ReadXML(*made->GetTelaDocument(), reader);
    return made;
}

// The result has the base type, so a caller that needs the script itself casts it back and checks
// for null.
std::shared_ptr<MCTelaDocument> MCMarrowquillDocumentFactory::CreateScriptDocument(MCNSDocument& document)
{
    return std::make_shared<MCSPDocument>(&document);
}

// Neither a template nor the default frame is applied here, unlike in the imports.
std::shared_ptr<MCDocument> MCMarrowquillDocumentFactory::CreateBlankText(MCNSDocument& document)
{
    return std::make_shared<MCRTDocument>(&document);
}

// Only looks at the open document and never changes it. The new content comes back as a separate
// document for the caller to swap in, so a refusal leaves the open one whole.
std::shared_ptr<MCDocument> MCMarrowquillDocumentFactory::RefreshDocument(MCNSDocument& owner, MCDocument& document,
                                                                         const std::string& data,
                                                                         const MQString& extension,
                                                                         const MQString& displayName)
{
    // Refused without an alert, unlike native bytes that are damaged or of the wrong kind.
    if (TypeOf(extension) != kNativeType)
        return nullptr;
    std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(data);
    // The type is checked before anything of the open document is given up.
    const bool isText = dynamic_cast<MCRTDocument*>(&document) != nullptr;
    // Any document that is not a text counts as a script. Text bytes offered to an open script
    // therefore end in the alert and a null.
    if (reader == nullptr || reader->GetDocumentType() != (isText ? "Text" : "Script")) {
        Alert(kStrCannotOpenDocument);
        return nullptr;
    }
    return ReadXML(owner, *reader, displayName);
}

// Places a window 800 wide at the screen's origin and as tall as the screen: a screen rectangle at
// 0, 25 of 1440 by 875 gives a frame at 0, 25 of 800 by 875. With no graphics factory the frame
// stays as it is.
void MCMarrowquillDocumentFactory::SetDefaultFrame(MCDocument& document)
{
    MQGraphicsFactory* graphics = MQGraphicsFactory::GetInstance();
    if (graphics == nullptr)
        return;
    const MQRect screen = graphics->GetScreenRect(true);
    // This is a local copy, so the changes count only once SetWindowState puts it back.
    MQWindowState state = document.GetWindowState();
    state.SetFrame(MQRect(screen.origin.x, screen.origin.y, 800, screen.size.height));
    state.SetMode(MQWindowState::kNormal);
    document.SetWindowState(state);
}

// The kind of platform document picks the controller. An object with none yet, or with another
// kind, gets null.
std::unique_ptr<MCDocumentWindowController> MCMarrowquillDocumentFactory::MakeWindowController(MCNSDocument& document)
{
    if (auto* script = dynamic_cast<MCSPDocument*>(document.mcDocument()))
        return std::make_unique<MCScriptWindowController>(*script);
    if (auto* text = dynamic_cast<MCRTDocument*>(document.mcDocument()))
        return std::make_unique<MCRTWindowController>(*text);
    return nullptr;
}

QUrl MCMarrowquillDocumentFactory::GetDefaultTemplate()
{
    const std::shared_ptr<MQFileSpec>& chosen = MQAppPrefs::Get().GetDefaultTemplate();
    // The chosen template counts only while its folder and the file both exist, so one that was
    // moved or deleted gives way to the default.
    if (chosen != nullptr && chosen->GetDirectorySpec().Exists() && chosen->Exists())
        return QUrl::fromLocalFile(QString::fromStdString(chosen->GetNativePath()));
    const MQDirectory templates = MQDirectoryFactory::GetInstance()->GetTemplatesDirectory();
    const MQFileSpec file(templates.GetSubdirectory("Scripts").GetDirectorySpec(), kDefaultTemplateName);
    // Answered whether or not the file is there, so the caller must be ready for a path that does
    // not open.
    return QUrl::fromLocalFile(QString::fromStdString(file.GetNativePath()));
}
