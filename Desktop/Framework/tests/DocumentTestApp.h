// A small document type for the desktop document tests: a text document
// whose native form is "TESTDOC" and a line per flag, its factory, an export
// object, a usage-event recorder and the application objects.
#pragma once

#include "Common/Framework/MQCoreExportObject.h"
#include "Common/Framework/MQCoreExportObjectFactory.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Framework/tests/AppTestSupport.h"
#include "Desktop/Framework/MCApp.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCDocumentFactory.h"

#include <QString>
#include <QUrl>

#include <filesystem>
#include <string>
#include <vector>

class QDialog;
class QPlainTextEdit;
class QWidget;

namespace doctest {

// "TESTDOC\n", "template\n" when written as a template, then the text.
std::string NativeBytes(const std::string& text, bool asTemplate = false);

class CoreDocument : public MQDocument {
public:
    explicit CoreDocument(MQPlatformDocument* platform) { AttachPlatformDocument(platform); }

    void Read(MQIStream&) override {}
    void Write(MQOStream&) override {}
    std::int32_t CountPages() override { return 1; }
    MQCommand CreateCommand(MQCommandID id) override;

    // A user's edit: the text changes and the document is marked modified.
    void Edit(const std::string& more);

    std::string text;
};

class PlatformDocument : public MCDocument {
public:
    PlatformDocument(MCNSDocument* document, std::string text);

    CoreDocument& Core() const { return static_cast<CoreDocument&>(*GetDocument()); }
    void AttachWindow(QWidget* window);

    void WriteToFile(MQFile& file) override;
    std::string GetNativeData() override;
    int GetFileType() override { return 5; }
    void DidSaveAs(const std::string& name) override { savedAs.push_back(name); }
    void SetFilePath(const std::string& path) override { filePath = path; }

    std::vector<std::string> savedAs;
    std::string filePath;
    // Set while the native bytes are made, for the template test.
    std::vector<bool> templateOutWhileWriting;
};

inline constexpr const char* kRefusedAlert = "The factory refused the document.";

class DocumentFactory : public MCDocumentFactory {
public:
    // Installs a new factory whose default template is in the folder.
    static DocumentFactory& Install(const std::filesystem::path& folder);

    // Native and template bytes, and any text for the other types; "html"
    // and the bytes "BROKEN" cannot be opened, and neither can the bytes
    // "REFUSED", which the factory tells the user of itself (kRefusedAlert).
    std::shared_ptr<MCDocument> MakeDocument(MCNSDocument& document, const std::string& data,
                                             const MQString& extension, const MQString& displayName,
                                             bool& told) override;
    std::unique_ptr<MCDocumentWindowController> MakeWindowController(MCNSDocument& document) override;
    QUrl GetDefaultTemplate() override { return defaultTemplate; }

    QUrl defaultTemplate;
    std::vector<std::string> madeWith; // "extension display-name" per document
};

class ExportObject : public MQCoreExportObject {
public:
    ExportObject(std::string bytes, MQMemObject& memory) : mBytes(std::move(bytes)), mMemory(memory) {}
    std::int32_t ExportToMemory(const char*& bytes) override;
    int Export() override;

private:
    std::string mBytes;
    MQMemObject& mMemory;
};

// Writes "EXPORT <type> <file name>\n" and the text.
class ExportFactory : public MQCoreExportObjectFactory {
public:
    std::unique_ptr<MQCoreExportObject> CreateForMemory(const MQString& type, MQDocument& document,
                                                        const MQString& outputName, MQMemObject& memory) override;
    // The desktop writes through memory only.
    std::unique_ptr<MQCoreExportObject> CreateForFile(const MQString&, MQDocument&, const MQString&,
                                                      MQFileStream&) override
    {
        return nullptr;
    }
};

class UsageEvents : public MQUsageEventSender {
public:
    static UsageEvents& Install();
    void Send(const MQString& eventName) override { events.push_back(eventName.str()); }
    std::vector<std::string> events;
};

// The core application: reopening goes through the document controller.
class CoreApp : public apptest::ProductApp {
public:
    MQDocument* GetActiveDocument() override;
    std::shared_ptr<MQDocument> GetActiveDocumentHolder() override;
    bool OpenExistingDocument(const MQFileSpec& file) override;
};

// The desktop application: the active document is the controller's
// current one; starting up is a flag of the test.
class DesktopApp : public MCApp {
public:
    bool IsStartingUp() override { return startingUp; }
    MQPlatformDocument* GetActiveDocument() override;
    bool startingUp = false;
};

// The window the factory makes: a text field showing the text.
QPlainTextEdit* TextFieldOf(QWidget* window);

// Answers for the file panels: choose that path (and filter), or cancel.
std::function<void(QDialog&)> ChooseFile(const QString& path, const QString& nameFilter = QString());
std::function<void(QDialog&)> CancelPanel();

} // namespace doctest
