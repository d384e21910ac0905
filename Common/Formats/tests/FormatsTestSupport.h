// What the formats tests share: a private home (preferences, data folder),
// the shipped strings, the text engine with fixed-advance fonts, alerts
// recorded, and a script document filled with elements.
#pragma once

#include "Common/Formats/MQFormatsSetup.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQOTextStream.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace formatstest {

// Gives tests a script document in a private folder, with helpers to look at what came out. The
// fixture starts the text engine once for a suite and sets up the rest afresh for each test, so a
// derived SetUp must call this one before it uses the document or the alerts. Tests fill the
// document through Script and compare Dump or Content with a plain string. Files on disk are
// checked through ReadFile and Listing, or by a command given to RunReader. Writes that reach
// CopyingPlatform are counted and can be made to fail.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An outside reader's standard output and exit status.
struct Reading {
    // Stays -1 when the pipe cannot be opened and becomes -1 when a signal ended the command, so
    // neither can be taken for an exit status, which is 0 to 255.
    int status = -1;
    std::string out;
};

inline Reading RunReader(const std::string& command)
{
    Reading reading;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return reading;
    char buffer[4096];
    std::size_t count = 0;
    // Reads to the end of the output before pclose, since closing the pipe earlier would cut off a
    // command that is still writing.
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        reading.out.append(buffer, count);
    const int status = ::pclose(pipe);
    reading.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return reading;
}

// The readers' script, run by the system's Python.
inline std::string ReaderCommand(const char* mode, const std::filesystem::path& file)
{
    const std::filesystem::path script = std::filesystem::path(MQ_SOURCE_DIR) / "Common/Formats/tests/read_export.py";
    // Both paths are the test's own, without quotes in them.
    return "/usr/bin/python3 '" + script.native() + "' " + mode + " '" + file.native() + "'";
}

inline std::vector<std::string> Listing(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    // The iterator promises no order, hence the sort. Subfolders and links are listed like files,
    // but what lies inside them is not.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().native());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes "copy" where the document is written, and counts the writes.
class CopyingPlatform : public MQNullPlatformDocument {
public:
    void WriteToFile(MQFile& file) override
    {
        // Counted before the throw, so a failed write counts too.
        ++writes;
        if (failWrites)
            throw MQFileException(std::string("Disk is locked"));
        MQFileStream stream(file, 1);
        {
            // The inner block ends the text stream before the file stream under it is closed.
            MQOTextStream out(stream);
            out.WriteString("copy");
        }
        stream.Close();
    }
    int writes = 0;
    bool failWrites = false;
};

class FormatsTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }

protected:
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", (home.Path() / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home.Path() / "data").c_str(), 1);
        // The string tables of the build's resources folder.
        MCCBundle::SetMainProgramFolder(std::filesystem::path(MQ_BINARY_DIR) / "bin");
        MQDirectoryFactory::SetInstance(
            std::make_unique<MQPosixDirectoryFactory>(std::filesystem::path(MQ_SOURCE_DIR) / "resources"));
        dialogs = &MQTestDialogFactory::Install();
        InstallFormats();
        document = std::make_unique<MQSPDocument>(&platform);
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
    }
    // The document goes while the platform it was given and the text engine are still there.
    void TearDown() override { document.reset(); }

    MQSPText& Text() { return document->GetScript().GetText(); }
    void Script(const std::vector<std::pair<std::string, std::string>>& paragraphs)
    {
        FillScript(document->GetScript(), paragraphs);
    }
    std::string Content() { return Text().GetText(MQDocumentRangeSpec(), false, false).str(); }
    // Each paragraph as "Element:text", joined by " | ".
    std::string Dump()
    {
        std::string out;
        // The body runs once even for an empty text; a negative start ends the loop.
        for (std::int32_t s = 0; s >= 0; s = Text().NextParagraphStart(s)) {
            const MQElement* e = Text().FindElementAt(MQRangeSpec(s));
            const MQRange p = Text().ParagraphRangeAt(s);
            std::string content;
            for (std::int32_t i = p.start; i < p.end; ++i) {
                if (Text().CharAt(i) != '\r')
                    content.push_back(static_cast<char>(Text().CharAt(i)));
            }
            // A paragraph without an element shows as "-" instead of a name.
            out += (out.empty() ? "" : " | ") + (e ? e->GetName() : std::string("-")) + ":" + content;
        }
        return out;
    }
    std::vector<std::int32_t> DualDialogues()
    {
        std::vector<std::int32_t> at;
        // An object takes two characters, so the push steps over one and the loop over the other:
        // an object at 5 is noted once and the search goes on at 7.
        for (std::int32_t i = 0; i < Text().GetTextLength(); ++i)
            if (Text().GetEmbeddedRefAt(i).GetKind() == kMQEmbedDualDialogue)
                at.push_back(i++);
        return at;
    }

    MQTempFolder home;
    MQTestDialogFactory* dialogs = nullptr;
    // Declared before the document, which holds its address, so it is also destroyed after it.
    CopyingPlatform platform;
    std::unique_ptr<MQSPDocument> document;
};

} // namespace formatstest
