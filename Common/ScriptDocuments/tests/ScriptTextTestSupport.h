// A script over a real text for the script text's tests, with alerts
// recorded instead of shown.
#pragma once

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQScriptPageBreaks.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQString.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The page breaks of the text as laid out now that a screenplay rule would
// still move, one a line: "offset (rule): the page's last lines' element
// types | the next page's first". A page that opens where it was locked,
// or with a paragraph that starts a new page, is passed over, and so is a
// break a rule would move onto a page start or off the page before. So is
// a page start the rules chose: the pass looks at a break once and moves it
// back, and the break it made is not looked at again (a transition that
// took the transition before it along may still open the page).
inline std::string BreaksTheRulesWouldMove(MQSPText& text)
{
    struct Line {
        MQBreakWindow::Line line;
        std::uint32_t area;
    };
    std::vector<Line> lines;
    const TeMemRef record = text.GetEngineRef();
    const TeDocRecord& r = TeRecordOf(record);
    for (std::int32_t b = 0; b < TeBlockCount(r.text_blocks); ++b) {
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks, b);
        const auto* records = TeBlockPtr<TeLineRecord>(block.lines);
        for (std::int32_t i = 0; i < TeBlockCount(block.lines) && records[i].flags != kTeLineTerminator; ++i) {
            if ((records[i].flags & kTeLineFirst) != 0)
                lines.push_back({{block.start + records[i].offset, records[i].flags,
                                  static_cast<std::int32_t>(records[i].area_index)},
                                 records[i].area_index});
        }
    }
    const MQPageBreakText& types = text.GetPageBreaks().GetText();
    const std::vector<std::int32_t>& chosen = text.GetPageBreaks().GetRuleBreaks();
    std::string out;
    std::size_t pageStart = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].area == lines[i - 1].area)
            continue;
        const std::int32_t c = lines[i].line.start;
        const TeParInfo* par = TeGetParFormatAt(record, c);
        const bool newPage = par != nullptr && (par->par_flags & 0x0004) != 0;
        TeUnlockBlock(r.par_records);
        const std::size_t before = pageStart;
        pageStart = i;
        if (newPage || text.GetLockedPageMgr().IsLockedPageStart(c)
            || std::binary_search(chosen.begin(), chosen.end(), c))
            continue;
        // Five lines each side of the break, empty where a page has fewer.
        MQBreakWindow window;
        window.Reset(&types);
        for (int k = 0; k < MQBreakWindow::kSize; ++k) {
            const auto at = static_cast<std::ptrdiff_t>(i) + k - MQBreakWindow::kSize / 2;
            const bool inside = k < MQBreakWindow::kSize / 2
                                    ? at >= static_cast<std::ptrdiff_t>(before)
                                    : at < static_cast<std::ptrdiff_t>(lines.size())
                                          && lines[static_cast<std::size_t>(at)].area == lines[i].area;
            window.Push(inside ? &lines[static_cast<std::size_t>(at)].line : nullptr);
        }
        const struct {
            const char* name;
            MQBetterBreak (*rule)(const MQBreakWindow&);
        } rules[] = {{"heading", SceneHeadingRule}, {"action", ActionRule}, {"cue", CharacterRule},
                     {"speech", DialogueRule},     {"transition", TransitionRule}};
        for (const auto& [name, rule] : rules) {
            const std::int32_t f = rule(window).offset;
            if (f < 0)
                continue;
            if (f > lines[before].line.start) {
                out += std::to_string(c) + " (" + name + "):";
                for (int k = 0; k < MQBreakWindow::kSize; ++k)
                    out += (k == 5 ? " |" : "") + (" " + std::to_string(window.GetType(k)));
                out += "\n";
            }
            break;
        }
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
