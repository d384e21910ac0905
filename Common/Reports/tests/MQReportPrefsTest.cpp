// Report options: first-run defaults, the nine report styles, the stored
// records byte for byte (built here from the record layouts), the round
// trip, and records that are short, foreign or damaged.
#include "Common/Reports/MQReportPrefs.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObjectVector.h"

#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"
#include "Common/Foundation/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using streamtest::Hex;

// The pieces of a stored record: a big-endian integer, a flag (16 bits), a
// string (length, bytes), an object (length, its data).
std::string Int(std::int32_t v)
{
    // The value is made unsigned first so that shifting a negative number brings in no sign bits.
    // The bytes then come out high to low on every machine: 300 gives 00 00 01 2C.
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8), static_cast<char>(u)};
}
// The braces build a string from two characters, so the leading zero byte is kept; a text literal
// would end at it. True is 00 01.
std::string Flag(bool on) { return {'\0', static_cast<char>(on ? 1 : 0)}; }
// The length counts bytes and there is no closing zero: By Page is 00 00 00 07 and seven bytes, an
// empty string just four zero bytes.
std::string Str(const std::string& s) { return Int(static_cast<std::int32_t>(s.size())) + s; }
// The framing is the same as for a string, but the content is itself built from pieces, and the
// length covers all of them. Obj(Str("One")) starts with 7: four bytes of inner length and three
// letters.
std::string Obj(const std::string& data) { return Int(static_cast<std::int32_t>(data.size())) + data; }
// The font part of a record holds the name alone. Sizes and styles of the nine elements are not
// stored, which is why a changed name is enough to restore them.
std::string Fonts(const std::string& name = "Courier Marrowquill") { return Obj(Str(name)); }

class ReportPrefsTest : public preftest::ConfigFolderFixture {
protected:
    // Reads the raw bytes under a key through a new MQPreference, past the options classes, so
    // that a mistake made alike in writing and reading cannot hide.
    static std::string Stored(const char* key)
    {
        std::string bytes;
        MQPreference().GetData(key, bytes);
        return bytes;
    }
    // A stored value is the record framed as one object.
    static void Store(const char* key, const std::string& record) { MQPreference().SetData(key, Obj(record)); }
};

TEST_F(ReportPrefsTest, FirstRunDefaults)
{
    {
        // The fixture gives each test its own configuration folder, so these objects find no
        // stored record and show their built-in values.
        MQCharacterReportPrefs character;
        EXPECT_EQ(character.GetCharacterName(), "");
        EXPECT_TRUE(character.GetSceneHeadings());
        EXPECT_TRUE(character.GetDialogue());
        EXPECT_TRUE(character.GetArcBeats());
        MQStatisticsReportPrefs statistics;
        EXPECT_TRUE(statistics.GetCharacterStatistics());
        EXPECT_TRUE(statistics.GetSceneStatistics());
        EXPECT_FALSE(statistics.GetProfanityStatistics());
        MQScriptReportPrefs script;
        EXPECT_EQ(script.GetReportFormat(), 0);
        EXPECT_EQ(script.GetElementList().GetCount(), 0);
        MQScriptNoteReportPrefs notes;
        EXPECT_TRUE(notes.GetExcludedAuthors().empty());
        EXPECT_TRUE(notes.GetExcludedFields().empty());
        EXPECT_EQ(notes.GetSortOrder(), "Script Order");
        MQLocationReportPrefs location;
        // This default is a text in braces, unlike the plain Script Order of the note report. The
        // stored form is compared as it stands, so the braces are part of the value.
        EXPECT_EQ(location.GetSortOrder(), "{M89}");
        MQSceneReportPrefs scene;
        EXPECT_EQ(scene.GetSortOrder(), "{M89}");
        MQCastReportPrefs cast;
        EXPECT_EQ(cast.GetSortOrder().str(), "{M116}");
        EXPECT_TRUE(cast.GetSpeakingScenes());
        EXPECT_TRUE(cast.GetNonSpeakingScenes());
        EXPECT_TRUE(cast.GetTotalSceneAppearances());
        EXPECT_TRUE(cast.GetTotalDialogues());
    }
}

TEST_F(ReportPrefsTest, TheNineReportStyles)
{
    // Each row is one report style: kind, font size, style bits and alignment. Font name,
    // background and indents are the same for all nine and are checked in the loop instead.
    struct Case {
        std::int32_t kind;
        std::int32_t size;
        std::uint32_t style;
        std::int32_t alignment; // -1 not set
    };
    // The title centred, the footer right, every other style left: none
    // inherits the title's centring.
    const Case cases[] = {{1, 18, 0x8005, 1}, {2, 14, 0x8003, 0}, {3, 12, 5, 0},       {4, 12, 1, 0},
                          {5, 12, 0x8001, 0}, {6, 12, 0x8000, 0}, {7, 12, 0, 0},      {8, 10, 0x8001, 0},
                          {9, 10, 0x8001, 2}};
    const MQReportElementPrefs prefs;
    // The count is asserted first because GetElement answers an unknown kind with a default
    // element, so a missing style would otherwise surface only as a row of puzzling differences.
    ASSERT_EQ(prefs.GetElements().size(), 9u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const MQReportElement e = prefs.GetElement(c.kind);
        EXPECT_EQ(e.GetKind(), c.kind);
        EXPECT_EQ(e.GetFontSpec().GetName(), "Courier Marrowquill");
        EXPECT_EQ(e.GetFontSpec().GetSize(), c.size);
        EXPECT_EQ(e.GetFontSpec().GetStyle(), c.style);
        EXPECT_EQ(e.GetFontSpec().GetBackgroundColor(), MQColor::kWhite);
        const MQParagraphDesc& p = e.GetParagraphDesc();
        EXPECT_TRUE(p.IsLeftIndentValid());
        EXPECT_TRUE(p.IsRightIndentValid());
        EXPECT_EQ(p.GetLeftIndent(), 72) << "one inch";
        EXPECT_EQ(p.GetRightIndent(), 540) << "seven and a half inches";
        // The first check compares whether an alignment is set at all, and the value is read only
        // when the row expects one. A style without an alignment can be added as -1 without
        // touching the loop.
        EXPECT_EQ(p.IsAlignmentValid(), c.alignment >= 0);
        if (c.alignment >= 0) {
            EXPECT_EQ(p.GetAlignment(), c.alignment);
        }
        EXPECT_FALSE(p.IsStyleSheetIDValid());
    }
    // 0 and 10 lie just outside the kinds 1 to 9. Both must give the undefined element of kind 0,
    // not the nearest style.
    for (const std::int32_t missing : {0, 10}) {
        SCOPED_TRACE(missing);
        const MQReportElement e = prefs.GetElement(missing);
        EXPECT_EQ(e.GetKind(), 0);
        EXPECT_FALSE(e.IsDefined());
        EXPECT_EQ(e.GetFontSpec().GetSize(), 12);
        EXPECT_EQ(e.GetFontSpec().GetStyle(), 0u);
        // The default element has the general default font and no indents, so text styled with it
        // does not pass for one of the report styles.
        EXPECT_EQ(e.GetFontSpec().GetName(), MQFontSpec::DefaultFontName());
        EXPECT_FALSE(e.GetParagraphDesc().IsLeftIndentValid());
    }
}

TEST_F(ReportPrefsTest, ANewFontNameChangesTheNineFontsOnly)
{
    MQReportElementPrefs prefs;
    // This is a copy, not a reference: after SetFontName it still holds the old elements to
    // compare with.
    const std::vector<MQReportElement> before = prefs.GetElements();
    prefs.SetFontName("Courier Marrowquill");
    EXPECT_EQ(prefs.GetElements(), before) << "the same name changes nothing";
    prefs.SetFontName("Times");
    ASSERT_EQ(prefs.GetElements().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        // The expected font is the old one with just its name exchanged. Comparing whole fonts
        // then catches a change of size, style or colour without naming each of them.
        MQFontSpec expected = before[i].GetFontSpec();
        expected.SetName("Times");
        EXPECT_EQ(prefs.GetElements()[i].GetFontSpec(), expected) << "size, style and colours stay";
        EXPECT_EQ(prefs.GetElements()[i].GetKind(), before[i].GetKind());
        EXPECT_TRUE(prefs.GetElements()[i].GetParagraphDesc().SameLeftIndent(before[i].GetParagraphDesc()));
    }
}

TEST_F(ReportPrefsTest, TheSevenStoredRecords)
{
    { MQCharacterReportPrefs p; }
    { MQStatisticsReportPrefs p; }
    { MQScriptReportPrefs p; }
    { MQScriptNoteReportPrefs p; }
    { MQLocationReportPrefs p; }
    { MQSceneReportPrefs p; }
    { MQCastReportPrefs p; }
    // An empty list still has a count inside its frame: length 4, then the number 0, eight bytes
    // together. A bare zero length would be a different record.
    const std::string emptyVector = Obj(Int(0));
    struct Case {
        const char* key;
        std::string record;
    };
    // The order of the pieces belongs to the format and differs by report: StrT has its flags
    // before the font, the others start with the font, and SnrT repeats the font three times. For
    // LorT the font object takes 27 bytes and the choice 9, so the outer length is 36 and the
    // stored value 40 bytes.
    const Case cases[] = {
        {"ChrT", Fonts() + Flag(true) + Flag(true) + Flag(true) + Str("")},
        {"StrT", Flag(true) + Flag(true) + Flag(false) + Fonts()},
        {"SprT", Fonts() + Int(0) + emptyVector},
        {"SnrT", Fonts() + emptyVector + Fonts() + emptyVector + Fonts() + Str("Script Order")},
        {"LorT", Fonts() + Str("{M89}")},
        {"ScrT", Fonts() + Str("{M89}")},
        {"CarT", Fonts() + Str("{M116}") + Flag(true) + Flag(true) + Flag(true) + Flag(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Both sides are turned into hexadecimal so that zero bytes show in a failure message. The
        // outer Obj adds the frame that surrounds the whole record.
        EXPECT_EQ(Hex(Stored(c.key)), Hex(Obj(c.record)));
    }
}

TEST_F(ReportPrefsTest, EveryMemberComesBack)
{
    MQElementList chosen;
    {
        MQScriptReportPrefs fresh;
        MQElement action;
        action.SetName("Action");
        MQElement dialogue;
        dialogue.SetName("Dialogue");
        // The order is used again below: Action is item 0 and Dialogue item 1.
        chosen.SetItems({action, dialogue});
    }
    {
        // The objects in this block change and store their options; the ones after it are new and
        // can know the values only from the records. Some options, such as the dialogue flag and
        // the scene statistics, are left alone to show that their neighbours' changes do not spill
        // over.
        MQCharacterReportPrefs c;
        c.SetCharacterName("JOHN");
        c.SetSceneHeadings(false);
        c.SetArcBeats(false);
        c.SetFontName("Times");
        MQStatisticsReportPrefs s;
        s.SetCharacterStatistics(false);
        s.SetProfanityStatistics(true);
        MQScriptReportPrefs r;
        r.SetReportFormat(1);
        r.SetElementList(chosen);
        MQScriptNoteReportPrefs n;
        // The empty name in the middle has to survive as an item of its own; dropping it would
        // shorten the list to two.
        n.SetExcludedAuthors({"Idea", "", "Question"});
        n.SetExcludedFields({"Date Created"});
        n.SetSortOrder("By Type");
        MQLocationReportPrefs l;
        l.SetSortOrder("{M92}");
        MQSceneReportPrefs e;
        e.SetSortOrder("{M104}");
        MQCastReportPrefs a;
        a.SetSortOrder(MQString("{M118}"));
        a.SetNonSpeakingScenes(false);
        a.SetTotalDialogues(false);
    }
    MQCharacterReportPrefs c;
    EXPECT_EQ(c.GetCharacterName(), "JOHN");
    EXPECT_FALSE(c.GetSceneHeadings());
    EXPECT_TRUE(c.GetDialogue());
    EXPECT_FALSE(c.GetArcBeats());
    EXPECT_EQ(c.GetFontName(), "Times");
    EXPECT_EQ(c.GetElementPrefs().GetElement(8).GetFontSpec().GetName(), "Times") << "the stored font reaches the styles";
    MQStatisticsReportPrefs s;
    EXPECT_FALSE(s.GetCharacterStatistics());
    EXPECT_TRUE(s.GetSceneStatistics());
    EXPECT_TRUE(s.GetProfanityStatistics());
    MQScriptReportPrefs r;
    EXPECT_EQ(r.GetReportFormat(), 1);
    ASSERT_EQ(r.GetElementList().GetCount(), 2);
    EXPECT_EQ(r.GetElementList().GetItems()[1].GetName(), "Dialogue");
    // The list holds the chosen elements at other positions than a full script would, so an index
    // by type must be worked out from the items just read: Dialogue is at 1 here.
    EXPECT_EQ(r.GetElementList().FindTypeIndex(MQElement::kDialogueType), 1) << "looked up afresh in the new table";
    ASSERT_NE(r.GetElementList().GetActionElement(), nullptr);
    // The addresses are compared, not the contents: the action element has to be the list's own
    // first item. A pointer carried over from the list it was copied from would have an equal name
    // and still fail.
    EXPECT_EQ(r.GetElementList().GetActionElement(), &r.GetElementList().GetItems()[0]);
    MQScriptNoteReportPrefs n;
    EXPECT_EQ(n.GetExcludedAuthors(), (std::vector<std::string>{"Idea", "", "Question"}));
    EXPECT_EQ(n.GetExcludedFields(), (std::vector<std::string>{"Date Created"}));
    EXPECT_EQ(n.GetSortOrder(), "By Type");
    // Each temporary reads its record when constructed, so a single expression is enough to check
    // a stored choice.
    EXPECT_EQ(MQLocationReportPrefs().GetSortOrder(), "{M92}");
    EXPECT_EQ(MQSceneReportPrefs().GetSortOrder(), "{M104}");
    MQCastReportPrefs a;
    EXPECT_EQ(a.GetSortOrder().str(), "{M118}");
    EXPECT_TRUE(a.GetSpeakingScenes());
    EXPECT_FALSE(a.GetNonSpeakingScenes());
    EXPECT_TRUE(a.GetTotalSceneAppearances());
    EXPECT_FALSE(a.GetTotalDialogues());
}

TEST_F(ReportPrefsTest, ShortAndForeignRecords)
{
    struct Case {
        const char* name;
        const char* key;
        std::string record;
    };
    // The ScriptNote record's three copies of the font: the last wins.
    Store("SnrT", Fonts("One") + Obj(Int(0)) + Fonts("Two") + Obj(Int(0)) + Fonts("Three") + Str("By Page"));
    // The three names differ so that the result tells which copy was used; with equal names any of
    // them would pass.
    EXPECT_EQ(MQScriptNoteReportPrefs().GetFontName(), "Three");

    // Location: no choice stored, another language's text, one of the
    // dialog's entries.
    Store("LorT", Fonts());
    EXPECT_EQ(MQLocationReportPrefs().GetSortOrder(), "{M89}") << "the default, never an empty group";
    Store("LorT", Fonts() + Str("Nach Schauplatz"));
    // A sort order that is not one of the known entries is replaced by the default, while a known
    // one like {M93} below is kept.
    EXPECT_EQ(MQLocationReportPrefs().GetSortOrder(), "{M89}");
    Store("LorT", Fonts() + Str("{M93}"));
    EXPECT_EQ(MQLocationReportPrefs().GetSortOrder(), "{M93}");

    // Cast: no flags stored keeps them on; an empty choice keeps the default.
    Store("CarT", Fonts() + Str("{M117}"));
    {
        MQCastReportPrefs cast;
        // The record ends after the sort order. What was read before the end counts, and the flags
        // that are missing keep their defaults.
        EXPECT_EQ(cast.GetSortOrder().str(), "{M117}");
        EXPECT_TRUE(cast.GetSpeakingScenes());
        EXPECT_TRUE(cast.GetTotalDialogues());
    }
    Store("CarT", Fonts() + Str("") + Flag(false) + Flag(true) + Flag(true) + Flag(true));
    {
        MQCastReportPrefs cast;
        // The empty sort order is replaced by the default, yet reading goes on behind it: the
        // first flag is still taken from the record and is false.
        EXPECT_EQ(cast.GetSortOrder().str(), "{M116}");
        EXPECT_FALSE(cast.GetSpeakingScenes());
    }
    // Scene: an empty choice is read as it is.
    Store("ScrT", Fonts() + Str(""));
    EXPECT_EQ(MQSceneReportPrefs().GetSortOrder(), "");
    // A record cut before its font name keeps the font.
    Store("ChrT", Obj(""));
    // The font object here has length 0, so there is no name in it to read; an empty font name
    // must not take the default's place.
    EXPECT_EQ(MQCharacterReportPrefs().GetFontName(), "Courier Marrowquill");
}

TEST_F(ReportPrefsTest, ADamagedRecordKeepsTheDefaultsAndIsRewritten)
{
    // A font name longer than the record.
    Store("StrT", Flag(false) + Flag(false) + Flag(true) + Obj(Int(5000) + "Cou"));
    {
        // The three flags before the font are intact and differ from the defaults, false, false
        // and true. They must not be kept: a record that breaks off inside a name announcing 5000
        // bytes with three present counts as a whole or not at all.
        MQStatisticsReportPrefs statistics;
        EXPECT_TRUE(statistics.GetCharacterStatistics());
        EXPECT_TRUE(statistics.GetSceneStatistics());
        EXPECT_FALSE(statistics.GetProfanityStatistics());
        EXPECT_EQ(statistics.GetFontName(), "Courier Marrowquill");
        // The key is read while the object still exists, so the rewriting has to happen during
        // construction and not when the object goes away.
        EXPECT_EQ(Hex(Stored("StrT")), Hex(Obj(Flag(true) + Flag(true) + Flag(false) + Fonts())))
            << "the key holds the defaults at once, so the dialog opens next time";
    }
    MQStatisticsReportPrefs again;
    EXPECT_FALSE(again.GetProfanityStatistics());
}

// A stream of named elements: the writer notes each name it opens, the
// reader finds every name but one.
class NamingOStream : public MQOStream {
public:
    using MQOStream::MQOStream;
    // Just the names are noted; the values still go through the base class into the memory block.
    void BeginKey(const MQString& key) override { keys.push_back(key.str()); }
    std::vector<std::string> keys;
};
class MissingKeyIStream : public MQIStream {
public:
    MissingKeyIStream(MQMemObject& block, std::string missing) : MQIStream(block), mMissing(std::move(missing)) {}
    // Returning false tells the reader that the element is absent, so it must not take any bytes
    // for it. Every other name is reported as found.
    bool BeginKey(const MQString& key) override { return key.str() != mMissing; }

private:
    std::string mMissing;
};

TEST(ReportPrefsVectors, NamedElementsOfTheExcludedLists)
{
    std::vector<std::string> types{"Idea", "Question", "Research"};
    MQMemObject written;
    {
        NamingOStream out(written);
        MQStreamObjectVector<std::string>(&types).Write(out);
        // The count is named first and the items are numbered from 1. A reader that counted from 0
        // would ask for names that were never written.
        EXPECT_EQ(out.keys, (std::vector<std::string>{"VectorSize", "Object_1", "Object_2", "Object_3"}));
    }
    // The record as a keyed store keeps it when the second item is gone:
    // the count, then items 1 and 3.
    MQMemObject stored;
    {
        // The count says three although two strings follow, and the gap is supplied by the
        // reader's stream, which reports Object_2 as missing.
        MQOStream out(stored);
        out << std::int32_t{3};
        out.WriteString("Idea");
        out.WriteString("Research");
    }
    // The old entry must be gone after reading, which shows that Read replaces the list instead of
    // adding to it.
    std::vector<std::string> back{"stale"};
    MissingKeyIStream in(stored, "Object_2");
    MQStreamObjectVector<std::string>(&back).Read(in);
    // Object_1 takes Idea, Object_2 is skipped without moving on in the stream, and Object_3 takes
    // Research. The missing item leaves an empty string, so later items keep their positions.
    EXPECT_EQ(back, (std::vector<std::string>{"Idea", "", "Research"}));
}

} // namespace
