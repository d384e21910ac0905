// The report framework: titles, steps, styles, what a report gives back to
// its source, the report of each command, the run into a new document, the
// page header and footer, and the checked placeholders of report texts.
#include "Common/Reports/MQReportFactory.h"
#include "Common/Reports/MQReportFormat.h"
#include "Common/Reports/MQReportHeader.h"
#include "Common/Reports/MQReportImp.h"
#include "Common/Reports/MQReportPrefs.h"
#include "Common/Reports/MQReports.h"
#include "Common/Reports/tests/ReportsTestSupport.h"

#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/MQSPDocument.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQHeaderMgr.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"
#include "Common/Framework/MQNullPlatformDocument.h"

#include <gtest/gtest.h>

namespace {

using namespace reportstest;

// A report that writes its header line and one line a step.
class LinesReport : public MQReportImp {
public:
    // The prepare flag exists because some tests pass a null source: PrepareSource is called here,
    // before a test can set failAt, and just for reports that were given a real script.
    LinesReport(MQSPText* source, MQTelaText* output, MQReportPrefs* options, const MQString& title, int count,
                bool prepare)
        : MQReportImp(source, output, options, title), mCount(count)
    {
        if (prepare)
            PrepareSource();
    }
    bool DoStep(int& step) override
    {
        ++steps;
        if (step == 0)
            WriteHeader();
        if (failAt == step)
            throw MQException("the report failed");
        if (step < mCount)
            InsertText(MQString("Line " + std::to_string(step) + "\r"));
        ++step;
        return step < mCount;
    }
    int GetStepCount() override { return mCount; }
    MQString GetReportName() const override { return MQString("Lines"); }
    MQString GetProgressMessage() const override { return MQString("Counting lines"); }
    // The suffix brings its own leading space, so the title code has to join it to the shortened
    // document title without adding one.
    MQString GetTitleSuffix() const override { return MQString(" -- Lines"); }

    // Counts the calls of DoStep, separately from the step position, so that a test can tell one
    // call from none.
    int steps = 0;
    int failAt = -1;

private:
    int mCount;
};

// Report options are read from and written to the user's configuration folder, so the fixture
// points that folder at a fresh temporary one. Without this, fonts or flags saved on the machine
// could change the expected styles.
class ReportImpTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string and is copied to mConfig only after the call.
        std::string pattern = ::testing::TempDir() + "mqreportprefsXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mConfig = pattern;
        ::setenv("XDG_CONFIG_HOME", mConfig.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(mConfig); }

    // Two speeches directly follow each other, which is what a dual dialogue needs. The heading
    // has 15 characters and a return, so the JOHN paragraph begins at position 16.
    static Paragraphs Speeches()
    {
        return {{"Scene Heading", "INT. HALL - DAY"}, {"Character", "JOHN"}, {"Dialogue", "Now."},
                {"Character", "MARY"},                {"Dialogue", "Later."}, {"Action", "They wait."}};
    }
    // Counts the dual dialogue objects in a text. The search writes the position it found back
    // into at, and the loop then moves two characters on, so that the next search starts behind
    // the object just counted; an empty result ends it.
    static std::int32_t Blocks(MQSPText& text)
    {
        std::int32_t count = 0;
        for (std::int32_t at = 0; !text.FindEmbeddedRef(0, at, kMQEmbedDualDialogue).IsEmpty(); at += 2)
            ++count;
        return count;
    }

    std::string mConfig;
};

TEST_F(ReportImpTest, TheReportTitleCutsTheLastExtension)
{
    // Only the part from the last period on is cut: My.Draft.mqx keeps its first period, a title
    // with no period stays whole, and .mqx leaves just the suffix.
    struct Case {
        const char* title;
        const char* expected;
    };
    const Case cases[] = {
        {"Draft", "Draft -- Lines"},
        {"My.Draft.mqx", "My.Draft -- Lines"},
        {".mqx", " -- Lines"},
    };
    MQRTDocument output;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The title is built from the given string and the suffix alone, so the report can do
        // without a source and options here.
        LinesReport report(nullptr, &output.GetText(), nullptr, MQString(c.title), 0, false);
        EXPECT_EQ(report.GetReportTitle().str(), c.expected);
    }
}

TEST_F(ReportImpTest, AReportOfNoStepsStillTakesItsFirstAndWritesItsHeader)
{
    auto script = NewScript({{"Action", "x"}});
    MQRTDocument output;
    MQStatisticsReportPrefs options;
    LinesReport report(&script->GetText(), &output.GetText(), &options, MQString("Draft.mqx"), 0, false);
    report.Build();
    // The header is written inside the first step, so a run that skipped DoStep for a count of 0
    // would give an empty document.
    EXPECT_EQ(report.steps, 1);
    EXPECT_EQ(Content(output.GetText()), "Draft -- Lines\r\r");
    // The run shows size 18 and style 8005 in hexadecimal, the values of report style 1. Both
    // returns belong to the same run, so the empty paragraph below the title has the title's look
    // too.
    EXPECT_EQ(Runs(output.GetText(), true), "[Draft -- Lines\\r\\r|Courier Marrowquill 18 8005 black/white]");
    // The first 31 characters are exactly the dump of the title paragraph with its line end, so
    // the empty paragraph after it stays out of the comparison. The numbers are first line indent,
    // left indent, right indent and alignment.
    EXPECT_EQ(ParagraphDump(output.GetText()).substr(0, 31), "Draft -- Lines\\r {0 72 540 a1}\n")
        << "report style 1: centred between the report indents";
}

TEST_F(ReportImpTest, StylesHangTheirFirstLineAndNeverPaintABackground)
{
    // The given font differs from the expected results in size and background, so a value passed
    // through unchanged would show up in the two checks below.
    MQFontSpec yellow("Times", 14, 1, MQColor::kBlue, MQColor(65535, 65535, 0), 0, 0);
    EXPECT_EQ(MQReportElement(3, MQParagraphDesc(), yellow).GetFontSpec().GetBackgroundColor(), MQColor::kWhite);
    EXPECT_EQ(MQReportElement(0, MQParagraphDesc(), yellow).GetFontSpec().GetSize(), 12) << "kind 0 is the default";

    MQRTDocument output;
    MQTelaText& text = output.GetText();
    MQReportStyle style;
    // Style 6 has a left indent of 72. A hanging indent of 36 moves the left indent to 72 + 36 =
    // 108 and the first line to -36 relative to it, so the first line still starts at 72 and the
    // lines after it at 108.
    style.element = MQReportElementPrefs().GetElement(6);
    style.hangingIndent = 36;
    // The style goes onto the still empty text, and the line inserted afterwards takes it over;
    // the two checks below read it from that inserted line.
    MQReportImp::ApplyStyle(text, style);
    text.InsertTextAt(MQString("A long line"), MQSelectionRangeSpec(), true, 0);
    EXPECT_EQ(ParagraphDump(text), "A long line {-36 108 540 a0}\n");
    EXPECT_EQ(Runs(text), "[A long line|12 8000 black/white]");
}

TEST_F(ReportImpTest, TheSourceGetsItsSelectionScrollAndDualDialoguesBack)
{
    // The same checks run for a report that finishes and for one that throws in its second step,
    // because the source has to be given back either way.
    for (const int failAt : {-1, 1}) {
        SCOPED_TRACE(failAt < 0 ? "after a report" : "after a failed report");
        auto script = NewScript(Speeches());
        MQSPText& source = script->GetText();
        // Position 16 is the start of the JOHN paragraph. Collapsing puts the two speeches into
        // one embedded object there, so the source begins the test with one dual dialogue to lose
        // and regain.
        ASSERT_EQ(source.CollapseDualDialogueAt(MQRangeSpec(16)), 16);
        // The selection lies inside the heading, ahead of the object at 16, so its offsets mean
        // the same text whether the dual dialogue is collapsed or written out.
        source.SetSelection(MQRangeSpec(3, 7), 0);
        source.SetScrollValues(MQPoint(0, 40));
        // The position is read back instead of assumed, so the later comparison holds even if the
        // view adjusts the requested point.
        const MQPoint scroll = source.GetScrollValues();
        MQRTDocument output;
        MQStatisticsReportPrefs options;
        {
            // The report lives in its own block because the checks below it need the state after
            // the report has been destroyed. Moving them inside would test a source that may still
            // be prepared.
            LinesReport report(&source, &output.GetText(), &options, MQString("Draft"), 3, true);
            report.failAt = failAt;
            EXPECT_EQ(Blocks(source), 0) << "prepared: no dual dialogue objects";
            EXPECT_TRUE(source.IsDrawingSuppressed());
            EXPECT_TRUE(output.GetText().IsDrawingSuppressed());
            if (failAt < 0)
                EXPECT_NO_THROW(report.Build());
            else
                EXPECT_THROW(report.Build(), MQException);
        }
        // One again: the object that preparation took out is back, not merely its text.
        EXPECT_EQ(Blocks(source), 1);
        EXPECT_EQ(source.SelectionRange(), (MQRange{3, 7}));
        EXPECT_EQ(source.GetScrollValues(), scroll);
        EXPECT_FALSE(source.IsDrawingSuppressed());
        EXPECT_FALSE(output.GetText().IsDrawingSuppressed());
        EXPECT_EQ(Content(output.GetText()).substr(0, 16), "Draft -- Lines\r\r") << "the output keeps its text";
    }
}

TEST_F(ReportImpTest, EachCommandMakesItsReportAndAnyOtherTheStatistics)
{
    std::vector<std::int32_t> made;
    // 2606 is left out on purpose and requested below, where it has to take the same way as an
    // unknown command.
    for (const std::int32_t kind : {2600, 2601, 2602, 2603, 2604, 2605, 2607}) {
        SetReportMaker(kind, [&made, kind](const MQString& title, MQSPText* source, MQTelaText* output,
                                           MQReportPrefs* options) {
            // Each maker records its own number, so the list shows which maker answered and not
            // merely that some report came back.
            made.push_back(kind);
            return std::make_shared<LinesReport>(source, output, options, title, 0, false);
        });
    }
    MQRTDocument output;
    // The order is shuffled so that a choice by position could not pass. The first seven commands
    // reach their own makers, and 2606, 0 and 9999 end at 2607, which is why the expected list
    // closes with four times 2607.
    const std::int32_t commands[] = {2604, 2600, 2603, 2605, 2602, 2601, 2607, 2606, 0, 9999};
    for (const std::int32_t command : commands)
        EXPECT_NE(MakeReport(command, nullptr, &output.GetText(), nullptr, MQString("T")), nullptr);
    EXPECT_EQ(made, (std::vector<std::int32_t>{2604, 2600, 2603, 2605, 2602, 2601, 2607, 2607, 2607, 2607}));
    // With the fallback's maker emptied, an unknown command has nowhere left to go; it has to
    // throw rather than hand back a null report.
    SetReportMaker(2607, {});
    EXPECT_THROW(MakeReport(9999, nullptr, &output.GetText(), nullptr, MQString("T")), MQException);
}

// A platform document that keeps its title; a factory that makes documents
// without windows and records what it was told.
class TitledPlatform : public MQNullPlatformDocument {
public:
    MQString GetTitle() override { return title; }
    void SetTitle(const MQString& t) override { title = t; }
    MQString title;
};

// Stands in for the part that opens windows. Each call leaves a word in the log, so a test can
// check the order in which RunReport makes, fills and shows a document.
class TestFactory : public MQReportFactory {
public:
    // The factory keeps ownership and hands out plain pointers, so the new document outlives
    // RunReport and can be inspected afterwards. The result pairs the document with the text the
    // report is to write into.
    NewDocument NewTextDocument() override
    {
        log.push_back("text");
        text = std::make_unique<MQRTDocument>(&platform);
        return {text.get(), &text->GetText()};
    }
    NewDocument NewScriptDocument() override
    {
        log.push_back("script");
        script = std::make_unique<MQSPDocument>(&platform);
        return {script.get(), &script->GetScript().GetText()};
    }
    void SetBusy(MQTelaDocument&, bool busy) override { log.push_back(busy ? "busy" : "idle"); }
    void Scrolled(MQTelaDocument&) override { log.push_back("scrolled"); }

    // Declared before the two documents because they are given its address: members are destroyed
    // in reverse order, so the platform goes last.
    TitledPlatform platform;
    std::unique_ptr<MQRTDocument> text;
    std::unique_ptr<MQSPDocument> script;
    std::vector<std::string> log;
};

class OpeningObserver : public MQObserver {
public:
    // The new document does not exist yet when the observer registers, so it passes null instead
    // of a particular sender.
    OpeningObserver()
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQNotificationNames::kDocumentIsBeingOpened, nullptr);
        MQNotificationCenter::GetInstance().AddObserver(this, MQNotificationNames::kDocumentHasFinishedOpening,
                                                        nullptr);
    }
    void Notify(const MQNotification& n) override { names.push_back(n.GetName().str()); }
    std::vector<std::string> names;
};

TEST_F(ReportImpTest, RunReportNamesTheNewDocumentAndShowsItsStart)
{
    // The script report prepares its source and the fallback report below does not, so RunReport
    // is tried with both kinds.
    SetReportMaker(2602, [](const MQString& title, MQSPText* source, MQTelaText* output, MQReportPrefs* options) {
        return std::make_shared<LinesReport>(source, output, options, title, 2, true);
    });
    SetReportMaker(2607, [](const MQString& title, MQSPText* source, MQTelaText* output, MQReportPrefs* options) {
        return std::make_shared<LinesReport>(source, output, options, title, 2, false);
    });
    struct Case {
        const char* name;
        std::int32_t command;
        std::int32_t format;
        const char* kind;
    };
    // The format option counts for command 2602 alone: 0 gives a script document and 1 a text
    // document, while 2607 makes a text document even with format 0.
    const Case cases[] = {
        {"the script report in script format", 2602, 0, "script"},
        {"the script report as text", 2602, 1, "text"},
        {"any other report", 2607, 0, "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitledPlatform platform;
        platform.title = MQString("Draft Two.mqx");
        MQSPDocument source(&platform);
        Fill(source.GetScript(), Speeches());
        MQScriptReportPrefs options;
        options.SetReportFormat(c.format);
        TestFactory factory;
        OpeningObserver opening;
        RunReport(factory, source, c.command, &options);
        // The order is the point: the document is made first, marked busy while the report is
        // built, idle afterwards, and scrolled last, when all of its text is there.
        EXPECT_EQ(factory.log, (std::vector<std::string>{c.kind, "busy", "idle", "scrolled"}));
        // The document's title has a single dash where the heading inside the text has two, so the
        // two strings are not interchangeable. Both drop the extension.
        EXPECT_EQ(factory.platform.title.str(), "Draft Two - Lines");
        EXPECT_EQ(opening.names,
                  (std::vector<std::string>{"document is being opened", "document has finished opening"}));
        // Each round fills just one of the two pointers, and so tells which text to read. The
        // casts give both branches of the conditional the same type.
        MQTelaText& text = factory.text ? static_cast<MQTelaText&>(factory.text->GetText())
                                        : static_cast<MQTelaText&>(factory.script->GetScript().GetText());
        EXPECT_EQ(Content(text), "Draft Two -- Lines\r\rLine 0\rLine 1\r");
        EXPECT_EQ(text.SelectionRange(), (MQRange{0, 0}));
        EXPECT_EQ(text.GetScrollValues().y, 5) << "scrolled to (5, 5); a page that fits has no sideways scroll";
    }
}

TEST_F(ReportImpTest, HeaderAndFooterOfAReport)
{
    // Courier Marrowquill is the default, so the second font is the one that proves the header and
    // footer take theirs from the options.
    for (const char* font : {"Courier Marrowquill", "Serif"}) {
        SCOPED_TRACE(font);
        auto script = NewScript({{"Action", "x"}});
        MQRTDocument output;
        MQCharacterReportPrefs options;
        options.SetFontName(font);
        LinesReport report(&script->GetText(), &output.GetText(), &options, MQString("Draft.mqx"), 0, false);
        // Body text and a selection are put in place before the call, so that the last two checks
        // can show that setting up the header leaves both as they were.
        output.GetText().InsertTextAt(MQString("Body"), MQRangeSpec(0), false, 0);
        output.GetText().SetSelection(MQRangeSpec(1, 3), 0);
        SetUpReportHeaderAndFooter(report);
        MQHeaderMgr& headers = output.GetText().GetHeaderMgr();
        EXPECT_TRUE(headers.IsHeaderVisible());
        EXPECT_TRUE(headers.IsFooterVisible());
        EXPECT_FALSE(headers.IsHeaderOnFirstPage());
        EXPECT_TRUE(headers.IsFooterOnFirstPage());
        MQTelaText& header = headers.GetHeaderText();
        MQTelaText& footer = headers.GetFooterText();
        const std::string look = std::string(font) + " 10 8001 black/white";
        // The tab stop stands at 539, one point inside the right indent of 540. The header is left
        // aligned and uses the tab to reach the page number, while the footer needs no tab because
        // its alignment is 2.
        EXPECT_EQ(ParagraphDump(header), "Draft -- Lines\\t[Page #] {0 72 540 a0 tab3@539}\n");
        EXPECT_EQ(Runs(header, true), "[Draft -- Lines\\t[Page #]|" + look + "]");
        EXPECT_EQ(ParagraphDump(footer), "[Date] {0 72 540 a2}\n");
        EXPECT_EQ(Runs(footer, true), "[[Date]|" + look + "]");
        // The search starts at this position and stores where it found something in the same
        // variable, so it must be set back to 0 before the footer is searched.
        std::int32_t at = 0;
        ASSERT_FALSE(header.FindEmbeddedRef(0, at, kMQEmbedHeaderField).IsEmpty());
        // Draft -- Lines takes positions 0 to 13 and the tab 14, which leaves 15 for the field.
        EXPECT_EQ(at, 15) << "the page number after the tab";
        EXPECT_EQ(MQEmbeddedHeaderObject(header.GetEmbeddedRefAt(at).GetEngineEmbed()).GetFieldType(),
                  kMQHeaderFieldPage);
        at = 0;
        ASSERT_FALSE(footer.FindEmbeddedRef(0, at, kMQEmbedHeaderField).IsEmpty());
        EXPECT_EQ(MQEmbeddedHeaderObject(footer.GetEmbeddedRefAt(at).GetEngineEmbed()).GetFieldType(),
                  kMQHeaderFieldDate);
        EXPECT_EQ(Content(output.GetText()), "Body") << "the body is left alone";
        EXPECT_EQ(output.GetText().SelectionRange(), (MQRange{1, 3}));
    }
}

TEST(MQReportFormat, PlaceholdersAreCheckedAgainstTheirValues)
{
    // A null expected text means that just the length of the result is compared; the case with
    // 5000 characters uses it.
    struct Case {
        const char* name;
        const char* format;
        std::vector<MQReportFormatValue> values;
        const char* expected;
    };
    // Placeholders take values from left to right and keep their own spelling when no fitting
    // value is there: %d given a string stays %d, and the second %s with one value stays %s. In
    // 50% off %x neither sequence is a placeholder, so the number 1 goes unused.
    const Case cases[] = {
        {"in order", "%s said %d words.", {std::string("JOHN"), std::int64_t{1234}}, "JOHN said 1234 words."},
        {"a percent sign", "100%% of %s", {std::string("it")}, "100% of it"},
        {"a value of the other kind stays a placeholder", "%d scenes", {std::string("many")}, "%d scenes"},
        {"a missing value", "%s and %s", {std::string("one")}, "one and %s"},
        {"other sequences are text", "50% off %x", {std::int64_t{1}}, "50% off %x"},
        {"a lone percent at the end", "all %", {}, "all %"},
        {"values left over are dropped", "plain", {std::int64_t{3}}, "plain"},
        {"no length limit", "%s", {std::string(5000, 'x')}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        // The values are passed as a braced list whose length is fixed when compiling, so every
        // size needs a branch of its own. The default branch passes exactly two; a case with three
        // values needs a new branch, or its third is silently left out.
        switch (c.values.size()) {
        case 0:
            out = FormatReportText(c.format, {});
            break;
        case 1:
            out = FormatReportText(c.format, {c.values[0]});
            break;
        default:
            out = FormatReportText(c.format, {c.values[0], c.values[1]});
            break;
        }
        if (c.expected == nullptr)
            EXPECT_EQ(out.size(), 5000u);
        else
            EXPECT_EQ(out, c.expected);
    }
}

} // namespace
