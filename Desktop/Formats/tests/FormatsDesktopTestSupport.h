// A script of the program's own template, laid out with the screenplay
// font, for the desktop formats tests: filled paragraph by paragraph, its
// platform document the program's, alerts recorded.
#pragma once

#include "Common/Formats/MQFormatsSetup.h"
#include "Common/Foundation/MCCBundle.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Desktop/Framework/MCFrameworkServices.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCTelaDocument.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace formatsdesktop {

// Reads in binary, so CR LF pairs and other bytes arrive unchanged, as byte-for-byte comparisons
// need. A file that cannot be opened gives an empty string.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FormatsDesktopTest : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        DesktopUser::SetUp();
        // The build's resources: the screenplay font and the string tables.
        MCCBundle::SetMainProgramFolder(std::filesystem::path(MQ_BINARY_DIR) / "bin");
        mEngine.Start();
        // A static's initialiser runs once per process, so the framework services are installed by
        // the first test only, while the rest of SetUp runs for each test.
        static const bool installed = [] {
            MCInstallFrameworkServices();
            return true;
        }();
        (void)installed;
        dialogs = &MQTestDialogFactory::Install();
        MCMarrowquillDocumentFactory::Install();
        InstallFormats();
        // The template is written out from a blank core document and read back through the
        // document's own load path, so tests work on a document that was opened, not put together
        // by hand.
        MQSPDocument blank;
        blank.SetTemplateOut(true);
        const std::string bytes = MQXMLDocumentFactory::Get().CreateForDocument(blank)->WriteToMemory();
        document = std::make_shared<MCMarrowquillDocument>();
        QString error;
        ASSERT_TRUE(document->readFromData(QByteArray::fromStdString(bytes), MQDocumentTypes::kMQXT, &error))
            << error.toStdString();
        // Points into the document, which keeps ownership; it must not be used after TearDown
        // resets the document.
        core = dynamic_cast<MCSPDocument*>(document->mcDocument())->GetSPDocument();
    }
    void TearDown() override
    {
        // The document is closed and released first, while the factories and the engine it was
        // made with still exist. The engine stops last, before the base class cleans up.
        document->close();
        document.reset();
        MCDocumentFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
        mEngine.Stop();
        DesktopUser::TearDown();
    }

    MQSPText& Text() { return core->GetScript().GetText(); }
    // Each pair is a paragraph's style name and its text, such as {"Action", "Rain."}.
    void Script(const std::vector<std::pair<std::string, std::string>>& paragraphs)
    {
        FillScript(core->GetScript(), paragraphs);
    }
    // Files land in the test user's home folder, the same place Home().Write puts them.
    std::filesystem::path PathOf(const std::string& name) const { return Home().Path() / name; }

    std::shared_ptr<MCMarrowquillDocument> document;
    MQSPDocument* core = nullptr;
    MQTestDialogFactory* dialogs = nullptr;

private:
    MCTelaDependancyMgr mEngine;
};

} // namespace formatsdesktop
