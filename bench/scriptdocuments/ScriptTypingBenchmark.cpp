// Keys typed into screenplays of 120 and 480 pages the way a view hands
// them to the script text (KeyDown), so that every key runs the typing rule
// chain before the text object inserts it and the after-key rule after it.
//   TypingCharacter  a letter typed into a word in the middle of the middle
//                    page, then the Backspace that takes it out;
//   TypingReturn     Return at the end of the middle page's first scene
//                    heading (a new Action paragraph by the rules), then the
//                    Backspace that deletes that empty paragraph again.
// Counters: paragraphs and pages of the script; length_after must equal
// length (each round leaves the text as it found it); new_type, the element
// type the rules gave the paragraph Return opened (4, Action).
#include "bench/engine/ScreenplayText.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQString.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Element names in the order of ScreenplayElement.
constexpr const char* kElementNames[] = {"Scene Heading", "Action",   "Character",
                                         "Parenthetical", "Dialogue", "Transition"};

struct Engine {
    Engine()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    ~Engine() { MQTextEngine::Stop(); }
};

std::unique_ptr<MQScript> LoadScript(const ScreenplayText& screenplay)
{
    static Engine engine;
    auto script = std::make_unique<MQScript>();
    MQSPText& text = script->GetText();
    text.SetPageRect(MQRect(0, 0, 432, 648));
    text.InsertText(MQString(screenplay.bytes), MQRangeSpec(0));
    const std::vector<MQElement>& elements = script->GetElements().GetItems();
    for (const ScreenplayParagraph& p : screenplay.paragraphs) {
        const MQElement* element = FindElementByName(elements, kElementNames[static_cast<int>(p.element)]);
        script->ApplyElement(*element, MQRangeSpec(p.start), true, false);
    }
    return script;
}

void Press(MQSPText& text, const MQKey& key)
{
    MQKeyEvent event(false, false, false, 0, key);
    text.KeyDown(event);
}

void Report(benchmark::State& state, const ScreenplayText& screenplay, const MQSPText& text)
{
    state.counters["paragraphs"] = static_cast<double>(screenplay.paragraphs.size());
    state.counters["pages"] = static_cast<double>(screenplay.pageStarts.size());
    state.counters["length"] = static_cast<double>(screenplay.bytes.size());
    state.counters["length_after"] = static_cast<double>(text.GetTextLength());
}

void BM_TypingCharacter(benchmark::State& state)
{
    const ScreenplayText screenplay = MakeScreenplayText(static_cast<int>(state.range(0)));
    const std::unique_ptr<MQScript> script = LoadScript(screenplay);
    MQSPText& text = script->GetText();
    const std::int32_t at = screenplay.MiddleOfPage(screenplay.pageStarts.size() / 2);
    const MQKey letter(static_cast<unsigned char>('x'), 0);
    const MQKey backspace(MQKey::kDelete);
    for (auto _ : state) {
        text.SetSelection(MQRangeSpec(at), 0);
        Press(text, letter);
        Press(text, backspace);
    }
    Report(state, screenplay, text);
}

void BM_TypingReturn(benchmark::State& state)
{
    const ScreenplayText screenplay = MakeScreenplayText(static_cast<int>(state.range(0)));
    const std::unique_ptr<MQScript> script = LoadScript(screenplay);
    MQSPText& text = script->GetText();
    const std::int32_t middle = screenplay.pageStarts[screenplay.pageStarts.size() / 2];
    std::int32_t end = 0;
    for (const ScreenplayParagraph& p : screenplay.paragraphs) {
        if (p.start >= middle && p.element == ScreenplayElement::kSceneHeading) {
            end = p.start + p.length - 1;
            break;
        }
    }
    const MQKey enter(MQKey::kEnter);
    const MQKey backspace(MQKey::kDelete);
    text.SetSelection(MQRangeSpec(end), 0);
    Press(text, enter);
    state.counters["new_type"] = text.GetElementTypeAt(MQRangeSpec(end + 1));
    Press(text, backspace);
    for (auto _ : state) {
        text.SetSelection(MQRangeSpec(end), 0);
        Press(text, enter);
        Press(text, backspace);
    }
    Report(state, screenplay, text);
}

BENCHMARK(BM_TypingCharacter)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypingReturn)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
