// Find and replace over a real text object: matching rules, repeated and
// backward searches, wrapping through the hooks, whole words, the case of
// replacements, a changed selection, and Replace All's bookkeeping.
#include "TelaText/Common/MQTelaFindReplace.h"

#include "TelaText/Common/tests/MQTelaTestSupport.h"


namespace {

// Counts the hooks; asks to wrap when told to.
class Finder : public MQTelaFindReplace {
public:
    explicit Finder(TargetFinder finder) : MQTelaFindReplace(std::move(finder)) {}
    void OnEndReached() override { Hook(ends); }
    void OnStartReached() override { Hook(starts); }
    void OnScopeEndReached() override { Hook(scopeEnds); }

    bool wrap = false;
    int ends = 0;
    int starts = 0;
    int scopeEnds = 0;

private:
    // Shared by the three hooks. The wrap is requested from inside the hook, while the search that
    // ran out is still waiting for its answer.
    void Hook(int& count)
    {
        ++count;
        if (wrap)
            RequestWrap();
    }
};

class MQFindReplaceTest : public MQTelaTextFixture {
protected:
    void SetUp() override
    {
        MQTelaTextFixture::SetUp();
        // The text is made with the test's own undo manager, so that a test can undo what the
        // finder did.
        text = NewText(&undo);
    }
    Finder MakeFinder()
    {
        // The finder is given a way to ask for its text, not the text itself.
        return Finder([this]() -> MQTextInterface* { return text.get(); });
    }
    // The text with the caret at the offset, and a search begun there.
    void Start(Finder& finder, const std::string& bytes, std::int32_t caret)
    {
        // Text and caret come first, as the search is to begin from them. Calling this again on
        // the same finder starts a new search.
        Fill(bytes);
        text->SetSelection(MQRangeSpec(caret), 0);
        finder.BeginSearch();
    }

    MQUndoMgr undo;
};

TEST_F(MQFindReplaceTest, MatchesCaseAndQuoteForms)
{
    struct Case {
        const char* name;
        const char* text;
        const char* search;
        bool matchCase;
        MQRange expected;
    };
    // A curly quote is a single byte here, so both forms of "don't" take five places and the
    // expected ranges do not depend on the form: 2 to 7 after "I ".
    const Case cases[] = {
        {"case ignored finds lower case", "x abc", "ABC", false, {2, 5}},
        {"case ignored finds capitalised", "x Abc", "ABC", false, {2, 5}},
        {"case kept finds only the same case", "abc Abc ABC", "ABC", true, {8, 11}},
        {"straight apostrophe finds the curly one", "I don\xD5t", "don't", true, {2, 7}},
        {"curly apostrophe finds the straight one", "I don't", "don\xD5t", true, {2, 7}},
        {"straight double quotes find curly ones", "say \xD2hi\xD3", "\"hi\"", true, {4, 8}},
        {"curly double quotes find straight ones", "say \"hi\"", "\xD2hi\xD3", false, {4, 8}},
        {"a curly quote in the search is not jumped over", "x'sa", "\xD5s", true, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Finder finder = MakeFinder();
        Start(finder, c.text, 0);
        // The four flags are match case, whole words, backwards and no prompt, in that order. With
        // the last one set the hooks are not called.
        EXPECT_TRUE(finder.FindNext(MQString(c.search), c.matchCase, false, false, true));
        EXPECT_EQ(Selection(), c.expected);
    }
}

TEST_F(MQFindReplaceTest, EmptySearchFindsNothingAndChangesNothing)
{
    Finder finder = MakeFinder();
    // The caret stands at 1, neither end of the text, so a search that moved it would show.
    Start(finder, "aaa", 1);
    EXPECT_FALSE(finder.FindNext(MQString(""), false, false, false, false));
    EXPECT_FALSE(finder.ReplaceSelection(MQString(""), MQString("b")));
    // An empty text would match at every place; the answer is 0 replacements.
    EXPECT_EQ(finder.ReplaceAll(MQString(""), MQString("b"), false, false), 0);
    EXPECT_EQ(Bytes(*text), "aaa");
    EXPECT_EQ(Selection(), (MQRange{1, 1}));
}

TEST_F(MQFindReplaceTest, RepeatedSearchesFindTheNextOccurrence)
{
    Finder finder = MakeFinder();
    Start(finder, "ab ab ab", 0);
    const MQString ab("ab");
    ASSERT_TRUE(finder.FindNext(ab, true, false, false, true));
    EXPECT_EQ(Selection(), (MQRange{0, 2}));
    // The same call goes on behind the match it selected before, from 0 to 2, and so finds the one
    // at 3.
    ASSERT_TRUE(finder.FindNext(ab, true, false, false, true));
    EXPECT_EQ(Selection(), (MQRange{3, 5}));

    // The caret is at the text's end, 8, and the last "ab" ends just there. It must be found
    // first, before the one at 3.
    Start(finder, "ab ab ab", 8);
    ASSERT_TRUE(finder.FindNext(ab, true, false, true, true));
    EXPECT_EQ(Selection(), (MQRange{6, 8})) << "a backward match may end at the start";
    ASSERT_TRUE(finder.FindNext(ab, true, false, true, true));
    EXPECT_EQ(Selection(), (MQRange{3, 5}));
}

TEST_F(MQFindReplaceTest, RunningOutAsksTheHooksAndWrapsWhenTheyAsk)
{
    Finder finder = MakeFinder();
    // From 3 on there is only "cd", so a forward search for "ab" has to run out.
    Start(finder, "ab cd", 3);
    EXPECT_FALSE(finder.FindNext(MQString("ab"), true, false, false, false));
    EXPECT_EQ(finder.ends, 1);
    EXPECT_EQ(Selection(), (MQRange{3, 3})) << "nothing found leaves the selection";
    EXPECT_FALSE(finder.FindNext(MQString("ab"), true, false, false, true));
    EXPECT_EQ(finder.ends, 1) << "no prompt: no hook";

    finder.wrap = true;
    // The search runs out, the hook asks to wrap, and the same call goes on from the text's
    // beginning to the "ab" at 0. The request is used up by it, as checked below.
    EXPECT_TRUE(finder.FindNext(MQString("ab"), true, false, false, false));
    EXPECT_EQ(Selection(), (MQRange{0, 2}));
    EXPECT_FALSE(finder.IsWrapRequested());

    // Backwards from 1 there is no "cd", so it is the start's hook that is called this time.
    Start(finder, "ab cd", 1);
    finder.wrap = false;
    EXPECT_FALSE(finder.FindNext(MQString("cd"), true, false, true, false));
    EXPECT_EQ(finder.starts, 1);
}

TEST_F(MQFindReplaceTest, WholeWordsKeepApostrophesInsideWords)
{
    struct Case {
        const char* name;
        const char* text;
        bool found;
        MQRange expected;
    };
    // The third text is written as two literals because the "d" of "don" would otherwise be read
    // as part of the hexadecimal escape before it. In the last one the search must go on past
    // "dont" at 0 to the whole word at 5.
    const Case cases[] = {
        {"not inside don't", "I don't", false, {}},
        {"not inside don\xD5t", "I don\xD5t", false, {}},
        {"between curly double quotes", "say \xD2" "don\xD3", true, {5, 8}},
        {"before a comma", "don, then", true, {0, 3}},
        {"not a word's beginning", "done", false, {}},
        {"after the first that is not whole", "dont don", true, {5, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Finder finder = MakeFinder();
        Start(finder, c.text, 0);
        EXPECT_EQ(finder.FindNext(MQString("don"), false, true, false, true), c.found);
        if (c.found) {
            EXPECT_EQ(Selection(), c.expected);
        }
    }
}

TEST_F(MQFindReplaceTest, ReplacementTakesTheCaseOfTheFoundText)
{
    struct Case {
        const char* found;
        const char* replacement;
        const char* expected;
    };
    // The less plain rules: text without letters ("123") and a single capital ("J") both count as
    // all capitals, while a capital that is not the first letter ("jOHN") does not make the
    // replacement capital.
    const Case rules[] = {
        {"JOHN", "mary", "MARY"}, {"John", "mary", "Mary"}, {"john", "mary", "mary"},
        {"123", "abc", "ABC"},    {"jOHN", "mary", "mary"}, {"J", "mary", "MARY"},
        {"mary", "mary", "mary"},
    };
    for (const Case& c : rules) {
        SCOPED_TRACE(c.found);
        EXPECT_EQ(MQTelaFindReplace::MatchCase(MQString(c.found), MQString(c.replacement)).str(), c.expected);
    }
    // Three of the rules again, through a real search that ignores case: "see JOHN." becomes "see
    // MARY.".
    for (const Case& c : {rules[0], rules[1], rules[2]}) {
        SCOPED_TRACE(std::string("in the text: ") + c.found);
        Finder finder = MakeFinder();
        Start(finder, std::string("see ") + c.found + ".", 0);
        ASSERT_TRUE(finder.FindNext(MQString("john"), false, false, false, true));
        EXPECT_TRUE(finder.ReplaceSelection(MQString("john"), MQString(c.replacement)));
        EXPECT_EQ(Bytes(*text), std::string("see ") + c.expected + ".");
    }
}

TEST_F(MQFindReplaceTest, ReplaceIsOneUndoStepAndKeepsPositionsInStep)
{
    Finder finder = MakeFinder();
    Start(finder, "a cat, a cat", 0);
    ASSERT_TRUE(finder.FindNext(MQString("cat"), true, false, false, true));
    // Taken before the replacement, as "tiger" is two characters longer than "cat" and the wrap
    // point must move by those two.
    const std::int32_t wrap = finder.GetWrapPoint();
    ASSERT_TRUE(finder.ReplaceSelection(MQString("cat"), MQString("tiger")));
    EXPECT_EQ(Bytes(*text), "a tiger, a cat");
    EXPECT_EQ(finder.GetWrapPoint(), wrap + 2);
    EXPECT_EQ(finder.GetReplaceCount(), 1);
    ASSERT_TRUE(finder.FindNext(MQString("cat"), true, false, false, true));
    // The second "cat" stood at 9 and has moved to 11.
    EXPECT_EQ(Selection(), (MQRange{11, 14}));
    // A single undo takes out "tiger" and brings back "cat".
    undo.Undo();
    EXPECT_EQ(Bytes(*text), "a cat, a cat");
}

TEST_F(MQFindReplaceTest, NothingIsReplacedWhenTheSelectionChanged)
{
    Finder finder = MakeFinder();
    Start(finder, "Don\xD5t go, DON'T", 0);
    ASSERT_TRUE(finder.FindNext(MQString("don't"), false, false, false, true));
    // Selects "go" in place of the match. The replacement must go by what is selected now, not by
    // what was found before.
    text->SetSelection(MQRangeSpec(6, 8), 0);
    finder.ReplaceSelection(MQString("don't"), MQString("do"));
    EXPECT_EQ(Bytes(*text), "Don\xD5t go, DON'T");
    // What the selection holds still counts when it is the search text in
    // another case and quote form.
    text->SetSelection(MQRangeSpec(10, 15), 0);
    finder.ReplaceSelection(MQString("don't"), MQString("do"));
    // The selected "DON'T" is in capitals, so the replacement is too.
    EXPECT_EQ(Bytes(*text), "Don\xD5t go, DO");
}

TEST_F(MQFindReplaceTest, ReplaceAllNeverFindsInsideWhatItInserted)
{
    Finder finder = MakeFinder();
    Start(finder, "aaa", 0);
    // Each "a" becomes two. A search that went on inside the inserted text would find another "a"
    // there each time and not come to an end.
    EXPECT_EQ(finder.ReplaceAll(MQString("a"), MQString("aa"), true, false), 3);
    EXPECT_EQ(Bytes(*text), "aaaaaa");
    EXPECT_FALSE(text->IsDrawingSuppressed());
}

TEST_F(MQFindReplaceTest, ReplaceAllKeepsTheCaretAtItsPlaceInTheText)
{
    Finder finder = MakeFinder();
    const std::string bytes = "cat and cat | cat";
    // The caret stands before the bar, at 12. Two of the three matches lie before it and each adds
    // two characters, so it ends at 16, still before the bar.
    Start(finder, bytes, 12);
    EXPECT_EQ(finder.ReplaceAll(MQString("cat"), MQString("tiger"), false, false), 3);
    EXPECT_EQ(Bytes(*text), "tiger and tiger | tiger");
    EXPECT_EQ(Selection(), (MQRange{16, 16}));
    EXPECT_EQ(text->GetCharAt(16), '|');

    // A second Replace All from there does not count the first one's shift again.
    EXPECT_EQ(finder.ReplaceAll(MQString("and"), MQString("or"), false, false), 1);
    EXPECT_EQ(Selection(), (MQRange{15, 15}));
}

TEST_F(MQFindReplaceTest, AReadOnlyTextIsNotChangedAndReplaceAllEnds)
{
    Finder finder = MakeFinder();
    Start(finder, "abc abc", 0);
    text->SetReadOnly(true);
    // The text refuses each change, so the matches stay where they are; Replace All must still
    // end, with a count of 0.
    EXPECT_EQ(finder.ReplaceAll(MQString("abc"), MQString(""), false, false), 0);
    EXPECT_EQ(Bytes(*text), "abc abc");
    // Searching does not change the text and works as before.
    ASSERT_TRUE(finder.FindNext(MQString("abc"), false, false, false, true));
    finder.ReplaceSelection(MQString("abc"), MQString("x"));
    EXPECT_EQ(Bytes(*text), "abc abc");
}

TEST_F(MQFindReplaceTest, ATargetOfAnotherKindFindsNothing)
{
    MQOtherKindOfText other;
    // The finder gets a text it cannot work on. It treats this as having no target, just as with
    // the null text below.
    Finder finder([&]() -> MQTextInterface* { return &other; });
    finder.BeginSearch();
    EXPECT_FALSE(finder.FindNext(MQString("a"), false, false, false, false));
    EXPECT_EQ(finder.ReplaceAll(MQString("a"), MQString("b"), false, false), 0);
    EXPECT_EQ(finder.GetTargetText(), nullptr);

    Finder none([]() -> MQTextInterface* { return nullptr; });
    none.BeginSearch();
    EXPECT_FALSE(none.FindNext(MQString("a"), false, false, false, false));
}

} // namespace
