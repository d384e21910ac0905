// The sentence ends the page-break pass splits at, and the rules over
// windows of lines given by hand.
#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQScriptPageBreaks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StringText : public MQPageBreakText {
public:
    explicit StringText(std::string text) : mText(std::move(text)) {}
    TeMemRef GetEngineRef() const override { return kTeNoBlock; }
    std::int32_t GetPaginateAsTypeAt(std::int32_t) const override { return 2; }
    std::int32_t GetParagraphStart(std::int32_t offset) const override
    {
        const std::size_t at = mText.rfind('\r', static_cast<std::size_t>(offset > 0 ? offset - 1 : 0));
        return at == std::string::npos || offset == 0 ? 0 : static_cast<std::int32_t>(at + 1);
    }
    std::uint8_t GetCharAt(std::int32_t offset) const override
    {
        return offset >= 0 && offset < GetTextLength() ? static_cast<std::uint8_t>(mText[offset]) : ' ';
    }
    std::int32_t GetTextLength() const override { return static_cast<std::int32_t>(mText.size()); }
    bool GetBreakDialogueAndActionAtSentences() const override { return true; }
    const MQLockedPageMgr& GetLockedPageMgr() const override { return mLocks; }
    void PostPaginated() override {}

private:
    std::string mText;
    MQLockedPageMgr mLocks;
};

TEST(MQBreakRules, SentenceEndsSkipAbbreviationsStandingAsWords)
{
    struct Case {
        const char* text;
        bool end; // at the last character
    };
    const Case cases[] = {
        {"He left. ", true},      {"He left!  ", true},     {"Why? ", true},
        {"Stop; ", true},         {"Mr. ", false},          {"I met Mr. ", false},
        {"I met mr. ", false},    {"Call Dr. ", false},     {"Ms. ", false},
        {"Main St. ", false},     {"Ask Mrs. ", false},     {"Fifth Ave. ", false},
        {"Sunset Blvd. ", false}, {"A hammer. ", true},     {"Humr. ", true},
        {"ok. ", true},           {"1.5 ", false},          {"Wait... no", false},
        {"He left", false},       {"Hm.\r", true},          {". ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const StringText text(c.text);
        EXPECT_EQ(IsSentenceEnd(text, text.GetTextLength() - 1), c.end);
    }
}

MQBreakWindow Window(const std::vector<std::pair<std::int32_t, bool>>& entries)
{
    // Each entry: element type and whether it begins its paragraph; line
    // k starts at 10 * k.
    MQBreakWindow window;
    window.Reset(nullptr);
    for (int k = 0; k < MQBreakWindow::kSize; ++k) {
        const auto [type, begins] = k < static_cast<int>(entries.size()) ? entries[k] : std::make_pair(0, false);
        if (type == 0)
            continue;
        window.SetEntry(k, {10 * k, begins ? MQBreakWindow::kParagraphStartFlag : 0, k < 5 ? 0 : 1}, type);
    }
    return window;
}

TEST(MQBreakRules, EachRuleAnswersForItsCase)
{
    using W = MQBreakWindow;
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, bool>> entries;
        std::int32_t offset;
        int split;
    };
    const Case cases[] = {
        {"headingLast", {{4, true}, {4, false}, {4, true}, {4, false}, {W::kSceneHeading, true}, {4, true}}, 40, -1},
        {"twoHeadings", {{4, true}, {4, false}, {4, true}, {4, false}, {W::kSceneHeading, true},
                         {W::kSceneHeading, true}}, -1, -1},
        {"cueAfterHeading", {{4, true}, {4, false}, {4, true}, {W::kSceneHeading, true}, {W::kCharacter, true},
                             {W::kDialogue, true}}, 30, -1},
        {"cueBeforeAction", {{4, true}, {4, false}, {4, true}, {4, true}, {W::kCharacter, true},
                             {W::kAction, true}}, -1, -1},
        {"oneActionLineOver", {{4, true}, {4, false}, {4, false}, {4, false}, {4, false}, {4, false}, {4, true}},
         40, 4},
        {"oneActionLineBehind", {{4, true}, {4, false}, {4, false}, {4, false}, {4, true}, {4, false}}, 40, 4},
        {"oneSpeechLineOver", {{4, true}, {4, false}, {W::kCharacter, true}, {W::kDialogue, true},
                               {W::kDialogue, false}, {W::kDialogue, false}, {4, true}}, 20, -1},
        {"longSpeechLineOver", {{W::kDialogue, false}, {W::kDialogue, false}, {W::kDialogue, false},
                                {W::kDialogue, false}, {W::kDialogue, false}, {W::kDialogue, false}, {4, true}},
         40, 4},
        {"transitionAfterSpeech", {{4, true}, {4, false}, {W::kCharacter, true}, {W::kDialogue, true},
                                   {W::kDialogue, false}, {W::kTransition, true}}, 20, -1},
        {"transitionAfterAction", {{4, true}, {4, false}, {4, true}, {4, false}, {4, true},
                                   {W::kTransition, true}}, 40, 4},
        {"plainBreak", {{4, true}, {4, false}, {4, false}, {4, true}, {4, false}, {4, false}, {4, false}}, -1, -1},
        // A parenthetical counts as speech: it goes with its cue and its
        // speech, and may end a page inside a speech.
        {"cueBeforeParenthetical", {{4, true}, {4, false}, {4, true}, {4, true}, {W::kCharacter, true},
                                    {W::kParenthetical, true}, {W::kDialogue, true}}, 40, -1},
        {"cueAndParentheticalLast", {{4, true}, {4, false}, {4, true}, {W::kCharacter, true},
                                     {W::kParenthetical, true}, {W::kDialogue, true}, {W::kDialogue, false}}, 30, -1},
        {"parentheticalAloneOver", {{4, true}, {4, false}, {W::kCharacter, true}, {W::kDialogue, true},
                                    {W::kDialogue, false}, {W::kParenthetical, true}, {4, true}}, 20, -1},
        // A parenthetical never ends a page inside a speech: it goes over.
        {"parentheticalLastMidSpeech", {{W::kDialogue, true}, {W::kDialogue, false}, {W::kDialogue, false},
                                        {W::kDialogue, false}, {W::kParenthetical, true}, {W::kDialogue, true},
                                        {W::kDialogue, false}}, 40, -1},
        {"transitionAfterParenthetical", {{4, true}, {4, false}, {W::kCharacter, true}, {W::kDialogue, true},
                                          {W::kParenthetical, true}, {W::kTransition, true}}, 20, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MQBetterBreak answer = FindBetterBreak(Window(c.entries));
        EXPECT_EQ(answer.offset, c.offset);
        EXPECT_EQ(answer.splitEntry, c.split);
    }
}

// Windows of a speech around the break with the line above entry 0 given
// too: line k starts at 100 + 10 * k, entry -1 at 90. Types: C cue, P
// parenthetical, D dialogue, H scene heading, A action, T transition, -
// empty; a capital letter begins its paragraph, a small one goes on.
MQBetterBreak AnswerFor(const char* above, const char* entries)
{
    using W = MQBreakWindow;
    const auto typeOf = [](char c) -> std::int32_t {
        switch (c | 0x20) {
        case 'c': return W::kCharacter;
        case 'p': return W::kParenthetical;
        case 'd': return W::kDialogue;
        case 'h': return W::kSceneHeading;
        case 'a': return W::kAction;
        case 't': return W::kTransition;
        default: return 0;
        }
    };
    MQBreakWindow window;
    window.Reset(nullptr);
    const auto set = [&](int k, char c) {
        if (typeOf(c) == 0)
            return;
        const bool begins = c >= 'A' && c <= 'Z';
        window.SetEntry(k, {100 + 10 * k, begins ? W::kParagraphStartFlag : 0, k < 5 ? 0 : 1}, typeOf(c));
    };
    for (int k = 0; k < W::kSize && entries[k] != 0; ++k)
        set(k, entries[k]);
    set(-1, above[0]);
    return FindBetterBreak(window);
}

TEST(MQBreakRules, NoPageEndsOnACueOrParentheticalOfASpeechThatGoesOn)
{
    struct Case {
        const char* name;
        const char* above;   // entry -1
        const char* entries; // 0 to 9
        std::int32_t offset;
        int split;
    };
    const Case cases[] = {
        // A cue, a three-line parenthetical and one line of a longer speech
        // at the foot: the cue and its parenthetical go over.
        {"cueParentheticalOneLine", "A", "CPppDdd", 100, -1},
        {"headingCueParentheticalOneLine", "H", "CPppDdd", 90, -1},
        {"cueParentheticalTwoLines", "A", "ACPpDdd", 110, -1},
        {"cueParentheticalOneLineEarlier", "A", "AACPDdd", 120, -1},
        // Two lines of its dialogue under them keep them on the page.
        {"cueParentheticalTwoLinesStay", "A", "ACPDdDd", -1, -1},
        // "(beat)" as the page's last line mid-speech goes over; a
        // parenthetical that would be split goes over whole.
        {"beatLast", "D", "DdddPDd", 140, -1},
        {"parentheticalAcrossTheBreak", "D", "DddPppDd", 130, -1},
        {"parentheticalSplitOneLineOver", "A", "ACDPppA", 130, -1},
        // The parenthetical goes over, and the one line of dialogue left
        // under its cue goes with it.
        {"beatUnderOneLine", "A", "AACDPDdd", 120, -1},
        {"beatUnderTwoLines", "A", "ACDdPDdd", 140, -1},
        // The cue and parenthetical alone at the foot.
        {"cueAndParentheticalLast", "A", "AAACPDdd", 130, -1},
        {"cueAndLongParentheticalLast", "A", "AACPpDdd", 120, -1},
        // One line of a speech went over: the last line of the page goes
        // along, a parenthetical whole.
        {"lastLineOverNotFromUnderTheCue", "C", "DddDdDA", 140, 4},
        {"lastParentheticalLineOver", "C", "DddPpPA", 130, -1},
        {"lastLineOverLeavesOneUnderTheCue", "A", "ACPDdDA", 110, -1},
        // A transition takes the speech's last lines along, never half a
        // parenthetical.
        {"transitionAfterParenthetical", "D", "DddPpT", 130, -1},
        {"transitionLeavesParentheticalLast", "D", "DdPDdT", 120, -1},
        // Long speeches break where the engine broke them.
        {"speechGoesOn", "C", "DdddddD", -1, -1},
        {"speechWithCueFarAbove", "D", "dddddddddd", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MQBetterBreak answer = AnswerFor(c.above, c.entries);
        EXPECT_EQ(answer.offset, c.offset);
        EXPECT_EQ(answer.splitEntry, c.split);
    }
}

} // namespace
