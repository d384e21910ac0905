// The body of screenplays of 120 and 480 pages in the native format, as
// saving and opening a script take it: every paragraph in its element, one
// paragraph in eight with a bold word (a run of its own), every scene
// heading with a scene number.
//   WriteBody       the script text written as "Content" into a fresh
//                   document, then serialised to memory;
//   ReadBody        those bytes parsed and read into an empty script;
//   ParseAndWalk    the same bytes parsed and every node visited, the bare
//                   cost of the XML library that ReadBody includes.
// Counters: paragraphs and pages of the script; elements (of the written
// document) and kbytes; paragraphs_read, the read text's paragraphs, must
// be paragraphs + 1 (the empty one after the last return); the times per
// paragraph stay flat from 120 to 480 pages when a walk is linear.
#include "bench/engine/ScreenplayText.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/XMLFormat/MQSPXMLText.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLFactory.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/TeNullPlatform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

struct Engine {
    Engine()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    ~Engine() { MQTextEngine::Stop(); }
};

std::unique_ptr<MQScript> NewScript()
{
    static Engine engine;
    auto script = std::make_unique<MQScript>();
    script->GetText().SetPageRect(MQRect(0, 0, 432, 648));
    return script;
}

std::unique_ptr<MQScript> MakeScript(const ScreenplayText& screenplay)
{
    auto script = NewScript();
    MQSPText& text = script->GetText();
    text.InsertText(MQString(screenplay.bytes), MQRangeSpec(0));
    int scene = 0;
    int index = 0;
    for (const ScreenplayParagraph& p : screenplay.paragraphs) {
        const MQElement* element = FindElementByName(script->GetElements().GetItems(), ScreenplayElementName(p.element));
        script->ApplyElement(*element, MQRangeSpec(p.start), true, false);
        if (p.element == ScreenplayElement::kSceneHeading) {
            MQSPParagraphRun* run = text.GetSPParagraphDataMgr().AddRunAt(MQTextPosition(p.start));
            run->SetRange(text.ParagraphRangeAt(p.start));
            run->SetNumber(std::to_string(++scene));
        }
        if (++index % 8 == 0 && p.length > 6)
            text.SetFontDesc(MQFontDesc::FromStyleMask(MQFontSpec::kBold), MQRangeSpec(p.start, p.start + 4), false);
    }
    MQNotificationCenter::GetInstance().DoPeriodicAction();
    return script;
}

std::string Save(MQXML& xml)
{
    MQMemObject block;
    {
        MQOStream out(block);
        xml.SaveToStream(out);
    }
    return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
}

std::string WriteBody(MQScript& script, int* elements)
{
    auto xml = MQXMLFactory::Get().NewXML();
    xml->CreateDocument("Marrowquill");
    MQSPXMLText(*xml, script.GetText()).WriteContent("Content");
    if (elements)
        *elements = xml->CountElements();
    return Save(*xml);
}

std::unique_ptr<MQXML> ParseBytes(const std::string& bytes)
{
    auto xml = MQXMLFactory::Get().NewXML();
    MQMemObject block;
    block.Write(bytes.data(), int32_t(bytes.size()));
    block.SetPosition(0);
    if (!xml->Parse(block))
        return nullptr;
    return xml;
}

void Shape(benchmark::State& state, const ScreenplayText& screenplay, double elements, double bytes)
{
    state.counters["paragraphs"] = double(screenplay.paragraphs.size());
    state.counters["pages"] = double(screenplay.pageStarts.size());
    state.counters["elements"] = elements;
    state.counters["kbytes"] = bytes / 1024;
}

void BM_WriteBody(benchmark::State& state)
{
    const ScreenplayText screenplay = MakeScreenplayText(static_cast<int>(state.range(0)));
    auto script = MakeScript(screenplay);
    int elements = 0;
    std::string bytes;
    for (auto _ : state) {
        bytes = WriteBody(*script, &elements);
        benchmark::DoNotOptimize(bytes.data());
    }
    Shape(state, screenplay, elements, double(bytes.size()));
    state.counters["write_per_paragraph"] = benchmark::Counter(
        double(screenplay.paragraphs.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadBody(benchmark::State& state)
{
    const ScreenplayText screenplay = MakeScreenplayText(static_cast<int>(state.range(0)));
    int elements = 0;
    const std::string bytes = WriteBody(*MakeScript(screenplay), &elements);
    double paragraphs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto script = NewScript();
        state.ResumeTiming();
        auto xml = ParseBytes(bytes);
        MQSPXMLText(*xml, script->GetText()).ReadContent("Content");
        state.PauseTiming();
        paragraphs = double(script->GetText().CountParagraphs());
        script.reset();
        MQNotificationCenter::GetInstance().DoPeriodicAction();
        state.ResumeTiming();
    }
    Shape(state, screenplay, elements, double(bytes.size()));
    state.counters["paragraphs_read"] = paragraphs;
    state.counters["read_per_paragraph"] = benchmark::Counter(
        double(screenplay.paragraphs.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParseAndWalk(benchmark::State& state)
{
    const ScreenplayText screenplay = MakeScreenplayText(static_cast<int>(state.range(0)));
    int elements = 0;
    const std::string bytes = WriteBody(*MakeScript(screenplay), &elements);
    for (auto _ : state) {
        auto xml = ParseBytes(bytes);
        benchmark::DoNotOptimize(xml->CountElements());
    }
    Shape(state, screenplay, elements, double(bytes.size()));
}

} // namespace

BENCHMARK(BM_WriteBody)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBody)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndWalk)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
