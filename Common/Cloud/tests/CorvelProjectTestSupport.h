// Project copies for the cloud tests: a data folder of the test's own, the
// text engine, text documents that open from and save to native files, and
// an application that opens them.
#pragma once

#include "Common/Cloud/MQCorvelLocalCopy.h"
#include "Common/Cloud/MQCorvelSaveCommand.h"
#include "Common/Cloud/tests/CorvelTestSupport.h"
#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQPlistStringMgr.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Foundation/MQXMLStringMgr.h"
#include "Common/Framework/CorvelProjectPrefs.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/tests/AppTestSupport.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaDocument.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"
#include "tests/support/MQTempFolder.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corveltest {

// Declared ahead because ProjectPlatform keeps a pointer to the application, while the
// application's own members need ProjectPlatform complete.
class ProjectApp;

// A text document whose platform side saves the native form to its file.
class ProjectPlatform : public MQNullPlatformDocument {
public:
    // The core document must be set before Core() is used, since Core() reads it back. The
    // application may be null for a platform that is never closed, as in Native.
    ProjectPlatform(ProjectApp* app, const MQFileSpec& file) : mApp(app), file(file)
    {
        SetDocument(std::make_shared<MQTelaDocument>());
        Core().AttachPlatformDocument(this);
    }

    // The cast holds because the constructor put an MQTelaDocument there; a test that sets another
    // kind of document would break it.
    MQTelaDocument& Core() const { return static_cast<MQTelaDocument&>(*GetDocument()); }

    void SetModified(bool value) override { modified = value; }
    bool IsModified() override { return modified; }
    MQString GetTitle() override { return title; }
    void SetTitle(const MQString& value) override { title = value.str(); }
    void SetFileSpec(const MQFileSpec& value) override { file = value; }
    MQFileSpec GetFileSpec() override { return file; }
    bool HasFile() override { return !file.IsEmpty(); }
    // Save As to that file, as the add request moves a document.
    void SaveToFile(const MQFileSpec& value) override
    {
        file = value;
        Save();
    }
    bool Save() override
    {
        // Counts attempts, failed ones included. With failSave set, the file and the modified flag
        // stay as they were, as after a real failed save.
        ++saves;
        if (failSave)
            return false;
        std::unique_ptr<MQXMLDocument> writer = MQXMLDocumentFactory::Get().CreateForDocument(Core());
        MQAtomicFileWriter::WriteFile(file.GetNativePath(), writer->WriteToMemory());
        modified = false;
        return true;
    }
    // The platform document goes with its document; nothing touches it after.
    void Close() override;

    // Sets the flag by hand, so the document counts as edited without relying on the core to
    // report the change.
    void Type(const std::string& text)
    {
        Core().GetMultiPageText()->InsertText(MQString(text), MQRangeSpec(0));
        modified = true;
    }

    bool modified = false;
    bool failSave = false;
    int saves = 0;
    std::string title = "Untitled";
    // Filled only by OpenDocumentFromXML, for tests to compare; the text is not read into the core
    // document.
    std::string xml;

private:
    ProjectApp* mApp;

public:
    MQFileSpec file;
};

class ProjectApp : public apptest::ProductApp {
public:
    bool OpenExistingDocument(const MQFileSpec& file) override
    {
        // The log keeps calls in order, as in "open Pilot.mqx;close Pilot.mqx;", so a test can
        // check the sequence as well as the result.
        log += "open " + file.GetName() + ";";
        // A file that is already open counts as success and gets no second document, though the
        // request is still logged.
        for (const auto& open : documents)
            if (open->file == file)
                return true;
        auto platform = std::make_unique<ProjectPlatform>(this, file);
        // Without a reader the document stays empty but is opened all the same.
        if (std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenFile(file))
            reader->ReadInto(platform->Core());
        platform->title = file.GetName();
        documents.push_back(std::move(platform));
        return true;
    }
    // A document from XML text, kept with the text it came from.
    MQPlatformDocument* OpenDocumentFromXML(const std::string& xmlText) override
    {
        log += "open from XML;";
        auto platform = std::make_unique<ProjectPlatform>(this, MQFileSpec());
        platform->xml = xmlText;
        documents.push_back(std::move(platform));
        // The application keeps ownership. The pointer survives growth of the vector, which moves
        // only the owning pointers, and ends with Discard.
        return documents.back().get();
    }
    void Discard(ProjectPlatform* platform)
    {
        // Logged first, because the erase destroys the platform whose file name is read here.
        log += "close " + platform->file.GetName() + ";";
        std::erase_if(documents, [platform](const auto& open) { return open.get() == platform; });
    }
    // Goes by file name, not title, so a document opened from XML isn't found under its title.
    ProjectPlatform* Find(const std::string& name) const
    {
        for (const auto& open : documents)
            if (open->file.GetName() == name)
                return open.get();
        return nullptr;
    }

    std::vector<std::unique_ptr<ProjectPlatform>> documents;
};

// Defined down here because it needs ProjectApp complete, and inline because several test sources
// may include this header. It uses mApp unchecked, so a platform made with a null application must
// not be closed.
inline void ProjectPlatform::Close() { mApp->Discard(this); }

// Adds local project copies and an application to the signed-out service fixture. Tests normally
// call Seed first and then SignInWithList, so that the list fetched at sign-in already names the
// project.
class CorvelProject : public CorvelCommand {
protected:
    // The engine runs for the whole suite, so documents must be gone before the suite ends;
    // TearDown sees to those the application holds.
    static void SetUpTestSuite() { MQTextEngine::Start(&TeNullPlatform::Instance()); }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }

    void SetUp() override
    {
        CorvelCommand::SetUp();
        ::setenv("XDG_DATA_HOME", (mData.Path() / "data").c_str(), 1);
        // XDG_DATA_HOME is changed before this factory is made, so the factory can't pick up the
        // user's real data folder.
        MQDirectoryFactory::SetInstance(
            std::make_unique<MQPosixDirectoryFactory>(std::filesystem::path(MQ_SOURCE_DIR) / "resources"));
        // Needs the directory factory installed just above to find the resources.
        MQXMLStringMgr::SetInstance(std::make_unique<MQPlistStringMgr>(MQDirectory(
            MQDirectoryFactory::GetInstance()->GetSpecForPath(std::string(MQ_SOURCE_DIR) + "/resources/"))));
        dialogs = &MQTestDialogFactory::Install();
        InstallCorvelDocumentCommands();
        mApp = std::make_unique<ProjectApp>();
        UseService();
    }
    void TearDown() override
    {
        // The documents go first, while the factories and the manager they may use still exist;
        // the base fixture comes down last.
        mApp.reset();
        // The maker is static and would otherwise carry over into later tests.
        MQTelaDocument::SetProjectCommandMaker({});
        MQDialogFactory::DeleteInstance();
        MQXMLStringMgr::DeleteInstance();
        CorvelCommand::TearDown();
    }

    // The native form of a text document holding the text.
    static std::string Native(const std::string& text)
    {
        // A throwaway document with no application and no file; it is only typed into and written
        // to memory.
        ProjectPlatform platform(nullptr, MQFileSpec());
        platform.Type(text);
        return MQXMLDocumentFactory::Get().CreateForDocument(platform.Core())->WriteToMemory();
    }

    static std::filesystem::path CopyPath(const std::string& name)
    {
        return MQCorvel::CorvelCopySpec(name).GetNativePath();
    }
    // A missing file gives an empty text, not an error.
    static std::string CopyText(const std::string& name)
    {
        std::ifstream in(CopyPath(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A copy here in step with version 1 of a project on the service.
    std::string Seed(const std::string& name, const std::string& text, std::uint32_t localVersion = 1,
                     bool modified = false)
    {
        // The service and the local file get the same contents, and the service's id ties the two
        // together in the record. With the defaults both sides are at version 1; another
        // localVersion puts them out of step, and modified marks local changes not yet sent.
        const std::string id = mService.AddProject(name, Native(text), "First");
        MQAtomicFileWriter::WriteFile(CopyPath(name), Native(text));
        // The braces matter: with parentheses this line would declare a function.
        CorvelProjectPrefs record{MQString(name)};
        record.SetFileID(MQString(id));
        record.SetVersion(localVersion);
        record.SetModified(modified);
        return id;
    }
    // Signed in with the store's list.
    void SignInWithList()
    {
        SignIn();
        // A fatal failure inside SignIn leaves only that function, and SignIn accepts a refused
        // password, so the result is checked here.
        ASSERT_TRUE(MQCorvelMgr::GetInstance().IsSignedIn());
    }

    MQTempFolder mData;
    MQTestDialogFactory* dialogs = nullptr;
    std::unique_ptr<ProjectApp> mApp;
};

} // namespace corveltest
