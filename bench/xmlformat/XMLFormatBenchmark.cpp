// Opening and saving generated screenplays of 120 and 480 pages as native
// documents: every paragraph in its element, one paragraph in eight with a
// bold word (a run of its own), every scene heading with a scene number.
//   Save            root, the script body through the script binding, and
//                   the serialisation into one text: what a save writes.
//   BareSerialise   the XML library's serialisation alone of the same document
//                   as its own, already built DOM (a save builds our lighter
//                   tree); the bytes must be a save's.
//   Open            the factory's parse and root checks, then the body read
//                   into a new script: what opening reads (parsed_tree 1:
//                   the parse built our own tree, not the library's DOM).
//   BareParse       Xerces alone parsing the same bytes into a DOM, and a walk
//                   over every node, attribute and text.
//   ScriptOpenSave  a whole script document (body and every script section)
//                   opened into a new script and saved again; the second
//                   argument 1 turns 20 speech pairs into dual dialogues and
//                   omits 5 scenes, 0 keeps them as paragraphs.
//   OpenWithNotes   a script document whose Action paragraphs each hold one
//                   ScriptNote (a scene heading before every nine), opened
//                   as the document factory opens a file: the argument is
//                   the number of notes. Counters: notes and anchored notes
//                   read, the last note's number, scenes; 2,000 notes cost
//                   at most 12 times 200.
//   ManyAttributes  one element of 100,000 attributes parsed; the argument 1
//                   gives them in descending name order, 0 ascending: the
//                   parse puts them in order, so both cost about the same.
// Counters: pages, paragraphs and bytes of the script; kib of the document;
// elements of its DOM; paragraphs_read is one more than paragraphs (the
// empty paragraph after the text's last return). The ratios
// (open over bare parse, save over bare serialisation, 480 over 120 pages,
// embedded objects over paragraphs) are printed at the end, by CPU time and
// from the fastest repetition with --benchmark_repetitions.
#include "bench/engine/ScreenplayText.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQSPXMLText.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Common/XMLFormat/MQXMLFactory.h"
#include "Common/XMLFormat/MQXMLScriptSections.h"
#include "Common/XMLFormat/MQXercesXML.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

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

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

void BuildScript(Sample& sample, int pages)
{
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
}

Sample& SampleOf(int pages)
{
    // Never destroyed: taking two long scripts apart at exit costs minutes
    // and measures nothing.
    static auto* samples = new std::map<int, Sample>;
    Sample& sample = (*samples)[pages];
    if (sample.script)
        return sample;
    BuildScript(sample, pages);
    sample.document = Serialised(*BuiltDocument(*sample.script));
    return sample;
}

constexpr int kDualDialogues = 20;
constexpr int kOmittedScenes = 5;

// Counts of what a sample's script holds, for the counters.
struct Embedded {
    int dualDialogues = 0;
    int omittedScenes = 0;
};

// Speech pairs (cue, dialogue, cue, dialogue) spread over the script become
// dual dialogues and scenes spread over it are omitted, the last first so
// that the offsets of the earlier ones still hold.
Embedded EmbedObjects(Sample& sample)
{
    const std::vector<ScreenplayParagraph>& paragraphs = sample.screenplay.paragraphs;
    std::vector<std::int32_t> pairs;
    for (std::size_t i = 0; i + 4 < paragraphs.size(); ++i) {
        if (paragraphs[i].element == ScreenplayElement::kCharacter
            && paragraphs[i + 1].element == ScreenplayElement::kDialogue
            && paragraphs[i + 2].element == ScreenplayElement::kCharacter
            && paragraphs[i + 3].element == ScreenplayElement::kDialogue
            && paragraphs[i + 4].element != ScreenplayElement::kParenthetical
            && paragraphs[i + 4].element != ScreenplayElement::kDialogue) {
            pairs.push_back(paragraphs[i].start);
            i += 3;
        }
    }
    Embedded made;
    MQSPText& text = sample.script->GetText();
    const std::size_t step = std::max<std::size_t>(1, pairs.size() / kDualDialogues);
    std::vector<std::int32_t> chosen;
    for (std::size_t i = 0; i < pairs.size() && chosen.size() < kDualDialogues; i += step)
        chosen.push_back(pairs[i]);
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        MQEmbeddedDualDialogue block(&text);
        if (block.CreateFromParagraphs(MQRangeSpec(*it)) >= 0)
            ++made.dualDialogues;
    }
    MQScript& script = *sample.script;
    script.RebuildSceneList();
    const std::int32_t scenes = script.GetSceneCount();
    for (std::int32_t k = kOmittedScenes; k >= 1; --k) {
        script.GetSceneHeading(scenes * k / (kOmittedScenes + 1)).Omit();
        script.RebuildSceneList();
        ++made.omittedScenes;
    }
    return made;
}

std::string ScriptDocument(MQScript& script)
{
    std::unique_ptr<MQXML> xml = MQXMLFactory::Get().NewXML();
    xml->CreateDocument("Marrowquill");
    xml->SetIntAttribute("Version", 3);
    xml->SetAttribute("DocumentType", MQString("Script"));
    xml->SetAttribute("Template", MQString("No"));
    MQXMLScriptSections sections(*xml, script);
    sections.PrepareForWriting();
    MQSPXMLText(*xml, script.GetText()).WriteContent("Content");
    sections.Write();
    return Serialised(*xml);
}

std::unique_ptr<MQScript> OpenScript(const std::string& document)
{
    std::shared_ptr<MQXML> xml = MQXMLDocumentFactory::LoadAndCheck(document.data(), document.size());
    auto script = std::make_unique<MQScript>();
    script->GetText().SetPageRect(MQRect(0, 0, 432, 648));
    MQXMLScriptSections sections(*xml, *script);
    sections.CheckStructure();
    sections.ReadBeforeContent();
    MQSPXMLText(*xml, script->GetText()).ReadContent("Content");
    sections.ReadAfterContent();
    return script;
}

struct DocumentSample {
    Sample sample;
    Embedded embedded;
};

DocumentSample& DocumentSampleOf(int pages, bool embedded)
{
    static auto* samples = new std::map<std::pair<int, bool>, DocumentSample>;
    DocumentSample& made = (*samples)[{pages, embedded}];
    if (made.sample.script)
        return made;
    BuildScript(made.sample, pages);
    if (embedded)
        made.embedded = EmbedObjects(made.sample);
    // As a save writes it: the generated runs name no font, a reopened
    // script's runs take their element's.
    made.sample.document = ScriptDocument(*OpenScript(ScriptDocument(*made.sample.script)));
    return made;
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
    // The library's own DOM of what a save builds, serialised by the library.
    const std::unique_ptr<MQXML> built = BuiltDocument(*sample.script);
    const std::unique_ptr<MQXercesXML> xml = dynamic_cast<MQXercesXML&>(*built).CopyAsLibraryDocument();
    std::size_t size = 0;
    for (auto _ : state) {
        size = Serialised(*xml).size();
        benchmark::DoNotOptimize(size);
    }
    if (Serialised(*xml) != sample.document)
        state.SkipWithError("the library's serialisation differs from a save");
    SetCounters(state, sample);
    state.counters["written_kib"] = static_cast<double>(size) / 1024.0;
    state.counters["library_dom"] = xml->HoldsTree() ? 0 : 1;
}

void BM_Open(benchmark::State& state)
{
    Sample& sample = SampleOf(static_cast<int>(state.range(0)));
    double elements = 0;
    double paragraphs = 0;
    double tree = 0;
    for (auto _ : state) {
        std::shared_ptr<MQXML> xml = MQXMLDocumentFactory::LoadAndCheck(sample.document.data(), sample.document.size());
        auto script = std::make_unique<MQScript>();
        script->GetText().SetPageRect(MQRect(0, 0, 432, 648));
        MQSPXMLText(*xml, script->GetText()).ReadContent("Content");
        state.PauseTiming();
        const auto* xerces = dynamic_cast<const MQXercesXML*>(xml.get());
        tree = xerces && xerces->HoldsTree() ? 1 : 0;
        elements = xml->CountElements();
        paragraphs = script->GetText().CountParagraphs();
        script.reset();
        state.ResumeTiming();
    }
    SetCounters(state, sample);
    state.counters["elements"] = elements;
    state.counters["paragraphs_read"] = paragraphs;
    state.counters["parsed_tree"] = tree;
}

void BM_ScriptOpenSave(benchmark::State& state)
{
    DocumentSample& made = DocumentSampleOf(static_cast<int>(state.range(0)), state.range(1) != 0);
    const Sample& sample = made.sample;
    double paragraphs = 0;
    std::size_t size = 0;
    for (auto _ : state) {
        std::unique_ptr<MQScript> script = OpenScript(sample.document);
        size = ScriptDocument(*script).size();
        benchmark::DoNotOptimize(size);
        state.PauseTiming();
        paragraphs = script->GetText().CountParagraphs();
        script.reset();
        state.ResumeTiming();
    }
    SetCounters(state, sample);
    state.counters["dual_dialogues"] = made.embedded.dualDialogues;
    state.counters["omitted_scenes"] = made.embedded.omittedScenes;
    state.counters["paragraphs_read"] = paragraphs;
    state.counters["written_kib"] = static_cast<double>(size) / 1024.0;
}

constexpr int kParagraphsPerScene = 10;

// The native document of a script of that many noted Action paragraphs,
// written by the program's own writer.
std::string NotesDocument(int notes)
{
    TheEngine();
    MQSPDocument document;
    MQScript& script = document.GetScript();
    MQSPText& text = script.GetText();
    text.SetPageRect(MQRect(0, 0, 432, 648));
    std::string bytes;
    std::vector<std::pair<std::int32_t, bool>> paragraphs; // start, scene heading
    for (int made = 0, i = 0; made < notes; ++i) {
        const bool heading = i % kParagraphsPerScene == 0;
        paragraphs.emplace_back(std::int32_t(bytes.size()), heading);
        if (heading) {
            bytes += "INT. ROOM " + std::to_string(i / kParagraphsPerScene + 1) + " - DAY\r";
        } else {
            bytes += "She crosses to the window and looks down at the street, number " + std::to_string(made) + ".\r";
            ++made;
        }
    }
    text.InsertText(MQString(bytes), MQRangeSpec(0));
    const std::vector<MQElement>& elements = script.GetElements().GetItems();
    const MQElement* action = FindElementByName(elements, ScreenplayElementName(ScreenplayElement::kAction));
    const MQElement* heading = FindElementByName(elements, ScreenplayElementName(ScreenplayElement::kSceneHeading));
    MQScriptNoteMgr& manager = text.GetScriptNoteMgr();
    manager.DeferRenumbering();
    int scene = 0;
    for (const auto& [start, isHeading] : paragraphs) {
        script.ApplyElement(isHeading ? *heading : *action, MQRangeSpec(start), true, false);
        if (isHeading) {
            MQSPParagraphRun* run = text.GetSPParagraphDataMgr().AddRunAt(MQTextPosition(start));
            run->SetRange(text.ParagraphRangeAt(start));
            run->SetNumber(std::to_string(++scene));
            continue;
        }
        MQScriptNote note;
        note.GetText()->InsertText(MQString("Tighter here?"), MQRangeSpec(0));
        text.SetSelectionRange(MQRangeSpec(start), 0);
        const MQScriptNote::Time now = MQScriptNote::Now();
        manager.AddNote(note, MQColor::kBlack, "Pace", "?", now, now, true);
    }
    manager.EndDeferredRenumbering();
    return MQXMLDocumentFactory::Get().CreateForDocument(document)->WriteToMemory();
}

void BM_OpenWithNotes(benchmark::State& state)
{
    const int notes = static_cast<int>(state.range(0));
    static auto* documents = new std::map<int, std::string>;
    std::string& bytes = (*documents)[notes];
    if (bytes.empty())
        bytes = NotesDocument(notes);
    double read = 0;
    double anchored = 0;
    double last = 0;
    double scenes = 0;
    std::string lastScene;
    for (auto _ : state) {
        auto document = std::make_unique<MQSPDocument>();
        MQXMLDocumentFactory::Get().OpenString(bytes)->ReadInto(*document);
        state.PauseTiming();
        const MQScriptNoteMgr& manager = document->GetScript().GetText().GetScriptNoteMgr();
        read = manager.GetNoteCount();
        anchored = 0;
        last = 0;
        for (std::int32_t i = 0; i < manager.GetNoteCount(); ++i) {
            const std::shared_ptr<MQScriptNote> note = manager.GetNoteAt(i).first;
            if (note && note->GetScriptOrder() > 0) {
                ++anchored;
                if (note->GetScriptOrder() > last) {
                    last = note->GetScriptOrder();
                    lastScene = note->GetSceneNumber();
                }
            }
        }
        scenes = document->GetScript().GetSceneCount();
        document.reset();
        state.ResumeTiming();
    }
    // Every note read, numbered and labelled with its scene.
    const int expectedScenes = (notes + kParagraphsPerScene - 2) / (kParagraphsPerScene - 1);
    if (read != notes || anchored != notes || last != notes || lastScene != std::to_string(expectedScenes))
        state.SkipWithError("the notes read are not the notes written");
    state.counters["notes"] = read;
    state.counters["anchored"] = anchored;
    state.counters["last_number"] = last;
    state.counters["scenes"] = scenes;
    state.counters["kib"] = static_cast<double>(bytes.size()) / 1024.0;
}

constexpr int kManyAttributes = 100000;

void BM_ManyAttributes(benchmark::State& state)
{
    TheEngine();
    const bool descending = state.range(0) != 0;
    std::string text = "<Marrowquill";
    for (int i = 0; i < kManyAttributes; ++i)
        text += " a" + std::to_string(1000000 + (descending ? kManyAttributes - i : i)) + "=\"" + std::to_string(i) + "\"";
    text += "/>";
    MQMemObject block;
    block.Write(text.data(), int32_t(text.size()));
    double attributes = 0;
    for (auto _ : state) {
        const std::unique_ptr<MQXML> xml = MQXMLFactory::Get().NewXML();
        if (!xml->Parse(block)) {
            state.SkipWithError("the document was refused");
            break;
        }
        state.PauseTiming();
        attributes = static_cast<double>(xml->GetAttributes().size());
        state.ResumeTiming();
    }
    if (attributes != kManyAttributes)
        state.SkipWithError("the attributes read are not the attributes written");
    state.counters["attributes"] = attributes;
    state.counters["kib"] = static_cast<double>(text.size()) / 1024.0;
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

// The fastest repetition is the one other work on the machine disturbed least.
double Fastest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_Save)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BareSerialise)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Open)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BareParse)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ManyAttributes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_OpenWithNotes)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ScriptOpenSave)
    ->Args({120, 0})
    ->Args({120, 1})
    ->Args({480, 1})
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

// Keeps each run's CPU time per iteration for the ratios: the fastest of
// the repetitions when there are several, since other builds share the
// machine.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && fastest.count(run.run_name.str()) == 0)
                times[run.run_name.str()] = run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
                fastest.insert(run.run_name.str());
                times[run.run_name.str()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::set<std::string> fastest;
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
    std::printf("script documents, open and save: 120 pages with embedded objects over paragraphs %.2f (at most "
                "1.3), 480 over 120 pages %.2f (at most 4.5)\n",
                ratio(time("BM_ScriptOpenSave/120/1"), time("BM_ScriptOpenSave/120/0")),
                ratio(time("BM_ScriptOpenSave/480/1"), time("BM_ScriptOpenSave/120/1")));
    std::printf("one element's 100,000 attributes: descending over ascending names %.2f (at most 1.5)\n",
                ratio(time("BM_ManyAttributes/1"), time("BM_ManyAttributes/0")));
    std::printf("script documents with notes, open: 2,000 over 200 notes %.2f (at most 12)\n",
                ratio(time("BM_OpenWithNotes/2000"), time("BM_OpenWithNotes/200")));
    benchmark::Shutdown();
    return 0;
}
