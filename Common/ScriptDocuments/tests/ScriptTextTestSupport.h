// A script over a real text for the script text's tests, with alerts
// recorded instead of shown.
#pragma once

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Framework/tests/MQTestDialogFactory.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeNullPlatform.h"
#include "TelaText/Engine/TeRun.h"
#include "TelaText/Engine/TeStyleRecord.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Fills an empty script, every paragraph with the element named for it.
inline void FillScript(MQScript& script, const std::vector<std::pair<std::string, std::string>>& paragraphs)
{
    std::string all;
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        all += paragraphs[i].second + (i + 1 < paragraphs.size() ? "\r" : "");
    script.GetText().InsertText(MQString(all), MQRangeSpec(0));
    std::int32_t start = 0;
    for (const auto& [element, content] : paragraphs) {
        script.ApplyElement(*FindElementByName(script.GetElements().GetItems(), element), MQRangeSpec(start), true,
                            false);
        start += static_cast<std::int32_t>(content.size()) + 1;
    }
}

// Every character's style and paragraph format (the records' contents:
// their numbering may change with the tables).
inline std::string EveryFormat(const MQSPText& text)
{
    const TeDocRecord& r = TeRecordOf(text.GetEngineRef());
    std::string out;
    for (std::int32_t at = 0; at <= text.GetTextLength(); ++at) {
        const std::uint16_t style = TeBlockPtr<TeRunEntry>(r.style_runs, TeFindRun(r.style_runs, at))->index;
        const std::uint16_t par = TeBlockPtr<TeRunEntry>(r.par_runs, TeFindRun(r.par_runs, at))->index;
        out += std::string(reinterpret_cast<const char*>(TeBlockPtr<TeStyleRecord>(r.style_records, style)),
                           kTeStyleKind);
        out += std::string(reinterpret_cast<const char*>(TeBlockPtr<TeParInfo>(r.par_records, par)), kTeParKind);
    }
    return out;
}

class ScriptTextTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }

    void SetUp() override
    {
        dialogs = &MQTestDialogFactory::Install();
        script = std::make_unique<MQScript>();
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
    }
    void TearDown() override { script.reset(); }

    MQSPText& Text() { return script->GetText(); }
    std::string Content() const
    {
        std::string out;
        const MQSPText& text = script->GetText();
        for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
            out.push_back(static_cast<char>(text.CharAt(i)));
        return out;
    }
    void Script(const std::vector<std::pair<std::string, std::string>>& paragraphs) { FillScript(*script, paragraphs); }
    const MQElement* Element(const std::string& name) const
    {
        return FindElementByName(script->GetElements().GetItems(), name);
    }
    // "Element:text" per paragraph, joined by " | ".
    std::string Dump()
    {
        std::string out;
        for (std::int32_t s = 0; s >= 0; s = Text().NextParagraphStart(s)) {
            const MQElement* e = Text().FindElementAt(MQRangeSpec(s));
            MQRange p = Text().ParagraphRangeAt(s);
            std::string content;
            for (std::int32_t i = p.start; i < p.end; ++i) {
                if (Text().CharAt(i) != '\r')
                    content.push_back(static_cast<char>(Text().CharAt(i)));
            }
            out += (out.empty() ? "" : " | ") + (e ? e->GetName() : std::string("-")) + ":" + content;
        }
        return out;
    }
    void GiveAlts(std::int32_t paragraphStart)
    {
        MQSPParagraphRun* run = Text().GetSPParagraphDataMgr().AddRunAt(MQTextPosition(paragraphStart));
        run->SetRange(Text().ParagraphRangeAt(paragraphStart));
        run->AppendAltId(7);
    }

    MQTestDialogFactory* dialogs = nullptr;
    std::unique_ptr<MQScript> script;
};
