// Script paragraph runs: their data, cast, alternates, copies and the
// stream form with its older count-less variant.
#include "Common/ScriptDocuments/MQSPParagraphRun.h"

#include "Common/ScriptDocuments/MQTextParagraphRun.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace {

using streamtest::Bytes;
using streamtest::Hex;

// A string as the stream holds it: a four-byte length, highest byte first, then the bytes. Only
// the lowest length byte is filled in, so the text must be shorter than 256 bytes.
std::string Str(const std::string& text)
{
    char length[4] = {0, 0, 0, static_cast<char>(text.size())};
    return std::string(length, 4) + text;
}

// Four bytes, highest first. The value is made unsigned before shifting, so a negative one gives
// its two's complement bytes: -1 becomes FF FF FF FF.
std::string Int(std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    const char bytes[4] = {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
    return std::string(bytes, 4);
}

// A flag takes two bytes in the stream, not one.
std::string Bool(bool value)
{
    return Bytes(value ? "00 01" : "00 00");
}

// The run as a nested object.
std::string Framed(const MQSPParagraphRun& run)
{
    MQMemObject block;
    {
        // The stream is gone by the end of this block, before the bytes are taken out.
        MQOStream out(block);
        out.WriteObject(run);
    }
    return streamtest::Content(block);
}

// Reads a run from hand-made bytes, length prefix included. An exception from the reader passes
// through, which the test of damaged counts relies on.
MQSPParagraphRun ReadFramed(const std::string& bytes)
{
    MQMemObject block;
    streamtest::Load(block, bytes);
    MQIStream in(block);
    MQSPParagraphRun run;
    in.ReadObject(run);
    return run;
}

// Writes each entry as its name, then "*" if speaking, then "=" and the arc text if there is one,
// so "ZED*=arc" is a speaking entry with a text.
std::string CastDump(const MQCastEntryList& list)
{
    std::string out;
    for (const MQCastEntry& e : list)
        out += (out.empty() ? "" : ", ") + e.name + (e.speaking ? "*" : "") + (e.arcBeat.empty() ? "" : "=" + e.arcBeat);
    return out;
}

// A run with nearly all its data set, shared by the copy, assignment and stream tests. The scene
// goal and the button states are left at their defaults for the tests that need them.
MQSPParagraphRun FullRun()
{
    MQSPParagraphRun run(MQRange(10, 42), "12A", "Label", "Mark", 7, "Summary");
    run.SetTitle("Title");
    run.SetColorIndex(3);
    run.AddCastEntry("mary", "grows up", false);
    run.AddCastEntry("John", "", true);
    // The same name as "John" apart from case, so it is dropped and the cast stays at two entries.
    run.AddCastEntry("JOHN", "ignored", false);
    run.SetAlts({1, 2});
    // Equal to the number of alternates, which is the highest index kept as given.
    run.SetCurrentAlt(2);
    run.AddScriptNoteId(5);
    run.GetUserData()->Append("<Data Offset=\"3\"/>");
    return run;
}

} // namespace

TEST(MQSPParagraphRun, DefaultsAndEmptiness)
{
    const MQSPParagraphRun run;
    // The unset range starts at the largest 32-bit value and ends at 0, so it counts as empty.
    EXPECT_EQ(run.GetRange().start, 2147483647);
    EXPECT_EQ(run.GetRange().end, 0);
    EXPECT_TRUE(run.IsEmptyRanged());
    EXPECT_EQ(run.GetColorIndex(), -1);
    EXPECT_EQ(run.GetStreamID(), -1);
    EXPECT_TRUE(run.IsEmpty());

    // What IsEmpty calls empty decides which runs the manager leaves out of its stream.
    // Alternates, a scene goal, the legacy value and button states do not count as data. Colour 0
    // does, since -1 stands for no colour.
    struct Case {
        const char* label;
        void (*change)(MQSPParagraphRun&);
        bool empty;
    } cases[] = {
        {"only alternates", [](MQSPParagraphRun& r) { r.SetAlts({1, 2, 3}); r.SetCurrentAlt(1); }, true},
        {"only a scene goal", [](MQSPParagraphRun& r) { r.SetSceneGoal({1, 2.5, 3}); }, true},
        {"only a legacy value", [](MQSPParagraphRun& r) { r.SetLegacyValue(9); }, true},
        {"only margin buttons", [](MQSPParagraphRun& r) { r.SetButtonShown(2, true); r.SetHoveredButton(2); }, true},
        {"number", [](MQSPParagraphRun& r) { r.SetNumber("1"); }, false},
        {"label", [](MQSPParagraphRun& r) { r.SetLabel("x"); }, false},
        {"summary", [](MQSPParagraphRun& r) { r.SetSummary("x"); }, false},
        {"title", [](MQSPParagraphRun& r) { r.SetTitle("x"); }, false},
        {"bookmark", [](MQSPParagraphRun& r) { r.SetBookmark("x"); }, false},
        {"colour", [](MQSPParagraphRun& r) { r.SetColorIndex(0); }, false},
        {"cast", [](MQSPParagraphRun& r) { r.AddCastEntry("A", "", false); }, false},
        {"ScriptNote", [](MQSPParagraphRun& r) { r.AddScriptNoteId(1); }, false},
        {"user data", [](MQSPParagraphRun& r) { r.GetUserData()->Append("<X/>"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MQSPParagraphRun changed;
        c.change(changed);
        EXPECT_EQ(changed.IsEmpty(), c.empty);
    }
}

TEST(MQSPParagraphRun, RangeHelpers)
{
    MQSPParagraphRun run;
    run.SetRange(MQRange(5, 10));
    // The start is not a lower limit: offset 0 is inside 5-10, and just the end, 10, is outside.
    // An empty range takes in offsets up to and including its start, so 7-7 holds 6 and 7 but not
    // 8. In these cases a range that ends before its start behaves like an empty one.
    struct Case {
        MQRange range;
        std::int32_t offset;
        bool contains;
    } cases[] = {
        {{5, 10}, 9, true}, {{5, 10}, 10, false}, {{5, 10}, 0, true}, {{7, 7}, 7, true},
        {{7, 7}, 6, true}, {{7, 7}, 8, false}, {{7, 3}, 7, true},    {{7, 3}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range.start << "-" << c.range.end << " at " << c.offset);
        run.SetRange(c.range);
        EXPECT_EQ(run.ContainsOffset(c.offset), c.contains);
    }
    run.SetRange(MQRange(5, 10));
    run.Shift(-3);
    EXPECT_EQ(run.GetRange(), MQRange(2, 7));
    // SameRange compares across the two kinds of run.
    MQTextParagraphRun other(MQRange(2, 7));
    EXPECT_TRUE(run.SameRange(other));
    other.Shift(1);
    EXPECT_FALSE(run.SameRange(other));
}

TEST(MQSPParagraphRun, CastIsUpperCaseWithoutDuplicatesAndSorted)
{
    MQSPParagraphRun run;
    run.AddCastEntry("zed", "", true);
    run.AddCastEntry("Anna", "first", false);
    // The second "ANNA" changes nothing: the first entry keeps its text and stays non-speaking.
    run.AddCastEntry("ANNA", "second", true);
    // Upper-casing reaches bytes beyond ASCII: 0x8E becomes 0x83.
    run.AddCastEntry("m\x8e", "", false);
    EXPECT_EQ(CastDump(run.GetCastList()), "ANNA=first, M\x83, ZED*");

    // The look-up ignores case and strips blanks, tabs and returns around the name.
    EXPECT_EQ(run.GetCastEntryText("\t anna \r"), "first");
    EXPECT_EQ(run.GetCastEntryText("nobody"), "");

    // For a known name only the text changes, so ZED stays a speaking entry; an unknown name is
    // added as non-speaking in its sorted place.
    run.SetCastEntryText("zed", "arc");
    run.SetCastEntryText("bob", "new");
    EXPECT_EQ(CastDump(run.GetCastList()), "ANNA=first, BOB=new, M\x83, ZED*=arc");
    EXPECT_EQ(CastDump(run.GetNonSpeakingCastList()), "ANNA=first, BOB=new, M\x83");

    // ZED is a speaking entry, so this call leaves it in, while the same call for BOB removes him.
    run.RemoveNonSpeakingCastEntry("zed");
    run.RemoveNonSpeakingCastEntry("bob");
    EXPECT_EQ(CastDump(run.GetCastList()), "ANNA=first, M\x83, ZED*=arc");

    // A copy with a name put in front, out of order, gives the sort something to do without
    // touching the run.
    MQCastEntryList list = run.GetCastList();
    list.emplace_front("YVES", "", true);
    // Mode 1 puts speaking entries first and sorts by name within each group, so ZED comes before
    // ANNA.
    SortCastList(list, 1);
    EXPECT_EQ(CastDump(list), "YVES*, ZED*=arc, ANNA=first, M\x83");
    SortCastList(list, 2);
    EXPECT_EQ(CastDump(list), "YVES*, ZED*=arc, ANNA=first, M\x83");
}

TEST(MQSPParagraphRun, SetCurrentAltPinsTheIndex)
{
    // With alternates, 0 up to and including their count is kept and anything else becomes count -
    // 1: of three, 3 stays 3, but 4, 5 and -1 become 2. With none, a negative index becomes 0 and
    // a positive one is kept, as 2 is here.
    struct Case {
        std::size_t count;
        std::int32_t index;
        std::int32_t current;
    } cases[] = {
        {3, 5, 2}, {3, -1, 2}, {3, 3, 3}, {3, 1, 1}, {3, 0, 0}, {3, 4, 2},
        {0, -4, 0}, {0, 2, 2}, {0, 0, 0}, {1, 2, 0}, {1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.count);
        MQSPParagraphRun run;
        for (std::size_t i = 0; i < c.count; ++i)
            run.AppendAltId(static_cast<std::int32_t>(i + 1));
        run.SetCurrentAlt(c.index);
        EXPECT_EQ(run.GetCurrentAlt(), c.current);
    }
}

TEST(MQSPParagraphRun, ScriptNoteIds)
{
    MQSPParagraphRun run;
    run.SetScriptNoteIds({4, 7, 4});
    // Takes out the first match only, so the second 4 stays and the order is kept.
    run.RemoveScriptNoteId(4);
    EXPECT_EQ(run.GetScriptNoteIds(), (std::vector<std::int32_t>{7, 4}));
    EXPECT_EQ(run.GetScriptNoteCount(), 2);
    EXPECT_EQ(run.GetScriptNoteIdAt(1), 4);
    // The count itself is already out of range; unlike the manager's GetRunAtIndex, this look-up
    // throws.
    EXPECT_THROW(run.GetScriptNoteIdAt(2), std::out_of_range);
    EXPECT_THROW(run.GetScriptNoteIdAt(-1), std::out_of_range);
}

// The copy constructor takes over everything checked here, session state included. Assign leaves
// the target's stream ID, cast-built flag and hovered button as they were, yet copies the shown
// buttons. Both share the user data object instead of copying it.
TEST(MQSPParagraphRun, CopiesShareUserDataAndAssignKeepsTheTargetsState)
{
    MQSPParagraphRun source = FullRun();
    source.SetStreamID(77);
    source.SetCastListBuilt(true);
    source.SetHoveredButton(4);
    source.SetButtonShown(4, true);
    source.SetSceneGoal({2, 1.5, 9});

    const MQSPParagraphRun copy(source);
    EXPECT_EQ(copy.GetStreamID(), 77);
    EXPECT_TRUE(copy.IsCastListBuilt());
    EXPECT_EQ(copy.GetHoveredButton(), 4);
    // Compares the pointers, so this checks for the same object and not for equal content.
    EXPECT_EQ(copy.GetUserData(), source.GetUserData());

    MQSPParagraphRun target;
    target.SetStreamID(5);
    target.Assign(source);
    EXPECT_EQ(target.GetStreamID(), 5);
    EXPECT_FALSE(target.IsCastListBuilt());
    EXPECT_EQ(target.GetHoveredButton(), 0);
    EXPECT_EQ(target.GetShownButtons().size(), 1u);
    EXPECT_EQ(target.GetSceneGoal(), (MQSceneGoal{2, 1.5, 9}));
    EXPECT_EQ(target.GetAlts(), source.GetAlts());
    EXPECT_EQ(target.GetCurrentAlt(), 2);
    EXPECT_EQ(target.GetScriptNoteIds(), source.GetScriptNoteIds());
    EXPECT_EQ(CastDump(target.GetCastList()), "JOHN*, MARY=grows up");
    EXPECT_EQ(target.GetRange(), MQRange(10, 42));

    // An item added through one run is seen through the others.
    target.GetUserData()->Append("<More/>");
    EXPECT_EQ(source.GetUserData()->GetFragments().size(), 2u);
    EXPECT_EQ(copy.GetUserData()->GetFragments().size(), 2u);

    // Through the base: a run of another kind is refused and nothing changes.
    MQAbstractParagraphRun& base = target;
    const MQTextParagraphRun text(MQRange(1, 2));
    EXPECT_THROW(base.Assign(text), std::bad_cast);
    EXPECT_EQ(target.GetRange(), MQRange(10, 42));
    EXPECT_EQ(target.GetNumber(), "12A");
    MQTextParagraphRun plain;
    // The refusal works in the other direction too: a plain run does not take a script run.
    EXPECT_THROW(static_cast<MQAbstractParagraphRun&>(plain).Assign(source), std::bad_cast);
    static_cast<MQAbstractParagraphRun&>(plain).Assign(text);
    EXPECT_EQ(plain.GetRange(), MQRange(1, 2));
    EXPECT_EQ(plain.GetUserData(), text.GetUserData());
}

// Narrower than Assign: range, ScriptNote ids, alternates and user data stay the target's own,
// while number, label, cast, scene goal, colour and shown buttons come from the source.
TEST(MQSPParagraphRun, AssignParagraphDataCopiesOnlyWhatTheParagraphSays)
{
    MQSPParagraphRun source = FullRun();
    source.SetStreamID(77);
    source.SetHoveredButton(4);
    source.SetButtonShown(4, true);
    source.SetSceneGoal({2, 1.5, 9});

    MQSPParagraphRun target(MQRange(3, 8), "1", "", "", 0, "");
    target.SetStreamID(5);
    target.SetCastListBuilt(true);
    target.SetHoveredButton(2);
    target.AddScriptNoteId(9);
    target.SetAlts({4});
    target.SetCurrentAlt(1);
    // Drops the object the run was built with and makes a new one, which belongs to this target
    // alone.
    target.DropUserData();
    target.GetOrMakeUserData().Append("<Mine/>");
    // Held so that the check afterwards can tell the same object from a new one with equal
    // content.
    const auto userData = target.GetUserData();

    target.AssignParagraphData(source);
    EXPECT_EQ(target.GetNumber(), "12A");
    EXPECT_EQ(target.GetLabel(), "Label");
    EXPECT_EQ(target.GetBookmark(), "Mark");
    EXPECT_EQ(target.GetLegacyValue(), 7);
    EXPECT_EQ(target.GetSummary(), "Summary");
    EXPECT_EQ(target.GetTitle(), "Title");
    EXPECT_EQ(target.GetColorIndex(), 3);
    EXPECT_EQ(CastDump(target.GetCastList()), "JOHN*, MARY=grows up");
    EXPECT_EQ(target.GetSceneGoal(), (MQSceneGoal{2, 1.5, 9}));
    EXPECT_EQ(target.GetShownButtons(), source.GetShownButtons());
    // What belongs to the run where it is, not to the paragraph's data.
    EXPECT_EQ(target.GetRange(), MQRange(3, 8));
    EXPECT_EQ(target.GetStreamID(), 5);
    EXPECT_TRUE(target.IsCastListBuilt());
    EXPECT_EQ(target.GetHoveredButton(), 2);
    EXPECT_EQ(target.GetScriptNoteIds(), std::vector<std::int32_t>{9});
    EXPECT_EQ(target.GetAlts(), std::vector<std::int32_t>{4});
    EXPECT_EQ(target.GetCurrentAlt(), 1);
    EXPECT_EQ(target.GetUserData(), userData);
    EXPECT_EQ(userData->GetFragments(), std::vector<std::string>{"<Mine/>"});

    // The source and target are one run here, so clearing a field before copying it would lose it.
    target.AssignParagraphData(target);
    EXPECT_EQ(target.GetNumber(), "12A") << "onto itself changes nothing";
}

TEST(MQSPParagraphRun, StreamFormByteForByte)
{
    const MQSPParagraphRun run = FullRun();
    // After the colour, 3, comes the cast count, 2, with entries in sorted order, then the current
    // alternate, also 2. The user data is a record with its own length, 26: four bytes for the
    // fragment count, four for the string length and 18 for the string.
    const std::string body = Int(10) + Int(42) + Str("12A") + Str("Label") + Str("Mark") + Int(7) + Str("Summary")
                             + Str("Title") + Int(3) + Int(2) + Str("JOHN") + Bool(true) + Str("") + Str("MARY")
                             + Bool(false) + Str("grows up") + Int(2)
                             + Int(4 + 4 + 18) + Int(1) + Str("<Data Offset=\"3\"/>");
    const std::string framed = Framed(run);
    // Compared as hex, so a mismatch can be read in the output.
    EXPECT_EQ(Hex(framed), Hex(Int(static_cast<std::int32_t>(body.size())) + body));

    const MQSPParagraphRun back = ReadFramed(framed);
    EXPECT_EQ(back.GetRange(), MQRange(10, 42));
    EXPECT_EQ(back.GetNumber(), "12A");
    EXPECT_EQ(back.GetLabel(), "Label");
    EXPECT_EQ(back.GetBookmark(), "Mark");
    EXPECT_EQ(back.GetLegacyValue(), 7);
    EXPECT_EQ(back.GetSummary(), "Summary");
    EXPECT_EQ(back.GetTitle(), "Title");
    EXPECT_EQ(back.GetColorIndex(), 3);
    EXPECT_EQ(CastDump(back.GetCastList()), "JOHN*, MARY=grows up");
    EXPECT_EQ(back.GetCurrentAlt(), 2);
    EXPECT_EQ(back.GetUserData()->GetFragments(), run.GetUserData()->GetFragments());
    // ScriptNote ids and the list of alternates are not in the stream, although the current
    // alternate is. It comes back as 2 with an empty list.
    EXPECT_TRUE(back.GetScriptNoteIds().empty());
    EXPECT_TRUE(back.GetAlts().empty());
    // Writing the run that was read gives the same bytes, so nothing stored is lost on the way.
    EXPECT_EQ(Hex(Framed(back)), Hex(framed));
}

TEST(MQSPParagraphRun, OlderFormsRead)
{
    // The fields all forms share, from the range to the colour, which is -1 for none; the forms
    // differ in what follows.
    const std::string head = Int(0) + Int(9) + Str("1") + Str("") + Str("") + Int(0) + Str("") + Str("") + Int(-1);
    // Without a count, entries run to the end of the record. The empty-name case starts with four
    // zero bytes that could pass for a count of 0; taken that way, three bytes would be left over,
    // so it has to be read as an entry. Names are upper-cased and sorted on reading: "al" comes
    // out as AL, before BOB.
    struct Case {
        const char* label;
        std::string tail;
        const char* cast;
        std::int32_t currentAlt;
    } cases[] = {
        {"no cast at all", "", "", 0},
        {"entries without a count", Str("BOB") + Bool(true) + Str("arc") + Str("al") + Bool(false) + Str(""),
         "AL, BOB*=arc", 0},
        {"an entry with an empty name, no count", Str("") + Bool(false) + Str("x"), "=x", 0},
        {"counted entries without the alternate", Int(1) + Str("CY") + Bool(false) + Str(""), "CY", 0},
        {"the present form", Int(1) + Str("CY") + Bool(true) + Str("") + Int(4) + Int(4) + Int(0), "CY*", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string body = head + c.tail;
        const MQSPParagraphRun run = ReadFramed(Int(static_cast<std::int32_t>(body.size())) + body);
        EXPECT_EQ(run.GetRange(), MQRange(0, 9));
        EXPECT_EQ(run.GetNumber(), "1");
        EXPECT_EQ(CastDump(run.GetCastList()), c.cast);
        EXPECT_EQ(run.GetCurrentAlt(), c.currentAlt);
    }
}

TEST(MQSPParagraphRun, ReadingReplacesTheUserDataWithoutTouchingSharers)
{
    MQSPParagraphRun first = FullRun();
    // The copy shares the first run's user data object, so filling that object while reading would
    // change the second run as well.
    MQSPParagraphRun second(first);
    MQSPParagraphRun plain;
    plain.GetUserData()->Append("<Other/>");
    const std::string bytes = Framed(plain);
    MQMemObject block;
    streamtest::Load(block, bytes);
    MQIStream in(block);
    // Reading gives the run a new user data object, and the second run keeps the old one with its
    // old fragment.
    in.ReadObject(first);
    EXPECT_EQ(first.GetUserData()->GetFragments(), std::vector<std::string>{"<Other/>"});
    EXPECT_EQ(second.GetUserData()->GetFragments(), std::vector<std::string>{"<Data Offset=\"3\"/>"});
}

TEST(MQSPParagraphRun, DamagedCountsAreCorruptedFiles)
{
    const std::string head = Int(0) + Int(9) + Str("") + Str("") + Str("") + Int(0) + Str("") + Str("") + Int(-1);
    // A fragment count the record cannot hold, then one that is negative:
    // the present form fails, and read as entries without a count the
    // bytes are damage too.
    for (const std::string& tail : {Int(0) + Int(0) + Int(8) + Int(1000000), Int(0) + Int(0) + Int(4) + Int(-1)}) {
        // Read as entries without a count, the zeros make one empty entry of ten bytes. The next
        // name length then comes from bytes 00 08 00 0F, or 524303, with two bytes left; for the
        // second tail it is 00 04 FF FF, or 327679.
        const std::string body = head + tail;
        // Accepts any standard exception, so the test does not fix which kind the reader throws.
        EXPECT_THROW(ReadFramed(Int(static_cast<std::int32_t>(body.size())) + body), std::exception);
    }
}
