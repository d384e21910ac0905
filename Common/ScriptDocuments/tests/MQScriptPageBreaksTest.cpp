// The page-break pass on real scripts: where the screenplay rules move the
// engine's page breaks, sentence splits, locked pages, and the pass's
// state through a layout of another text inside it.
#include "ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSPTextPageBreaks.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQScriptPageBreaks.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Layout/TeLayoutProcs.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Framework/MQUndoMgr.h"
#include "TelaText/Common/MQParagraphDesc.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// Aborts the program when a layout does not come back: the pass's split
// and take-back loop must end.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : mThread([this, limit] {
              std::unique_lock<std::mutex> lock(mMutex);
              if (!mDone.wait_for(lock, limit, [this] { return mStopped; })) {
                  std::fprintf(stderr, "the page-break pass did not finish\n");
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mStopped = true;
        }
        mDone.notify_one();
        mThread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mMutex;
    std::condition_variable mDone;
    bool mStopped = false;
    std::thread mThread;
};

struct LineAt {
    std::int32_t start;
    std::int32_t page;
};

class PageBreaksTest : public ScriptTextTest {
protected:
    // Pages of the given number of lines, 8.5 inches wide.
    void Paged(MQSPText& text, int lines)
    {
        text.SetPageRect(MQRect(0, 0, 612, lines * kLineHeight));
        TeDocInfo info{};
        TeGetDocInfo(text.GetEngineRef(), info);
        info.flags |= kTeInfoRepeatVertical;
        TeSetDocInfo(text.GetEngineRef(), info, true, 0);
    }
    static std::vector<LineAt> Lines(MQSPText& text)
    {
        const Watchdog watchdog(std::chrono::seconds(60));
        text.RelayoutAll(1 << 30);
        std::vector<LineAt> out;
        const TeMemRef record = text.GetEngineRef();
        const TeDocRecord& r = TeRecordOf(record);
        for (std::int32_t b = 0; b < TeBlockCount(r.text_blocks); ++b) {
            const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks, b);
            const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
            for (std::int32_t i = 0; i < TeBlockCount(block.lines) && lines[i].flags != kTeLineTerminator; ++i) {
                if ((lines[i].flags & kTeLineFirst) != 0)
                    out.push_back({block.start + lines[i].offset, static_cast<std::int32_t>(lines[i].area_index)});
            }
        }
        return out;
    }
    // "page:text of the line" for every line.
    std::string Dump(MQSPText& text)
    {
        std::string out;
        const std::vector<LineAt> lines = Lines(text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::int32_t end = i + 1 < lines.size() ? lines[i + 1].start : text.GetTextLength();
            std::string s;
            for (std::int32_t k = lines[i].start; k < end; ++k)
                s.push_back(text.CharAt(k) == '\r' ? '/' : static_cast<char>(text.CharAt(k)));
            out += std::to_string(lines[i].page) + ":" + s + "\n";
        }
        return out;
    }

    static constexpr int kLineHeight = 12;
};

// A paragraph's line: its index in the script and the line within it.
struct Where {
    std::size_t paragraph;
    std::size_t line;
};

const char* const kHeading = "INT. HOUSE - DAY";
const char* const kOneLine = "The door opens.";
const char* const kTwoLines =
    "Mara walks the length of the corridor counting the doors while the rain runs down the windows behind her.";
const char* const kSpeech =
    "I came back. You were gone and the lights were off. Nobody answered when I called out "
    "your name, so I sat down on the stairs. The house was cold. I found your coat on the floor "
    "and your keys on the table by the door, and somebody had left the tap running in the "
    "kitchen. I waited by the window until morning and then I went out to look for you in the "
    "rain and the wind.";
// Six lines in a Dialogue paragraph of these pages, in the element's font.
const char* const kSixLineSpeech =
    "I came back. You were gone and the lights were off. Nobody answered when I called. "
    "It was cold. I found your coat. I waited by the window until morning and then "
    "I went to look for you in the rain.";
const char* const kSpeechWithMister =
    "I came back. You were gone and the lights were off. Nobody answered when I called. "
    "It was cold. I found your coat. I waited with Mr. Jones by the window until "
    "morning and later I went out in the rain.";

// Three lines in a Parenthetical paragraph of these pages.
const char* const kThreeLineParenthetical =
    "(keys looks looks window keys morning kitchen cold away the window rain)";

// Scenes of one to three action paragraphs, a cue, now and then a
// parenthetical, and a speech, long every speechEvery-th scene.
std::vector<std::pair<std::string, std::string>> VariedScenes(int scenes, int speechEvery, bool transitions)
{
    std::vector<std::pair<std::string, std::string>> paragraphs;
    for (int scene = 0; scene < scenes; ++scene) {
        paragraphs.push_back({"Scene Heading", kHeading});
        for (int k = 0; k <= scene % 3; ++k)
            paragraphs.push_back({"Action", scene % 2 ? kTwoLines : kOneLine});
        paragraphs.push_back({"Character", "MARA"});
        if (scene % 4 == 1)
            paragraphs.push_back({"Parenthetical", "(quietly)"});
        paragraphs.push_back({"Dialogue", scene % speechEvery ? kOneLine : kSpeech});
        if (transitions)
            paragraphs.push_back({"Transition", "CUT TO:"});
    }
    return paragraphs;
}

class PageBreakCases : public PageBreaksTest {
protected:
    std::vector<std::int32_t> Starts(const std::vector<std::pair<std::string, std::string>>& paragraphs) const
    {
        std::vector<std::int32_t> starts;
        std::int32_t at = 0;
        for (const auto& p : paragraphs) {
            starts.push_back(at);
            at += static_cast<std::int32_t>(p.second.size()) + 1;
        }
        return starts;
    }
    // The offset where a paragraph's line starts; -1 when it has fewer.
    std::int32_t LineStart(const std::vector<LineAt>& lines, std::int32_t paragraphStart, std::size_t line) const
    {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].start == paragraphStart)
                return i + line < lines.size() ? lines[i + line].start : -1;
        }
        return -1;
    }
    // The starts of the paragraphs that open a line in the block.
    std::vector<std::int32_t> ParagraphStartsIn(const std::vector<LineAt>& lines, std::int32_t blockIndex)
    {
        const TeTextBlock& block =
            *TeBlockPtr<TeTextBlock>(TeRecordOf(Text().GetEngineRef()).text_blocks, blockIndex);
        std::vector<std::int32_t> starts;
        for (const LineAt& line : lines) {
            if (line.start >= block.start && line.start < block.end && Text().CharAt(line.start - 1) == '\r')
                starts.push_back(line.start);
        }
        return starts;
    }
    static std::int32_t FirstOfPage(const std::vector<LineAt>& lines, std::int32_t page)
    {
        for (const LineAt& line : lines) {
            if (line.page == page)
                return line.start;
        }
        return -1;
    }
    void Relayout()
    {
        const TeDocRecord& r = TeRecordOf(Text().GetEngineRef());
        for (std::int32_t b = 0; b < TeBlockCount(r.text_blocks); ++b)
            TeBlockPtr<TeTextBlock>(r.text_blocks, b)->flags |= kTeBlockTextChanged;
    }
    // Sixty scenes on pages of 23 lines, laid out: several blocks.
    void LongScript(int scenes = 60)
    {
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (int scene = 0; scene < scenes; ++scene) {
            paragraphs.insert(paragraphs.end(), {{"Scene Heading", kHeading}, {"Action", kTwoLines},
                                                 {"Character", "MARA"}, {"Dialogue", kSpeech},
                                                 {"Transition", "CUT TO:"}});
        }
        Script(paragraphs);
        Paged(Text(), 23);
        Relayout();
    }
    static void ExpectSameLines(const std::vector<LineAt>& a, const std::vector<LineAt>& b)
    {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(a[i].start, b[i].start);
            EXPECT_EQ(a[i].page, b[i].page);
        }
    }
    // Whether the paragraph's format starts a new page.
    bool StartsNewPage(std::int32_t paragraphStart)
    {
        const TeMemRef record = Text().GetEngineRef();
        const TeParInfo* par = TeGetParFormatAt(record, paragraphStart);
        const bool newPage = par != nullptr && (par->par_flags & 0x0004) != 0;
        TeUnlockBlock(TeRecordOf(record).par_records);
        return newPage;
    }
    // The lines and page count are those of the same paragraphs laid out
    // in a script of their own, which has no splits or rule breaks from
    // before; paragraphs that start a new page do there too.
    // How the page starts the rules chose compare with the fresh script's:
    // not at all, or all the same.
    enum class RuleBreaks { kIgnored, kAll };
    void ExpectAsAFreshScript(const std::vector<LineAt>& lines, std::int32_t pages, int pageLines,
                              RuleBreaks ruleBreaks = RuleBreaks::kIgnored)
    {
        std::vector<std::pair<std::string, std::string>> paragraphs;
        std::vector<std::int32_t> newPages;
        for (std::int32_t p = 0; p >= 0; p = Text().NextParagraphStart(p)) {
            if (StartsNewPage(p))
                newPages.push_back(p);
            const MQRange range = Text().ParagraphRangeAt(p);
            std::string content;
            for (std::int32_t k = range.start; k < range.end; ++k) {
                if (Text().CharAt(k) != '\r')
                    content.push_back(static_cast<char>(Text().CharAt(k)));
            }
            paragraphs.emplace_back(Text().FindElementAt(MQRangeSpec(p))->GetName(), content);
        }
        ASSERT_EQ(Text().GetTextLength(),
                  static_cast<std::int32_t>(Starts(paragraphs).back() + paragraphs.back().second.size()));
        MQScript other;
        FillScript(other, paragraphs);
        for (const std::int32_t p : newPages)
            other.GetText().SetParagraphDesc(MQParagraphDesc::MakeNewPage(true), MQRangeSpec(p));
        Paged(other.GetText(), pageLines);
        ExpectSameLines(lines, Lines(other.GetText()));
        EXPECT_EQ(pages, other.GetText().CountPages(true));
        const std::vector<std::int32_t>& chosen = Text().GetPageBreaks().GetRuleBreaks();
        const std::vector<std::int32_t>& fresh = other.GetText().GetPageBreaks().GetRuleBreaks();
        if (ruleBreaks == RuleBreaks::kAll) {
            EXPECT_EQ(ChosenOnlyByOne(chosen, fresh), "");
        }
    }
    // The page starts the rules chose in the text (+) or the fresh script
    // (-) only, each with the block it opens when it opens one.
    std::string ChosenOnlyByOne(const std::vector<std::int32_t>& chosen, const std::vector<std::int32_t>& fresh)
    {
        const TeDocRecord& r = TeRecordOf(Text().GetEngineRef());
        std::string out;
        const auto name = [&](char sign, std::int32_t x) {
            out += (out.empty() ? "" : " ") + (sign + std::to_string(x));
            for (std::int32_t b = 1; b < TeBlockCount(r.text_blocks); ++b) {
                if (TeBlockPtr<TeTextBlock>(r.text_blocks, b)->start == x)
                    out += " (opens block " + std::to_string(b) + ")";
            }
        };
        for (std::int32_t x : chosen) {
            if (!std::binary_search(fresh.begin(), fresh.end(), x))
                name('+', x);
        }
        for (std::int32_t x : fresh) {
            if (!std::binary_search(chosen.begin(), chosen.end(), x))
                name('-', x);
        }
        return out;
    }
    // The page breaks of the text's layout, each checked; empty paragraphs
    // end pages as they may when asked.
    int ExpectNoPageEndsWithAHeadingOrACueOrOpensWithATransition(bool emptyMayEnd)
    {
        const std::vector<LineAt> lines = Lines(Text());
        int breaks = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].page == lines[i - 1].page)
                continue;
            ++breaks;
            SCOPED_TRACE(lines[i].start);
            const std::int32_t last = Text().GetElementTypeAt(MQRangeSpec(lines[i - 1].start));
            const std::int32_t first = Text().GetElementTypeAt(MQRangeSpec(lines[i].start));
            if (!emptyMayEnd || Text().CharAt(lines[i - 1].start) != '\r') {
                EXPECT_NE(last, MQElement::kSceneHeadingType);
                EXPECT_NE(last, MQElement::kCharacterType);
            }
            EXPECT_NE(first, MQElement::kTransitionType);
        }
        return breaks;
    }
    // Keys that add or take lines, each pressed at a line's start.
    struct Key {
        const char* name;
        std::function<void(std::int32_t)> press;
    };
    std::vector<Key> KeysAtALine()
    {
        return {
            {"a character", [this](std::int32_t at) { Text().InsertText(MQString("x"), MQRangeSpec(at + 1)); }},
            {"a Return", [this](std::int32_t at) { Text().InsertText(MQString("\r"), MQRangeSpec(at + 1)); }},
            {"a Return at the line's start",
             [this](std::int32_t at) { Text().InsertText(MQString("\r"), MQRangeSpec(at)); }},
            {"a Backspace in a line", [this](std::int32_t at) { Text().DeleteRange(MQRangeSpec(at + 1, at + 2)); }},
            {"a Backspace joining paragraphs",
             [this](std::int32_t at) {
                 std::int32_t p = at;
                 while (p > 0 && Text().CharAt(p - 1) != '\r')
                     --p;
                 Text().DeleteRange(MQRangeSpec(p - 1, p));
             }},
            {"a Tab changing the element",
             [this](std::int32_t at) {
                 const bool action = Text().GetElementTypeAt(MQRangeSpec(at)) == MQElement::kActionType;
                 script->ApplyElement(*Element(action ? "Dialogue" : "Action"), MQRangeSpec(at), true, false);
             }},
        };
    }
    // Pages whose height makes the engine alone open page 1 at the line;
    // false when no height from 5 to 40 lines does.
    bool PagesOpeningAt(std::int32_t offset)
    {
        Text().GetPageBreaks().SetEnabled(false);
        for (int n = 5; n <= 40; ++n) {
            Paged(Text(), n);
            Relayout();
            if (FirstOfPage(Lines(Text()), 1) == offset) {
                Text().GetPageBreaks().SetEnabled(true);
                Relayout();
                return true;
            }
        }
        Text().GetPageBreaks().SetEnabled(true);
        return false;
    }
};

TEST_F(PageBreakCases, TheRulesMoveTheBreakOfTheEngine)
{
    using P = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        P paragraphs;
        Where natural;  // the engine's first line of page 1
        Where expected; // the pass's
    };
    const Case cases[] = {
        {"aHeadingAsTheLastLineMovesOver",
         P{{"Action", kTwoLines}, {"Action", kTwoLines}, {"Scene Heading", kHeading}, {"Action", kTwoLines}},
         {3, 0}, {2, 0}},
        {"aCueGoesOverWithTheHeadingBeforeIt",
         P{{"Action", kTwoLines}, {"Action", kTwoLines}, {"Scene Heading", kHeading}, {"Character", "MARA"},
           {"Dialogue", kOneLine}},
         {4, 0}, {2, 0}},
        {"aTwoLineActionSplitByTheBreakMovesWhole",
         P{{"Action", kTwoLines}, {"Action", kOneLine}, {"Action", kTwoLines}, {"Action", kOneLine}},
         {2, 1}, {2, 0}},
        {"aSixLineSpeechWithOneLineOverSendsTwo",
         P{{"Action", kTwoLines}, {"Character", "MARA"}, {"Dialogue", kSixLineSpeech}, {"Action", kOneLine}},
         {2, 5}, {2, 4}},
        {"aTransitionAtopAPagePullsTheSpeechAndItsCue",
         P{{"Action", kTwoLines}, {"Action", kTwoLines}, {"Character", "MARA"}, {"Dialogue", kOneLine},
           {"Transition", "CUT TO:"}, {"Scene Heading", kHeading}},
         {4, 0}, {2, 0}},
        // A cue and its parenthetical keep two lines of a longer speech
        // under them, else they go over with it.
        {"aCueAndAThreeLineParentheticalGoOverWithOneLineOfTheirSpeech",
         P{{"Action", kTwoLines}, {"Action", kTwoLines}, {"Character", "MARA"},
           {"Parenthetical", kThreeLineParenthetical}, {"Dialogue", kSpeech}, {"Action", kOneLine}},
         {4, 1}, {2, 0}},
        // A parenthetical never ends a page inside a speech, nor is it split.
        {"aBeatAsThePagesLastLineGoesOver",
         P{{"Action", kTwoLines}, {"Character", "MARA"}, {"Dialogue", kSixLineSpeech}, {"Parenthetical", "(beat)"},
           {"Dialogue", kSpeech}, {"Action", kOneLine}},
         {4, 0}, {3, 0}},
        {"aThreeLineParentheticalAcrossTheBreakGoesOverWhole",
         P{{"Action", kTwoLines}, {"Character", "MARA"}, {"Dialogue", kSixLineSpeech},
           {"Parenthetical", kThreeLineParenthetical}, {"Dialogue", kSpeech}, {"Action", kOneLine}},
         {3, 2}, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script = std::make_unique<MQScript>();
        Script(c.paragraphs);
        Text().GetTextData().SetBreakDialogueAndActionAtSentences(false);
        const std::vector<std::int32_t> starts = Starts(c.paragraphs);
        Text().GetPageBreaks().SetEnabled(false);
        Paged(Text(), 40);
        Relayout();
        const std::int32_t natural = LineStart(Lines(Text()), starts[c.natural.paragraph], c.natural.line);
        const std::int32_t expected = LineStart(Lines(Text()), starts[c.expected.paragraph], c.expected.line);
        ASSERT_GT(natural, 0);
        ASSERT_GT(expected, 0);
        ASSERT_TRUE(PagesOpeningAt(natural)) << Dump(Text());
        EXPECT_EQ(FirstOfPage(Lines(Text()), 1), expected) << Dump(Text());
        // The rules decide once: laying the text out again changes nothing.
        Relayout();
        EXPECT_EQ(FirstOfPage(Lines(Text()), 1), expected);
    }
}

TEST_F(PageBreakCases, LockedPageStartsAndNewPageParagraphsNeverMove)
{
    const std::vector<std::pair<std::string, std::string>> paragraphs = {
        {"Action", kTwoLines}, {"Action", kTwoLines}, {"Scene Heading", kHeading}, {"Action", kTwoLines}};
    const std::vector<std::int32_t> starts = Starts(paragraphs);
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "newPage");
        script = std::make_unique<MQScript>();
        Script(paragraphs);
        if (locked) {
            ASSERT_TRUE(PagesOpeningAt(starts[3]));
            // Locked where the engine broke: the heading stays behind.
            Text().GetPageBreaks().SetEnabled(false);
            Relayout();
            Lines(Text());
            Text().GetLockedPageMgr().AddLockedPage(0);
            Text().GetLockedPageMgr().AddLockedPage(starts[3]);
            Text().GetPageBreaks().SetEnabled(true);
        } else {
            MQParagraphDesc desc;
            desc.SetNewPage(true);
            Text().SetParagraphDesc(desc, MQRangeSpec(starts[3]));
            Paged(Text(), 40);
        }
        Relayout();
        const std::vector<LineAt> lines = Lines(Text());
        EXPECT_EQ(FirstOfPage(lines, 1), starts[3]) << Dump(Text());
    }
}

TEST_F(PageBreakCases, ASpeechBreaksAfterItsLastFullSentence)
{
    struct Case {
        const char* name;
        const char* speech;
        bool sentences;
        const char* opening; // the words page 1 starts with; null: the engine's line
    };
    const Case cases[] = {
        {"offMovesTheLine", kSixLineSpeech, false, nullptr},
        {"onSplitsAtTheSentence", kSixLineSpeech, true, "I waited"},
        {"neverAfterMister", kSpeechWithMister, true, "I waited"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script = std::make_unique<MQScript>();
        const std::vector<std::pair<std::string, std::string>> paragraphs = {
            {"Action", kTwoLines}, {"Character", "MARA"}, {"Dialogue", c.speech}, {"Action", kOneLine}};
        Script(paragraphs);
        Text().GetTextData().SetBreakDialogueAndActionAtSentences(c.sentences);
        const std::vector<std::int32_t> starts = Starts(paragraphs);
        Text().GetPageBreaks().SetEnabled(false);
        Paged(Text(), 40);
        Relayout();
        const std::int32_t last = LineStart(Lines(Text()), starts[2], 5);
        const std::int32_t fifth = LineStart(Lines(Text()), starts[2], 4);
        ASSERT_GT(last, 0) << Dump(Text());
        ASSERT_EQ(LineStart(Lines(Text()), starts[2], 6), starts[3]) << "a six-line speech\n" << Dump(Text());
        ASSERT_TRUE(PagesOpeningAt(last)) << Dump(Text());
        const std::int32_t expected =
            c.opening ? static_cast<std::int32_t>(Content().find(c.opening)) : fifth;
        ASSERT_GT(expected, starts[2]);
        // The page would end after "Mr.", which ends no sentence.
        if (c.speech == kSpeechWithMister) {
            ASSERT_LT(static_cast<std::int32_t>(Content().find("Mr. ")), fifth) << Dump(Text());
        }
        const std::vector<LineAt> lines = Lines(Text());
        EXPECT_EQ(FirstOfPage(lines, 1), expected) << Dump(Text());
        // The line before the split ends where the sentence does; the
        // pages keep their breaks through another layout.
        Relayout();
        EXPECT_EQ(FirstOfPage(Lines(Text()), 1), expected) << Dump(Text());
    }
}

// Lays another script out whenever the first one says it was paginated.
class NestedLayout : public MQObserver {
public:
    NestedLayout(MQSPText& watched, MQSPText& other) : mWatched(watched), mOther(other)
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQNotificationNames::kDocumentWasPaginated);
    }
    ~NestedLayout() override
    {
        MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQNotificationNames::kDocumentWasPaginated);
    }
    void Notify(const MQNotification& notification) override
    {
        if (notification.GetSubject() != static_cast<MQTextInterface*>(&mWatched) || mInside)
            return;
        mInside = true;
        const TeDocRecord& r = TeRecordOf(mOther.GetEngineRef());
        for (std::int32_t b = 0; b < TeBlockCount(r.text_blocks); ++b)
            TeBlockPtr<TeTextBlock>(r.text_blocks, b)->flags |= kTeBlockTextChanged;
        mOther.CountPages(true);
        ++mLayouts;
        mInside = false;
    }
    int mLayouts = 0;

private:
    MQSPText& mWatched;
    MQSPText& mOther;
    bool mInside = false;
};

TEST_F(PageBreakCases, APassSurvivesALayoutOfAnotherTextInsideIt)
{
    // A long script crosses blocks, so that the pass lays following blocks
    // out itself and hears of them while its window is half full.
    LongScript();
    const std::vector<LineAt> alone = Lines(Text());

    MQScript other;
    other.GetText().InsertText(MQString(std::string(kSpeech) + "\r" + kTwoLines), MQRangeSpec(0));
    Paged(other.GetText(), 5);
    Relayout();
    {
        NestedLayout nested(Text(), other.GetText());
        const std::vector<LineAt> withNested = Lines(Text());
        EXPECT_GT(nested.mLayouts, 0);
        ExpectSameLines(withNested, alone);
    }
}

TEST_F(PageBreakCases, AnEditRunsTheRulesOverTheBlocksItTouchesAndPaginatesAsAFreshLayout)
{
    LongScript();
    Lines(Text());
    ASSERT_GT(TeBlockCount(TeRecordOf(Text().GetEngineRef()).text_blocks), 3);
    struct Case {
        const char* name;
        const char* typed;
        bool touchedOnly; // the text's lines below keep their places
    };
    const Case cases[] = {{"aCharacter", "x", true}, {"aReturn", "\r", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t at = static_cast<std::int32_t>(Content().find("stairs", 5000));
        const std::int64_t before = Text().GetPageBreaks().GetPassCount();
        Text().InsertText(MQString(c.typed), MQRangeSpec(at));
        const std::vector<LineAt> edited = Lines(Text());
        if (c.touchedOnly) {
            EXPECT_EQ(Text().GetPageBreaks().GetPassCount() - before, 1);
        }
        Relayout();
        const std::vector<LineAt> fresh = Lines(Text());
        ExpectSameLines(edited, fresh);
    }
}

// A key whose paragraph lies inside a page, out of the lines the windows
// of its page's breaks read, leaves the rules nothing to decide again: they
// take no step. The break above reads its page's first two lines, the
// break below the page's last five (and a sentence end back from them).
// Nearer a break they look again. Either way the pages are a fresh
// layout's and a fresh script's.
TEST_F(PageBreakCases, AKeyFarFromEveryBreakTakesNoRuleStepsAndPaginatesAsAFreshLayout)
{
    // Scenes of differing lengths, so that paragraphs start at every line
    // of some page.
    Script(VariedScenes(80, 5, true));
    const auto reach = static_cast<std::size_t>(2 * MQBreakWindow::kSize);
    const auto opensParagraph = [&](std::int32_t start) { return Text().CharAt(start - 1) == '\r'; };
    using Find = std::function<std::int32_t(const std::vector<LineAt>&)>;
    // A line with two break windows of its page on either side, and the
    // last line of a page.
    const Find middle = [&](const std::vector<LineAt>& lines) {
        for (std::size_t i = reach; i + reach < lines.size(); ++i) {
            if (lines[i - reach].page == lines[i + reach].page && lines[i].start > 2000)
                return lines[i].start + 1;
        }
        return -1;
    };
    const Find pageEnd = [&](const std::vector<LineAt>& lines) {
        for (std::size_t i = reach; i + reach < lines.size(); ++i) {
            if (lines[i].page != lines[i + 1].page && lines[i].start > 2000)
                return lines[i].start + 1;
        }
        return -1;
    };
    // Inside the first line of a paragraph with from low to high lines of
    // its page above it and from fewer to more lines of the page after its
    // last line, in a page that is not the last.
    const auto placed = [&](std::size_t low, std::size_t high, std::size_t fewer, std::size_t more) -> Find {
        return [&, low, high, fewer, more](const std::vector<LineAt>& lines) {
            for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
                const std::int32_t page = lines[i].page;
                if (lines[i].start <= 2000 || !opensParagraph(lines[i].start))
                    continue;
                std::size_t above = 0;
                while (above < i && lines[i - above - 1].page == page)
                    ++above;
                std::size_t next = i + 1;
                while (next < lines.size() && !opensParagraph(lines[next].start))
                    ++next;
                std::size_t after = 0;
                while (next + after < lines.size() && lines[next + after].page == page)
                    ++after;
                if (next + after < lines.size() && lines[next - 1].page == page && above >= low && above <= high
                    && after >= fewer && after <= more)
                    return lines[i].start + 1;
            }
            return -1;
        };
    };
    const auto half = static_cast<std::size_t>(MQBreakWindow::kSize / 2);
    const std::size_t any = 1000;
    struct Case {
        const char* name;
        Find find;
        const char* typed;
        bool looks; // the rules take steps
    };
    const Case cases[] = {
        {"a character mid-page", middle, "x", false},
        {"a sentence end mid-page", middle, ". ", false},
        {"a character in a page's last line", pageEnd, "x", true},
        {"a sentence end in a page's last line", pageEnd, ". ", true},
        {"a character past the window of the break above", placed(half, half + 4, half, any), "x", false},
        {"a character in a page's first line", placed(0, 0, half, any), "x", true},
        {"a character in a page's second line", placed(1, 1, half, any), "x", true},
        {"a character two lines below a page's start", placed(2, 2, half, any), "x", false},
        {"a sentence end two lines below a page's start", placed(2, 2, half, any), ". ", false},
        {"a character four lines above a page's end", placed(2, any, half - 1, half - 1), "x", true},
        {"a character five lines above a page's end", placed(2, any, half, half), "x", false},
        {"a sentence end five lines above a page's end", placed(2, any, half, half), ". ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first page height from 90 lines down that has the place.
        std::int32_t at = -1;
        int pageLines = 90;
        std::vector<LineAt> lines;
        for (; pageLines >= 40 && at < 0; --pageLines) {
            Paged(Text(), pageLines);
            Relayout();
            lines = Lines(Text());
            at = c.find(lines);
        }
        ++pageLines;
        ASSERT_GE(at, 0);
        const MQScriptPageBreaks& breaks = Text().GetPageBreaks();
        const std::int64_t steps = breaks.GetStepCount();
        Text().InsertText(MQString(c.typed), MQRangeSpec(at));
        const std::vector<LineAt> edited = Lines(Text());
        // A key that gave its paragraph a line moved the lines below.
        const bool looked = breaks.GetStepCount() > steps;
        EXPECT_EQ(looked, c.looks || edited.size() != lines.size());
        ExpectAsAFreshScript(edited, Text().CountPages(true), pageLines,
                             looked ? RuleBreaks::kIgnored : RuleBreaks::kAll);
        Relayout();
        ExpectSameLines(edited, Lines(Text()));
        Text().DeleteRange(MQRangeSpec(at, at + static_cast<std::int32_t>(std::strlen(c.typed))));
    }
}

// Keys that add or take lines at the places where the rules decide most:
// after each, every line's start and page and the page count are those of
// the same paragraphs laid out in a script of their own, which has no
// splits or rule breaks from before.
TEST_F(PageBreakCases, KeysNearABreakPaginateAsAFreshLayout)
{
    const auto typeAt = [&](std::int32_t offset) { return Text().GetElementTypeAt(MQRangeSpec(offset)); };
    // Where a key goes: the first line past the script's first pages that
    // fits, in the layout as it is before the key.
    struct Place {
        const char* name;
        std::function<bool(const std::vector<LineAt>&, std::size_t)> fits;
    };
    const auto opens = [](const std::vector<LineAt>& l, std::size_t i) { return l[i].page != l[i - 1].page; };
    const Place places[] = {
        {"a page's last line", [&](const auto& l, std::size_t i) { return i + 1 < l.size() && opens(l, i + 1); }},
        {"a page's first line", [&](const auto& l, std::size_t i) { return opens(l, i); }},
        {"a speech split over a page",
         [&](const auto& l, std::size_t i) {
             return opens(l, i) && typeAt(l[i].start) == MQElement::kDialogueType
                    && typeAt(l[i - 1].start) == MQElement::kDialogueType
                    && Text().CharAt(l[i].start - 1) != '\r';
         }},
        {"a heading that opens a page",
         [&](const auto& l, std::size_t i) { return opens(l, i) && typeAt(l[i].start) == MQElement::kSceneHeadingType; }},
        {"a cue in a page's first five lines",
         [&](const auto& l, std::size_t i) {
             bool near = false;
             for (std::size_t k = 0; k < 5; ++k)
                 near = near || opens(l, i - k);
             return near && typeAt(l[i].start) == MQElement::kCharacterType;
         }},
    };
    const std::vector<Key> keys = KeysAtALine();
    int checked = 0;
    for (const Place& place : places) {
        script = std::make_unique<MQScript>();
        LongScript();
        for (const Key& key : keys) {
            const std::string name = std::string(place.name) + ", " + key.name;
            SCOPED_TRACE(name);
            std::int32_t at = -1;
            const std::vector<LineAt> lines = Lines(Text());
            for (std::size_t i = 40; i + 40 < lines.size() && at < 0; ++i) {
                if (lines[i].start > 3000 && place.fits(lines, i))
                    at = lines[i].start;
            }
            ASSERT_GE(at, 0);
            key.press(at);
            const std::vector<LineAt> edited = Lines(Text());
            const std::int32_t pages = Text().CountPages(true);
            ExpectAsAFreshScript(edited, pages, 23, RuleBreaks::kAll);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 30);
}

// Keys typed near page breaks, most of them leaving the lines below where
// they were: the rules look again at the breaks whose windows or sentences
// the edited paragraph reaches and stop at the first page past it, unless a
// split in it is decided again; the pages are those of a fresh script.
TEST_F(PageBreakCases, KeysNearABreakLookOnlyAtTheBreaksTheyReachAndPaginateAsAFreshLayout)
{
    const auto typeAt = [&](std::int32_t offset) { return Text().GetElementTypeAt(MQRangeSpec(offset)); };
    const auto opens = [](const std::vector<LineAt>& l, std::size_t i) { return l[i].page != l[i - 1].page; };
    const auto goesOn = [&](const std::vector<LineAt>& l, std::size_t i, std::int32_t type) {
        return typeAt(l[i].start) == type && Text().CharAt(l[i + 1].start - 1) != '\r';
    };
    struct Place {
        const char* name;
        std::function<bool(const std::vector<LineAt>&, std::size_t)> fits;
        int steps; // the most rule steps a key there takes; 0: not bounded (a split is decided again)
        bool varied = false; // in scenes of differing lengths, whose breaks the rules move
        bool closingAction = false; // with an action line closing each of those scenes
    };
    const Place places[] = {
        {"a speech's last line on its page",
         [&](const auto& l, std::size_t i) { return opens(l, i + 1) && goesOn(l, i, MQElement::kDialogueType); }, 0},
        {"a speech's line two above a break",
         [&](const auto& l, std::size_t i) {
             return opens(l, i + 2) && goesOn(l, i, MQElement::kDialogueType)
                    && goesOn(l, i + 1, MQElement::kDialogueType);
         },
         0},
        {"a speech's first line on its page",
         [&](const auto& l, std::size_t i) { return opens(l, i) && goesOn(l, i - 1, MQElement::kDialogueType); }, 0},
        {"a page's last line", [&](const auto& l, std::size_t i) { return opens(l, i + 1); }, 4},
        {"the last line above a page the rules opened",
         [&](const auto& l, std::size_t i) {
             const std::vector<std::int32_t>& chosen = Text().GetPageBreaks().GetRuleBreaks();
             return opens(l, i + 1) && Text().CharAt(l[i + 1].start - 1) == '\r'
                    && typeAt(l[i].start) != MQElement::kDialogueType
                    && std::binary_search(chosen.begin(), chosen.end(), l[i + 1].start);
         },
         3, true},
        {"an action last above a heading the rules opened a page with",
         [&](const auto& l, std::size_t i) {
             const std::vector<std::int32_t>& chosen = Text().GetPageBreaks().GetRuleBreaks();
             return opens(l, i + 1) && typeAt(l[i].start) == MQElement::kActionType
                    && typeAt(l[i + 1].start) == MQElement::kSceneHeadingType
                    && std::binary_search(chosen.begin(), chosen.end(), l[i + 1].start);
         },
         3, true, true},
        {"a page's first line", [&](const auto& l, std::size_t i) { return opens(l, i); }, 4},
        {"a page's third line", [&](const auto& l, std::size_t i) { return opens(l, i - 2); }, 4},
    };
    struct Key {
        const char* name;
        const char* typed; // after the line's first character; empty: that character deleted
    };
    // An element change (typed "\t", "\n" or "\v") lays the paragraph out again in another
    // element's margins: every break may be looked at.
    const Key keys[] = {{"a character", "x"},     {"a sentence end", ". "},          {"an abbreviation", " Mr. "},
                        {"a Backspace", ""},      {"a cue made of the paragraph", "\t"}, {"an action made of it", "\n"},
                        {"a heading made of it", "\v"}};
    for (const Place& place : places) {
        script = std::make_unique<MQScript>();
        if (place.varied) {
            std::vector<std::pair<std::string, std::string>> scenes;
            for (const auto& paragraph : VariedScenes(120, 5, false)) {
                if (place.closingAction && paragraph.first == "Scene Heading" && !scenes.empty())
                    scenes.push_back({"Action", kOneLine});
                scenes.push_back(paragraph);
            }
            Script(scenes);
            Paged(Text(), 23);
        } else {
            LongScript();
        }
        for (const Key& key : keys) {
            SCOPED_TRACE(std::string(place.name) + ", " + key.name);
            const std::vector<LineAt> lines = Lines(Text());
            std::int32_t at = -1;
            for (std::size_t i = 40; i + 40 < lines.size() && at < 0; ++i) {
                if (lines[i].start > 3000 && place.fits(lines, i))
                    at = lines[i].start + 1;
            }
            ASSERT_GE(at, 0);
            const std::int64_t steps = Text().GetPageBreaks().GetStepCount();
            const char* made = *key.typed == '\t'   ? "Character"
                               : *key.typed == '\n' ? "Action"
                               : *key.typed == '\v' ? "Scene Heading"
                                                    : nullptr;
            const bool element = made != nullptr;
            if (element)
                script->ApplyElement(*Element(made), MQRangeSpec(at), true, false);
            else if (*key.typed != 0)
                Text().InsertText(MQString(key.typed), MQRangeSpec(at));
            else
                Text().DeleteRange(MQRangeSpec(at, at + 1));
            const std::vector<LineAt> edited = Lines(Text());
            if (place.steps > 0 && !element) {
                EXPECT_LE(Text().GetPageBreaks().GetStepCount() - steps, place.steps);
            }
            ExpectAsAFreshScript(edited, Text().CountPages(true), 23, RuleBreaks::kAll);
        }
    }
}

// An element change at or near a page break lays its paragraph out in the
// new element's margins and under the new element's rules: a speech split
// after a sentence that becomes action, a cue the rules sent on with its
// speech that becomes action, an action split over a page that becomes
// speech. The pages, the sentence splits and the page starts the rules
// chose are those of a fresh script.
TEST_F(PageBreakCases, ElementChangesAtAndAroundABreakPaginateAsAFreshLayout)
{
    const auto typeAt = [&](std::int32_t offset) { return Text().GetElementTypeAt(MQRangeSpec(offset)); };
    const auto opens = [](const std::vector<LineAt>& l, std::size_t i) { return l[i].page != l[i - 1].page; };
    const auto chosen = [&](std::int32_t offset) {
        const std::vector<std::int32_t>& starts = Text().GetPageBreaks().GetRuleBreaks();
        return std::binary_search(starts.begin(), starts.end(), offset);
    };
    const auto split = [&](std::int32_t offset) {
        const std::vector<std::int32_t>& splits = Text().GetPageBreaks().GetSentenceSplits();
        return std::find(splits.begin(), splits.end(), offset) != splits.end();
    };
    const auto midParagraph = [&](std::int32_t offset) { return Text().CharAt(offset - 1) != '\r'; };
    struct Place {
        const char* name;
        // Whether the page opening at line i of the layout is one.
        std::function<bool(const std::vector<LineAt>&, std::size_t)> fits;
    };
    const Place places[] = {
        {"a speech split after a sentence",
         [&](const auto& l, std::size_t i) {
             return opens(l, i) && typeAt(l[i].start) == MQElement::kDialogueType && split(l[i].start);
         }},
        {"a speech split over a page",
         [&](const auto& l, std::size_t i) {
             return opens(l, i) && typeAt(l[i].start) == MQElement::kDialogueType && midParagraph(l[i].start);
         }},
        {"an action split over a page",
         [&](const auto& l, std::size_t i) {
             return opens(l, i) && typeAt(l[i].start) == MQElement::kActionType && midParagraph(l[i].start);
         }},
        {"a cue the rules sent on with its speech",
         [&](const auto& l, std::size_t i) {
             return opens(l, i) && typeAt(l[i].start) == MQElement::kCharacterType && chosen(l[i].start);
         }},
        {"a heading the rules sent to the next page",
         [&](const auto& l, std::size_t i) {
             return opens(l, i) && typeAt(l[i].start) == MQElement::kSceneHeadingType && chosen(l[i].start);
         }},
        {"a parenthetical in a speech in a page's first two lines",
         [&](const auto& l, std::size_t i) {
             return (opens(l, i) || opens(l, i - 1)) && typeAt(l[i].start) == MQElement::kParentheticalType;
         }},
        // A parenthetical never ends a page inside a speech, nor does it
        // keep one line of dialogue alone under it: the speech's end.
        {"a parenthetical in a speech in a page's last three lines",
         [&](const auto& l, std::size_t i) {
             return (opens(l, i + 1) || opens(l, i + 2) || opens(l, i + 3))
                    && typeAt(l[i].start) == MQElement::kParentheticalType;
         }},
        // Two lines of dialogue at least stay under a cue and its
        // parenthetical, so fewer splits fall two lines in.
        {"a speech split after a sentence two to four of its lines into it",
         [&](const auto& l, std::size_t i) {
             bool near = false;
             for (std::size_t into = 2; into <= 4 && !near; ++into)
                 near = Text().CharAt(l[i - into].start - 1) == '\r';
             return opens(l, i) && typeAt(l[i].start) == MQElement::kDialogueType && split(l[i].start) && near;
         }},
    };
    struct Case {
        std::size_t place;
        int paragraph; // from the one holding the page's first line: -1 the one before, 1 the one after
        const char* element;
        int occurrence = 0; // of the place, past the script's first pages
    };
    const Case cases[] = {
        {0, 0, "Action"},        {0, 0, "Parenthetical"}, {0, 0, "General"},       {0, -1, "Action"},
        {0, 1, "Dialogue"},      {1, 0, "Action"},        {1, 0, "Parenthetical"}, {1, -1, "Action"},
        {1, 1, "Dialogue"},      {2, 0, "Dialogue"},      {2, 0, "Character"},     {2, 0, "Parenthetical"},
        {2, -1, "Character"},    {2, 1, "Dialogue"},      {3, 0, "Action"},        {3, 1, "Action"},
        {3, -1, "Character"},    {3, -1, "Scene Heading"}, {4, 0, "Action"},       {4, -1, "Scene Heading"},
        {4, 1, "Character"},     {5, 0, "Dialogue"},      {5, 0, "Action"},        {5, -1, "Action"},
        {5, 1, "Action"},        {6, 0, "Dialogue"},      {6, 0, "Action"},        {6, 1, "Action"},
        {6, -1, "Parenthetical"}, {7, 0, "Action"},       {7, 0, "Parenthetical"}, {7, -1, "Action"},
        {7, 0, "Action", 1},     {7, 0, "Action", 2},
    };
    // Scenes of differing lengths with a long action every seventh; for
    // the parentheticals' places, one inside every third long speech too.
    std::vector<std::pair<std::string, std::string>> scenes;
    std::vector<std::pair<std::string, std::string>> interrupted;
    int actions = 0;
    int speeches = 0;
    for (auto paragraph : VariedScenes(120, 5, true)) {
        if (paragraph.first == "Action" && actions++ % 7 == 3)
            paragraph.second = kSpeech;
        scenes.push_back(paragraph);
        interrupted.push_back(paragraph);
        if (paragraph.first == "Dialogue" && paragraph.second == kSpeech && speeches++ % 3 == 1)
            interrupted.insert(interrupted.end(), {{"Parenthetical", "(beat)"}, {"Dialogue", kTwoLines}});
    }
    for (const Case& c : cases) {
        const Place& place = places[c.place];
        SCOPED_TRACE(std::string(place.name) + " (" + std::to_string(c.occurrence) + "), paragraph "
                     + std::to_string(c.paragraph) + " made " + c.element);
        script = std::make_unique<MQScript>();
        Script(c.place == 5 || c.place == 6 ? interrupted : scenes);
        Paged(Text(), 23);
        const std::vector<LineAt> lines = Lines(Text());
        std::int32_t at = -1;
        int seen = 0;
        for (std::size_t i = 40; i + 40 < lines.size() && at < 0; ++i) {
            if (lines[i].start > 3000 && place.fits(lines, i) && seen++ == c.occurrence)
                at = Text().ParagraphRangeAt(lines[i].start).start;
        }
        ASSERT_GE(at, 0);
        if (c.paragraph < 0)
            at = Text().ParagraphRangeAt(at - 1).start;
        else if (c.paragraph > 0)
            at = Text().NextParagraphStart(at);
        ASSERT_GE(at, 0);
        script->ApplyElement(*Element(c.element), MQRangeSpec(at), true, false);
        ExpectAsAFreshScript(Lines(Text()), Text().CountPages(true), 23, RuleBreaks::kAll);
    }
}

// Random edits near page breaks, element changes among them, one after the
// other in one script: after each, the lines and pages are those of a
// fresh script.
TEST_F(PageBreakCases, RandomEditsWithElementChangesPaginateAsAFreshLayout)
{
    for (const std::uint64_t seed : {0x5eedull, 0x1234ull, 0xbeefull}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        script = std::make_unique<MQScript>();
        std::uint64_t state = seed;
        const auto below = [&](std::size_t n) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<std::size_t>((state >> 33) % n);
        };
        std::vector<std::pair<std::string, std::string>> scenes;
        int actions = 0;
        for (auto paragraph : VariedScenes(120, 5, true)) {
            if (paragraph.first == "Action" && actions++ % 7 == 3)
                paragraph.second = kSpeech;
            scenes.push_back(paragraph);
        }
        Script(scenes);
        Paged(Text(), 23);
        const char* const elements[] = {"Action",        "Dialogue",  "Character", "Parenthetical",
                                        "Scene Heading", "Transition"};
        for (int step = 0; step < 30 && !HasFailure(); ++step) {
            const std::vector<LineAt> lines = Lines(Text());
            std::vector<std::size_t> breaks;
            for (std::size_t i = 40; i + 40 < lines.size(); ++i) {
                if (lines[i].page != lines[i - 1].page)
                    breaks.push_back(i);
            }
            ASSERT_FALSE(breaks.empty());
            const std::size_t line = breaks[below(breaks.size())] + below(7) - 3;
            const std::int32_t at = lines[line].start;
            const std::size_t kind = below(6);
            const char* element = elements[below(6)];
            SCOPED_TRACE("step " + std::to_string(step) + ": edit " + std::to_string(kind) + " at " + std::to_string(at)
                         + (kind < 2 ? std::string(", made ") + element : std::string()));
            if (kind < 2)
                script->ApplyElement(*Element(element), MQRangeSpec(at), true, false);
            else if (kind == 2)
                Text().InsertText(MQString("x"), MQRangeSpec(at + 1));
            else if (kind == 3)
                Text().InsertText(MQString(". "), MQRangeSpec(at + 1));
            else if (kind == 4)
                Text().InsertText(MQString("\r"), MQRangeSpec(at + 1));
            else
                Text().DeleteRange(MQRangeSpec(at, at + 1));
            ExpectAsAFreshScript(Lines(Text()), Text().CountPages(true), 23);
        }
    }
}

// Two long sentences typed into the transition after a speech split over a
// page, key by key and at once, in scripts of scenes of differing lengths:
// every page below moves, and the pages are a fresh script's. The pass read
// the next block's lines before the build had moved them, split no speech
// at a break the next block's pass moved back into the block before, and
// kept a split decided on lines that a split left mid-page had broken.
TEST_F(PageBreakCases, SentencesTypedIntoATransitionAfterASplitSpeechPaginateAsAFreshLayout)
{
    const std::string typed = " He turns from the window and walks out into the rain without a word to anyone."
                              " The door swings shut behind him and the lights of the house go out one by one.";
    struct Case {
        const char* name;
        int speechEvery; // of the scenes
        bool keyByKey;
        int first; // of the transitions after a split speech, counted from the script's start
        int places; // from the first on, one script each
    };
    const Case cases[] = {
        {"a long speech every second scene, at once", 2, false, 0, 2},
        {"every third scene, at once", 3, false, 9, 1},
        {"every fourth scene, key by key", 4, true, 7, 1},
        {"every fifth scene, at once", 5, false, 0, 2},
    };
    for (const Case& c : cases) {
        for (int place = c.first; place < c.first + c.places; ++place) {
            SCOPED_TRACE(std::string(c.name) + ", transition " + std::to_string(place));
            script = std::make_unique<MQScript>();
            Script(VariedScenes(120, c.speechEvery, true));
            Paged(Text(), 23);
            const std::vector<LineAt> lines = Lines(Text());
            std::int32_t at = -1;
            int seen = 0;
            for (std::size_t i = 1; i < lines.size() && at < 0; ++i) {
                const std::int32_t start = lines[i].start;
                if (lines[i].page == lines[i - 1].page || Text().CharAt(start - 1) == '\r'
                    || Text().GetElementTypeAt(MQRangeSpec(start)) != MQElement::kDialogueType)
                    continue;
                const std::int32_t transition = Text().NextParagraphStart(start);
                ASSERT_EQ(Text().GetElementTypeAt(MQRangeSpec(transition)), MQElement::kTransitionType);
                if (seen++ == place)
                    at = Text().ParagraphRangeAt(transition).end - 1;
            }
            ASSERT_GE(at, 0);
            if (c.keyByKey) {
                for (std::size_t k = 0; k < typed.size(); ++k) {
                    Text().InsertText(MQString(typed.substr(k, 1)), MQRangeSpec(at + static_cast<std::int32_t>(k)));
                    Lines(Text());
                }
            } else {
                Text().InsertText(MQString(typed), MQRangeSpec(at));
            }
            ExpectAsAFreshScript(Lines(Text()), Text().CountPages(true), 23, RuleBreaks::kAll);
        }
    }
}

// A paragraph of several lines that starts a new page a few lines into a
// page leaves a short page before it. A key in its second line built the
// line before it again (a line before a new page sends the next one on),
// found that line ending as it did and kept the old lines after it, the
// edited one among them. Keys there and on the page after give the pages of
// a fresh script.
TEST_F(PageBreakCases, KeysBelowANewPageParagraphAfterAShortPagePaginateAsAFreshLayout)
{
    struct Place {
        const char* name;
        // The line a key goes in, from the new-page paragraph's first line.
        std::function<std::size_t(const std::vector<LineAt>&, std::size_t)> line;
    };
    const Place places[] = {
        {"the new-page paragraph's second line", [](const auto&, std::size_t i) { return i + 1; }},
        {"the first line of the page after",
         [](const auto& l, std::size_t i) {
             std::size_t k = i + 1;
             while (k + 1 < l.size() && l[k].page == l[i].page)
                 ++k;
             return k;
         }},
    };
    for (const std::size_t shortPage : {std::size_t{2}, std::size_t{3}, std::size_t{4}}) {
        for (const Place& place : places) {
            for (const Key& key : KeysAtALine()) {
                SCOPED_TRACE(std::to_string(shortPage) + "-line page, " + place.name + ", " + key.name);
                script = std::make_unique<MQScript>();
                Script(VariedScenes(40, 3, true));
                Paged(Text(), 23);
                // A paragraph of more than one line opening the line
                // shortPage lines into its page.
                std::vector<LineAt> lines = Lines(Text());
                std::int32_t paragraph = -1;
                for (std::size_t i = 40; i + 40 < lines.size() && paragraph < 0; ++i) {
                    const std::int32_t start = lines[i].start;
                    if (start > 3000 && Text().CharAt(start - 1) == '\r' && Text().CharAt(lines[i + 1].start - 1) != '\r'
                        && lines[i - shortPage].page == lines[i].page && lines[i - shortPage - 1].page != lines[i].page)
                        paragraph = start;
                }
                ASSERT_GE(paragraph, 0);
                Text().SetParagraphDesc(MQParagraphDesc::MakeNewPage(true), MQRangeSpec(paragraph));
                ASSERT_TRUE(StartsNewPage(paragraph));
                lines = Lines(Text());
                std::size_t i = 0;
                while (i < lines.size() && lines[i].start != paragraph)
                    ++i;
                ASSERT_LT(i + 1, lines.size());
                ASSERT_NE(lines[i].page, lines[i - 1].page);
                std::size_t above = 0;
                while (above < i && lines[i - above - 1].page == lines[i - 1].page)
                    ++above;
                ASSERT_EQ(above, shortPage);
                key.press(lines[place.line(lines, i)].start);
                const std::vector<LineAt> edited = Lines(Text());
                ExpectAsAFreshScript(edited, Text().CountPages(true), 23);
            }
        }
    }
}

// A page start the rules forced stayed decided while it opened a page, also
// when a key in its window took the rule's reason away, where a fresh
// layout breaks the page later: the rules only move breaks earlier. Returns
// and joining Backspaces near a page start the rules forced, below a
// new-page paragraph after a short page, give the pages of a fresh script.
TEST_F(PageBreakCases, KeysNearAPageStartTheRulesForcedPaginateAsAFreshLayout)
{
    struct Case {
        std::size_t shortPage; // lines on the page before the new-page paragraph
        int occurrence;        // of such paragraphs past the script's first pages
        int line;              // the key's, counted from the paragraph's first line
        std::size_t key;       // in KeysAtALine
    };
    const Case cases[] = {
        {1, 0, 14, 4}, {5, 0, 18, 4}, {5, 1, 26, 1}, {5, 1, 26, 2}, {5, 1, 27, 1}, {5, 1, 27, 2},
    };
    const std::vector<Key> keys = KeysAtALine();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shortPage) + "-line page, paragraph " + std::to_string(c.occurrence) + ", line "
                     + std::to_string(c.line) + ", " + keys[c.key].name);
        script = std::make_unique<MQScript>();
        Script(VariedScenes(120, 5, true));
        Paged(Text(), 23);
        std::vector<LineAt> lines = Lines(Text());
        std::int32_t paragraph = -1;
        int seen = 0;
        for (std::size_t i = 40; i + 40 < lines.size() && paragraph < 0; ++i) {
            const std::int32_t start = lines[i].start;
            if (start > 3000 && Text().CharAt(start - 1) == '\r' && Text().CharAt(lines[i + 1].start - 1) != '\r'
                && lines[i - c.shortPage].page == lines[i].page && lines[i - c.shortPage - 1].page != lines[i].page
                && seen++ == c.occurrence)
                paragraph = start;
        }
        ASSERT_GE(paragraph, 0);
        Text().SetParagraphDesc(MQParagraphDesc::MakeNewPage(true), MQRangeSpec(paragraph));
        lines = Lines(Text());
        std::size_t i = 0;
        while (i < lines.size() && lines[i].start != paragraph)
            ++i;
        const std::size_t at = i + static_cast<std::size_t>(c.line);
        ASSERT_LT(at + 1, lines.size());
        // A page start the rules forced lies within a window of the key.
        const std::vector<std::int32_t>& chosen = Text().GetPageBreaks().GetRuleBreaks();
        const auto half = static_cast<std::size_t>(MQBreakWindow::kSize / 2);
        bool near = false;
        for (std::size_t k = at - half; k <= at + half && k < lines.size(); ++k)
            near = near || std::binary_search(chosen.begin(), chosen.end(), lines[k].start);
        EXPECT_TRUE(near);
        keys[c.key].press(lines[at].start);
        const std::vector<LineAt> edited = Lines(Text());
        ExpectAsAFreshScript(edited, Text().CountPages(true), 23, RuleBreaks::kAll);
    }
}

// Keys that move the lines below them, on the last pages of the text's last
// block: the rules look at no break above the page before the edited
// paragraph's, and the pages are those of a fresh script.
TEST_F(PageBreakCases, KeysThatMoveTheLinesBelowLookAtNoBreakAboveThem)
{
    struct Key {
        const char* name;
        std::function<void(std::int32_t)> press; // at a paragraph's start
        bool bounded; // an element change lays the block out whole: every break is looked at
    };
    const Key keys[] = {
        {"a Return", [&](std::int32_t at) { Text().InsertText(MQString("\r"), MQRangeSpec(at + 1)); }, true},
        {"a Backspace joining paragraphs", [&](std::int32_t at) { Text().DeleteRange(MQRangeSpec(at - 1, at)); }, true},
        {"a Tab changing the element",
         [&](std::int32_t at) {
             const bool action = Text().GetElementTypeAt(MQRangeSpec(at)) == MQElement::kActionType;
             script->ApplyElement(*Element(action ? "Dialogue" : "Action"), MQRangeSpec(at), true, false);
         },
         false},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        script = std::make_unique<MQScript>();
        LongScript();
        const std::vector<LineAt> lines = Lines(Text());
        const TeDocRecord& record = TeRecordOf(Text().GetEngineRef());
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(record.text_blocks, TeBlockCount(record.text_blocks) - 1);
        // The last paragraph start two pages above the block's last page.
        std::size_t last = 0;
        for (std::size_t i = 0; i < lines.size() && lines[i].start < block.end; ++i)
            last = i;
        std::size_t at = last;
        while (at > 0 && (lines[at].page > lines[last].page - 2 || Text().CharAt(lines[at].start - 1) != '\r'))
            --at;
        ASSERT_GT(lines[at].start, block.start);
        // The breaks from the page before the key's on, and those above them in the block.
        int below = 0;
        int above = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].page == lines[i - 1].page)
                continue;
            if (lines[i].page >= lines[at].page - 1)
                ++below;
            else if (lines[i].start > block.start)
                ++above;
        }
        ASSERT_GT(above, 6);
        const std::int64_t steps = Text().GetPageBreaks().GetStepCount();
        key.press(lines[at].start);
        const std::vector<LineAt> edited = Lines(Text());
        if (key.bounded) {
            EXPECT_LE(Text().GetPageBreaks().GetStepCount() - steps, below + 4);
        }
        ExpectAsAFreshScript(edited, Text().CountPages(true), 23, RuleBreaks::kAll);
    }
}

// A key that pushes lines into the next block moves the lines of every
// block below; where the page rules bring them back to where they were,
// the blocks after the first one whose block before ends in the lines it
// was placed after keep their lines, and their rules are not asked again.
// Either way the pages are those of the script laid out from scratch.
TEST_F(PageBreakCases, BlocksBelowAKeyKeepTheirLinesOnceThePagesComeBack)
{
    // Scenes of differing lengths, as a script's are.
    Script(VariedScenes(400, 5, false));
    Paged(Text(), 23);
    Relayout();
    const std::int32_t blocks = TeBlockCount(TeRecordOf(Text().GetEngineRef()).text_blocks);
    ASSERT_GT(blocks, 6);
    struct Case {
        const char* name;
        const char* typed;
        int fromEnd; // the paragraph the key opens, counted back from the second block's end
        int passes;  // the most blocks the page rules look at; 0: every block below
        int fromStart = 0; // when above 0: the paragraph counted from the block's start instead
        bool joins = false; // a Backspace at the paragraph's start instead of typing
    };
    const Case cases[] = {
        // The pages never come back: every block below is laid out again.
        {"a Return in the block's last paragraph", "\r", 1, 0},
        {"a Return on the block's last page", "\r", 6, 2},
        {"a character on the block's last page", "x", 6, 2},
        // The pages come back in the third block: the blocks below stay.
        {"a Return a page above the block's end", "\r", 30, 3},
        {"two Returns at once in the block's tenth paragraph", "\r\r", 0, 0, 10},
        {"a Backspace joining the block's tenth paragraph to the one above", "", 0, 0, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LineAt> lines = Lines(Text());
        const std::vector<std::int32_t> starts = ParagraphStartsIn(lines, 1);
        ASSERT_GT(starts.size(), static_cast<std::size_t>(std::max(c.fromEnd, c.fromStart)));
        const std::int32_t at = c.fromStart > 0 ? starts[static_cast<std::size_t>(c.fromStart - 1)]
                                                : starts[starts.size() - static_cast<std::size_t>(c.fromEnd)];
        const std::int64_t passes = Text().GetPageBreaks().GetPassCount();
        if (c.joins)
            Text().DeleteRange(MQRangeSpec(at - 1, at));
        else
            Text().InsertText(MQString(c.typed), MQRangeSpec(at));
        const std::vector<LineAt> edited = Lines(Text());
        EXPECT_LE(Text().GetPageBreaks().GetPassCount() - passes, c.passes > 0 ? c.passes : blocks);
        ExpectAsAFreshScript(edited, Text().CountPages(true), 23);
    }
}

// Keys on the last page of a block push its lines into the next block,
// whose page breaks the rules moved. Once a page there opens where it did,
// the lines after it stay, with the page starts the rules forced among
// them: the rules force no page start again that opens where it did, but
// at most the edited block's own last one, and the pages and the page
// starts the rules chose are those of a fresh script.
TEST_F(PageBreakCases, ThePageStartsTheRulesForcedBelowAKeyStayOnceThePagesComeBack)
{
    Script(VariedScenes(400, 5, false));
    Paged(Text(), 23);
    Relayout();
    struct Case {
        const char* name;
        const char* typed; // at the paragraph's start; empty: a Backspace joining it to the one before
        int fromEnd;       // the paragraph, counted back from the second block's end
    };
    const Case cases[] = {
        {"a Return in the block's last paragraph", "\r", 1},
        {"a Return in the block's third paragraph from its end", "\r", 3},
        {"a Return in the block's sixth paragraph from its end", "\r", 6},
        {"two Returns in the block's fourth paragraph from its end", "\r\r", 4},
        {"a Backspace joining the block's fifth paragraph from its end", "", 5},
    };
    std::int64_t forcedByAll = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LineAt> lines = Lines(Text());
        const std::vector<std::int32_t> starts = ParagraphStartsIn(lines, 1);
        ASSERT_GT(starts.size(), static_cast<std::size_t>(c.fromEnd));
        const std::int32_t at = starts[starts.size() - static_cast<std::size_t>(c.fromEnd)];
        const auto delta = static_cast<std::int32_t>(*c.typed != 0 ? std::strlen(c.typed) : -1);
        // The page starts as they stand, where the key moves their text.
        std::vector<LineAt> opened;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].page != lines[i - 1].page)
                opened.push_back({lines[i].start >= at ? lines[i].start + delta : lines[i].start, lines[i].page});
        }
        const std::int64_t forced = Text().GetPageBreaks().GetForcedCount();
        if (delta < 0)
            Text().DeleteRange(MQRangeSpec(at - 1, at));
        else
            Text().InsertText(MQString(c.typed), MQRangeSpec(at));
        const std::vector<LineAt> edited = Lines(Text());
        int moved = 0;
        for (std::size_t i = 1; i < edited.size(); ++i) {
            const LineAt& line = edited[i];
            if (line.page != edited[i - 1].page
                && std::none_of(opened.begin(), opened.end(),
                                [&](const LineAt& o) { return o.start == line.start && o.page == line.page; }))
                ++moved;
        }
        EXPECT_LE(Text().GetPageBreaks().GetForcedCount() - forced, moved + 1);
        forcedByAll += Text().GetPageBreaks().GetForcedCount() - forced;
        ExpectAsAFreshScript(edited, Text().CountPages(true), 23, RuleBreaks::kAll);
    }
    // The keys make the rules move breaks.
    EXPECT_GT(forcedByAll, 0);
}

// Keys in the last lines of a block, whose push of a line reaches the next
// block, and in its first lines: on pages of a height that makes the rules
// open many pages in the next block, and on pages one of which ends exactly
// at the block's end. The pages are those of a fresh script, and so are the
// page starts the rules chose.
TEST_F(PageBreakCases, KeysAtABlocksEndPaginateAsAFreshLayout)
{
    const std::vector<std::pair<std::string, std::string>> scenes = VariedScenes(400, 5, false);
    const auto blockStart = [&](std::int32_t blockIndex) {
        return TeBlockPtr<TeTextBlock>(TeRecordOf(Text().GetEngineRef()).text_blocks, blockIndex)->start;
    };
    const auto lineIndexAt = [](const std::vector<LineAt>& lines, std::int32_t offset) {
        std::size_t i = 0;
        while (i + 1 < lines.size() && lines[i + 1].start <= offset)
            ++i;
        return i;
    };
    struct Key {
        const char* name;
        int line; // the line the key goes into, counted from the second block's first (0) back (-1, -2, ...)
        std::function<void(std::int32_t)> press; // given the line's start
    };
    const Key keys[] = {
        {"a Return in the block's last line", -1,
         [this](std::int32_t at) { Text().InsertText(MQString("\r"), MQRangeSpec(at + 1)); }},
        {"a Return in the block's third line from its end", -3,
         [this](std::int32_t at) { Text().InsertText(MQString("\r"), MQRangeSpec(at + 1)); }},
        {"a character in the block's last line", -1,
         [this](std::int32_t at) { Text().InsertText(MQString("x"), MQRangeSpec(at + 1)); }},
        {"a Backspace in the block's second line from its end", -2,
         [this](std::int32_t at) { Text().DeleteRange(MQRangeSpec(at + 1, at + 2)); }},
        {"a Backspace joining the block's last line's paragraph to the one before", -1,
         [this](std::int32_t at) {
             std::int32_t p = at;
             while (p > 0 && Text().CharAt(p - 1) != '\r')
                 --p;
             Text().DeleteRange(MQRangeSpec(p - 1, p));
         }},
        {"a Tab changing the element of the block's last line", -1,
         [this](std::int32_t at) {
             const bool action = Text().GetElementTypeAt(MQRangeSpec(at)) == MQElement::kActionType;
             script->ApplyElement(*Element(action ? "Dialogue" : "Action"), MQRangeSpec(at), true, false);
         }},
        {"a Tab changing the element of the next block's first line", 0,
         [this](std::int32_t at) {
             const bool action = Text().GetElementTypeAt(MQRangeSpec(at)) == MQElement::kActionType;
             script->ApplyElement(*Element(action ? "Dialogue" : "Action"), MQRangeSpec(at), true, false);
         }},
        {"a Return in the next block's first line", 0,
         [this](std::int32_t at) { Text().InsertText(MQString("\r"), MQRangeSpec(at + 1)); }},
    };
    // The page heights: 23 lines, and the first from 18 on whose pages
    // break exactly at the second block's end.
    int endingHeight = -1;
    script = std::make_unique<MQScript>();
    Script(scenes);
    for (int height = 18; height <= 40 && endingHeight < 0; ++height) {
        Paged(Text(), height);
        Relayout();
        const std::vector<LineAt> lines = Lines(Text());
        const std::size_t i = lineIndexAt(lines, blockStart(2));
        if (lines[i].start == blockStart(2) && lines[i].page != lines[i - 1].page)
            endingHeight = height;
    }
    ASSERT_GT(endingHeight, 0);
    int checked = 0;
    for (const int height : {23, endingHeight}) {
        for (const Key& key : keys) {
            SCOPED_TRACE(std::to_string(height) + " lines a page, " + key.name);
            script = std::make_unique<MQScript>();
            Script(scenes);
            Paged(Text(), height);
            Relayout();
            const std::vector<LineAt> lines = Lines(Text());
            const auto i = static_cast<std::ptrdiff_t>(lineIndexAt(lines, blockStart(2))) + key.line;
            ASSERT_GT(i, 0);
            key.press(lines[static_cast<std::size_t>(i)].start);
            const std::vector<LineAt> edited = Lines(Text());
            ExpectAsAFreshScript(edited, Text().CountPages(true), height, RuleBreaks::kAll);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 16);
}

// Edits one after the other in the last paragraphs of a block and the
// first of the next, where the rules moved the break that opens the next
// block onto its first line: once an edit above fills the page before, the
// engine itself opens the page there. The block's first line, placed again,
// is not a page start the rules chose: after every edit the pages and the
// page starts the rules chose are those of a fresh script.
TEST_F(PageBreakCases, EditsAroundABreakThatOpensABlockChooseThePageStartsOfAFreshLayout)
{
    enum Kind { kReturn, kCharacter, kBackspace, kDelete, kElement, kPaste, kKeyedReturn, kUndo, kRedo };
    struct Edit {
        Kind kind;
        int paragraph = 0; // counted back from the second block's end (1: its last); 0: the third block's first
    };
    struct Case {
        const char* name;
        int pageLines;
        std::vector<Edit> edits;
    };
    const Case cases[] = {
        {"a Return in the block's last paragraph, then one three paragraphs above", 23, {{kReturn, 1}, {kReturn, 3}}},
        {"a Return in the block's last paragraph, then one six paragraphs above", 23, {{kReturn, 1}, {kReturn, 6}}},
        {"Returns typed one by one up the block's last paragraphs", 23,
         {{kReturn, 1}, {kReturn, 2}, {kReturn, 3}, {kReturn, 4}, {kReturn, 5}}},
        {"a Return, then characters typed above it", 23, {{kReturn, 1}, {kCharacter, 3}, {kCharacter, 3}}},
        {"a Return, then a joining Backspace above it", 23, {{kReturn, 1}, {kBackspace, 4}}},
        {"a Return, then a forward Delete in the next block's first line", 23, {{kReturn, 1}, {kDelete, 0}}},
        {"a Return, then the element of a paragraph above changed", 23, {{kReturn, 1}, {kElement, 3}}},
        {"a Return, then the element of the next block's first paragraph changed", 23, {{kReturn, 1}, {kElement, 0}}},
        {"a Return, then two paragraphs pasted above it", 23, {{kReturn, 1}, {kPaste, 4}}},
        {"a Return keyed above the block's end, undone and redone", 23,
         {{kReturn, 1}, {kKeyedReturn, 3}, {kUndo}, {kRedo}}},
        {"a Return in the block's last paragraph, then one three paragraphs above, on pages of 31 lines", 31,
         {{kReturn, 1}, {kReturn, 3}, {kReturn, 5}}},
    };
    for (const Case& c : cases) {
        auto undo = std::make_unique<MQUndoMgr>();
        script = std::make_unique<MQScript>(undo.get());
        Script(VariedScenes(400, 5, false));
        Paged(Text(), c.pageLines);
        Relayout();
        // The edits after a row's first failure are passed over.
        const bool failedBefore = HasFailure();
        for (std::size_t step = 0; step < c.edits.size() && (failedBefore || !HasFailure()); ++step) {
            const Edit& e = c.edits[step];
            SCOPED_TRACE(std::string(c.name) + ", edit " + std::to_string(step));
            const std::vector<LineAt> lines = Lines(Text());
            const std::vector<std::int32_t> starts = ParagraphStartsIn(lines, 1);
            ASSERT_GT(starts.size(), static_cast<std::size_t>(e.paragraph));
            const TeDocRecord& r = TeRecordOf(Text().GetEngineRef());
            const std::int32_t at = e.paragraph > 0 ? starts[starts.size() - static_cast<std::size_t>(e.paragraph)]
                                                    : TeBlockPtr<TeTextBlock>(r.text_blocks, 2)->start;
            switch (e.kind) {
            case kReturn:
                Text().InsertText(MQString("\r"), MQRangeSpec(at));
                break;
            case kCharacter:
                Text().InsertText(MQString("x"), MQRangeSpec(at + 1));
                break;
            case kBackspace:
                Text().DeleteRange(MQRangeSpec(at - 1, at));
                break;
            case kDelete:
                Text().DeleteRange(MQRangeSpec(at + 1, at + 2));
                break;
            case kElement: {
                const bool action = Text().GetElementTypeAt(MQRangeSpec(at)) == MQElement::kActionType;
                script->ApplyElement(*Element(action ? "Dialogue" : "Action"), MQRangeSpec(at), true, false);
                break;
            }
            case kPaste: {
                const std::int32_t second = Text().NextParagraphStart(at);
                ASSERT_GT(second, at);
                const auto scrap = Text().CopyToScrap(MQRangeSpec(at, Text().NextParagraphStart(second)));
                Text().ScrapPaste(*scrap, MQRangeSpec(at));
                break;
            }
            case kKeyedReturn: {
                Text().SetSelection(MQRangeSpec(at), 0);
                MQKeyEvent enter(false, false, false, 0, MQKey(MQKey::kEnter));
                Text().KeyDown(enter);
                break;
            }
            case kUndo:
                undo->Undo();
                break;
            case kRedo:
                undo->Redo();
                break;
            }
            const std::vector<LineAt> edited = Lines(Text());
            ExpectAsAFreshScript(edited, Text().CountPages(true), c.pageLines, RuleBreaks::kAll);
        }
        // The steps hold blocks of the text: they go first.
        undo.reset();
        script.reset();
    }
}

TEST_F(PageBreakCases, NoPageOfALongScriptEndsWithAHeadingOrACueOrOpensWithATransition)
{
    // Scenes of differing lengths over many blocks, on pages of several
    // heights, so that every kind of break falls somewhere, block
    // boundaries included.
    Script(VariedScenes(80, 3, true));
    Text().GetTextData().SetBreakDialogueAndActionAtSentences(false);
    for (const int height : {17, 23, 31, 40}) {
        SCOPED_TRACE(height);
        Paged(Text(), height);
        Relayout();
        EXPECT_GT(ExpectNoPageEndsWithAHeadingOrACueOrOpensWithATransition(false), 10);
    }
}

// Scripts whose speeches carry parentheticals of one to three lines, before
// and inside dialogue of one line to a long paragraph, between scenes of
// action; the same seed gives the same script.
std::vector<std::pair<std::string, std::string>> SpeechScenes(int scenes, unsigned seed)
{
    std::uint32_t state = seed * 2654435761u + 1;
    const auto below = [&](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    static const char* const kWords[] = {"rain", "door", "the", "window", "quietly", "coat", "stairs", "kitchen",
                                         "morning", "she", "looks", "away", "and", "keys", "cold", "light"};
    const auto words = [&](std::uint32_t n) {
        std::string out;
        for (std::uint32_t i = 0; i < n; ++i)
            out += (i ? " " : "") + std::string(kWords[below(16)]);
        return out;
    };
    const auto sentences = [&](std::uint32_t n) {
        std::string out;
        for (std::uint32_t i = 0; i < n; ++i) {
            std::string sentence = words(3 + below(9));
            sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
            out += (i ? " " : "") + sentence + (below(4) == 0 ? "?" : ".");
        }
        return out;
    };
    // One, two or three lines of a parenthetical.
    const auto parenthetical = [&] {
        switch (below(3)) {
        case 0: return std::string(below(2) ? "(beat)" : "(quietly)");
        case 1: return "(" + words(6) + ")";
        default: return "(" + words(12) + ")";
        }
    };
    std::vector<std::pair<std::string, std::string>> out;
    for (int scene = 0; scene < scenes; ++scene) {
        out.push_back({"Scene Heading", kHeading});
        for (std::uint32_t k = below(2); k < 2; ++k)
            out.push_back({"Action", below(2) ? kOneLine : kTwoLines});
        for (std::uint32_t speech = 0, speeches = 1 + below(3); speech < speeches; ++speech) {
            out.push_back({"Character", below(2) ? "MARA" : "JOHN"});
            if (below(3) != 0)
                out.push_back({"Parenthetical", parenthetical()});
            out.push_back({"Dialogue", below(3) == 0 ? sentences(1) : sentences(2 + below(8))});
            if (below(2) == 0) {
                out.push_back({"Parenthetical", parenthetical()});
                out.push_back({"Dialogue", sentences(1 + below(5))});
            }
            if (below(4) == 0)
                out.push_back({"Action", kOneLine});
        }
        if (below(5) == 0)
            out.push_back({"Transition", "CUT TO:"});
    }
    return out;
}

// How a text's pages break a speech, read through the text's public API
// (its pages, their lines, the elements of their paragraphs), without the
// page-break rules.
struct SpeechBreakFaults {
    int cueLast = 0;            // a cue ends a page, its speech goes on
    int parentheticalLast = 0;  // a whole parenthetical ends a page mid-speech
    int parentheticalSplit = 0; // a parenthetical runs over two pages
    int cueAlone = 0;           // a cue keeps less dialogue under it than it must
    int headingLast = 0;        // a scene heading ends a page
    std::string first;          // the first fault, for the failure's message
};

SpeechBreakFaults FaultsOfSpeechBreaks(MQSPText& text)
{
    {
        const Watchdog watchdog(std::chrono::seconds(60));
        text.RelayoutAll(1 << 30);
    }
    // Every line's start and page.
    std::vector<LineAt> lines;
    const std::int32_t pages = text.CountPages(true);
    for (std::int32_t page = 0; page < pages; ++page) {
        const MQRange range = text.ResolveRange(MQPageRangeSpec(page));
        for (std::int32_t at = range.start; at < range.end;) {
            const MQRange line = text.LineRangeAt(at);
            lines.push_back({line.start, page});
            at = std::max(line.end, at + 1);
        }
    }
    const auto type = [&](std::size_t i) { return text.GetElementTypeAt(MQRangeSpec(lines[i].start)); };
    const auto paragraph = [&](std::size_t i) { return text.ParagraphRangeAt(lines[i].start).start; };
    const auto isSpeech = [](std::int32_t t) {
        return t == MQElement::kParentheticalType || t == MQElement::kDialogueType;
    };
    SpeechBreakFaults faults;
    const auto fault = [&](int& count, const char* what, std::size_t i) {
        ++count;
        if (faults.first.empty())
            faults.first = std::string(what) + " at " + std::to_string(lines[i].start);
    };
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].page == lines[i - 1].page)
            continue;
        const std::int32_t last = type(i - 1);
        const std::int32_t next = type(i);
        if (last == MQElement::kSceneHeadingType && next != MQElement::kSceneHeadingType)
            fault(faults.headingLast, "a heading ends the page", i - 1);
        const bool goesOn = isSpeech(next) && (last == MQElement::kCharacterType || isSpeech(last));
        if (!goesOn)
            continue;
        if (last == MQElement::kCharacterType)
            fault(faults.cueLast, "a cue ends the page", i - 1);
        if (last == MQElement::kParentheticalType) {
            if (paragraph(i - 1) == paragraph(i))
                fault(faults.parentheticalSplit, "a parenthetical runs over the page", i - 1);
            else
                fault(faults.parentheticalLast, "a parenthetical ends the page", i - 1);
        }
        // The cue of the speech, when it is on this page, keeps a line of
        // its dialogue under it, two when the speech has them.
        std::size_t cue = i - 1;
        int under = 0;
        while (cue > 0 && lines[cue].page == lines[i].page - 1 && isSpeech(type(cue))) {
            under += type(cue) == MQElement::kDialogueType ? 1 : 0;
            --cue;
        }
        if (lines[cue].page != lines[i].page - 1 || type(cue) != MQElement::kCharacterType)
            continue;
        int dialogue = under;
        for (std::size_t k = i; k < lines.size() && isSpeech(type(k)) && dialogue < 2; ++k)
            dialogue += type(k) == MQElement::kDialogueType ? 1 : 0;
        if (under < std::min(dialogue, 2))
            fault(faults.cueAlone, "a cue keeps too little dialogue", cue);
    }
    return faults;
}

// Screenplay practice, read off the pages: no page ends on the cue or a
// parenthetical of a speech that goes on, no parenthetical is split, and a
// cue keeps a line of its dialogue under it (two when the speech has
// them). Laid out by the engine alone, the same scripts break all of it.
TEST_F(PageBreakCases, NoPageEndsOnTheCueOrAParentheticalOfASpeechThatGoesOn)
{
    SpeechBreakFaults engine;
    int breaks = 0;
    for (const unsigned seed : {1u, 2u, 3u}) {
        const std::vector<std::pair<std::string, std::string>> paragraphs = SpeechScenes(40, seed);
        for (const bool sentences : {false, true}) {
            script = std::make_unique<MQScript>();
            Script(paragraphs);
            Text().GetTextData().SetBreakDialogueAndActionAtSentences(sentences);
            // Eleven lines of text a page up to a full page's 58.
            for (int pageLines = 23; pageLines <= 70; pageLines += 2) {
                SCOPED_TRACE("seed " + std::to_string(seed) + (sentences ? ", sentences" : "") + ", "
                             + std::to_string(pageLines) + " lines a page");
                Paged(Text(), pageLines);
                Relayout();
                const SpeechBreakFaults faults = FaultsOfSpeechBreaks(Text());
                EXPECT_EQ(faults.first, "");
                EXPECT_EQ(faults.cueLast, 0);
                EXPECT_EQ(faults.parentheticalLast, 0);
                EXPECT_EQ(faults.parentheticalSplit, 0);
                EXPECT_EQ(faults.cueAlone, 0);
                EXPECT_EQ(faults.headingLast, 0);
                breaks += Text().CountPages(true) - 1;
                if (!sentences && seed == 1) {
                    MQScript alone;
                    FillScript(alone, paragraphs);
                    alone.GetText().GetPageBreaks().SetEnabled(false);
                    Paged(alone.GetText(), pageLines);
                    const SpeechBreakFaults faultsAlone = FaultsOfSpeechBreaks(alone.GetText());
                    engine.cueLast += faultsAlone.cueLast;
                    engine.parentheticalLast += faultsAlone.parentheticalLast;
                    engine.parentheticalSplit += faultsAlone.parentheticalSplit;
                    engine.cueAlone += faultsAlone.cueAlone;
                }
            }
        }
    }
    // The scripts put every kind of speech break at some page's foot.
    EXPECT_GT(breaks, 1000);
    EXPECT_GT(engine.cueLast, 0);
    EXPECT_GT(engine.parentheticalLast, 0);
    EXPECT_GT(engine.parentheticalSplit, 0);
    EXPECT_GT(engine.cueAlone, 0);
}

// Runs of one element laid out from scratch: every break the pass leaves
// is one the rules leave too, the ones it moved included. A transition
// that opens a page takes the line before it along, also when that line is
// a transition or follows a speech: the break the rules made there is not
// looked at again. Laid out by the engine alone, each run leaves breaks the
// rules would move.
TEST_F(PageBreakCases, AFreshLayoutOfRunsOfOneElementLeavesNoBreakTheRulesWouldMove)
{
    using P = std::vector<std::pair<std::string, std::string>>;
    const auto repeat = [](const P& unit, int times) {
        P out;
        for (int i = 0; i < times; ++i)
            out.insert(out.end(), unit.begin(), unit.end());
        return out;
    };
    P transitions = repeat({{"Action", kOneLine}}, 3);
    const P cuts = repeat({{"Transition", "CUT TO:"}}, 200);
    transitions.insert(transitions.end(), cuts.begin(), cuts.end());
    struct Case {
        const char* name;
        P paragraphs;
    };
    const Case cases[] = {
        {"transitions filling pages", transitions},
        {"two transitions after a speech of parentheticals",
         repeat({{"Scene Heading", kHeading}, {"Scene Heading", kHeading}, {"Scene Heading", kHeading},
                 {"Character", "MARA"}, {"Character", "JOHN"}, {"Parenthetical", "(beat)"},
                 {"Parenthetical", "(beat)"}, {"Transition", "CUT TO:"}, {"Transition", "CUT TO:"}},
                30)},
        {"four character cues in a row", repeat({{"Action", kTwoLines}, {"Character", "MARA"}, {"Character", "JOHN"},
                                                 {"Character", "ANNA"}, {"Character", "PAUL"}, {"Dialogue", kOneLine}},
                                                40)},
        {"many short parentheticals", repeat({{"Character", "MARA"}, {"Parenthetical", "(beat)"},
                                              {"Parenthetical", "(quietly)"}, {"Parenthetical", "(then)"},
                                              {"Parenthetical", "(smiles)"}, {"Dialogue", kOneLine},
                                              {"Action", kOneLine}},
                                             40)},
        {"a long run of scene headings before an action",
         [&] {
             P headings = repeat({{"Scene Heading", kHeading}}, 60);
             headings.push_back({"Action", kOneLine});
             return repeat(headings, 4);
         }()},
    };
    for (const Case& c : cases) {
        bool moved = false; // by the pass
        bool left = false;  // by the engine alone, for the rules to move
        for (const int pageLines : {17, 21, 24, 27, 31, 36}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(pageLines) + " lines a page");
            script = std::make_unique<MQScript>();
            Script(c.paragraphs);
            Paged(Text(), pageLines);
            Lines(Text());
            EXPECT_EQ(BreaksTheRulesWouldMove(Text()), "");
            moved = moved || !Text().GetPageBreaks().GetRuleBreaks().empty();
            script = std::make_unique<MQScript>();
            Script(c.paragraphs);
            Text().GetPageBreaks().SetEnabled(false);
            Paged(Text(), pageLines);
            Lines(Text());
            left = left || !BreaksTheRulesWouldMove(Text()).empty();
        }
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(moved);
        EXPECT_TRUE(left);
    }
}

// Laid out from scratch, a break the rules move back onto the last line of
// a block (here two empty headings, the first ending the block before)
// leaves the rules to look at every later break of the next block too.
TEST_F(PageBreakCases, ABreakMovedOntoTheLastLineOfABlockLeavesTheRulesTheNextBlock)
{
    struct Case {
        const char* name;
        int emptyHeadings; // inserted before the 501st paragraph
    };
    const Case cases[] = {{"no empty heading", 0}, {"one empty heading", 1}, {"two empty headings", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script = std::make_unique<MQScript>();
        std::vector<std::pair<std::string, std::string>> paragraphs = VariedScenes(400, 5, false);
        paragraphs.insert(paragraphs.begin() + 500, static_cast<std::size_t>(c.emptyHeadings), {"Scene Heading", ""});
        Script(paragraphs);
        Paged(Text(), 23);
        // An empty heading before another ends a page as it may.
        EXPECT_GT(ExpectNoPageEndsWithAHeadingOrACueOrOpensWithATransition(true), 100);
    }
}

// A Backspace joining two paragraphs near a break, past a block's start in
// the long script of scenes of differing lengths: the pages are those of a
// fresh copy.
TEST_F(PageBreakCases, AJoiningBackspaceInALaterBlockPaginatesAsAFreshCopy)
{
    const auto opens = [](const std::vector<LineAt>& l, std::size_t i) { return l[i].page != l[i - 1].page; };
    struct Case {
        const char* name;
        std::int32_t block; // the key goes in the first line past this block's start that fits
        std::function<bool(const std::vector<LineAt>&, std::size_t)> fits;
    };
    const Case cases[] = {
        {"a page's last line, second block", 1, [&](const auto& l, std::size_t i) { return opens(l, i + 1); }},
        {"a page's last line, third block", 2, [&](const auto& l, std::size_t i) { return opens(l, i + 1); }},
        {"a page's first line, third block", 2, [&](const auto& l, std::size_t i) { return opens(l, i); }},
        {"a paragraph opening a page, third block", 2,
         [&](const auto& l, std::size_t i) { return opens(l, i) && Text().CharAt(l[i].start - 1) == '\r'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script = std::make_unique<MQScript>();
        Script(VariedScenes(400, 5, false));
        Paged(Text(), 23);
        const std::vector<LineAt> lines = Lines(Text());
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(Text().GetEngineRef()).text_blocks, c.block);
        std::int32_t at = -1;
        for (std::size_t i = 1; i + 1 < lines.size() && at < 0; ++i) {
            if (lines[i].start > block.start && c.fits(lines, i))
                at = lines[i].start;
        }
        ASSERT_GE(at, 0);
        std::int32_t p = at;
        while (p > 0 && Text().CharAt(p - 1) != '\r')
            --p;
        Text().DeleteRange(MQRangeSpec(p - 1, p));
        ExpectAsAFreshScript(Lines(Text()), Text().CountPages(true), 23, RuleBreaks::kAll);
    }
}

// A script's own pages, with a dual dialogue every sixth scene.
void DualDialogueScript(ScriptTextTest& test)
{
    std::vector<std::pair<std::string, std::string>> paragraphs;
    for (int scene = 0; scene < 120; ++scene) {
        paragraphs.insert(paragraphs.end(), {{"Scene Heading", kHeading}, {"Action", kTwoLines},
                                             {"Character", "MARA"}, {"Dialogue", kOneLine},
                                             {"Character", "JOHN"}, {"Dialogue", scene % 2 ? kSpeech : kTwoLines},
                                             {"Action", scene % 3 ? kOneLine : kTwoLines}});
    }
    test.Script(paragraphs);
    test.Text().SetPageRect(MQRect(0, 0, 432, 648));
    std::vector<std::int32_t> pairs;
    std::int32_t at = 0;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i % 42 == 2)
            pairs.push_back(at);
        at += static_cast<std::int32_t>(paragraphs[i].second.size()) + 1;
    }
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        MQEmbeddedDualDialogue block(&test.Text());
        ASSERT_GE(block.CreateFromParagraphs(MQRangeSpec(*it)), 0);
    }
}

TEST_F(PageBreakCases, DualDialoguesCostTheRulesAFewStepsABreak)
{
    // Where the engine did not start a page at a break that a rule moves
    // or a split forces, the pass came back to the same state until its
    // guard (330 steps a break, a minute under the sanitizers); it leaves
    // such a break as it stands and goes on.
    DualDialogueScript(*this);
    Relayout();
    const std::int64_t before = Text().GetPageBreaks().GetStepCount();
    const std::vector<LineAt> lines = Lines(Text());
    int breaks = 0;
    for (std::size_t i = 1; i < lines.size(); ++i)
        breaks += lines[i].page != lines[i - 1].page ? 1 : 0;
    ASSERT_GT(breaks, 30);
    EXPECT_LE(Text().GetPageBreaks().GetStepCount() - before, 4 * breaks);
    // Laid out again from scratch, the pages come out the same.
    Relayout();
    ExpectSameLines(lines, Lines(Text()));
}


// A page break forced at a paragraph's first line starts a page there, also
// in a block whose lines below, moved down, have to be built again (a dual
// dialogue's): building the block again took the break back.
TEST_F(PageBreakCases, AForcedBreakStartsItsPageInABlockBuiltAgain)
{
    DualDialogueScript(*this);
    Lines(Text());
    const TeMemRef record = Text().GetEngineRef();
    // Where the line at offset lies and where the one before it in its
    // block does: -1 when either is not found.
    auto pages = [&](std::int32_t blockIndex, std::int32_t offset) {
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, blockIndex);
        const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
        std::int32_t before = -1;
        for (std::int32_t i = 0; i < TeBlockCount(block.lines) && lines[i].flags != kTeLineTerminator; ++i) {
            if ((lines[i].flags & kTeLineFirst) == 0)
                continue;
            const auto page = static_cast<std::int32_t>(lines[i].area_index);
            if (block.start + lines[i].offset == offset)
                return std::make_pair(before, page);
            before = page;
        }
        return std::make_pair(-1, -1);
    };
    int forced = 0;
    int seen = 0;
    for (std::int32_t b = 0; b < TeBlockCount(TeRecordOf(record).text_blocks); ++b) {
        std::vector<std::int32_t> starts;
        {
            const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
            const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
            for (std::int32_t i = 1; i < TeBlockCount(block.lines) && lines[i].flags != kTeLineTerminator; ++i) {
                constexpr std::uint16_t kOpens = kTeLineFirst | kTeLineParagraphStart;
                if ((lines[i].flags & kOpens) == kOpens && lines[i].area_index == lines[i - 1].area_index)
                    starts.push_back(block.start + lines[i].offset);
            }
        }
        for (const std::int32_t at : starts) {
            if (seen++ % 9 != 0)
                continue;
            const auto [above, page] = pages(b, at);
            if (above < 0 || page != above)
                continue;
            SCOPED_TRACE(at);
            TeForcePageBreak(record, b, at, nullptr);
            const auto [aboveNow, pageNow] = pages(b, at);
            EXPECT_EQ(pageNow, aboveNow + 1);
            ++forced;
        }
    }
    EXPECT_GT(forced, 30);
}


// A page break character typed and deleted again: the pages with it and
// after it are those of a fresh script of the same text, wherever it goes.
TEST_F(PageBreakCases, APageBreakCharacterTypedAndDeletedPaginatesAsAFreshLayout)
{
    const auto typeAt = [&](std::int32_t offset) { return Text().GetElementTypeAt(MQRangeSpec(offset)); };
    const auto opens = [](const std::vector<LineAt>& l, std::size_t i) { return l[i].page != l[i - 1].page; };
    struct Place {
        const char* name;
        std::function<bool(const std::vector<LineAt>&, std::size_t)> fits;
        std::int32_t into; // characters past the line's start
    };
    const Place places[] = {
        {"inside an action",
         [&](const auto& l, std::size_t i) {
             return typeAt(l[i].start) == MQElement::kActionType && Text().CharAt(l[i].start - 1) == '\r'
                    && !opens(l, i) && !opens(l, i + 1);
         },
         20},
        {"at a paragraph's start mid-page",
         [&](const auto& l, std::size_t i) {
             return Text().CharAt(l[i].start - 1) == '\r' && !opens(l, i) && !opens(l, i + 1);
         },
         0},
        {"at the start of a page's last line", [&](const auto& l, std::size_t i) { return opens(l, i + 1); }, 0},
        {"inside a page's last line", [&](const auto& l, std::size_t i) { return opens(l, i + 1); }, 3},
        {"at a page's first line", [&](const auto& l, std::size_t i) { return opens(l, i); }, 0},
    };
    // What is laid out between the key and its undoing.
    struct Between {
        const char* name;
        std::function<void(std::int32_t)> layout;
        bool typedChecked = false; // its pages checked, laying it out whole, before the deletion
    };
    const Between betweens[] = {
        {"checked", [&](std::int32_t) {}, true},
        {"laid out whole", [&](std::int32_t) { Lines(Text()); }},
        {"pages counted", [&](std::int32_t) { Text().CountPages(true); }},
        {"laid out to the key", [&](std::int32_t at) { Text().PaginateTo(MQTextPosition(at)); }},
        {"nothing laid out", [&](std::int32_t) {}},
    };
    for (const Place& place : places) {
        for (const Between& between : betweens) {
            SCOPED_TRACE(std::string(place.name) + ", " + between.name);
            script = std::make_unique<MQScript>();
            LongScript();
            const std::vector<LineAt> lines = Lines(Text());
            std::int32_t at = -1;
            for (std::size_t i = 40; i + 40 < lines.size() && at < 0; ++i) {
                if (lines[i].start > 3000 && place.fits(lines, i))
                    at = lines[i].start + place.into;
            }
            ASSERT_GE(at, 0);
            Text().InsertText(MQString("\f"), MQRangeSpec(at));
            between.layout(at);
            if (between.typedChecked) {
                SCOPED_TRACE("typed");
                // The count a page navigator asks for before anything is drawn.
                const std::int32_t pages = Text().CountPages(true);
                ExpectAsAFreshScript(Lines(Text()), pages, 23, RuleBreaks::kAll);
            }
            Text().DeleteRange(MQRangeSpec(at, at + 1));
            between.layout(at);
            {
                SCOPED_TRACE("deleted");
                const std::int32_t pages = Text().CountPages(true);
                ExpectAsAFreshScript(Lines(Text()), pages, 23, RuleBreaks::kAll);
            }
        }
    }
}


// Returns typed all through a script of varied scenes, mid-line and at a
// line's start, most often in the last pages of a block, where a page the
// rules ended early may take the new line and leave the next block's pages
// as they were: after each the pages are those of a fresh script, and once
// a Backspace takes the Return back, the ones the script had.
TEST_F(PageBreakCases, ReturnsAllThroughAScriptPaginateAsAFreshLayout)
{
    for (const int pageLines : {23, 31}) {
        SCOPED_TRACE(pageLines);
        script = std::make_unique<MQScript>();
        Script(VariedScenes(120, 5, true));
        Paged(Text(), pageLines);
        Relayout();
        const std::vector<LineAt> original = Lines(Text());
        const TeDocRecord& r = TeRecordOf(Text().GetEngineRef());
        const std::int32_t blocks = TeBlockCount(r.text_blocks);
        ASSERT_GT(blocks, 3);
        // Lines a few at a time through the script, and lines up to three
        // pages above each block's end.
        std::vector<std::size_t> places;
        for (std::size_t i = 30; i < original.size(); i += 41)
            places.push_back(i);
        for (std::int32_t b = 1; b < blocks; ++b) {
            const std::int32_t start = TeBlockPtr<TeTextBlock>(r.text_blocks, b)->start;
            std::size_t first = 0;
            while (first < original.size() && original[first].start < start)
                ++first;
            for (const std::size_t above : {3, 9, 17, 26, 40, 60}) {
                if (first > above)
                    places.push_back(first - above);
            }
        }
        int checked = 0;
        for (const std::size_t i : places) {
            const bool atLineStart = checked++ % 2 == 1;
            const std::int32_t at = original[i].start + (atLineStart ? 0 : 1);
            SCOPED_TRACE(std::to_string(at) + (atLineStart ? " at a line's start" : " mid-line"));
            Text().InsertText(MQString("\r"), MQRangeSpec(at));
            ExpectAsAFreshScript(Lines(Text()), Text().CountPages(true), pageLines);
            Text().DeleteRange(MQRangeSpec(at, at + 1));
            ExpectSameLines(Lines(Text()), original);
        }
        EXPECT_GT(checked, 40);
    }
}

// Returns typed all through scripts whose breaks the rules move. A break
// forced, or a split or chosen page start taken back, places the lines
// below it again until a page opens where it did; when that happens in the
// key's block and the rules forced at most one break, they look on only as
// far as the pages moved, not to the block's end. Either way the pages are
// those of a fresh script.
TEST_F(PageBreakCases, ReturnsThroughAScriptLookOnlyAsFarAsThePagesMovedAndPaginateAsAFreshLayout)
{
    struct Case {
        const char* name;
        int scenes;
        int speechEvery;
        bool transitions;
        int pageLines;
    };
    const Case cases[] = {
        {"scenes with transitions, 23 lines", 120, 5, true, 23},
        {"scenes with transitions, 31 lines", 120, 5, true, 31},
        {"scenes without transitions, long speeches", 160, 3, false, 23},
    };
    int bounded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script = std::make_unique<MQScript>();
        Script(VariedScenes(c.scenes, c.speechEvery, c.transitions));
        Paged(Text(), c.pageLines);
        Relayout();
        const TeMemRef record = Text().GetEngineRef();
        for (std::size_t place = 40;; place += 37) {
            const std::vector<LineAt> lines = Lines(Text());
            if (place + 40 >= lines.size())
                break;
            const std::int32_t at = lines[place].start + 1;
            SCOPED_TRACE(at);
            // The page starts as they stand, where the Return moves their
            // text, and how many of them follow the key in its block.
            const std::int32_t blockEnd =
                TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, TeFindTextBlock(record, at, false, false))->end;
            std::vector<LineAt> opened;
            int toBlockEnd = 0;
            for (std::size_t i = 1; i < lines.size(); ++i) {
                if (lines[i].page == lines[i - 1].page)
                    continue;
                opened.push_back({lines[i].start >= at ? lines[i].start + 1 : lines[i].start, lines[i].page});
                if (lines[i].start > at && lines[i].start < blockEnd)
                    ++toBlockEnd;
            }
            const std::int64_t steps = Text().GetPageBreaks().GetStepCount();
            const std::int64_t forced = Text().GetPageBreaks().GetForcedCount();
            Text().InsertText(MQString("\r"), MQRangeSpec(at));
            const std::vector<LineAt> edited = Lines(Text());
            // The page starts below the key that moved, up to the first
            // that stands; whether that one lies in the key's block.
            int moved = 0;
            bool back = false;
            for (std::size_t i = 1; i < edited.size() && !back; ++i) {
                const LineAt& line = edited[i];
                if (line.page == edited[i - 1].page || line.start <= at)
                    continue;
                if (std::any_of(opened.begin(), opened.end(),
                                [&](const LineAt& o) { return o.start == line.start && o.page == line.page; }))
                    back = line.start < blockEnd + 1;
                else
                    ++moved;
            }
            if (back && toBlockEnd > moved + 8 && Text().GetPageBreaks().GetForcedCount() - forced <= 1) {
                ++bounded;
                EXPECT_LE(Text().GetPageBreaks().GetStepCount() - steps, moved + 6);
            }
            ExpectAsAFreshScript(edited, Text().CountPages(true), c.pageLines);
            Text().DeleteRange(MQRangeSpec(at, at + 1));
        }
    }
    EXPECT_GT(bounded, 20);
}

// A Return pressed at the first character of a page that parts a speech
// after a sentence, then undone and redone: after each the page does not
// start with a line holding only the paragraph's end, and the pages are
// those of a fresh script.
TEST_F(PageBreakCases, AReturnAtASplitSpeechsPageStartUndoneAndRedonePaginatesAsAFreshLayout)
{
    auto undo = std::make_unique<MQUndoMgr>();
    script = std::make_unique<MQScript>(undo.get());
    LongScript();
    Lines(Text());
    std::int32_t at = -1;
    for (const std::int32_t split : Text().GetPageBreaks().GetSentenceSplits()) {
        if (at < 0 && split > 3000 && Text().GetElementTypeAt(MQRangeSpec(split)) == MQElement::kDialogueType)
            at = split;
    }
    ASSERT_GE(at, 0) << "no speech is split after a sentence";
    const std::string before = Content();
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        const std::vector<LineAt> edited = Lines(Text());
        ExpectAsAFreshScript(edited, Text().CountPages(true), 23, RuleBreaks::kAll);
    };
    Text().SetSelection(MQRangeSpec(at), 0);
    MQKeyEvent enter(false, false, false, 0, MQKey(MQKey::kEnter));
    Text().KeyDown(enter);
    ASSERT_EQ(Content().size(), before.size() + 1);
    check("pressed");
    undo->Undo();
    ASSERT_EQ(Content(), before);
    check("undone");
    undo->Redo();
    ASSERT_EQ(Content().size(), before.size() + 1);
    check("redone");
    // The steps hold blocks of the text: they go first.
    undo.reset();
    script.reset();
}

} // namespace
