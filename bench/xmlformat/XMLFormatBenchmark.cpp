// Opening and saving generated screenplays of 120 and 480 pages as native
// documents: every paragraph in its element, one paragraph in eight with a
// bold word (a run of its own), every scene heading with a scene number.
//   Save            root, the script body through the script binding, and
//                   the serialisation into one text: what a save writes.
//   BareSerialise   the serialisation alone of the same, already built DOM.
//   Open            the factory's parse and root checks, then the body read
//                   into a new script: what opening reads.
//   BareParse       Xerces alone parsing the same bytes into a DOM, and a walk
//                   over every node, attribute and text.
// Counters: pages, paragraphs and bytes of the script; kib of the document;
// elements of its DOM; paragraphs_read must equal paragraphs. The ratios
// (open over bare parse, save over bare serialisation, 480 over 120 pages)
// are printed at the end.
#include "bench/engine/ScreenplayText.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/XMLFormat/MQSPXMLText.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Common/XMLFormat/MQXMLFactory.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/TeNullPlatform.h"

#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Foundation/MQString.h"

#include <benchmark/benchmark.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

struct Engine {
    Engine()
    {
        MQDirectoryFactory::SetInstance(
            std::make_unique<MQPosixDirectoryFactory>(std::filesystem::path(MQ_SOURCE_DIR) / "resources"));
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
        MQXMLFactory::Get();
    }
    ~Engine() { MQTextEngine::Stop(); }
};

Engine& TheEngine()
{
    static Engine engine;
    return engine;
}

// A generated script of that many pages, every paragraph given its element.
struct Sample {
    ScreenplayText screenplay;
    std::unique_ptr<MQScript> script;
    std::string document;
};

std::string Serialised(MQXML& xml)
{
    MQMemObject block(1 << 20, 1 << 20);
    {
        MQOStream out(block);
        xml.SaveToStream(out);
    }
    return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
}

std::unique_ptr<MQXML> BuiltDocument(MQScript& script)
{
    std::unique_ptr<MQXML> xml = MQXMLFactory::Get().NewXML();
    xml->CreateDocument("Marrowquill");
    xml->SetIntAttribute("Version", 3);
    xml->SetAttribute("DocumentType", MQString("Script"));
    xml->SetAttribute("Template", MQString("No"));
    MQSPXMLText(*xml, script.GetText()).WriteContent("Content");
    return xml;
}

Sample& SampleOf(int pages)
{
    // Never destroyed: taking two long scripts apart at exit costs minutes
    // and measures nothing.
    static auto* samples = new std::map<int, Sample>;
    Sample& sample = (*samples)[pages];
    if (sample.script)
        return sample;
    TheEngine();
    sample.screenplay = MakeScreenplayText(pages);
    sample.script = std::make_unique<MQScript>();
    MQSPText& text = sample.script->GetText();
    text.SetPageRect(MQRect(0, 0, 432, 648));
    text.InsertText(MQString(sample.screenplay.bytes), MQRangeSpec(0));
    int scene = 0;
    int index = 0;
    for (const ScreenplayParagraph& p : sample.screenplay.paragraphs) {
        const MQElement* element =
            FindElementByName(sample.script->GetElements().GetItems(), ScreenplayElementName(p.element));
        sample.script->ApplyElement(*element, MQRangeSpec(p.start), true, false);
        if (p.element == ScreenplayElement::kSceneHeading) {
            MQSPParagraphRun* run = text.GetSPParagraphDataMgr().AddRunAt(MQTextPosition(p.start));
            run->SetRange(text.ParagraphRangeAt(p.start));
            run->SetNumber(std::to_string(++scene));
        }
        if (++index % 8 == 0 && p.length > 6)
            text.SetFontDesc(MQFontDesc::FromStyleMask(MQFontSpec::kBold), MQRangeSpec(p.start, p.start + 4), false);
    }
    sample.document = Serialised(*BuiltDocument(*sample.script));
    return sample;
}

void SetCounters(benchmark::State& state, const Sample& sample)
{
    state.counters["pages"] = static_cast<double>(sample.screenplay.pageStarts.size());
    state.counters["paragraphs"] = static_cast<double>(sample.screenplay.paragraphs.size());
    state.counters["bytes"] = static_cast<double>(sample.screenplay.bytes.size());
    state.counters["kib"] = static_cast<double>(sample.document.size()) / 1024.0;
}

void BM_Save(benchmark::State& state)
{
    Sample& sample = SampleOf(static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        const std::unique_ptr<MQXML> xml = BuiltDocument(*sample.script);
        size = Serialised(*xml).size();
        benchmark::DoNotOptimize(size);
    }
    SetCounters(state, sample);
    state.counters["written_kib"] = static_cast<double>(size) / 1024.0;
}

void BM_BareSerialise(benchmark::State& state)
{
    Sample& sample = SampleOf(static_cast<int>(state.range(0)));
    const std::unique_ptr<MQXML> xml = BuiltDocument(*sample.script);
    std::size_t size = 0;
    for (auto _ : state) {
        size = Serialised(*xml).size();
        benchmark::DoNotOptimize(size);
    }
    SetCounters(state, sample);
    state.counters["written_kib"] = static_cast<double>(size) / 1024.0;
}

void BM_Open(benchmark::State& state)
{
    Sample& sample = SampleOf(static_cast<int>(state.range(0)));
    double elements = 0;
    double paragraphs = 0;
    for (auto _ : state) {
        std::shared_ptr<MQXML> xml = MQXMLDocumentFactory::LoadAndCheck(sample.document.data(), sample.document.size());
        auto script = std::make_unique<MQScript>();
        script->GetText().SetPageRect(MQRect(0, 0, 432, 648));
        MQSPXMLText(*xml, script->GetText()).ReadContent("Content");
        state.PauseTiming();
        elements = xml->CountElements();
        paragraphs = script->GetText().CountParagraphs();
        script.reset();
        state.ResumeTiming();
    }
    SetCounters(state, sample);
    state.counters["elements"] = elements;
    state.counters["paragraphs_read"] = paragraphs;
}

// Every node, its name, value and attributes touched.
std::size_t Walk(const xercesc::DOMNode* node)
{
    std::size_t count = 0;
    for (; node; node = node->getNextSibling()) {
        ++count;
        benchmark::DoNotOptimize(node->getNodeName());
        benchmark::DoNotOptimize(node->getNodeValue());
        if (const xercesc::DOMNamedNodeMap* attributes = node->getAttributes()) {
            for (XMLSize_t i = 0; i < attributes->getLength(); ++i)
                benchmark::DoNotOptimize(attributes->item(i)->getNodeValue());
            count += attributes->getLength();
        }
        count += Walk(node->getFirstChild());
    }
    return count;
}

void BM_BareParse(benchmark::State& state)
{
    Sample& sample = SampleOf(static_cast<int>(state.range(0)));
    std::size_t nodes = 0;
    for (auto _ : state) {
        xercesc::XercesDOMParser parser;
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
        parser.setDoNamespaces(false);
        parser.setLoadExternalDTD(false);
        xercesc::MemBufInputSource input(reinterpret_cast<const XMLByte*>(sample.document.data()),
                                         sample.document.size(), "bench");
        parser.parse(input);
        nodes = Walk(parser.getDocument());
    }
    SetCounters(state, sample);
    state.counters["nodes"] = static_cast<double>(nodes);
}

BENCHMARK(BM_Save)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSerialise)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParse)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto time = [&](const std::string& name) {
        const auto found = reporter.times.find(name);
        return found == reporter.times.end() ? 0.0 : found->second;
    };
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    for (const char* pages : {"120", "480"}) {
        std::printf("%s pages: open / bare parse %.2f (at most 3), save / bare serialise %.2f (at most 3)\n", pages,
                    ratio(time(std::string("BM_Open/") + pages), time(std::string("BM_BareParse/") + pages)),
                    ratio(time(std::string("BM_Save/") + pages), time(std::string("BM_BareSerialise/") + pages)));
    }
    std::printf("480 over 120 pages: open %.2f, save %.2f (at most 4.5)\n",
                ratio(time("BM_Open/480"), time("BM_Open/120")), ratio(time("BM_Save/480"), time("BM_Save/120")));
    benchmark::Shutdown();
    return 0;
}
