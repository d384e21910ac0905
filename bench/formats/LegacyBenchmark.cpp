// Opening an older Marrowquill file (MQR), as File > Open reads one:
//   LegacyAgainstNativeRead  a generated 120-page screenplay written as an
//                            older file (its engine text, element table,
//                            scene numbers, SmartType characters and
//                            macros in custom items) read into a new
//                            script document, against the native binary
//                            read of the same script; goal: ratio at most 2.
// Each figure is the fastest of the runs: the machine is shared, and the
// fastest run is the one least disturbed.
// Counters prove the data: pages and paragraphs of both reads, which must
// agree with the script written.
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/Formats/MQFourFileReader.h"
#include "Common/Formats/tests/LegacyItemWriter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"

#include "TelaText/Common/MQParagraphSpec.h"
#include "TelaText/Common/MQStyleSheetID.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock never steps back, so a change of the system time cannot spoil a figure. The
// result is in microseconds with a fraction, the unit of the _us counters.
double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Walks from one paragraph start to the next until NextParagraphStart gives a negative position.
// Position 0 is counted before the first step, so even an empty text counts as one paragraph.
std::int32_t CountParagraphs(const MQSPText& text)
{
    std::int32_t count = 0;
    for (std::int32_t start = 0; start >= 0; start = text.NextParagraphStart(start))
        ++count;
    return count;
}

// The script's element table as the older program packed it.
std::string ElementItem(const MQScript& script)
{
    const std::vector<MQElement>& elements = script.GetText().GetElementVector();
    // The records own the writers and the pointers only list them for Array. Each writer sits on
    // the heap, so its address holds while the vector grows.
    std::vector<std::unique_ptr<LegacyItemWriter>> records;
    std::vector<LegacyItemWriter*> pointers;
    for (const MQElement& element : elements) {
        LegacyItemWriter font;
        font.Text(element.GetFontSpec().GetName()).Run("").Short(element.GetFontSpec().GetSize()).Long(0);
        font.Color(0, 0, 0).Short(0).Short(0);
        const MQParagraphSpec& paragraph = element.GetParagraphSpec();
        records.push_back(std::make_unique<LegacyItemWriter>());
        LegacyItemWriter& record = *records.back();
        record.Nested(font).Text(element.GetName()).Text(element.GetNextElement());
        // The order of these ten values is the record's layout: two style IDs, left and right
        // indent, space before, then five constants. No field carries a name, so moving or
        // dropping one shifts the meaning of those after it.
        for (const std::int32_t value :
             {paragraph.GetStyleSheetID().GetStyleID(), paragraph.GetStyleSheetID().GetParagraphStyleID(),
              paragraph.GetLeftIndent(), paragraph.GetRightIndent(), paragraph.GetSpaceBefore(), 0, 0, 1, 0, 0})
            record.Short(value);
        pointers.push_back(&record);
    }
    LegacyItemWriter item;
    // Array gets the count and the pointers while the records are still alive; they go only when
    // the function returns.
    LegacyItemWriter::Array(item, static_cast<std::int32_t>(pointers.size()), pointers);
    return item.Bytes();
}

// A numbered run for every scene heading.
std::string SceneNumberItem(const ScreenplayText& screenplay)
{
    std::vector<std::unique_ptr<LegacyItemWriter>> records;
    std::vector<LegacyItemWriter*> pointers;
    // Goes up only for scene headings, so the numbers run 1, 2, 3 without gaps whatever paragraphs
    // lie between.
    int number = 0;
    for (const ScreenplayParagraph& paragraph : screenplay.paragraphs) {
        if (paragraph.element != ScreenplayElement::kSceneHeading)
            continue;
        records.push_back(std::make_unique<LegacyItemWriter>());
        // The run is written as a start and an end, not a start and a length: a heading at 200
        // with length 30 gives 200 and 230. The positions fit only a text filled from this same
        // screenplay.
        records.back()->Long(paragraph.start).Long(paragraph.start + paragraph.length);
        records.back()->Text(std::to_string(++number)).Text("").Text("").Long(0);
        pointers.push_back(records.back().get());
    }
    LegacyItemWriter item;
    LegacyItemWriter::Array(item, static_cast<std::int32_t>(pointers.size()), pointers);
    return item.Bytes();
}

// One record per name, each a single text, in the order given. Serves both the character names and
// the transitions.
std::string NameItem(const std::vector<std::string>& names)
{
    std::vector<std::unique_ptr<LegacyItemWriter>> records;
    std::vector<LegacyItemWriter*> pointers;
    for (const std::string& name : names) {
        records.push_back(std::make_unique<LegacyItemWriter>());
        records.back()->Text(name);
        pointers.push_back(records.back().get());
    }
    LegacyItemWriter item;
    LegacyItemWriter::Array(item, static_cast<std::int32_t>(pointers.size()), pointers);
    return item.Bytes();
}

// Twenty records alike but for their names, "Macro 1" to "Macro 20". The count passed to Array is
// a literal and must change together with the loop's bound.
std::string MacroItem()
{
    std::vector<std::unique_ptr<LegacyItemWriter>> records;
    std::vector<LegacyItemWriter*> pointers;
    for (int i = 0; i < 20; ++i) {
        records.push_back(std::make_unique<LegacyItemWriter>());
        records.back()->Text("Macro " + std::to_string(i + 1)).Text("CUT TO:").Text("Transition").Text("");
        records.back()->Text("").Text("").Text("").Text("").Long(0);
        pointers.push_back(records.back().get());
    }
    LegacyItemWriter item;
    LegacyItemWriter::Array(item, 20, pointers);
    return item.Bytes();
}

struct Files {
    std::string legacy;
    std::string native;
    std::int32_t paragraphs = 0;
    std::int32_t pages = 0;
};

// Both files of one generated script. Made once.
const Files& MadeFiles()
{
    // The lambda runs on the first call only. The benchmark makes that call before its loop, so
    // building the files stays out of the timings.
    static const Files files = [] {
        Files made;
        const ScreenplayText screenplay = MakeScreenplayText(120);
        // The text engine starts with the first screenplay script.
        (void)MakeScreenplayScript(screenplay, nullptr);
        // A whole document, not a bare script, because the native file is what the document's own
        // Write puts out.
        MQSPDocument document;
        FillScreenplayScript(document.GetScript(), screenplay);
        MQSPText& text = document.GetScript().GetText();
        made.paragraphs = CountParagraphs(text);
        made.pages = text.CountPages(true);
        MQMemObject block(0, 1 << 20);
        {
            // The stream's scope ends before the block is copied below, so whatever it does on
            // closing is already in the bytes.
            MQODataStream out(block);
            document.Write(out);
        }
        made.native.assign(block.GetDataConst(), static_cast<std::size_t>(block.GetLength()));
        // The items are built from the same screenplay and document as the text, which keeps run
        // positions and element names in step with it.
        made.legacy = LegacyFileWithItems(text, {{1797, SceneNumberItem(screenplay)},
                                                 {1798, ElementItem(document.GetScript())},
                                                 {1799, NameItem({"JOHN", "MARY", "DETECTIVE", "ANNA"})},
                                                 {1800, MacroItem()},
                                                 {1812, NameItem({"CUT TO:", "DISSOLVE TO:"})}});
        return made;
    }();
    return files;
}

// Writing leaves the position at the end of the block; without the return to 0 a stream over it
// would start reading there.
void Fill(MQMemObject& block, const std::string& bytes)
{
    block.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    block.SetPosition(0);
}

// Both reads run in every iteration, so a busy spell on the machine can touch either. Each gets a
// new document and a newly filled block, made before its clock starts.
void LegacyAgainstNativeRead(benchmark::State& state)
{
    const Files& files = MadeFiles();
    // Larger than any real time, so the first run replaces it.
    double legacy = 1e300;
    double native = 1e300;
    std::int32_t paragraphs[2] = {};
    std::int32_t pages[2] = {};
    for (auto _ : state) {
        {
            auto document = std::make_unique<MQSPDocument>();
            MQMemObject block(0, 1 << 20);
            Fill(block, files.native);
            MQIDataStream input(block);
            const Clock::time_point start = Clock::now();
            document->Read(input);
            // The time is taken before the counting below, which may not weigh on the read.
            native = std::min(native, Since(start));
            MQSPText& text = document->GetScript().GetText();
            paragraphs[0] = CountParagraphs(text);
            pages[0] = text.CountPages(true);
        }
        {
            auto document = std::make_unique<MQSPDocument>();
            MQMemObject block(0, 1 << 20);
            Fill(block, files.legacy);
            MQIStream input(block);
            const Clock::time_point start = Clock::now();
            // The format check is timed too, as part of opening. If it refuses the file, the
            // document stays unfilled and its paragraph count fails the check after the loop.
            if (MQFourFileReader::CanRead(input))
                MQFourFileReader::Read(input, *document);
            legacy = std::min(legacy, Since(start));
            MQSPText& text = document->GetScript().GetText();
            paragraphs[1] = CountParagraphs(text);
            pages[1] = text.CountPages(true);
        }
    }
    // Judges the counts of the last iteration. Paragraphs are held against the script's own count,
    // pages of one read against the other's.
    if (paragraphs[0] != files.paragraphs || paragraphs[1] != files.paragraphs || pages[1] != pages[0])
        state.SkipWithError("the reads do not give the script written");
    state.counters["pages"] = pages[1];
    state.counters["paragraphs"] = paragraphs[1];
    state.counters["native_pages"] = pages[0];
    state.counters["bytes"] = static_cast<double>(files.legacy.size());
    state.counters["native_us"] = native;
    state.counters["legacy_us"] = legacy;
    // Above 1 the older file is the slower: 30000 us against 20000 us gives 1.5, within the goal.
    state.counters["ratio"] = legacy / native;
}

} // namespace

// A fixed five iterations give each minimum five runs to choose from. The millisecond unit applies
// to the library's own times, not to the counters.
BENCHMARK(LegacyAgainstNativeRead)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
