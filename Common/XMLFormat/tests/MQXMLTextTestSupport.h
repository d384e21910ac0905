// Fixtures for the text encoding tests: the text engine on its null
// platform, a plain text and a script, and helpers that write them into a
// fresh document or read them from a literal one.
#pragma once

#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLFactory.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

class XMLTextTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        MQDirectoryFactory::SetInstance(
            std::make_unique<MQPosixDirectoryFactory>(std::filesystem::path(MQ_SOURCE_DIR) / "resources"));
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }

    static std::unique_ptr<MQTelaText> NewText()
    {
        auto text = std::make_unique<MQTelaText>(nullptr, nullptr);
        text->SetPageRect(MQRect(0, 0, 612, 3000));
        return text;
    }
    static std::unique_ptr<MQScript> NewScript()
    {
        auto script = std::make_unique<MQScript>();
        script->GetText().SetPageRect(MQRect(0, 0, 612, 3000));
        return script;
    }
    // Fills an empty script, every paragraph with the element named for it.
    static void Fill(MQScript& script, const std::vector<std::pair<std::string, std::string>>& paragraphs)
    {
        FillScript(script, paragraphs);
    }
    // "Element:text" per paragraph, joined by " | ".
    static std::string Dump(MQScript& script)
    {
        MQSPText& text = script.GetText();
        std::string out;
        for (std::int32_t s = 0; s >= 0; s = text.NextParagraphStart(s)) {
            const MQElement* e = text.FindElementAt(MQRangeSpec(s));
            const MQRange p = text.ParagraphRangeAt(s);
            std::string content;
            for (std::int32_t i = p.start; i < p.end; ++i)
                if (text.CharAt(i) != '\r')
                    content.push_back(static_cast<char>(text.CharAt(i)));
            out += (out.empty() ? "" : " | ") + (e ? e->GetName() : std::string("-")) + ":" + content;
        }
        return out;
    }
    static std::string Bytes(const MQTelaText& text) { return text.GetText(MQDocumentRangeSpec(), false, false).str(); }

    // A document whose root holds the body; the cursor on the root.
    static std::unique_ptr<MQXML> Parse(const std::string& body)
    {
        const std::string text = "<Marrowquill Version=\"3\">" + body + "</Marrowquill>";
        auto xml = MQXMLFactory::Get().NewXML();
        MQMemObject block;
        block.Write(text.data(), int32_t(text.size()));
        EXPECT_TRUE(xml->Parse(block)) << text;
        return xml;
    }
    static std::unique_ptr<MQXML> NewDocument()
    {
        auto xml = MQXMLFactory::Get().NewXML();
        xml->CreateDocument("Marrowquill");
        return xml;
    }
    static std::string Serialise(MQXML& xml)
    {
        MQMemObject block;
        {
            MQOStream out(block);
            xml.SaveToStream(out);
        }
        return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
    }
    // What lies between the root's tags, as written.
    static std::string Body(MQXML& xml)
    {
        const std::string saved = Serialise(xml);
        const std::size_t open = saved.find('>', saved.find("<Marrowquill"));
        const std::size_t close = saved.rfind("</Marrowquill>");
        if (open == std::string::npos || close == std::string::npos)
            return "";
        return saved.substr(open + 1, close - open - 1);
    }
    static int Count(const std::string& haystack, const std::string& needle)
    {
        int count = 0;
        for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
            ++count;
        return count;
    }
    static std::filesystem::path GoldenPath(const std::string& name)
    {
        return std::filesystem::path(MQ_SOURCE_DIR) / "Common/XMLFormat/tests/golden" / name;
    }
    // A golden document of the tests folder, whole.
    static std::string Golden(const std::string& name)
    {
        std::ifstream in(GoldenPath(name), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // With MQ_UPDATE_GOLDEN set in the environment the file is rewritten
    // instead, for a change of the format that is meant.
    static bool UpdatingGolden() { return std::getenv("MQ_UPDATE_GOLDEN") != nullptr; }
    static void ExpectGolden(const std::string& actual, const std::string& name)
    {
        if (UpdatingGolden()) {
            std::ofstream(GoldenPath(name), std::ios::binary) << actual;
            return;
        }
        EXPECT_EQ(actual, Golden(name)) << name;
    }
};
