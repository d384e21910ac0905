// What the report tests share: scripts over real texts, the recording
// dialog factory, and text dumps of content, paragraph formats and style
// runs for goldens.
#pragma once

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Framework/tests/MQTestDialogFactory.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQParagraphIterator.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTabStop.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace reportstest {

using Paragraphs = std::vector<std::pair<std::string, std::string>>;

// Fills an empty script, every paragraph with the element named for it.
inline void Fill(MQScript& script, const Paragraphs& paragraphs)
{
    // The "\r" goes between paragraphs and not after the last one, so n entries make n paragraphs
    // with no empty one at the end.
    std::string all;
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        all += paragraphs[i].second + (i + 1 < paragraphs.size() ? "\r" : "");
    script.GetText().InsertText(MQString(all), MQRangeSpec(0));
    // Follows the start of each paragraph in the joined text: with contents "INT. A" and "Go" the
    // starts are 0 and 7, six characters plus the "\r".
    std::int32_t start = 0;
    for (const auto& [element, content] : paragraphs) {
        // The name has to be one the script's element list holds, since the result is dereferenced
        // directly.
        script.ApplyElement(*FindElementByName(script.GetElements().GetItems(), element), MQRangeSpec(start), true,
                            false);
        start += static_cast<std::int32_t>(content.size()) + 1;
    }
}

inline std::string Content(const MQTelaText& text)
{
    return text.GetText(MQDocumentRangeSpec(), false, false).str();
}

// Gives four common colours a word and others their decimal components, as in "10,20,30", so that
// goldens stay readable.
inline std::string ColorName(const MQColor& c)
{
    if (c == MQColor::kBlack)
        return "black";
    if (c == MQColor::kWhite)
        return "white";
    if (c == MQColor::kRed)
        return "red";
    if (c == MQColor::kBlue)
        return "blue";
    return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue());
}

// Writes a return as "\r" and a tab as "\t" in two visible characters each, so a paragraph end
// can't break a golden's line.
inline std::string Visible(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

// The text with each header field by its name ("[Page #]").
inline std::string FieldText(const MQTelaText& text, MQRange range)
{
    std::string out;
    for (std::int32_t at = range.start; at < range.end; ++at) {
        // Asked for every position, because both characters of an object have to be recognised and
        // replaced.
        const MQEmbeddedRef embedded = text.GetEmbeddedRefAt(at);
        // An object stands in the text as its two characters "[]".
        if (!embedded.IsEmpty() && embedded.GetKind() == kMQEmbedHeaderField) {
            // Field types count from 1 and the name table from 0, hence the subtraction: type 1
            // reads kHeaderFieldNames[0].
            const auto field = MQEmbeddedHeaderObject(embedded.GetEngineEmbed()).GetFieldType();
            // The name is written at the "[" and the other character adds nothing. This also works
            // when Runs passes one character at a time: the whole name comes with the first and an
            // empty string with the second.
            if (text.CharAt(at) == '[')
                out += std::string("[") + kHeaderFieldNames[static_cast<std::size_t>(field) - 1] + "]";
            continue;
        }
        out += static_cast<char>(text.CharAt(at));
    }
    return Visible(out);
}

// One "[text|font size style colour/background]" per style run; the font
// name only when fonts is set.
inline std::string Runs(const MQTelaText& text, bool fonts = false)
{
    std::string out;
    std::string run;
    std::string last;
    // Closes the collected run with the look it was gathered under. It writes nothing for an empty
    // run, which covers the first character, where last is still empty.
    auto flush = [&] {
        if (!run.empty())
            out += "[" + run + "|" + last + "]";
        run.clear();
    };
    // Reads the font one character at a time and joins neighbours of equal look. "ABC" with C
    // alone in style 1 gives "[AB|12 0 black/white][C|12 1 black/white]" at size 12.
    for (std::int32_t i = 0; i < text.GetTextLength(); ++i) {
        const MQFontDesc f = text.GetFontDesc(MQRangeSpec(i, i + 1));
        char style[16];
        std::snprintf(style, sizeof style, "%X", static_cast<unsigned>(f.GetStyle()));
        const std::string look = (fonts ? f.GetName() + " " : std::string()) + std::to_string(f.GetSize()) + " "
                                 + style + " " + ColorName(f.GetTextColor()) + "/"
                                 + ColorName(f.GetBackgroundColor());
        // The flush has to come before last is overwritten, or the finished run would be labelled
        // with the look of the next one.
        if (look != last)
            flush();
        last = look;
        run += FieldText(text, MQRange{i, i + 1});
    }
    // The final run has no change of look after it to close it.
    flush();
    return out;
}

// Per paragraph: its text, indents (first, left, right), alignment and tab
// stops, one a line.
inline std::string ParagraphDump(MQTelaText& text)
{
    std::string out;
    const std::int32_t count = text.CountParagraphs();
    for (std::int32_t i = 0; i < count; ++i) {
        // The range is looked up by index on every pass, and the format and tab stops are then
        // read for that same range.
        const MQRange p = GetParagraphRangeByIndex(&text, i);
        const MQParagraphDesc d = text.GetParagraphDesc(MQRangeSpec(p.start, p.end));
        // A paragraph "Go" with left indent 10, alignment 0 and a tab of kind 1 at 72 is dumped as
        // "Go {0 10 0 a0 tab1@72}".
        out += FieldText(text, p) + " {"
               + std::to_string(d.GetFirstIndent()) + " " + std::to_string(d.GetLeftIndent()) + " "
               + std::to_string(d.GetRightIndent()) + " a" + std::to_string(d.GetAlignment());
        for (const MQTabStop& tab : text.GetTabStops(MQRangeSpec(p.start, p.end)))
            out += " tab" + std::to_string(tab.GetKind()) + "@" + std::to_string(tab.GetPosition());
        out += "}\n";
    }
    return out;
}

// Fixture for the report tests: the text engine and font families are shared by the whole suite,
// while the dialog factory is installed again for each test.
class ReportsTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        // The fonts a report may be given.
        MQFontTable::SetFamilySource([] { return std::vector<std::string>{"Courier Marrowquill", "Serif"}; });
        // The engine runs on the null platform for the whole suite, so scripts must be made and
        // destroyed between this call and Stop.
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite()
    {
        // Undoes the suite set-up in reverse: the engine stops before the font family source is
        // taken away.
        MQTextEngine::Stop();
        MQFontTable::SetFamilySource({});
    }

    // Runs before each test, so dialogs points to the factory of that test's own Install call.
    void SetUp() override { dialogs = &MQTestDialogFactory::Install(); }

    std::unique_ptr<MQScript> NewScript(const Paragraphs& paragraphs = {})
    {
        auto script = std::make_unique<MQScript>();
        // The page is 1000 wide and 3000 high, set before any text goes in.
        script->GetText().SetPageRect(MQRect(0, 0, 1000, 3000));
        // Fill expects an empty script, which holds here because the script has just been made.
        // Without paragraphs the script is returned as constructed.
        if (!paragraphs.empty())
            Fill(*script, paragraphs);
        return script;
    }

    MQTestDialogFactory* dialogs = nullptr;
};

} // namespace reportstest
