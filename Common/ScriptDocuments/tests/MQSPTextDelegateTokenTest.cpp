// Edits of the script text offered to a command delegate: without one the
// text behaves as the plain text object; a refusing one stops every edit;
// tokens end their command also when the edit fails; the stream forms.
#include "Common/ScriptDocuments/MQSPTextDelegateToken.h"
#include "Common/ScriptDocuments/MQSPTextCommandDelegate.h"

#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/tests/StreamTestSupport.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQFontDesc.h"

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQStyleSheetID.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using streamtest::Hex;

// Writes the object straight to an MQOStream, without the document stream's file header, so the
// result starts with the object's own first byte. The hex strings expected below depend on that.
std::string StreamOf(const MQStreamObject& object)
{
    MQMemObject block;
    {
        MQOStream out(block);
        object.Write(out);
    }
    return streamtest::Content(block);
}

// Records "begin Name <stream hex>" and "end Name"; answers allow.
class RecordingDelegate : public MQSPTextCommandDelegate {
public:
    // The token is streamed here, before the edit runs, so its bytes show the arguments as they
    // were offered. Refused tokens are recorded too. There is one entry in streams for each begin
    // and none for an end, so an index into log does not fit streams once a command has ended.
    bool BeginCommand(MQSPText&, MQSPTextDelegateTokenBase& token) override
    {
        log.push_back("begin " + token.GetCommandName());
        streams.push_back(StreamOf(token));
        return allow;
    }
    void EndCommand(MQSPText&, MQSPTextDelegateTokenBase& token) override
    {
        log.push_back("end " + token.GetCommandName());
    }
    void TextClosing(MQSPText&) override { log.push_back("closing"); }

    // Public so that a test can change the answer between two edits on the same text.
    bool allow = true;
    std::vector<std::string> log;
    std::vector<std::string> streams;
};

// One edit with a label for the trace and the command name its token must carry. The function
// takes the base class, so the same edit runs on a plain MQTelaText and on the script text, where
// the call has to reach the override for a delegate to hear of it.
struct Edit {
    const char* name;
    const char* token;
    std::function<void(MQTelaText&)> run;
};

const std::vector<Edit>& Edits()
{
    // The functions keep no state, so one table serves many texts. The two switches are flipped
    // rather than set to a fixed value: each run is then a real change, and a refusal that failed
    // to hold would show in State.
    static const std::vector<Edit> edits = {
        {"typing", "TypeText", [](MQTelaText& t) { t.TypeText(MQString("Hey ")); }},
        {"insertion", "SetText", [](MQTelaText& t) { t.InsertTextAt(MQString("XY"), MQRangeSpec(2, 4), true, 1); }},
        {"deletion", "DeleteText", [](MQTelaText& t) { t.DeleteRange(MQRangeSpec(1, 5)); }},
        {"invisibles", "ShowInvisibles", [](MQTelaText& t) { t.SetShowInvisibles(!t.IsShowInvisibles()); }},
        {"smart quotes", "SmartQuotes", [](MQTelaText& t) { t.SetSmartQuotes(!t.IsSmartQuotes()); }},
        {"key", "CharTyped",
         [](MQTelaText& t) {
             MQKeyEvent key(false, false, false, 0, MQKey(static_cast<unsigned char>('k'), 0));
             t.KeyDown(key);
         }},
    };
    return edits;
}

// Puts characters, selection and both switches into one string, so a single comparison covers them
// and a failure prints readably. After "One " is deleted from the filled text it gives "line\rTwo
// [0,0] invisibles 0 quotes 0". A caret shows as two equal numbers.
std::string State(MQTelaText& text)
{
    std::string out;
    for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
        out.push_back(static_cast<char>(text.CharAt(i)));
    const MQRange selection = text.SelectionRange();
    return out + " [" + std::to_string(selection.start) + "," + std::to_string(selection.end) + "] invisibles "
           + std::to_string(text.IsShowInvisibles()) + " quotes " + std::to_string(text.IsSmartQuotes());
}

// Fixture for edits that run with no delegate, an allowing one or a refusing one. The delegates
// are locals of the tests and the script outlives them, so a test detaches its delegate before it
// goes out of scope.
class MQSPTextDelegateTokenTest : public ScriptTextTest {
public:
    void Fill(MQTelaText& text)
    {
        // The positions used in the tests come from this text. It has 12 characters: "One line" at
        // 0 to 7, the return at 8 and "Two" at 9 to 11. The caret goes to 3, right after "One".
        // Tests fill before they attach a delegate, so filling leaves nothing in the log.
        text.InsertText(MQString("One line\rTwo"), MQRangeSpec(0));
        text.SetSelection(MQRangeSpec(3), 0);
    }
    // A fresh filled text with a refusing delegate: the edit changes
    // nothing of what state reads, and its token is the only one asked.
    void ExpectRefused(const std::function<void(MQTelaText&)>& run, const std::string& tokenName,
                       const std::function<std::string(MQTelaText&)>& state)
    {
        // The framework calls SetUp once per test. Calling it again gives each table entry a new
        // script, so an edit cannot build on the one before.
        SetUp();
        Fill(Text());
        RecordingDelegate delegate;
        delegate.allow = false;
        Text().SetCollabCommandDelegate(&delegate);
        const std::string before = state(Text());
        run(Text());
        EXPECT_EQ(state(Text()), before);
        // Refused tokens never started, so there is nothing to end.
        EXPECT_EQ(delegate.log, std::vector<std::string>{"begin " + tokenName});
        // The text tells its delegate when it closes, so the pointer must be cleared before this
        // local delegate is destroyed.
        Text().SetCollabCommandDelegate(nullptr);
    }
};

TEST_F(MQSPTextDelegateTokenTest, WithoutDelegateEditsAreTheTextObjects)
{
    for (const Edit& edit : Edits()) {
        SCOPED_TRACE(edit.name);
        SetUp();
        MQTelaText plain(nullptr, nullptr);
        plain.SetPageRect(MQRect(0, 0, 1000, 3000));
        Fill(plain);
        Fill(Text());
        // The same function runs on both texts, which started from the same content and caret, so
        // a difference in State comes from the script text's own handling.
        edit.run(plain);
        edit.run(Text());
        EXPECT_EQ(State(Text()), State(plain));
    }
}

TEST_F(MQSPTextDelegateTokenTest, AllowingDelegateSeesEachEditBeginAndEnd)
{
    Fill(Text());
    RecordingDelegate delegate;
    Text().SetCollabCommandDelegate(&delegate);
    Text().DeleteRange(MQRangeSpec(0, 4));
    // Positions 0 to 4 hold "One ", and the caret that was at 3 inside that range ends up at 0.
    EXPECT_EQ(State(Text()), "line\rTwo [0,0] invisibles 0 quotes 0");
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"begin DeleteText", "end DeleteText"}));
    // The resolved range, taken before the change.
    EXPECT_EQ(Hex(delegate.streams[0]),
              "00 00 00 0A 44 65 6C 65 74 65 54 65 78 74 00 00 00 00 00 00 00 04 00 00 00 00 00 00 00 00 00 00 00 00");
    Text().SetCollabCommandDelegate(nullptr);
}

TEST_F(MQSPTextDelegateTokenTest, InsertionInsideAnOfferedEditOffersItsOwnToken)
{
    Fill(Text());
    RecordingDelegate delegate;
    Text().SetCollabCommandDelegate(&delegate);
    // Replaces "One" with "ab". Taking out the old characters is an edit of its own, so its token
    // begins and ends inside the insertion's.
    Text().InsertTextAt(MQString("ab"), MQRangeSpec(0, 3), true, 1);
    EXPECT_EQ(delegate.log,
              (std::vector<std::string>{"begin SetText", "begin DeleteText", "end DeleteText", "end SetText"}));
    // Eleven characters are exactly "ab line\rTwo"; the cut leaves out the selection and switches
    // that State adds.
    EXPECT_EQ(State(Text()).substr(0, 11), "ab line\rTwo");
    Text().SetCollabCommandDelegate(nullptr);
}

TEST_F(MQSPTextDelegateTokenTest, SetTextCarriesStraightQuotesOnlyToTheDelegate)
{
    // The four bytes above 0x7F are curly quotes in the Mac Roman character set: D2 and D3 are the
    // double pair, D4 and D5 the single pair. Each is one byte, so the straight form has the same
    // length of 10.
    const std::string curly = "\xD2Go\xD3 \xD4now\xD5";
    struct Case {
        const char* name;
        bool delegate;
        bool smartQuotes;
        std::string carried;
    };
    const Case cases[] = {
        {"delegate and smart quotes", true, true, "\"Go\" 'now'"},
        {"delegate, smart quotes off", true, false, curly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        RecordingDelegate delegate;
        // The switch is set before the delegate is attached. Setting it is itself an offered edit,
        // and its token would otherwise take the place of SetText in streams[0].
        Text().SetSmartQuotes(c.smartQuotes);
        Text().SetCollabCommandDelegate(&delegate);
        Text().InsertTextAt(MQString(curly), MQRangeSpec(0), true, 1);
        // Detached before the assertion, because a failed ASSERT leaves the test at once and would
        // skip a later call.
        Text().SetCollabCommandDelegate(nullptr);
        ASSERT_FALSE(delegate.streams.empty());
        // name, then the carried string's length and bytes
        const std::string& stream = delegate.streams[0];
        // The carried string starts at byte 15: four bytes of name length, seven for "SetText" and
        // four for the string's own length.
        EXPECT_EQ(stream.substr(4 + 7 + 4, c.carried.size()), c.carried);
        // The text itself keeps the curly quotes in both cases; only what the token carries
        // differs.
        EXPECT_EQ(State(Text()).substr(0, curly.size()), curly);
    }
}

TEST_F(MQSPTextDelegateTokenTest, KeysThatBecomeTheirOwnEditsAreNotSentAsKeys)
{
    struct Case {
        const char* name;
        MQKeyEvent event;
        std::int32_t caret;
        int flag;
    };
    // The two Return cases differ in the caret alone: 3 is inside "One line", 8 is its end, just
    // before the return character. They expect flags 1 and 0.
    const Case cases[] = {
        {"a character", MQKeyEvent(false, false, true, 0, MQKey(static_cast<unsigned char>('k'), 0)), 3, 1},
        {"with Command", MQKeyEvent(true, false, false, 0, MQKey(static_cast<unsigned char>('k'), 0)), 3, 0},
        {"Tab", MQKeyEvent(false, false, false, 0, MQKey(MQKey::kTab)), 3, 0},
        {"Return inside a paragraph", MQKeyEvent(false, false, false, 0, MQKey(MQKey::kEnter)), 3, 1},
        {"Return at a paragraph's end", MQKeyEvent(false, false, false, 0, MQKey(MQKey::kEnter)), 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Fill(Text());
        Text().SetSelection(MQRangeSpec(c.caret), 0);
        struct FlagDelegate : RecordingDelegate {
            bool BeginCommand(MQSPText& text, MQSPTextDelegateTokenBase& token) override
            {
                // Only the first token's flag is kept. Handling a key can run further edits that
                // offer tokens of their own, and those would blur the result.
                if (flags.empty())
                    flags.push_back(token.GetFlag());
                return RecordingDelegate::BeginCommand(text, token);
            }
            std::vector<int> flags;
        } delegate;
        Text().SetCollabCommandDelegate(&delegate);
        // The cases are const, so KeyDown gets a copy of the event.
        MQKeyEvent event = c.event;
        Text().KeyDown(event);
        Text().SetCollabCommandDelegate(nullptr);
        ASSERT_FALSE(delegate.log.empty());
        EXPECT_EQ(delegate.log[0], "begin CharTyped");
        EXPECT_EQ(delegate.flags, std::vector<int>{c.flag});
    }
}

TEST_F(MQSPTextDelegateTokenTest, ScrollToChangesNothing)
{
    Fill(Text());
    const std::string before = State(Text());
    // Run once without a delegate and once with one. The state must stay the same both times,
    // though the second call is still offered and ended like an edit.
    Text().ScrollTo("selection", MQRangeSpec(0, 5));
    EXPECT_EQ(State(Text()), before);
    RecordingDelegate delegate;
    Text().SetCollabCommandDelegate(&delegate);
    Text().ScrollTo("selection", MQRangeSpec(0, 5));
    Text().SetCollabCommandDelegate(nullptr);
    EXPECT_EQ(State(Text()), before);
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"begin ScrollTo", "end ScrollTo"}));
}

TEST_F(MQSPTextDelegateTokenTest, TokenEndsItsCommandWhenTheEditThrows)
{
    RecordingDelegate delegate;
    Text().SetCollabCommandDelegate(&delegate);
    {
        MQSPTextBoolToken token(Text(), "SmartQuotes", 1, true);
        // The delegate has allowed the command by the time the action throws. The exception must
        // come out of Offer unchanged, and the command must still get its end.
        EXPECT_THROW(Text().Offer(token, [] { throw std::runtime_error("failed"); }), std::runtime_error);
    }
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"begin SmartQuotes", "end SmartQuotes"}));
    Text().SetCollabCommandDelegate(nullptr);
}

TEST_F(MQSPTextDelegateTokenTest, DelegateToldWhenTheTextCloses)
{
    RecordingDelegate delegate;
    Text().SetCollabCommandDelegate(&delegate);
    // Destroying the script closes its text. There is no detaching afterwards because the text is
    // gone, and the delegate must still be alive at this point.
    script.reset();
    EXPECT_EQ(delegate.log, std::vector<std::string>{"closing"});
}

TEST_F(MQSPTextDelegateTokenTest, StreamForms)
{
    const MQGenericRange<int> range(3, 9);
    const std::string bytes = "ab";
    struct Case {
        const char* name;
        // Holds finished bytes, so the temporary tokens in the table may end with their own
        // expressions.
        std::string stream;
        const char* hex;
    };
    // Each form is the name with a 4-byte length, then the arguments. A bool takes two bytes and
    // an unused argument four zero bytes. The number passed after the name is not in the stream:
    // "AddAlt" is given 1 but is followed by 16 zero bytes. In the last case 00 00, 00 01, 00 00
    // are the three bools, and 00 00 00 01 61 is the string "a".
    const Case cases[] = {
        {"four null arguments: the name and four empty objects", StreamOf(MQSPTextNullToken(Text(), "AddAlt", 1, MQNullStreamObject())),
         "00 00 00 06 41 64 64 41 6C 74 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"bool is 16 bits", StreamOf(MQSPTextBoolToken(Text(), "B", 1, true)),
         "00 00 00 01 42 00 01 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"int and the byte string, range and flag",
         StreamOf(MQSPTextSetTextToken(Text(), "S", 1, bytes, range, true)),
         "00 00 00 01 53 00 00 00 02 61 62 00 00 00 03 00 00 00 09 00 01 00 00 00 00"},
        {"char typed", StreamOf(MQSPTextCharTypedToken(Text(), "CharTyped", 1, false, true, false, MQString("a"))),
         "00 00 00 09 43 68 61 72 54 79 70 65 64 00 00 00 01 00 00 00 00 00 01 61"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(c.stream), c.hex);
    }
}

// The formatting edits, each run through the script text and, for the
// comparison, through the text object's own operation on the same text.
struct FormatEdit {
    const char* name;
    const char* token;
    std::function<void(MQTelaText&)> run;
    // Calls the base class by its qualified name, which bypasses the override and so offers no
    // token. The two colours set through GetData() go straight to the text's data for the same
    // purpose.
    std::function<void(MQTelaText&)> plain;
};

// Looks the sheet up in the script it is given, so each of two compared scripts uses the ID from
// its own elements. That script must have an element named "Action", as the result is used
// directly.
MQStyleSheetID ActionSheet(MQScript& script)
{
    return FindElementByName(script.GetElements().GetItems(), "Action")->GetParagraphSpec().GetStyleSheetID();
}

const std::vector<FormatEdit>& FormatEdits()
{
    // Static, so the functions below can use it without capturing it.
    static const MQColor rose(65535, 20000, 30000);
    static const std::vector<FormatEdit> edits = {
        {"apply bold", "TheFontDesc",
         [](MQTelaText& t) { t.ApplyFontDesc(MQFontDesc::FromStyle(1), MQRangeSpec(1, 6), true); },
         [](MQTelaText& t) { t.MQTelaText::ApplyFontDesc(MQFontDesc::FromStyle(1), MQRangeSpec(1, 6), true); }},
        {"set size", "FontDesc",
         [](MQTelaText& t) { t.SetFontDesc(MQFontDesc::FromSize(18), MQRangeSpec(4, 11), true); },
         [](MQTelaText& t) { t.MQTelaText::SetFontDesc(MQFontDesc::FromSize(18), MQRangeSpec(4, 11), true); }},
        {"set text colour", "FontDesc",
         [](MQTelaText& t) { t.SetFontDesc(MQFontDesc::FromTextColor(rose), MQRangeSpec(0, 3), false); },
         [](MQTelaText& t) { t.MQTelaText::SetFontDesc(MQFontDesc::FromTextColor(rose), MQRangeSpec(0, 3), false); }},
        {"centre", "ParagraphDesc",
         [](MQTelaText& t) { t.SetParagraphDesc(MQParagraphDesc::MakeAlignment(1), MQRangeSpec(0, 2)); },
         [](MQTelaText& t) { t.MQTelaText::SetParagraphDesc(MQParagraphDesc::MakeAlignment(1), MQRangeSpec(0, 2)); }},
        {"indents", "ParagraphDesc",
         [](MQTelaText& t) { t.SetParagraphDesc(MQParagraphDesc::MakeIndents(20, 10, 300), MQRangeSpec(9)); },
         [](MQTelaText& t) {
             t.MQTelaText::SetParagraphDesc(MQParagraphDesc::MakeIndents(20, 10, 300), MQRangeSpec(9));
         }},
        {"style sheet", "SetStyleSheetID",
         [](MQTelaText& t) {
             // The cast holds because the formatting edits are only ever run on script texts,
             // including the one used for comparison.
             auto& text = static_cast<MQSPText&>(t);
             t.ApplyStyleSheet(ActionSheet(*text.GetScript()), MQRangeSpec(9, 12));
         },
         [](MQTelaText& t) {
             auto& text = static_cast<MQSPText&>(t);
             t.MQTelaText::ApplyStyleSheet(ActionSheet(*text.GetScript()), MQRangeSpec(9, 12));
         }},
        {"background colour", "BackgroundColor", [](MQTelaText& t) { t.SetBackgroundColor(rose); },
         [](MQTelaText& t) { t.MQTelaText::SetBackgroundColor(rose); }},
        {"invisibles colour", "InvisiblesColor",
         [](MQTelaText& t) { static_cast<MQSPText&>(t).SetInvisiblesColor(rose); },
         [](MQTelaText& t) { t.GetData().SetInvisiblesColor(rose); }},
        {"foreground colour", "ForegroundColor",
         [](MQTelaText& t) { static_cast<MQSPText&>(t).SetForegroundColor(rose); },
         [](MQTelaText& t) { t.GetData().SetForegroundColor(rose); }},
    };
    return edits;
}

std::string ColorText(const MQColor& c)
{
    return std::to_string(c.Red()) + "/" + std::to_string(c.Green()) + "/" + std::to_string(c.Blue());
}

// The text with every format the edits reach.
std::string FormatState(MQTelaText& text)
{
    // Starts from State, so a formatting edit that disturbed characters, selection or switches
    // would show up here too.
    std::string out = State(text);
    // The ranges are chosen to tell partial from full coverage. Bold on 1 to 6 covers part of the
    // first range, all of the second and none of the third. The last range reaches across the
    // return into "Two".
    for (const MQRangeSpec& range : {MQRangeSpec(0, 3), MQRangeSpec(3, 6), MQRangeSpec(6, 11), MQRangeSpec(10, 12)})
        out += "\nfont " + Hex(StreamOf(text.GetFontDesc(range)));
    // One position in each of the two paragraphs, so an edit that reached the wrong paragraph is
    // seen.
    for (const MQRangeSpec& range : {MQRangeSpec(0), MQRangeSpec(10)}) {
        out += "\nparagraph " + Hex(StreamOf(text.GetParagraphDesc(range)));
        out += "\nsheet " + Hex(StreamOf(text.GetStyleSheetID(range)));
    }
    return out + "\ncolours " + ColorText(text.GetBackgroundColor()) + " "
           + ColorText(text.GetData().GetInvisiblesColor()) + " " + ColorText(text.GetData().GetForegroundColor());
}

// Runs the edit on a fresh filled text of the fixture's (with the delegate,
// which may be null) and the text object's own operation on a second
// script's text: the two agree, and the edit did change something.
void ExpectAsTextObject(MQSPTextDelegateTokenTest& test, const FormatEdit& edit, MQSPTextCommandDelegate* delegate)
{
    test.SetUp();
    // The comparison text belongs to a full script, not a plain MQTelaText, because the style
    // sheet edit needs a script to find its sheet in.
    MQScript other;
    other.GetText().SetPageRect(MQRect(0, 0, 1000, 3000));
    test.Fill(other.GetText());
    test.Fill(test.Text());
    const std::string before = FormatState(test.Text());
    edit.plain(other.GetText());
    // Attached only around the edit, so the log holds nothing from filling or from reading the
    // state.
    test.Text().SetCollabCommandDelegate(delegate);
    edit.run(test.Text());
    test.Text().SetCollabCommandDelegate(nullptr);
    EXPECT_EQ(FormatState(test.Text()), FormatState(other.GetText()));
    // Without this check, an edit that did nothing on either text would pass as agreement.
    EXPECT_NE(FormatState(test.Text()), before);
}

TEST_F(MQSPTextDelegateTokenTest, WithoutDelegateFormattingIsTheTextObjects)
{
    for (const FormatEdit& edit : FormatEdits()) {
        SCOPED_TRACE(edit.name);
        ExpectAsTextObject(*this, edit, nullptr);
    }
}

TEST_F(MQSPTextDelegateTokenTest, RefusingDelegateStopsEveryEdit)
{
    for (const Edit& edit : Edits()) {
        SCOPED_TRACE(edit.name);
        // The plain edits are judged by State, the formatting ones below by FormatState, because
        // State would not notice a changed font or colour.
        ExpectRefused(edit.run, edit.token, State);
    }
    for (const FormatEdit& edit : FormatEdits()) {
        SCOPED_TRACE(edit.name);
        ExpectRefused(edit.run, edit.token, FormatState);
    }
}

TEST_F(MQSPTextDelegateTokenTest, RefusedApplyFontDescAnswersFalse)
{
    Fill(Text());
    EXPECT_TRUE(Text().ApplyFontDesc(MQFontDesc::FromStyle(1), MQRangeSpec(0, 3), true));
    RecordingDelegate delegate;
    delegate.allow = false;
    Text().SetCollabCommandDelegate(&delegate);
    const std::string before = FormatState(Text());
    EXPECT_FALSE(Text().ApplyFontDesc(MQFontDesc::FromSize(24), MQRangeSpec(0, 3), true));
    EXPECT_EQ(FormatState(Text()), before);
    // The same call on the same range now succeeds and changes the text, which shows that the
    // refusal alone held it back before.
    delegate.allow = true;
    EXPECT_TRUE(Text().ApplyFontDesc(MQFontDesc::FromSize(24), MQRangeSpec(0, 3), true));
    EXPECT_NE(FormatState(Text()), before);
    Text().SetCollabCommandDelegate(nullptr);
}

TEST_F(MQSPTextDelegateTokenTest, AcceptingDelegateGetsEachFormattingEditByName)
{
    for (const FormatEdit& edit : FormatEdits()) {
        SCOPED_TRACE(edit.name);
        RecordingDelegate delegate;
        ExpectAsTextObject(*this, edit, &delegate);
        // The edit's own token comes first and ends last; edits it runs
        // through (a font change applying its description) offer their own.
        ASSERT_GE(delegate.log.size(), 2u);
        EXPECT_EQ(delegate.log.front(), "begin " + std::string(edit.token));
        EXPECT_EQ(delegate.log.back(), "end " + std::string(edit.token));
        const std::string name = edit.token;
        MQMemObject expected;
        {
            MQOStream out(expected);
            out.WriteString(name);
        }
        // Compares only the length and the name at the head of the stream: for "FontDesc" that is
        // 4 + 8 = 12 bytes. The arguments differ from edit to edit.
        EXPECT_EQ(Hex(delegate.streams.front().substr(0, 4 + name.size())), Hex(streamtest::Content(expected)));
    }
}

TEST_F(MQSPTextDelegateTokenTest, FontDescTokenCarriesDescriptionRangeAndFlag)
{
    Fill(Text());
    RecordingDelegate delegate;
    Text().SetCollabCommandDelegate(&delegate);
    const MQFontDesc bold = MQFontDesc::FromStyle(1);
    Text().ApplyFontDesc(bold, MQRangeSpec(2, 7), true);
    Text().SetCollabCommandDelegate(nullptr);
    MQMemObject expected;
    {
        MQOStream out(expected);
        out.WriteString("TheFontDesc");
        out.WriteObject(bold);
        // The operand types decide the form: 2 and 7 go out as ints, true as a bool. The null
        // object after them fills the one argument this token does not use.
        out << 2 << 7 << true;
        out.WriteObject(MQNullStreamObject());
    }
    // at(0) throws if no token was offered, so an empty list fails the test instead of being read
    // out of bounds.
    EXPECT_EQ(Hex(delegate.streams.at(0)), Hex(streamtest::Content(expected)));
}

} // namespace
