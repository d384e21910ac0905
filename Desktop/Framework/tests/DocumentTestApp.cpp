// The test document type, its factory and the test applications.
#include "DocumentTestApp.h"

#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Framework/MQSaveDocumentAsCommand.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQSaveDocumentCommand.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Framework/MCWindow.h"

#include <QDialog>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <fstream>

namespace doctest {

namespace {

// Supplies what the document tests plug into the framework: a text document, the factory that
// opens and shows it, an export object, an event recorder and application objects. MakeDocument
// strips the native header from the bytes it is given and builds a PlatformDocument holding a
// CoreDocument; writing goes back through GetNativeData and NativeBytes. Each Install function
// hands its object over to the framework and returns a reference for the test to inspect, which is
// good only while that object exists. The functions at the end return callbacks that answer a file
// panel.
const std::string kHeader = "TESTDOC\n";
const std::string kTemplateLine = "template\n";

} // namespace

std::string NativeBytes(const std::string& text, bool asTemplate)
{
    // The text "abc" written as a template gives "TESTDOC\ntemplate\nabc".
    return kHeader + (asTemplate ? kTemplateLine : std::string()) + text;
}

MQCommand CoreDocument::CreateCommand(MQCommandID id)
{
    if (id == MQCommandIDs::kSave)
        return MQCommand(new MQSaveDocumentCommand(this));
    if (id == MQCommandIDs::kSaveAs)
        return MQCommand(new MQSaveDocumentAsCommand(this));
    return MQDocument::CreateCommand(id);
}

void CoreDocument::Edit(const std::string& more)
{
    // Only the core text changes; a text field made earlier keeps its own copy and still shows the
    // old text.
    text += more;
    SetModified(true);
}

PlatformDocument::PlatformDocument(MCNSDocument* document, std::string text) : MCDocument(document)
{
    auto core = std::make_shared<CoreDocument>(this);
    core->text = std::move(text);
    // Core() casts this document without a check, so it must be a CoreDocument and must be set
    // before Core() is used.
    SetDocument(std::move(core));
}

void PlatformDocument::AttachWindow(QWidget* window) { SetMCWindow(std::make_unique<MCWindow>(window)); }

void PlatformDocument::WriteToFile(MQFile& file)
{
    const std::string bytes = GetNativeData();
    MQFileStream stream(file, MQFileStream::kWrite);
    stream.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    stream.Close();
}

std::string PlatformDocument::GetNativeData()
{
    // Recorded at each call, because a flag that is on only during the write could not be seen
    // once the save is over.
    templateOutWhileWriting.push_back(Core().GetTemplateOut());
    return NativeBytes(Core().text, Core().GetTemplateOut());
}

DocumentFactory& DocumentFactory::Install(const std::filesystem::path& folder)
{
    const std::filesystem::path templatePath = folder / "Default.mqxt";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything opens it.
    std::ofstream(templatePath, std::ios::binary) << NativeBytes("FADE IN:\n", true);
    auto factory = std::make_unique<DocumentFactory>();
    factory->defaultTemplate = QUrl::fromLocalFile(QString::fromStdString(templatePath.native()));
    // Taken before the move, which empties the pointer but leaves the object where it is.
    DocumentFactory& result = *factory;
    MCDocumentFactory::SetInstance(std::move(factory));
    return result;
}

std::shared_ptr<MCDocument> DocumentFactory::MakeDocument(MCNSDocument& document, const std::string& data,
                                                          const MQString& extension, const MQString& displayName,
                                                          bool& told)
{
    // Recorded before any refusal, so failed attempts are listed too; "mqx" and "Draft" give "mqx
    // Draft".
    madeWith.push_back(extension.str() + " " + displayName.str());
    if (extension == "html" || data == "BROKEN")
        return nullptr;
    if (data == "REFUSED") {
        ShowAlert(kRefusedAlert, "", kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, "", "");
        // Tells the caller that the user has already seen an alert; the other failures leave the
        // flag alone.
        told = true;
        return nullptr;
    }
    std::string text = data;
    if (extension == "mqx" || extension == "mqxt") {
        // compare limits itself to the text's length, so data shorter than the header is refused
        // without an exception. "TESTDOC\ntemplate\nFADE IN:\n" ends as "FADE IN:\n"; the template
        // line is optional and is removed once at most.
        if (text.compare(0, kHeader.size(), kHeader) != 0)
            return nullptr;
        text.erase(0, kHeader.size());
        if (text.compare(0, kTemplateLine.size(), kTemplateLine) == 0)
            text.erase(0, kTemplateLine.size());
    }
    return std::make_shared<PlatformDocument>(&document, text);
}

std::unique_ptr<MCDocumentWindowController> DocumentFactory::MakeWindowController(MCNSDocument& document)
{
    // The cast gives null both for a missing document and for one of another type.
    auto* platform = dynamic_cast<PlatformDocument*>(document.mcDocument());
    if (!platform)
        return nullptr;
    auto window = std::make_unique<QWidget>();
    auto* field = new QPlainTextEdit(window.get());
    // TextFieldOf finds the field by this name.
    field->setObjectName("text");
    field->setPlainText(QString::fromStdString(platform->Core().text));
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(field);
    // Must come before the move below, after which window.get() would be null. The controller then
    // owns the widget, and the field and layout go with it as its children.
    platform->AttachWindow(window.get());
    return std::make_unique<MCDocumentWindowController>(std::move(window));
}

std::int32_t ExportObject::ExportToMemory(const char*& bytes)
{
    // The export has to run first, since the pointer and length are read from the memory object it
    // fills.
    Export();
    bytes = mMemory.GetDataConst();
    return mMemory.GetLength();
}

int ExportObject::Export()
{
    // Emptied and rewound so that a second export replaces the first instead of following it.
    mMemory.SetLength(0);
    mMemory.SetPosition(0);
    mMemory.Write(mBytes.data(), static_cast<std::int32_t>(mBytes.size()));
    return 0;
}

std::unique_ptr<MQCoreExportObject> ExportFactory::CreateForMemory(const MQString& type, MQDocument& document,
                                                                   const MQString& outputName, MQMemObject& memory)
{
    // A reference cast throws std::bad_cast for any other document type. The text is copied into
    // the export object, so later edits do not alter it; type "pdf" and name "a.pdf" give "EXPORT
    // pdf a.pdf\n" before the text.
    const auto& core = dynamic_cast<CoreDocument&>(document);
    return std::make_unique<ExportObject>("EXPORT " + type.str() + " " + outputName.str() + "\n" + core.text, memory);
}

UsageEvents& UsageEvents::Install()
{
    auto sender = std::make_unique<UsageEvents>();
    UsageEvents& result = *sender;
    MQUsageEventSender::SetInstance(std::move(sender));
    return result;
}

MQDocument* CoreApp::GetActiveDocument()
{
    MCNSDocument* current = MCDocumentController::sharedDocumentController().currentDocument();
    // Null when no document is current and also when the current one has no platform document yet.
    return current && current->mcDocument() ? current->mcDocument()->GetDocument() : nullptr;
}

std::shared_ptr<MQDocument> CoreApp::GetActiveDocumentHolder()
{
    MCNSDocument* current = MCDocumentController::sharedDocumentController().currentDocument();
    return current && current->mcDocument() ? current->mcDocument()->GetDocumentHolder() : nullptr;
}

bool CoreApp::OpenExistingDocument(const MQFileSpec& file)
{
    // decodeName turns the path's native bytes into a QString by the system's file name encoding,
    // so names beyond ASCII are kept.
    const QUrl url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(file.GetNativePath())));
    return MCDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(url, true, nullptr) !=
           nullptr;
}

MQPlatformDocument* DesktopApp::GetActiveDocument()
{
    MCNSDocument* current = MCDocumentController::sharedDocumentController().currentDocument();
    return current ? current->mcDocument() : nullptr;
}

QPlainTextEdit* TextFieldOf(QWidget* window)
{
    return window ? window->findChild<QPlainTextEdit*>("text") : nullptr;
}

std::function<void(QDialog&)> ChooseFile(const QString& path, const QString& nameFilter)
{
    // Captured by value, because the callback runs after ChooseFile has returned and references to
    // its arguments could dangle.
    return [path, nameFilter](QDialog& dialog) {
        auto& panel = dynamic_cast<QFileDialog&>(dialog);
        // The filter is chosen before the file, so the name is set with the wanted format already
        // selected; an empty filter keeps the panel's own choice.
        if (!nameFilter.isEmpty())
            panel.selectNameFilter(nameFilter);
        panel.selectFile(path);
        // Through the base, where accepting is public; the panel's own checks run.
        static_cast<QDialog&>(panel).accept();
    };
}

std::function<void(QDialog&)> CancelPanel()
{
    return [](QDialog& dialog) { dialog.reject(); };
}

} // namespace doctest
