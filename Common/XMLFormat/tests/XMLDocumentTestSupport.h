// Text documents on the engine's null platform with a platform document
// that keeps its modified state, window state, title and file in memory,
// and helpers that write them as native documents and read them back.
#pragma once

#include "Common/XMLFormat/tests/MQXMLTextTestSupport.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaDocument.h"

#include "Common/Foundation/MQFileSpec.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace xmltest {

class RecordingPlatform : public MQNullPlatformDocument {
public:
    RecordingPlatform() { SetDocument(std::make_shared<MQTelaDocument>()); }

    MQTelaDocument& Core() const { return static_cast<MQTelaDocument&>(*GetDocument()); }

    void SetModified(bool value) override { modified = value; }
    bool IsModified() override { return modified; }
    MQString GetTitle() override { return title; }
    void SetTitle(const MQString& value) override { title = value.str(); }
    MQWindowState GetWindowState() override { return state; }
    void SetWindowState(const MQWindowState& value) override
    {
        state = value;
        ++stateChanges;
    }
    void SetFileSpec(const MQFileSpec& value) override { file = value; }
    MQFileSpec GetFileSpec() override { return file; }
    bool HasFile() override { return !file.IsEmpty(); }

    bool modified = true;
    std::string title = "Untitled";
    MQWindowState state;
    int stateChanges = 0;
    MQFileSpec file;
};

// The engine and the golden documents come from the text encoding's fixture.
class XMLDocumentTest : public XMLTextTest {
protected:
    void SetUp() override { dialogs = &MQTestDialogFactory::Install(); }
    void TearDown() override { MQDialogFactory::DeleteInstance(); }

    // A document with a platform side, its text filled with the bytes.
    std::unique_ptr<RecordingPlatform> NewDocument(const std::string& bytes = "")
    {
        auto platform = std::make_unique<RecordingPlatform>();
        platform->Core().AttachPlatformDocument(platform.get());
        if (!bytes.empty())
            platform->Core().GetMultiPageText()->InsertText(MQString(bytes), MQRangeSpec(0));
        return platform;
    }

    static std::string Written(MQTelaDocument& document)
    {
        std::unique_ptr<MQXMLDocument> writer = MQXMLDocumentFactory::Get().CreateForDocument(document);
        EXPECT_NE(writer, nullptr);
        return writer ? writer->WriteToMemory() : std::string();
    }

    // The document text read into a new document (whose text starts as the
    // bytes).
    std::unique_ptr<RecordingPlatform> ReadBack(const std::string& text, const std::string& bytes = "")
    {
        std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(text);
        EXPECT_NE(reader, nullptr) << text;
        auto platform = NewDocument(bytes);
        if (reader)
            reader->ReadInto(platform->Core());
        return platform;
    }

    // The names of the root's children in order.
    static std::vector<std::string> Sections(const std::string& text)
    {
        std::vector<std::string> names;
        std::shared_ptr<MQXML> xml = MQXMLDocumentFactory::LoadAndCheck(text.data(), text.size());
        if (!xml || !xml->GoToFirstChild())
            return names;
        do {
            if (xml->GetNodeType() == 1)
                names.push_back(xml->GetNodeName());
        } while (xml->GoToNextSibling());
        return names;
    }

    MQTestDialogFactory* dialogs = nullptr;
};

} // namespace xmltest
