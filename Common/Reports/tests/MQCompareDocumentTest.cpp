// Script compare: sequences of paragraphs and words, the passes, the marked
// runs of the output and the state the scripts are left in.
#include "Common/Reports/MQCompareDocument.h"
#include "Common/Reports/MQSequenceElement.h"
#include "Common/Reports/tests/ReportsTestSupport.h"

#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptModel/MQMoreContinued.h"

#include "TelaText/Common/MQEmbeddedRef.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQDialogFactory.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace reportstest;

// Holds the scripts of one comparison as members, because the compare object works on plain
// pointers to them and the tests read the output, and often the sources too, after Compare has
// returned. Table tests go through Compared; tests that must prepare a script first fill the three
// members themselves and build their own compare object.
class CompareTest : public ReportsTest {
protected:
    // Compares first against second into a fresh output; the output's
    // style runs.
    std::string Compared(const Paragraphs& a, const Paragraphs& b)
    {
        // Assigning new scripts drops those of the previous call, so a table test can call this
        // once for each case and no marked run is carried over.
        first = NewScript(a);
        second = NewScript(b);
        output = NewScript();
        MQCompareDocument compare(first.get(), second.get(), &output->GetText());
        // EXPECT and not ASSERT: a fatal assertion can only stand in a function returning void,
        // and this one returns the runs.
        EXPECT_TRUE(compare.Compare());
        // Copied out here because the compare object ends with this function.
        counts = compare.GetCounts();
        return Runs(output->GetText());
    }
    // Joins the dialog log into one string, a line for each entry, so that a test can compare the
    // whole order of events at once.
    std::string Captions() const
    {
        std::string out;
        for (const std::string& line : dialogs->log)
            out += line + "\n";
        return out;
    }

    std::unique_ptr<MQScript> first;
    std::unique_ptr<MQScript> second;
    std::unique_ptr<MQScript> output;
    // Filled only by Compared. A test that builds its own compare object has to ask that object
    // for its counts.
    MQCompareDocument::Counts counts;
};

// Writes each element as <text>start-end, with "!" after one that ends the text, so JOHN at 15
// with its carriage return reads "<JOHN>15-20 ". A template, since paragraph and word sequences
// are separate types.
template <class Sequence> std::string SequenceDump(const Sequence& sequence)
{
    std::string out;
    for (const auto& e : sequence)
        out += "<" + Visible(e.GetText()) + ">" + std::to_string(e.GetStart()) + "-" + std::to_string(e.GetEnd())
               + (e.EndsText() ? "!" : "") + " ";
    return out;
}

TEST_F(CompareTest, ParagraphAndWordSequences)
{
    // Positions for the cases below: "He runs.  Fast" takes 0 to 14 and its carriage return 14 to
    // 15, JOHN starts at 15, and "Go\tnow." runs from 20 to 27. The last paragraph has no carriage
    // return, so 27 is the length of the text.
    auto script = NewScript({{"Action", "He runs.  Fast"}, {"Character", "JOHN"}, {"Dialogue", "Go\tnow."}});
    struct Case {
        const char* name;
        bool words;
        std::int32_t start;
        std::int32_t end;
        const char* expected;
    };
    // The range 0 to 16 ends one character into JOHN, and the paragraph is still taken whole, up
    // to 20. It carries no "!" because the text goes on after it.
    const Case cases[] = {
        {"an empty range", false, 5, 5, ""},
        {"paragraphs: text without the CR, range with it", false, 0, 27,
         "<He runs.  Fast>0-15 <JOHN>15-20 <Go\\tnow.>20-27! "},
        {"a range ending before the text's end", false, 0, 16, "<He runs.  Fast>0-15 <JOHN>15-20 "},
        {"words carry their blanks, not a tab; the CR stands alone", true, 0, 27,
         "<He >0-3 <runs>3-7 <.  >7-10 <Fast>10-14 <\\r>14-15 <JOHN>15-19 <\\r>19-20 <Go>20-22 <\\t>22-23 <now>23-26 "
         "<.>26-27! "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.words) {
            MQWordSequence s;
            BuildWordSequence(*script, s, c.start, c.end, MQSequenceElement::kFirst);
            EXPECT_EQ(SequenceDump(s), c.expected);
        } else {
            MQParagraphSequence s;
            BuildParagraphSequence(*script, s, c.start, c.end, MQSequenceElement::kFirst);
            EXPECT_EQ(SequenceDump(s), c.expected);
        }
    }
}

// Byte-exact equality decides; the element or format of a paragraph does
// not. Expected runs are what a reader of the marked-up script sees.
TEST_F(CompareTest, MarkedRunsOfTheOutput)
{
    // The expected runs read [text|size style text colour/background]. In the style part struck
    // text adds 800 and all capitals adds 8000, so a struck character name shows 8800.
    struct Case {
        const char* name;
        Paragraphs first;
        Paragraphs second;
        const char* runs;
    };
    // In the first case b ends the first script with no carriage return after it, yet comes out as
    // "b\r" because the second's a still follows. In the case of two blanks the elements are "a  "
    // and "a ", which differ in bytes since a word carries its blanks, and only b is left in
    // common.
    const Case cases[] = {
        {"a b against b a: a struck, b common, a blue",
         {{"Action", "a"}, {"Action", "b"}},
         {{"Action", "b"}, {"Action", "a"}},
         "[a\\r|12 800 red/white][b\\r|12 0 black/white][a|12 0 blue/white]"},
        {"x y x against x: the first x common, then y x as one struck run",
         {{"Action", "x"}, {"Action", "y"}, {"Action", "x"}},
         {{"Action", "x"}},
         "[x\\r|12 0 black/white][y\\rx|12 800 red/white]"},
        {"nothing in common: the first whole, then the second whole",
         {{"Action", "one"}, {"Action", "two"}},
         {{"Action", "three"}},
         "[one\\rtwo\\r|12 800 red/white][three|12 0 blue/white]"},
        {"two blanks against one: the first words differ, the second is common",
         {{"Action", "a  b"}},
         {{"Action", "a b"}},
         "[a  |12 800 red/white][a |12 0 blue/white][b|12 0 black/white]"},
        {"inside a word stretch: the first's words, the second's, the common word",
         {{"Action", "The cat sat."}},
         {{"Action", "The dog sat."}},
         "[The |12 0 black/white][cat |12 800 red/white][dog |12 0 blue/white][sat.|12 0 black/white]"},
        {"a stretch only in the first is one struck run",
         {{"Action", "Open."}, {"Action", "Extra one."}, {"Action", "Extra two."}, {"Action", "Close."}},
         {{"Action", "Open."}, {"Action", "Close."}},
         "[Open.\\r|12 0 black/white][Extra one.\\rExtra two.\\r|12 800 red/white][Close.|12 0 black/white]"},
        {"a stretch only in the second is one blue run",
         {{"Action", "Open."}, {"Action", "Close."}},
         {{"Action", "Open."}, {"Action", "New."}, {"Action", "Close."}},
         "[Open.\\r|12 0 black/white][New.\\r|12 0 blue/white][Close.|12 0 black/white]"},
        {"the first empty: the second as one run",
         {},
         {{"Action", "x"}, {"Action", "y"}},
         "[x\\ry|12 0 blue/white]"},
        {"the second empty: the first as one struck run",
         {{"Action", "x"}, {"Action", "y"}},
         {},
         "[x\\ry|12 800 red/white]"},
        {"equal text, other element: common, in the first's format",
         {{"Action", "JOHN"}},
         {{"Character", "JOHN"}},
         "[JOHN|12 0 black/white]"},
        {"a letter's case differs: not equal, and the paragraphs are compared by words",
         {{"Action", "Run."}},
         {{"Action", "run."}},
         "[Run|12 800 red/white][run|12 0 blue/white][.|12 0 black/white]"},
        {"struck text keeps its all-capitals bit",
         {{"Action", "x"}, {"Character", "JOHN"}},
         {{"Action", "x"}},
         "[x\\r|12 0 black/white][JOHN|12 8800 red/white]"},
        {"a script ending in a common paragraph still ends the other's paragraph",
         {{"Action", "same"}},
         {{"Action", "same"}, {"Action", "more"}},
         "[same\\r|12 0 black/white][more|12 0 blue/white]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Compared(c.first, c.second), c.runs);
    }
}

// Two equal scripts keep every paragraph in common, which shows what the output takes from the
// first script and the state its text is left in.
TEST_F(CompareTest, IdenticalScriptsGiveOneBlackRunAParagraphAndTheFirstsSettings)
{
    const Paragraphs script{{"Scene Heading", "INT. HALL - DAY"}, {"Action", "He waits."}, {"Character", "JOHN"},
                            {"Dialogue", "Now."}};
    first = NewScript(script);
    second = NewScript(script);
    MQMoreContinued settings = first->GetMoreContinued();
    // Changed in the first script alone, so the output can show this text only if it took its
    // settings from there.
    settings.SetDialogueBottom("(MORE TO COME)");
    first->SetMoreContinued(settings);
    output = NewScript();
    MQCompareDocument compare(first.get(), second.get(), &output->GetText());
    // Checked before Compare runs: making the compare object is enough to mark the output as a
    // comparison result.
    EXPECT_TRUE(output->GetText().IsComparisonResult()) << "marked when made";
    ASSERT_TRUE(compare.Compare());
    MQSPText& text = output->GetText();
    EXPECT_EQ(Content(text), Content(first->GetText())) << "no carriage return added at the end";
    EXPECT_EQ(Runs(text), "[INT. HALL - DAY\\r|12 8000 black/white][He waits.\\r|12 0 black/white]"
                          "[JOHN\\r|12 8000 black/white][Now.|12 0 black/white]");
    EXPECT_EQ(compare.GetCounts().runs, 4u) << "one run a paragraph";
    // Runs and copies are counted apart. The four common paragraphs stay four runs, but they lie
    // next to each other in the first script and go over in a single copy.
    EXPECT_EQ(compare.GetCounts().copies, 1u) << "neighbouring common runs are copied as one";
    // Words are compared only where paragraphs differ, and here none do.
    EXPECT_EQ(compare.GetCounts().wordPasses, 0u);
    EXPECT_EQ(text.GetMoreContinued().GetDialogueBottom(), "(MORE TO COME)");
    EXPECT_EQ(text.SelectionRange(), (MQRange{0, 0}));
    EXPECT_FALSE(text.IsDrawingSuppressed());
    // The heading is 15 characters and a carriage return, so the second paragraph starts at 16 and
    // position 17 lies inside it.
    EXPECT_EQ(text.GetElementAt(MQRangeSpec(17)).GetName(), "Action") << "paragraphs keep the first's elements";
}

// With no paragraph on either side Compare still answers true, which Compared checks, and neither
// a run nor a stray carriage return reaches the output.
TEST_F(CompareTest, EmptyAgainstEmptyLeavesTheOutputEmpty)
{
    EXPECT_EQ(Compared({}, {}), "");
    EXPECT_EQ(output->GetText().GetTextLength(), 0);
    EXPECT_EQ(counts.runs, 0u);
}

// Element lists are merged by exact name. The second script gets an "Action" of another size,
// which must lose to the first's, and an "action", which counts as a new element and is added at
// the end.
TEST_F(CompareTest, ElementsOfTheSameNameKeepTheFirstsCaseCounts)
{
    first = NewScript({{"Action", "x"}});
    second = NewScript({{"Action", "x"}});
    std::vector<MQElement> items = second->GetElements().GetItems();
    // Copied by value before push_back, which may move the items and leave a pointer into them
    // dangling. The copy also comes before the size is changed below, so "action" keeps the old
    // size.
    MQElement lower = *FindElementByName(items, "Action");
    lower.SetName("action");
    items.push_back(lower);
    for (MQElement& e : items) {
        if (e.GetName() == "Action")
            e.GetFontSpec().SetSize(20);
    }
    // The edits above were made on a copy of the list and take effect only once it is set back.
    second->GetElements().SetItems(items);
    output = NewScript();
    MQCompareDocument compare(first.get(), second.get(), &output->GetText());
    ASSERT_TRUE(compare.Compare());
    const std::vector<MQElement>& merged = output->GetElements().GetItems();
    // One more than the first's list: the second's "Action" was not added beside the first's.
    ASSERT_EQ(merged.size(), first->GetElements().GetItems().size() + 1);
    EXPECT_EQ(merged.back().GetName(), "action") << "another name by case";
    EXPECT_EQ(FindElementByName(merged, "Action")->GetFontSpec().GetSize(),
              FindElementByName(first->GetElements().GetItems(), "Action")->GetFontSpec().GetSize());
}

TEST_F(CompareTest, TheCustomStyleIsClearedAndEverythingIsOnWhite)
{
    first = NewScript({{"Action", "Marked text."}, {"Action", "Gone."}});
    second = NewScript({{"Action", "Marked text."}});
    // The custom style lies on "Marked", which is common to both scripts.
    first->GetText().SetFontDesc(MQFontDesc::FromCustomStyle(3), MQRangeSpec(0, 6), false);
    MQFontDesc yellow = MQFontDesc::FromBackgroundColor(MQColor(65535, 65535, 0));
    // Yellow covers "text." in the common paragraph and all of "Gone.", so both a copied run and a
    // struck run start out with a background that has to go.
    first->GetText().SetFontDesc(yellow, MQRangeSpec(7, 19), false);
    output = NewScript();
    MQCompareDocument compare(first.get(), second.get(), &output->GetText());
    ASSERT_TRUE(compare.Compare());
    // Asked over the whole output, so that one answer speaks for the common and the struck text
    // together.
    const MQFontDesc all = output->GetText().GetFontDesc(MQDocumentRangeSpec());
    EXPECT_EQ(all.GetCustomStyle(), 0);
    EXPECT_EQ(all.GetBackgroundColor(), MQColor::kWhite);
}

// Striking text adds to its style and does not replace it: bold, italic and underline make 7, and
// with the strike "Cut " shows 807 while its struck neighbours show 800. The run is split there
// because the styles differ. The ". " after the first "this" carries a blank and so is not equal
// to the second script's ".".
TEST_F(CompareTest, StruckTextKeepsItsBoldItalicAndUnderline)
{
    first = NewScript({{"Action", "Keep this. Cut this."}});
    second = NewScript({{"Action", "Keep this."}});
    // Bold, italic and underline on "Cut ".
    first->GetText().SetFontDesc(MQFontDesc::FromStyleMask(1 | 2 | 4), MQRangeSpec(11, 15), false);
    output = NewScript();
    MQCompareDocument compare(first.get(), second.get(), &output->GetText());
    ASSERT_TRUE(compare.Compare());
    // The final "." is common: the trace-back takes the last of equal ones.
    EXPECT_EQ(Runs(output->GetText()), "[Keep this|12 0 black/white][. |12 800 red/white][Cut |12 807 red/white]"
                                       "[this|12 800 red/white][.|12 0 black/white]");
}

// Whatever the scripts, the output holds each of them once, in order: its
// black and red text is the first script, its black and blue text the
// second (carriage returns aside, as one is added after a script's end).
TEST_F(CompareTest, TheOutputHoldsBothScriptsInOrder)
{
    // The seed is fixed and the standard defines this engine's numbers, so each run of the test
    // builds the same scripts and a failing round can be repeated by its number.
    std::mt19937 random(286);
    // Some pieces end in blanks and some do not, so joined pieces may run together into one word,
    // as "opens" and "JOHN" do.
    const char* words[] = {"the ", "door ", "opens", ".", "JOHN", "(beat)", "Go  ", "now ", "CUT TO:"};
    const char* elements[] = {"Action", "Character", "Dialogue"};
    // Elements are drawn anew for each script, so paragraphs of equal text often differ in
    // element. They still have to be treated as equal.
    auto makeScript = [&](std::vector<std::string>& texts) {
        Paragraphs p;
        for (const std::string& t : texts)
            p.push_back({elements[random() % 3], t});
        return p;
    };
    for (int round = 0; round < 40; ++round) {
        std::vector<std::string> a;
        // From 0 to 6 paragraphs of 1 to 4 pieces each; 0 gives an empty first script.
        for (int i = static_cast<int>(random() % 7); i > 0; --i) {
            std::string t;
            for (int w = 1 + static_cast<int>(random() % 4); w > 0; --w)
                t += words[random() % 9];
            a.push_back(t);
        }
        // The second script is the first with up to three edits, which leaves long stretches in
        // common as well as changes.
        std::vector<std::string> b = a;
        // An erase can empty the list, and the check then ends the edits before the remainder by
        // its size would divide by zero.
        for (int e = static_cast<int>(random() % 4); e > 0 && !b.empty(); --e) {
            const std::size_t at = random() % b.size();
            switch (random() % 3) {
            case 0:
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case 1:
                b[at] += words[random() % 9];
                break;
            default:
                // Goes in before an existing paragraph, so this edit never adds one after the
                // last.
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), words[random() % 9]);
                break;
            }
        }
        const Paragraphs firstParagraphs = makeScript(a);
        const Paragraphs secondParagraphs = makeScript(b);
        Compared(firstParagraphs, secondParagraphs);
        const MQSPText& out = output->GetText();
        std::string fromFirst;
        std::string fromSecond;
        for (std::int32_t i = 0; i < out.GetTextLength(); ++i) {
            const char c = static_cast<char>(out.CharAt(i));
            // Left out on both sides of the check: a script's last paragraph has no carriage
            // return, but gets one in the output when more text follows it.
            if (c == '\r')
                continue;
            const MQColor color = out.GetFontDesc(MQRangeSpec(i, i + 1)).GetTextColor();
            // Black text passes both tests and goes to both strings, red goes only to the first
            // and blue only to the second. Text of an unexpected colour would also land in both
            // and show up as a mismatch.
            if (!(color == MQColor::kBlue))
                fromFirst += c;
            if (!(color == MQColor::kRed))
                fromSecond += c;
        }
        // Reads the text back from the scripts themselves, with carriage returns removed as they
        // were from the output.
        auto plain = [](const MQScript& script) {
            std::string t = Content(script.GetText());
            std::erase(t, '\r');
            return t;
        };
        ASSERT_EQ(fromFirst, plain(*first)) << "round " << round;
        ASSERT_EQ(fromSecond, plain(*second)) << "round " << round;
    }
}

// Adds scripts in which two neighbouring speeches are folded into one embedded dual dialogue, for
// the tests of how Compare unfolds the sources and folds them again.
class DualDialogueCompareTest : public CompareTest {
protected:
    static Paragraphs Speeches()
    {
        return {{"Scene Heading", "INT. HALL - DAY"}, {"Character", "JOHN"}, {"Dialogue", "Now."},
                {"Character", "MARY"},                {"Dialogue", "Later."}, {"Action", "They wait."}};
    }
    // Counts the embedded dual dialogues by asking with 0, 2, 4 and so on until the answer is
    // empty. With one block the first question finds it, the second does not, and the result is 1.
    static std::int32_t Blocks(MQScript& script)
    {
        std::int32_t count = 0;
        for (std::int32_t at = 0; !script.GetText().FindEmbeddedRef(0, at, kMQEmbedDualDialogue).IsEmpty(); at += 2)
            ++count;
        return count;
    }
    void SetUpScripts()
    {
        first = NewScript(Speeches());
        second = NewScript(Speeches());
        // JOHN starts at 16, after the 15 characters of the heading and its carriage return. The
        // call answers the position of the block it made.
        ASSERT_EQ(first->GetText().CollapseDualDialogueAt(MQRangeSpec(16)), 16);
        ASSERT_EQ(second->GetText().CollapseDualDialogueAt(MQRangeSpec(16)), 16);
        output = NewScript();
    }
};

TEST_F(DualDialogueCompareTest, DualDialoguesArePlainParagraphsInTheOutputAndComeBackInBoth)
{
    SetUpScripts();
    MQCompareDocument compare(first.get(), second.get(), &output->GetText());
    ASSERT_TRUE(compare.Compare());
    // The output is compared as plain text with both speeches written out, although each source
    // held them in a block when Compare was called.
    EXPECT_EQ(Content(output->GetText()), "INT. HALL - DAY\rJOHN\rNow.\rMARY\rLater.\rThey wait.");
    EXPECT_EQ(Blocks(*output), 0);
    EXPECT_EQ(Blocks(*first), 1);
    EXPECT_EQ(Blocks(*second), 1);
}

// The progress window fails at the paragraph pass's caption: the scripts
// have been expanded by then.
class FailingProgress : public MQTestProgressDialog {
public:
    using MQTestProgressDialog::MQTestProgressDialog;
    // Throws before the base class is called, so the failing caption never reaches the log.
    void ShowMessage(const MQString& text) override
    {
        if (text.str() == failAt)
            throw MQException("the window went away");
        MQTestProgressDialog::ShowMessage(text);
    }
    // Counts the question first and then compares: a cancelAfter of 0 cancels at the first
    // question, and 2 lets two pass and cancels at the third.
    bool WasCancelled() override { return ++asked > cancelAfter; }
    std::string failAt;
    int cancelAfter = 1000;
    int asked = 0;
};

// Stands in for the test factory so that the progress window Compare asks for is a
// FailingProgress. The factory carries the settings because a test never holds the window itself.
class FailingFactory : public MQTestDialogFactory {
public:
    std::unique_ptr<MQProgressDialog> NewProgressDialogWithMessage(const MQString& message, bool,
                                                                   std::function<void()>) override
    {
        auto dialog = std::make_unique<FailingProgress>(log);
        // Handed over before StartProgress, so the window has its settings from its first message
        // on.
        dialog->failAt = failAt;
        dialog->cancelAfter = cancelAfter;
        dialog->StartProgress(message, {0, 0});
        return dialog;
    }
    std::string failAt;
    int cancelAfter = 1000;
};

TEST_F(DualDialogueCompareTest, AFailureStillGivesTheSourcesTheirDualDialoguesBack)
{
    SetUpScripts();
    auto factory = std::make_unique<FailingFactory>();
    // Has to be set before the next line: the move gives the factory away and leaves this pointer
    // null.
    factory->failAt = "{A429}";
    MQDialogFactory::SetInstance(std::move(factory));
    MQCompareDocument compare(first.get(), second.get(), &output->GetText());
    // The exception must reach the caller. The checks after it show that the sources were folded
    // again and drawing was switched back on while it passed through.
    EXPECT_THROW(compare.Compare(), MQException);
    EXPECT_EQ(Blocks(*first), 1);
    EXPECT_EQ(Blocks(*second), 1);
    EXPECT_FALSE(output->GetText().IsDrawingSuppressed());
}

// Cancelling is an ordinary answer of false and not an exception, but the sources must be restored
// just as after a failure.
TEST_F(DualDialogueCompareTest, ACancelAnswersFalseAndRestoresTheSources)
{
    struct Case {
        const char* name;
        int cancelAfter;
    };
    // Asked after each paragraph sequence, then before each step of a word pass.
    for (const Case& c : {Case{"after the first paragraphs", 0}, Case{"after the second paragraphs", 1},
                          Case{"in the word pass", 2}}) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, as the insertions below change both sources.
        SetUpScripts();
        // One changed paragraph on each side makes one word pass.
        second->GetText().InsertTextAt(MQString("!"), MQRangeSpec(60), false, 0);
        first->GetText().InsertTextAt(MQString("?"), MQRangeSpec(60), false, 0);
        // The previous factory was given away, so each case installs its own, and each new window
        // starts its count of questions at 0.
        auto factory = std::make_unique<FailingFactory>();
        factory->cancelAfter = c.cancelAfter;
        MQDialogFactory::SetInstance(std::move(factory));
        MQCompareDocument compare(first.get(), second.get(), &output->GetText());
        EXPECT_FALSE(compare.Compare());
        EXPECT_EQ(Blocks(*first), 1);
        EXPECT_EQ(Blocks(*second), 1);
    }
}

// Checks the whole log, so an added, missing or reordered caption fails the test.
TEST_F(CompareTest, CaptionsOfTheProgressWindow)
{
    // "Same." is common and skipped by the word pass. In the other paragraph three elements are
    // common, which leaves four stretches: before "The ", between it and "sat", between "sat" and
    // ".", and after ".". Two sides for each make the eight captions, even though only the second
    // stretch holds any words.
    Compared({{"Action", "Same."}, {"Action", "The cat sat."}}, {{"Action", "Same."}, {"Action", "The dog sat."}});
    EXPECT_EQ(Captions(), "dialog0.range 0..0\n"
                          "dialog0.message {A432}\n"
                          "dialog0.message {A429}\n"
                          "dialog0.message \n"
                          // Each side of each of the four stretches around
                          // "The ", "sat" and ".".
                          "dialog0.message {A431}\n"
                          "dialog0.message {A431}\n"
                          "dialog0.message {A431}\n"
                          "dialog0.message {A431}\n"
                          "dialog0.message {A431}\n"
                          "dialog0.message {A431}\n"
                          "dialog0.message {A431}\n"
                          "dialog0.message {A431}\n"
                          "dialog0.deleted\n");
}

} // namespace
