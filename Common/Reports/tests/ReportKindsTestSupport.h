// What the tests of the report kinds share: a fresh options folder, text
// widths of 6 points a character, "," grouping, local time in UTC, the
// script built through the API that the goldens read, and a run of a
// report into a new text document.
#pragma once

#include "Common/Reports/MQReportFormat.h"
#include "Common/Reports/MQReportImp.h"
#include "Common/Reports/MQReportPrefs.h"
#include "Common/Reports/tests/ReportsTestSupport.h"

#include "Common/Navigator/MQScriptCast.h"
#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQTelaGraphics.h"

#include "Common/Framework/tests/MQTestGraphicsImp.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>

namespace reportstest {

// Every character 6 points wide; a cut text keeps what fits.
class FixedWidthGraphicsImp : public MQTestGraphicsImp {
public:
    static constexpr int kCharWidth = 6;
    MQDimension MeasureText(const std::string& text, const MQFontSpec&) override
    {
        return MQDimension(static_cast<int>(text.size()) * kCharWidth, 12);
    }
    std::string TruncateText(const std::string& text, int width, const MQFontSpec&, bool) override
    {
        const auto fits = static_cast<std::size_t>(std::max(width, 0) / kCharWidth);
        return text.size() <= fits ? text : text.substr(0, fits);
    }
};

class FixedWidthTelaFactory : public MQTelaFactory {
public:
    // The graphics own their implementation.
    std::unique_ptr<MQTelaGraphics> MakeGraphics(TeMemRef) override
    {
        return std::make_unique<MQTelaGraphics>(new FixedWidthGraphicsImp);
    }
};

class ReportKindsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        std::string pattern = ::testing::TempDir() + "mqreportkindsXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mConfig = pattern;
        ::setenv("XDG_CONFIG_HOME", mConfig.c_str(), 1);
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        MQTelaFactory::SetInstance(std::make_unique<FixedWidthTelaFactory>());
        SetReportGroupingSeparator([] { return std::string(","); });
    }
    void TearDown() override
    {
        SetReportGroupingSeparator({});
        MQTelaFactory::DeleteInstance();
        std::filesystem::remove_all(mConfig);
    }

    // Pages of about 25 lines, so that the long speech breaks a page.
    std::unique_ptr<MQScript> PagedScript(const Paragraphs& paragraphs)
    {
        auto script = std::make_unique<MQScript>();
        script->GetText().SetPageRect(MQRect(0, 0, 600, 400));
        if (!paragraphs.empty())
            Fill(*script, paragraphs);
        script->RebuildSceneList();
        return script;
    }

    static std::string Words(int count, const std::string& word = "word")
    {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += (i == 0 ? "" : " ") + word;
        return out + ".";
    }

    static std::int32_t OffsetOf(MQScript& script, const std::string& paragraph)
    {
        const std::string all = Content(script.GetText());
        const std::size_t at = all.find(paragraph);
        return at == std::string::npos ? -1 : static_cast<std::int32_t>(at);
    }

    static MQSceneRef SceneAt(MQScript& script, std::int32_t index) { return script.GetSceneHeading(index); }

    // Six scenes: ANNA, BEN and "bob (V.O.)" speak, CARL is in the third
    // scene's cast without a word, BEN and ANNA speak at once in the
    // fourth, ANNA's speech of the second scene runs past 100 words onto
    // page 2, HOUSE comes as INT and EXT by DAY and NIGHT, ANNA's arc beat
    // of the first scene is two lines, and four notes (typed, untyped,
    // anchored, general) carry fixed times.
    std::unique_ptr<MQScript> Fixture()
    {
        auto script = PagedScript({
            {"Action", "Before the first heading, damn."},
            {"Scene Heading", "INT. HOUSE - DAY"},
            {"Action", "The kitchen. A damned clock ticks."},
            {"Character", "ANNA"},
            {"Dialogue", "Damn! Where is everyone?"},
            {"Character", "BEN"},
            {"Dialogue", "Shit, I forgot."},
            {"Scene Heading", "EXT. HOUSE - NIGHT"},
            {"Character", "bob (V.O.)"},
            {"Dialogue", "Nobody home."},
            {"Character", "ANNA"},
            {"Parenthetical", "(quietly)"},
            {"Dialogue", Words(60, "talk")},
            {"Dialogue", Words(60, "more")},
            {"Scene Heading", "INT. HOUSE - NIGHT"},
            {"Action", "Carl watches."},
            {"Character", "BOB"},
            {"Dialogue", "Quiet now."},
            {"Scene Heading", "INT. GARDEN - DAY"},
            {"Character", "BEN"},
            {"Dialogue", "Together!"},
            {"Character", "ANNA"},
            {"Dialogue", "Together!"},
            {"Scene Heading", "EXT. STREET - DAY"},
            {"Action", "Empty."},
            {"Scene Heading", "INT. HOUSE - DAY"},
            {"Character", "ANNA"},
            {"Dialogue", "Home again."},
        });
        MQSPText& text = script->GetText();
        EXPECT_GE(text.CollapseDualDialogueAt(MQRangeSpec(OffsetOf(*script, "BEN\rTogether"))), 0);
        script->RebuildSceneList();
        const MQScriptCast cast(script.get());
        cast.AddNonSpeakingCharacter("CARL", SceneAt(*script, 2));
        SceneAt(*script, 0).SetCastEntryText("ANNA", "Anna decides.\rShe stays.");
        SceneAt(*script, 1).SetCastEntryText("ANNA", "Anna pleads.");

        MQScriptNoteMgr& notes = text.GetScriptNoteMgr();
        const auto at = [](int seconds) { return boost::posix_time::from_time_t(1767225600 + seconds); };
        const auto add = [&](const std::string& name, const std::string& type, const std::string& body,
                             std::int32_t anchor, int created, int modified) {
            MQScriptNote note;
            note.SetText(body, MQRangeSpec(0), false, 0);
            if (anchor >= 0)
                text.SetSelection(MQRangeSpec(anchor), 0);
            return notes.AddNote(note, MQColor::kBlack, name, type, at(created), at(modified), anchor >= 0);
        };
        add("Light", "Idea", "Warmer light here.", OffsetOf(*script, "INT. HOUSE - NIGHT"), 300, 900);
        add("", "", "Check the street.", OffsetOf(*script, "Empty."), 100, 400);
        add("Title", "Question", "Is the title right?", -1, 200, 200);
        add("Misc", "", "General thoughts.", -1, 400, 100);
        notes.RenumberNotes();
        text.SetSelection(MQRangeSpec(0), 0);
        return script;
    }

    // The report of the kind for the script, built into a new text.
    template <class Report>
    std::string Run(MQScript& script, MQReportPrefs& options, MQRTDocument& output,
                    const std::string& title = "Draft.mqs")
    {
        Report report(MQString(title), &script.GetText(), &output.GetText(), &options);
        report.Build();
        return Content(output.GetText());
    }

    std::string mConfig;
};

} // namespace reportstest

namespace reportstest {

// The output's paragraphs against the golden file of the name under
// tests/goldens; MQ_UPDATE_GOLDENS=1 writes the file instead.
inline void ExpectGolden(const std::string& name, const std::string& actual)
{
    const std::filesystem::path file =
        std::filesystem::path(MQ_SOURCE_DIR) / "Common" / "Reports" / "tests" / "goldens" / (name + ".txt");
    if (const char* update = std::getenv("MQ_UPDATE_GOLDENS"); update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in.good()) << "no golden " << file;
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(actual, expected) << "golden " << name;
}

} // namespace reportstest
