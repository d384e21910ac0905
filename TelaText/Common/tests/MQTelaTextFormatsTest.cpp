// The formats of a text object: font and paragraph descriptions over
// ranges with their undo steps and notifications, style sheets, tab stops,
// and the item procedures that translate foreign text and substitute
// missing fonts when a text is read.
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQParagraphSpec.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTabStop.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTelaTextItems.h"
#include "TelaText/Common/MQTelaUndo.h"
#include "TelaText/Common/MQTextAttributeAccess.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Common/MQTextListener.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQTextEvent.h"
#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontTable.h"
#include "Common/Framework/MQUndoMgr.h"
#include "TelaText/Engine/Measure/TeCanvasPlatform.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Format/TeFontQueries.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"
#include "TelaText/Engine/Format/TeStyleShortcuts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Registration happens in the constructor, so a recorder sees only what is posted after it is
// made. Tests therefore create it after the setup edits whose notices they do not want to count.
class Recorder : public MQObserver {
public:
    Recorder()
    {
        // A name left out of this list would count as zero however often it was posted, so a test
        // that counts a further notification must add its name here first.
        for (const char* name : {MQNotificationNames::kTextChanged, MQNotificationNames::kFontChanged,
                                 MQNotificationNames::kCheckMaxScrollChanged})
            MQNotificationCenter::GetInstance().AddObserver(this, name);
    }
    // The name is copied into a string of its own, so the record does not depend on how long the
    // notification lives.
    void Notify(const MQNotification& notification) override { names.emplace_back(notification.GetName().c_str()); }
    // The comparison is between a string and characters, hence by content. Each match adds 1
    // through the bool.
    int Count(const char* name) const
    {
        int n = 0;
        for (const std::string& posted : names)
            n += posted == name;
        return n;
    }
    std::vector<std::string> names;
};

// Each event's flags are kept as a separate entry. DeliveredFlags() merges and empties them, so
// tests read the listener through it.
class FlagListener : public MQTextListener {
public:
    void HandleTextEvent(const MQTextEvent& event) override { flags.push_back(event.GetFlags()); }
    std::vector<std::uint32_t> flags;
};

// An application whose default font is Serif.
class SerifApp : public MQApp {
public:
    // The default font test only constructs this object and never hands it to a text, so
    // registering it has to be part of construction.
    SerifApp() { RegisterInstance(); }
    MQString GetDefaultFontName() override { return "Serif"; }
    MQString GetVersion() override { return "1"; }
    bool PlatformTitlesUndoItems() override { return false; }
    uint32_t GetFileSignature() override { return 0; }
    uint32_t GetOldFileSignature() override { return 0; }
    bool IsCommandDisabled(int32_t) override { return false; }
    MQDocument* GetActiveDocument() override { return nullptr; }
    std::shared_ptr<MQDocument> GetActiveDocumentHolder() override { return {}; }
    bool OpenExistingDocument(const MQFileSpec&) override { return false; }
};

// The engine, the font families and the null platform are set up once for the suite. The text, the
// undo manager and the listener are new for each test, so undo counts start at zero.
class MQTelaTextFormatsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        // These three names are the whole list of installed families. The mapping and substitution
        // tests depend on which names are absent from it as much as on those present.
        MQFontTable::SetFamilySource([] {
            return std::vector<std::string>{"Courier Marrowquill", "Helvetica", "Serif"};
        });
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite()
    {
        // The fixture's members and each test's own texts are already gone here, so no text
        // outlives the engine.
        MQTextEngine::Stop();
        MQFontTable::SetFamilySource({});
    }

    // Paragraph starts are 0, 13 and 24, with breaks at 12 and 23 and a length of 32. The
    // positions written out in the tests come from this string, so changing it moves them all.
    // Inserting it leaves no undo step and no pending flags, which tests counting from zero rely
    // on.
    void SetUp() override
    {
        text = std::make_unique<MQTelaText>(&undo, &listener);
        text->SetPageRect(MQRect(0, 0, 500, 300));
        text->InsertText(MQString("INT. KITCHEN\rShe waits.\rHe runs."), MQRangeSpec(0));
        // The caret at 0 decides the flags tests see: a change to the first paragraph is reported
        // as touching the selection.
        text->SetSelectionRange(MQRangeSpec(0), 0);
    }

    // Pending changes are delivered first, then the flags of all events since the last call are
    // merged. Clearing the list makes the next call report later changes only, so a test can also
    // call this just to discard what came before.
    std::uint32_t DeliveredFlags()
    {
        text->DeliverChangeFlags();
        std::uint32_t all = 0;
        for (std::uint32_t f : listener.flags)
            all |= f;
        listener.flags.clear();
        return all;
    }

    // The result is null when the last step is of another type, or when the cast is given a null
    // pointer.
    const MQTelaUndo* LastStep() const { return dynamic_cast<const MQTelaUndo*>(undo.GetLastUndo()); }

    // A fourth paragraph after the fixture's three, and two new paragraph
    // sheets (centred a, right-aligned b): a on the range, b on the fourth.
    std::pair<std::int32_t, std::int32_t> AddFourthParagraphAndTwoSheets(const char* fourth,
                                                                         const MQRangeSpec& sheetARange)
    {
        // The added break lands at 32, so the fourth paragraph starts at 33. That is the position
        // used below when the second sheet is applied.
        text->InsertText(MQString(std::string("\r") + fourth), MQRangeSpec(text->GetTextLength()));
        const TeMemRef record = text->GetEngineRef();
        // The first paragraph's record is copied, so the two sheets differ from plain text, and
        // from each other, in alignment alone.
        TeParInfo par = *TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records);
        par.alignment = 1;
        const std::int32_t a = TeAddParStyle(record, par);
        par.alignment = 2;
        const std::int32_t b = TeAddParStyle(record, par);
        // Paragraph sheets cover whole paragraphs: a range that merely touches one, such as 13 to
        // 14, formats all of it. The 0 stands for no character sheet.
        text->ApplyStyleSheet(MQStyleSheetID(0, a), sheetARange);
        text->ApplyStyleSheet(MQStyleSheetID(0, b), MQRangeSpec(33));
        return {a, b};
    }

    // A text with one stored document's worth of bytes read into it.
    std::unique_ptr<MQTelaText> ReadBack(MQTelaText& from)
    {
        MQMemObject memory(4096, 4096);
        MQOStream out(memory);
        // Writing and reading share one memory object. The input stream is rewound so that reading
        // starts at the first byte written.
        out.WriteObject(from);
        // The new text has no undo manager and no listener, so reading it cannot add to the counts
        // or flags a test is checking.
        auto read = std::make_unique<MQTelaText>(nullptr, nullptr);
        MQIStream in(memory);
        in.Rewind();
        in.ReadObject(*read);
        return read;
    }

    // Every font record of a text's record.
    static std::vector<TeFontRecord> Fonts(const MQTelaText& t)
    {
        // The records are copied out of the engine's block, so the result stays usable after the
        // text is destroyed. One caller passes a temporary text that is gone before its loop
        // starts.
        const TeDocRecord& r = TeRecordOf(t.GetEngineRef());
        std::vector<TeFontRecord> out;
        for (std::int32_t i = 0; i < TeBlockCount(r.font_records); ++i)
            out.push_back(*TeBlockPtr<TeFontRecord>(r.font_records, i));
        return out;
    }

    // A font record holds two names: 0 is the family the text asks for and 1 is its substitute.
    // The length is passed explicitly, so the characters need no terminator.
    static std::string Name(const TeFontRecord& font, int which)
    {
        return std::string(reinterpret_cast<const char*>(TeFontNameChars(font, which)),
                           static_cast<std::size_t>(TeFontNameLength(font, which)));
    }

    // The engine's font by name, bypassing the font mapping.
    static void SetEngineFont(MQTelaText& t, const std::string& name, std::int32_t start, std::int32_t end)
    {
        // The engine takes a length byte followed by the characters: "Serif" becomes the byte 5
        // and five letters. The length must therefore fit in one byte.
        const std::string pascal = std::string(1, static_cast<char>(name.size())) + name;
        const TeSelectPair range{start, end};
        TeSetFontByName(t.GetEngineRef(), reinterpret_cast<const std::uint8_t*>(pascal.data()), &range, 0);
    }

    // The text outlives the undo records that refer to its record.
    std::unique_ptr<MQTelaText> text;
    // Members are destroyed in reverse order of declaration, so the undo manager and its steps go
    // before the text. Declaring it above the text would turn that round.
    MQUndoMgr undo;
    FlagListener listener;
};

TEST_F(MQTelaTextFormatsTest, FontDescriptionsReadBackWhatTheWholeRangeShares)
{
    MQFontDesc desc = MQFontDesc::FromName("Helvetica");
    desc.SetSize(14);
    desc.SetStyle(MQFontSpec::kBold);
    // The valid styles say which style bits the description speaks for. Only bold is named, so
    // applying it leaves the other styles of the range as they are.
    desc.SetValidStyles(MQFontSpec::kBold);
    desc.SetTextColor(MQColor(65535, 0, 0));
    EXPECT_TRUE(text->ApplyFontDesc(desc, MQRangeSpec(0, 4), false));

    // The range is exactly the one formatted, so each attribute is uniform and valid. All the
    // style bits are valid too, including those the applied description did not name.
    const MQFontDesc same = text->GetFontDesc(MQRangeSpec(0, 4));
    EXPECT_TRUE(same.IsFontValid());
    EXPECT_EQ(same.GetName(), "Helvetica");
    EXPECT_TRUE(same.IsSizeValid());
    EXPECT_EQ(same.GetSize(), 14);
    EXPECT_EQ(same.GetStyle() & MQFontSpec::kBold, MQFontSpec::kBold);
    EXPECT_EQ(same.GetValidStyles(), MQFontDesc::kAllStyles);
    EXPECT_TRUE(same.IsTextColorValid());
    EXPECT_EQ(same.GetTextColor(), MQColor(65535, 0, 0));

    // Half bold: only the bold bit disagrees.
    const MQFontDesc mixed = text->GetFontDesc(MQRangeSpec(2, 8));
    EXPECT_FALSE(mixed.IsFontValid());
    EXPECT_FALSE(mixed.IsSizeValid());
    EXPECT_FALSE(mixed.IsTextColorValid());
    EXPECT_EQ(mixed.GetValidStyles(), MQFontDesc::kAllStyles & ~MQFontSpec::kBold);
    EXPECT_TRUE(mixed.IsBackgroundColorValid());
}

TEST_F(MQTelaTextFormatsTest, FontNamesGoThroughTheFontMapping)
{
    struct Case {
        const char* requested;
        const char* applied;
    };
    // Only the first name is in the suite's family list. The other two come out as the installed
    // Courier family: one is a Courier name and the other is unknown altogether.
    const Case cases[] = {{"Serif", "Serif"}, {"Courier New", "Courier Marrowquill"}, {"Nowhere", "Courier Marrowquill"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        text->ApplyFontDesc(MQFontDesc::FromName(c.requested), MQRangeSpec(0, 6), false);
        EXPECT_EQ(text->GetFontDesc(MQRangeSpec(0, 6)).GetName(), c.applied);
    }
}

TEST_F(MQTelaTextFormatsTest, AnAdornmentAloneAppliesButAnswersFalseAndPostsNothing)
{
    Recorder recorder;
    // The last argument is true, as in the undo test where notices are posted, yet here neither a
    // notice nor a flag results. The false answer therefore does not mean that nothing was
    // applied.
    EXPECT_FALSE(text->ApplyFontDesc(MQFontDesc::FromAdornmentStyle(3), MQRangeSpec(0, 6), true));
    EXPECT_TRUE(recorder.names.empty());
    EXPECT_EQ(DeliveredFlags(), 0u);
    EXPECT_EQ(undo.GetUndoCount(), 1u) << "the adornment is undone as a step of its own";
    const MQFontDesc read = text->GetFontDesc(MQRangeSpec(0, 6));
    EXPECT_TRUE(read.IsAdornmentStyleValid());
    EXPECT_EQ(read.GetAdornmentStyle(), 3);
    // Ranges exclude their end: character 6 lies outside 0 to 6 and keeps adornment 0.
    EXPECT_EQ(text->GetFontDesc(MQRangeSpec(6, 8)).GetAdornmentStyle(), 0);

    // The custom style counts as a change, unless the range has it already.
    EXPECT_TRUE(text->ApplyFontDesc(MQFontDesc::FromCustomStyle(2), MQRangeSpec(0, 6), false));
    EXPECT_FALSE(text->ApplyFontDesc(MQFontDesc::FromCustomStyle(2), MQRangeSpec(0, 6), false));
}

TEST_F(MQTelaTextFormatsTest, AFontChangeIsOneUndoStepOfItsKind)
{
    struct Case {
        const char* name;
        MQFontDesc desc;
        std::int32_t type;
    };
    // The cases run one after another on the same text. Each one undoes its change and checks that
    // the earlier description is back, so the next starts from the same format.
    const Case cases[] = {
        {"name", MQFontDesc::FromName("Serif"), kMQUndoFontName},
        {"size", MQFontDesc::FromSize(18), kMQUndoFontSize},
        {"style", MQFontDesc::FromStyleMask(MQFontSpec::kItalic), kMQUndoFontStyle},
        {"colour", MQFontDesc::FromTextColor(MQColor(0, 0, 65535)), kMQUndoTextColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MQFontDesc before = text->GetFontDesc(MQRangeSpec(0, 6));
        // The change goes to the selection, so the selection must cover the range that is read
        // back. It is set before the recorder is made, which keeps notices about selecting out of
        // the counts.
        text->SetSelectionRange(MQRangeSpec(0, 6), 0);
        Recorder recorder;
        // Steps are counted relative to the start of each case, so the check does not depend on
        // what the previous case's undo left behind.
        const std::uint32_t steps = undo.GetUndoCount();
        text->SetFontDesc(c.desc, MQSelectionRangeSpec(), true);
        ASSERT_EQ(undo.GetUndoCount(), steps + 1);
        ASSERT_NE(LastStep(), nullptr);
        EXPECT_EQ(LastStep()->GetUndoType(), c.type);
        EXPECT_EQ(recorder.Count(MQNotificationNames::kFontChanged), 1);
        EXPECT_EQ(recorder.Count(MQNotificationNames::kCheckMaxScrollChanged), 1);
        EXPECT_EQ(recorder.Count(MQNotificationNames::kTextChanged), 1);
        // Both flags are expected because the changed range is the selection itself.
        EXPECT_EQ(DeliveredFlags(), kMQTextContentChanged | kMQTextAtSelection);
        EXPECT_NE(text->GetFontDesc(MQRangeSpec(0, 6)), before);
        undo.Undo();
        EXPECT_EQ(text->GetFontDesc(MQRangeSpec(0, 6)), before);
    }
    // Away from the selection the listener hears of content only.
    text->SetFontDesc(MQFontDesc::FromSize(9), MQRangeSpec(8, 10), false);
    EXPECT_EQ(DeliveredFlags(), kMQTextContentChanged);
}

TEST_F(MQTelaTextFormatsTest, SizesAreWholePointsAndAttributesGetTheirAmounts)
{
    TeStyleRecord style;
    TeStyleRecord mask;
    // Both records are cleared first: a mask of zeros selects nothing, so only the size word set
    // below is applied.
    TeFillStyle(style, 0);
    TeFillStyle(mask, 0);
    // Sizes are fixed point with 16 fraction bits: 12 << 16 is 786432, and adding 0x8000 (32768)
    // gives 819200, which is 12.5 points.
    style.style_words[1] = (12 << 16) + 0x8000;
    mask.style_words[1] = -1;
    const TeSelectPair range{0, 6};
    TeSetStyleRecord(text->GetEngineRef(), &range, style, mask, 0);
    // The description has the size the text is drawn at; the engine's
    // shortcut rounds.
    EXPECT_EQ(text->GetFontDesc(MQRangeSpec(0, 6)).GetSize(), 12);
    // The engine's size query takes no range but reads the selection, so this must be set first.
    // For 12.5 points it answers 13, where the description answers 12.
    text->SetSelectionRange(MQRangeSpec(0, 6), 0);
    std::int32_t points = 0;
    EXPECT_TRUE(TeGetPointSize(text->GetEngineRef(), points));
    EXPECT_EQ(points, 13);

    // A description holds these two styles as single bits, while the engine stores an amount for
    // each. Applying the bits must supply 75 and 3, and reading must turn those amounts back into
    // set bits.
    const std::uint32_t bits = MQFontSpec::kSmallCaps | MQFontSpec::kSuperscript;
    MQFontDesc desc = MQFontDesc::FromStyleMask(bits);
    text->ApplyFontDesc(desc, MQRangeSpec(0, 6), false);
    TeGetStyleRecord(text->GetEngineRef(), &range, 0, style, mask);
    EXPECT_EQ(style.attributes[kTeAttrSmallCaps], 75);
    EXPECT_EQ(style.attributes[kTeAttrSuperscript], 3);
    EXPECT_EQ(text->GetFontDesc(MQRangeSpec(0, 6)).GetStyle() & bits, bits);
}

TEST_F(MQTelaTextFormatsTest, ACaretAtTheSelectionReadsTheInsertionStyle)
{
    text->ApplyFontDesc(MQFontDesc::FromStyleMask(MQFontSpec::kBold), MQRangeSpec(0, 4), false);
    // The caret stands right after the last bold character, so the insertion style starts out
    // bold. The italic applied next is added to it and changes no character.
    text->SetSelectionRange(MQRangeSpec(4), 0);
    text->ApplyFontDesc(MQFontDesc::FromStyleMask(MQFontSpec::kItalic), MQSelectionRangeSpec(), false);
    const MQFontDesc caret = text->GetFontDesc(MQSelectionRangeSpec());
    EXPECT_EQ(caret.GetStyle() & (MQFontSpec::kBold | MQFontSpec::kItalic), MQFontSpec::kBold | MQFontSpec::kItalic);
    // The text itself is unchanged, and a caret elsewhere reads the text.
    EXPECT_EQ(text->GetFontDesc(MQRangeSpec(0, 4)).GetStyle() & MQFontSpec::kItalic, 0u);
    // The caret at 4 still has its italic insertion style. Reading at 1 must take the format of
    // the characters there instead, which gives Serif without italic.
    text->ApplyFontDesc(MQFontDesc::FromName("Serif"), MQRangeSpec(0, 2), false);
    EXPECT_EQ(text->GetFontDesc(MQRangeSpec(1)).GetName(), "Serif");
    EXPECT_EQ(text->GetFontDesc(MQRangeSpec(1)).GetStyle() & MQFontSpec::kItalic, 0u);
}

TEST_F(MQTelaTextFormatsTest, ParagraphDescriptionsReadBackWhatTheParagraphsShare)
{
    // The arguments are first, left and right indent, in that order.
    MQParagraphDesc desc = MQParagraphDesc::MakeIndents(-10, 36, 400);
    desc.SetAlignment(1);
    desc.SetSpaceBefore(12);
    desc.SetNewPage(true);
    // Two characters inside the second paragraph are enough, since paragraph formats cover it
    // whole, from 13 to its break at 23.
    text->SetParagraphDesc(desc, MQRangeSpec(14, 16));
    const MQParagraphDesc read = text->GetParagraphDesc(MQRangeSpec(14, 16));
    EXPECT_TRUE(read.IsFirstIndentValid());
    EXPECT_EQ(read.GetFirstIndent(), -10);
    EXPECT_EQ(read.GetLeftIndent(), 36);
    EXPECT_TRUE(read.IsRightIndentValid());
    EXPECT_EQ(read.GetRightIndent(), 400) << "from the left edge of the 500 wide page";
    EXPECT_EQ(read.GetAlignment(), 1);
    EXPECT_EQ(read.GetSpaceBefore(), 12);
    EXPECT_TRUE(read.IsPageBreakValid());
    EXPECT_TRUE(read.GetNewPage());
    EXPECT_TRUE(read.IsStyleSheetIDValid());
    // The first paragraph is untouched; over both nothing is shared but the
    // spacing and leading.
    EXPECT_EQ(text->GetParagraphDesc(MQRangeSpec(0)).GetAlignment(), 0);
    // The range runs from the first paragraph into the second, so it mixes an unformatted
    // paragraph with the one set above.
    const MQParagraphDesc both = text->GetParagraphDesc(MQRangeSpec(0, 16));
    EXPECT_FALSE(both.IsAlignmentValid());
    EXPECT_FALSE(both.IsLeftIndentValid());
    EXPECT_FALSE(both.IsPageBreakValid());
    EXPECT_TRUE(both.IsSpacingValid());
    EXPECT_FALSE(both.IsStyleSheetIDValid());
}

// The ruler reads the caret's indents alone on every selection notice: at
// every caret they are the description's, and a selection or a paragraph
// of two formats leaves them to the description.
TEST_F(MQTelaTextFormatsTest, TheCaretsIndentsReadAloneAreTheDescriptions)
{
    // The break added at 32 leaves an empty paragraph at 33, which is also the end of the text.
    // The loop over carets thus covers an empty last paragraph as well.
    text->InsertText(MQString("\r"), MQRangeSpec(text->GetTextLength()));
    text->SetParagraphDesc(MQParagraphDesc::MakeIndents(-10, 36, 400), MQRangeSpec(14));
    text->SetParagraphDesc(MQParagraphDesc::MakeIndents(20, 72, 300), MQRangeSpec(25));
    // Sets the caret at one position and compares the short query with the full description. The
    // query must succeed exactly when all three indents are valid there, and its values are
    // compared only then.
    const auto check = [&](std::int32_t at) {
        SCOPED_TRACE(at);
        text->SetSelectionRange(MQRangeSpec(at), 0);
        std::int32_t left = -1;
        std::int32_t right = -1;
        std::int32_t first = -1;
        // The outputs come in the order left, right, first, unlike the arguments of MakeIndents.
        // Swapping them would still compile, since all three have the same type.
        const bool alone = text->GetCaretIndents(left, right, first);
        const MQParagraphDesc desc = text->GetParagraphDesc(MQSelectionRangeSpec());
        EXPECT_EQ(alone, desc.IsLeftIndentValid() && desc.IsRightIndentValid() && desc.IsFirstIndentValid());
        if (alone) {
            EXPECT_EQ(left, desc.GetLeftIndent());
            EXPECT_EQ(right, desc.GetRightIndent());
            EXPECT_EQ(first, desc.GetFirstIndent());
        }
        return alone;
    };
    const std::int32_t length = text->GetTextLength();
    // The end is included, because a caret may stand after the last character.
    for (std::int32_t at = 0; at <= length; ++at)
        EXPECT_TRUE(check(at));
    // Both ends lie in the second paragraph, whose indents are uniform. The query still declines,
    // because this is a selection and not a caret.
    text->SetSelectionRange(MQRangeSpec(14, 16), 0);
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t first = 0;
    EXPECT_FALSE(text->GetCaretIndents(left, right, first));

    // A second format inside the first paragraph (the engine's runs made
    // by hand: no edit makes one).
    const TeMemRef runs = TeRecordOf(text->GetEngineRef()).par_runs;
    // The run at 14 belongs to the second paragraph, so its index names a format other than the
    // first paragraph's. The entry added below starts that format at 5, giving the first paragraph
    // two formats: one over 0 to 4 and one from 5 on.
    const std::uint16_t other = TeBlockPtr<TeRunEntry>(runs, TeFindRun(runs, 14))->index;
    ASSERT_NE(other, TeBlockPtr<TeRunEntry>(runs, 0)->index);
    *static_cast<TeRunEntry*>(TeInsertKeepingLocks(runs, 1, 1)) = TeRunEntry{5, other, 0};
    // Carets 0 to 4 fail as well, although the format at the caret has not changed: indents are
    // shared only if the whole paragraph has one format.
    for (std::int32_t at = 0; at <= 12; ++at)
        EXPECT_FALSE(check(at));
    EXPECT_TRUE(check(14));
    // Removes the run inserted by hand, so that the record is back to its earlier runs before the
    // text is destroyed.
    TeDeleteFromBlock(runs, 1, 1);
}

TEST_F(MQTelaTextFormatsTest, AnUnchangedParagraphDescriptionRecordsNothingButNotifies)
{
    const MQParagraphDesc alignment = MQParagraphDesc::MakeAlignment(2);
    text->SetParagraphDesc(alignment, MQRangeSpec(0));
    ASSERT_EQ(undo.GetUndoCount(), 1u);
    EXPECT_EQ(LastStep()->GetUndoType(), kMQUndoAlignment);
    // Discards the flags of the first, real change, so the loop sees only those of the repeated
    // ones.
    DeliveredFlags();
    // One description names the alignment alone, the other is everything read from the paragraph.
    // Both are built before the loop starts, and neither may add a step.
    for (const MQParagraphDesc& same : {alignment, text->GetParagraphDesc(MQRangeSpec(0))}) {
        Recorder recorder;
        text->SetParagraphDesc(same, MQRangeSpec(0));
        EXPECT_EQ(undo.GetUndoCount(), 1u);
        EXPECT_EQ(DeliveredFlags(), kMQTextContentChanged | kMQTextAtSelection);
        EXPECT_EQ(recorder.Count(MQNotificationNames::kCheckMaxScrollChanged), 1);
    }
    // The repeats added no steps, so a single undo takes the paragraph right back to alignment 0.
    undo.Undo();
    EXPECT_EQ(text->GetParagraphDesc(MQRangeSpec(0)).GetAlignment(), 0);
}

TEST_F(MQTelaTextFormatsTest, SheetIdsCompareByTheirAbsoluteValue)
{
    const TeMemRef record = text->GetEngineRef();
    TeParInfo par = *TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records);
    par.alignment = 2;
    const std::int32_t sheet = TeAddParStyle(record, par);
    ASSERT_GT(sheet, 0);
    // The sheet is applied by its negative number. Reading the paragraph back must give the
    // positive one, along with the alignment of 2 the sheet carries.
    text->ApplyStyleSheet(MQStyleSheetID(0, -sheet), MQRangeSpec(13, 14));
    const MQStyleSheetID id = text->GetStyleSheetID(MQRangeSpec(14));
    EXPECT_EQ(id.GetParagraphStyleID(), sheet);
    EXPECT_EQ(text->GetParagraphDesc(MQRangeSpec(14)).GetAlignment(), 2);

    // This search runs backwards from the position and answers where the paragraph's break is.
    // From 30, in the third paragraph, it finds the second one's break at 23; from 18, inside that
    // paragraph, it finds nothing.
    for (std::int32_t asked : {sheet, -sheet}) {
        SCOPED_TRACE(asked);
        // The end of the sheet's paragraph, from after it and from inside.
        EXPECT_EQ(text->FindParagraphWithStyleSheet(MQStyleSheetID(0, asked), 30), 23);
        // Inside the sheet's only paragraph there is none before it.
        EXPECT_EQ(text->FindParagraphWithStyleSheet(MQStyleSheetID(0, asked), 18), -1);
        EXPECT_EQ(text->FindParagraphWithStyleSheet(MQStyleSheetID(0, asked), 0), -1);
        // Applying the sheet again, by either sign, is no change.
        const std::uint32_t steps = undo.GetUndoCount();
        text->SetParagraphDesc(MQParagraphDesc::MakeStyleSheetID(MQStyleSheetID(0, asked)), MQRangeSpec(14));
        EXPECT_EQ(undo.GetUndoCount(), steps);
    }
    // The one step is the first application. Neither the searches nor the repeated applications
    // added to it.
    EXPECT_EQ(undo.GetUndoCount(), 1u);
    EXPECT_EQ(LastStep()->GetUndoType(), kMQUndoStyleSheet);

    text->ClearFormatting(MQRangeSpec(13, 23));
    EXPECT_EQ(text->GetStyleSheetID(MQRangeSpec(14)).GetParagraphStyleID(), 0);
}

TEST_F(MQTelaTextFormatsTest, DefiningSheetsAndApplyingThemToParagraphs)
{
    MQFontSpec font("Serif", 14, MQFontSpec::kBold, MQColor::kBlack, MQColor::kWhite, 0, 0);
    MQParagraphSpec paragraph;
    paragraph.SetAlignment(2);
    paragraph.SetLeftIndent(20);
    paragraph.SetRightIndent(450);
    // Here the space is a number of lines, whereas the paragraph description read back below gives
    // a measured distance.
    paragraph.SetSpaceBefore(1);
    Recorder recorder;
    // The definition stores the new sheet's id in the paragraph specification, so the id can be
    // read only after this call.
    text->DefineStyleSheet(font, paragraph, false);
    const MQStyleSheetID id = paragraph.GetStyleSheetID();
    ASSERT_FALSE(id.IsEmpty());
    EXPECT_GT(id.GetStyleID(), 0);
    EXPECT_GT(id.GetParagraphStyleID(), 0);

    text->SetSelectionRange(MQRangeSpec(15), 0);
    // Position 15 is in the middle of the second paragraph, and the sheet must reach all of it,
    // both its character and its paragraph part.
    text->ApplyStyleSheetToParagraphs(id, 15, true);
    EXPECT_TRUE(text->GetStyleSheetID(MQRangeSpec(14)).Matches(id));
    const MQParagraphDesc read = text->GetParagraphDesc(MQRangeSpec(14));
    EXPECT_EQ(read.GetAlignment(), 2);
    EXPECT_EQ(read.GetLeftIndent(), 20);
    EXPECT_EQ(read.GetRightIndent(), 450);
    // One line of the 14-point sheet: ascent 11 and descent 4 in the
    // fixed fonts.
    EXPECT_EQ(read.GetSpaceBefore(), 15);
    EXPECT_EQ(text->GetSpaceBeforeLines(MQRangeSpec(14)), 1);
    EXPECT_EQ(text->GetFontDesc(MQRangeSpec(14, 16)).GetName(), "Serif");
    EXPECT_EQ(text->GetFontDesc(MQRangeSpec(14, 16)).GetSize(), 14);
    EXPECT_EQ(text->GetParagraphDesc(MQRangeSpec(0)).GetAlignment(), 0);
    // The recorder was made before the sheet was defined, so this single notice covers defining
    // and applying together.
    EXPECT_EQ(recorder.Count(MQNotificationNames::kFontChanged), 1);

    // Redefined, the sheet's paragraphs follow.
    paragraph.SetAlignment(1);
    // The specification still carries the id from the first definition. The paragraph is not
    // touched directly, so its new alignment can only come through the sheet.
    text->DefineStyleSheet(font, paragraph, true);
    EXPECT_EQ(text->GetParagraphDesc(MQRangeSpec(14)).GetAlignment(), 1);

    text->SetSelectionRange(MQRangeSpec(14), 0);
    // A line of this paragraph measures 11 + 4 = 15, so two lines give 30.
    text->SetSpaceBeforeLines(2, MQRangeSpec(14));
    EXPECT_EQ(text->GetParagraphDesc(MQRangeSpec(14)).GetSpaceBefore(), 30);
}

TEST_F(MQTelaTextFormatsTest, SoftReturnsAroundAParagraphBecomeBreaks)
{
    // The soft return is taken from the engine's character table, so the test does not assume its
    // code.
    const char soft = static_cast<char>(TeGlobalsOfRecord(text->GetEngineRef()).machine.chars[kTeCharLineBreak]);
    MQTelaText t(nullptr, nullptr);
    // The soft returns are at 3, 7 and 13, and the caret at 9 is inside "three". Only the two
    // around it, at 7 and 13, may become paragraph breaks.
    const std::string bytes = std::string("one") + soft + "two" + soft + "three" + soft + "four";
    t.InsertText(MQString(bytes.c_str()), MQRangeSpec(0));
    t.SetSelectionRange(MQRangeSpec(9), 0);
    t.BreakSoftLinesAround(-1);
    std::string out;
    for (std::int32_t i = 0; i < t.GetTextLength(); ++i)
        out.push_back(static_cast<char>(t.GetCharAt(i)));
    EXPECT_EQ(out, std::string("one") + soft + "two\rthree\rfour");
    // Each soft return is replaced by one character, so the length is the same and the caret keeps
    // its position.
    EXPECT_EQ(t.ResolveRange(MQSelectionRangeSpec()).start, 9);
}

TEST_F(MQTelaTextFormatsTest, SearchingForwardForASheetsParagraphs)
{
    // Four paragraphs: 0 plain, 1 and 2 of sheet a, 3 of sheet b.
    const auto [a, b] = AddFourthParagraphAndTwoSheets("Last one.", MQRangeSpec(13, 30));
    // The negative number checks that this search also ignores the sign of an id.
    const MQStyleSheetID sheetA(0, -a);
    const MQStyleSheetID sheetB(0, b);
    // Starting as true, the flag shows that the search really writes false when it passes no
    // paragraph of the other sheet.
    bool sawOther = true;
    EXPECT_EQ(text->FindNextParagraphWithStyle(sheetA, false, sheetB, &sawOther, 0), 13);
    EXPECT_FALSE(sawOther);
    // From inside a run: the next paragraph of the same run, else none.
    EXPECT_EQ(text->FindNextParagraphWithStyle(sheetA, true, sheetB, &sawOther, 14), 24);
    EXPECT_EQ(text->FindNextParagraphWithStyle(sheetA, true, sheetB, &sawOther, 25), -1);
    EXPECT_TRUE(sawOther) << "the last paragraph is sheet b's";
    // With the second argument false, the paragraph containing the position counts too: from 25
    // the answer is its start, 24. The flag's pointer may be null when the caller does not need
    // it.
    EXPECT_EQ(text->FindNextParagraphWithStyle(sheetA, false, sheetB, nullptr, 25), 24);
    EXPECT_EQ(text->FindNextParagraphWithStyle(sheetB, false, sheetA, &sawOther, 0), 33);
    EXPECT_TRUE(sawOther);
    // Typed before them, the runs' starts are found moved, and the search
    // leaves the move to be added to the runs (it would walk each one).
    text->InsertText(MQString("xx"), MQRangeSpec(2));
    // Looks at the shift still waiting to be added to the paragraph runs, without adding it.
    const auto pending = [&] {
        std::int32_t from = 0;
        std::int32_t delta = 0;
        TePeekBlockData(TeRecordOf(text->GetEngineRef()).par_runs, from, delta);
        return delta;
    };
    // If the shift were already added here, the same check after the searches would prove nothing,
    // so the test stops.
    ASSERT_EQ(pending(), 2);
    EXPECT_EQ(text->FindNextParagraphWithStyle(sheetA, false, sheetB, &sawOther, 0), 15);
    EXPECT_EQ(text->FindNextParagraphWithStyle(sheetA, true, sheetB, &sawOther, 16), 26);
    EXPECT_EQ(text->FindNextParagraphWithStyle(sheetB, false, sheetA, &sawOther, 0), 35);
    EXPECT_EQ(pending(), 2);
}

TEST_F(MQTelaTextFormatsTest, TheTextOfTheFirstParagraphWithASheetFromAPosition)
{
    // Four paragraphs: 0 and 2 plain, 1 of sheet a, 3 of sheet b with bracket pairs.
    const auto [a, b] = AddFourthParagraphAndTwoSheets("[]Last[] one.", MQRangeSpec(13, 14));
    // The ends in the table rest on this length: 32 characters, a break, and 13 more including the
    // two bracket pairs.
    ASSERT_EQ(text->GetTextLength(), 46);

    struct Case {
        const char* name;
        MQStyleSheetID id;
        std::int32_t position;
        std::int32_t end;
        const char* text;
    };
    // The end is the position after the paragraph's break: the second paragraph's break is at 23,
    // so the answer is 24. The last paragraph has none and ends at the text's length, 46, which
    // still counts the bracket pairs missing from the returned text.
    const Case cases[] = {
        {"a later paragraph, without its break", MQStyleSheetID(0, a), 0, 24, "She waits."},
        {"from inside the paragraph, all of it", MQStyleSheetID(0, -a), 18, 24, "She waits."},
        {"none after the position", MQStyleSheetID(0, a), 24, -1, "untouched"},
        {"the last paragraph has no break; pairs removed", MQStyleSheetID(0, -b), 0, 46, "Last one."},
        {"plain paragraphs match the plain id", MQStyleSheetID(0, 0), 14, 33, "He runs."},
        {"the character sheet must match too", MQStyleSheetID(7, a), 0, -1, "untouched"},
        {"an id read from mixed formats matches none", MQStyleSheetID(0, a, false), 0, -1, "untouched"},
        {"a position at the end finds none", MQStyleSheetID(0, b), 46, -1, "untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The string starts with a known value, so the cases that answer -1 also show that a
        // failed search leaves it alone.
        MQString found("untouched");
        EXPECT_EQ(text->FindParagraphTextWithStyleSheet(c.id, found, c.position), c.end);
        EXPECT_EQ(found.str(), c.text);
    }
}

TEST_F(MQTelaTextFormatsTest, TheAccessorClearsEveryStyleButTheTwelfthsAndSheetMerge)
{
    const TeMemRef record = text->GetEngineRef();
    TeStyleRecord style;
    TeStyleRecord mask;
    TeFillStyle(style, 0);
    TeFillStyle(mask, 0);
    // All four attributes are switched on in the engine directly, so that the accessor has
    // something to clear and something it must leave.
    for (int attribute : {kTeAttrBold, kTeAttrUnderline, kTeAttrTwelfths, kTeAttrMergeSheet}) {
        style.attributes[attribute] = -1;
        mask.attributes[attribute] = -1;
    }
    const TeSelectPair range{0, 6};
    TeSetStyleRecord(record, &range, style, mask, 0);
    MQTextAttributeAccess access(*text);
    // A value of 0 under a full mask asks for every style bit to be cleared.
    access.SetStyleBits({0, 0xFFFFFFFFu}, 0, MQRangeSpec(0, 6));
    TeGetStyleRecord(record, &range, 0, style, mask);
    EXPECT_EQ(style.attributes[kTeAttrBold], 0);
    EXPECT_EQ(style.attributes[kTeAttrUnderline], 0);
    EXPECT_EQ(style.attributes[kTeAttrTwelfths], -1);
    EXPECT_EQ(style.attributes[kTeAttrMergeSheet], -1);
    // Reading: 28 bits, and a custom style the whole range shares.
    access.SetCustomStyle({4, true}, 0, MQRangeSpec(0, 6));
    // The mask read back has its top four bits clear, although the range is uniform and a full
    // mask was passed when setting.
    EXPECT_EQ(access.GetStyleBits(MQRangeSpec(0, 6)).mask, 0x0FFFFFFFu);
    EXPECT_EQ(access.GetCustomStyle(MQRangeSpec(0, 6)).value, 4);
    // Characters 6 and 7 do not have custom style 4, so the longer range has no single value.
    EXPECT_FALSE(access.GetCustomStyle(MQRangeSpec(0, 8)).consistent);
    // A value marked as inconsistent is not a style to apply, and the answer is false.
    EXPECT_FALSE(access.SetCustomStyle({4, false}, 0, MQRangeSpec(0, 8)));
}

TEST_F(MQTelaTextFormatsTest, NewEmptyTextsTakeTheApplicationsDefaultFont)
{
    // The application must exist before the new text is made, because the text takes its font
    // during construction.
    const SerifApp app;
    Recorder recorder;
    // This text shares the fixture's undo manager, so the count of zero checked below covers both
    // making it and typing into it.
    MQTelaText fresh(&undo, &listener);
    EXPECT_EQ(fresh.GetFontDesc(MQSelectionRangeSpec()).GetName(), "Serif");
    fresh.InsertText(MQString("Typed."), MQRangeSpec(0));
    EXPECT_EQ(fresh.GetFontDesc(MQRangeSpec(0, 6)).GetName(), "Serif");
    EXPECT_TRUE(recorder.names.empty()) << "nothing is posted while a text is made";
    EXPECT_EQ(undo.GetUndoCount(), 0u);
    // A text made over a record with text keeps its fonts.
    EXPECT_NE(text->GetFontDesc(MQRangeSpec(0, 4)).GetName(), "Serif");
}

TEST_F(MQTelaTextFormatsTest, TabStopsRoundTrip)
{
    // The range reaches into the second paragraph, so the first two paragraphs both get the tab at
    // 72. The next one goes to the first paragraph only.
    text->SetTabStop(MQTabStop(72, 1), MQRangeSpec(0, 16));
    text->SetTabStop(MQTabStop(144, 3), MQRangeSpec(0));
    text->SetTabStop(MQTabStop(200, 7), MQRangeSpec(0)); // no such kind
    // The last value of a stop read back tells whether all paragraphs in the range have it. Over 0
    // to 16 the stop at 144 is still listed, but as not shared.
    EXPECT_EQ(text->GetTabStops(MQRangeSpec(0)),
              (std::vector<MQTabStop>{MQTabStop(72, 1, true), MQTabStop(144, 3, true)}));
    EXPECT_EQ(text->GetTabStops(MQRangeSpec(0, 16)),
              (std::vector<MQTabStop>{MQTabStop(72, 1, true), MQTabStop(144, 3, false)}));
    // Three stops were set but two steps recorded: the stop of unknown kind leaves neither a tab
    // nor a step.
    ASSERT_EQ(undo.GetUndoCount(), 2u);
    EXPECT_EQ(LastStep()->GetUndoType(), kMQUndoNewTab);
    // Kind 0 removes the stop at that position, and the step is recorded under a type of its own.
    text->SetTabStop(MQTabStop(144, 0), MQRangeSpec(0));
    EXPECT_EQ(text->GetTabStops(MQRangeSpec(0)), (std::vector<MQTabStop>{MQTabStop(72, 1, true)}));
    EXPECT_EQ(LastStep()->GetUndoType(), kMQUndoRemoveTab);
}

TEST_F(MQTelaTextFormatsTest, TheRecordsBackgroundColourRoundTrips)
{
    // The colour belongs to the text as a whole, so neither call takes a range.
    text->SetBackgroundColor(MQColor(65535, 65535, 0));
    EXPECT_EQ(text->GetBackgroundColor(), MQColor(65535, 65535, 0));
}

// ---- Reading.

TEST_F(MQTelaTextFormatsTest, TextFromAnotherPlatformReadsAsMacRoman)
{
    MQTelaText foreign(nullptr, nullptr);
    // In the Windows Latin character set 0x93 and 0x94 are the curly double quotes, which Mac
    // Roman has at 0xD2 and 0xD3. The byte 0x81 has no character there and must come out as the
    // replacement byte.
    foreign.InsertText(MQString("\x93Hi\x94 \x81"), MQRangeSpec(0));
    // The code is stored with the record, so changing it before writing makes the reader treat the
    // bytes as foreign.
    TeRecordOf(foreign.GetEngineRef()).platform_code = 0x00010001;
    const std::unique_ptr<MQTelaText> read = ReadBack(foreign);
    const std::uint8_t replacement =
        TeGlobalsOfRecord(read->GetEngineRef()).machine.strings[kTeStrEllipsis2].bytes[0];
    std::string bytes;
    for (std::int32_t i = 0; i < read->GetTextLength(); ++i)
        bytes.push_back(static_cast<char>(read->GetCharAt(i)));
    EXPECT_EQ(bytes, std::string("\xD2Hi\xD3 ") + static_cast<char>(replacement));
    // The translating state is not part of a text object, so it has to be off again once the read
    // has ended.
    EXPECT_FALSE(IsTranslatingText());

    // Written here, nothing is translated.
    MQTelaText native(nullptr, nullptr);
    native.InsertText(MQString("\xD2Hi\xD3"), MQRangeSpec(0));
    EXPECT_EQ(static_cast<std::uint8_t>(ReadBack(native)->GetCharAt(0)), 0xD2);
}

TEST_F(MQTelaTextFormatsTest, AMissingFamilyIsSubstitutedAndDrawsInItsSubstitute)
{
    // The null platform is one shared instance, so this setting is not undone with the fixture's
    // text.
    TeNullPlatform::Instance().FixedFonts().SetMissing("Missing Family");
    // Through ApplyFontDesc the name would be mapped to an installed family first, and the record
    // would not hold a missing one.
    SetEngineFont(*text, "Missing Family", 0, 12);
    SetEngineFont(*text, "Serif", 12, text->GetTextLength());
    std::unique_ptr<MQTelaText> read = ReadBack(*text);
    // The second pass reads a text whose record is already substituted. It must keep the same
    // names and flag, and gain no second substitute.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first read" : "read again");
        int substituted = 0;
        for (const TeFontRecord& font : Fonts(*read)) {
            // The family asked for stays as the first name and the substitute goes into the
            // second, so the original name survives writing and reading.
            if (Name(font, 0) == "Missing Family") {
                ++substituted;
                EXPECT_EQ(Name(font, 1), "Courier Marrowquill");
                EXPECT_NE(font.font_flags & kTeFontSubstituted, 0);
                EXPECT_EQ(font.platform_id, kTePlatformCode);
            } else {
                EXPECT_EQ(font.font_flags & kTeFontSubstituted, 0) << Name(font, 0);
            }
        }
        EXPECT_EQ(substituted, 1);
        // The substitute is what the text reports and draws in.
        EXPECT_EQ(read->GetFontDesc(MQRangeSpec(0, 4)).GetName(), "Courier Marrowquill");
        EXPECT_EQ(read->GetFontDesc(MQRangeSpec(13, 16)).GetName(), "Serif");
        const TeMemRef record = read->GetEngineRef();
        const TeDocRecord& r = TeRecordOf(record);
        // Follows the first run to its style record and from there to its font record, which is
        // the format at the start of the text.
        TeStyleRecord style = *TeBlockPtr<TeStyleRecord>(r.style_records,
                                                         TeBlockPtr<TeRunEntry>(r.style_runs)->index);
        const TeFontRecord font = *TeBlockPtr<TeFontRecord>(r.font_records, style.font_index);
        TeMacSelectFont(record, style, font);
        // Checks the font actually selected for drawing, since the reported name alone would not
        // show it.
        EXPECT_EQ(TeCanvasPlatformOf(record).CurrentFont().font->FamilyName(), "Courier Marrowquill");
        // The old text is read in full before the assignment releases it.
        read = ReadBack(*read);
    }
}

TEST_F(MQTelaTextFormatsTest, InstalledFamiliesAndPlainRecordsAreNotSubstituted)
{
    SetEngineFont(*text, "Helvetica", 0, text->GetTextLength());
    for (const TeFontRecord& font : Fonts(*ReadBack(*text)))
        EXPECT_EQ(font.font_flags & kTeFontSubstituted, 0) << Name(font, 0);

    TeFontRecord font{};
    // The name starts with its length byte: "Missing Family" has 14 characters, copied without a
    // terminator.
    font.name[0] = 14;
    std::memcpy(font.name + 1, "Missing Family", 14);
    // The flag is set beforehand, so the procedure must leave the record alone. The second name is
    // still empty from the initialisation, which shows that nothing was filled in.
    font.font_flags = kTeFontSubstituted;
    SubstituteMissingFont(text->GetEngineRef(), font);
    EXPECT_EQ(TeFontNameLength(font, 1), 0) << "already substituted";
}

} // namespace
