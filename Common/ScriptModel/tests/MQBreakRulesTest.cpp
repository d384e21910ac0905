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
        {"parentheticalLastMidSpeech", {{W::kDialogue, true}, {W::kDialogue, false}, {W::kDialogue, false},
                                        {W::kDialogue, false}, {W::kParenthetical, true}, {W::kDialogue, true},
                                        {W::kDialogue, false}}, -1, -1},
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

} // namespace
