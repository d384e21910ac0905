// The margin buttons of a Dialogue paragraph's run: which are drawn with
// the caret in or out of the paragraph and with the preference off, where,
// their labels, erasing those drawn before, and clicks.
#include "Common/ScriptDocuments/MQAltButtons.h"
#include "Common/ScriptDocuments/MQAltCommands.h"
#include "Common/Framework/tests/MQTestGraphicsImp.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQSPParagraphRun.h"

#include "Common/ScriptModel/MQAltManager.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"

#include "Common/Framework/MQGraphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records images, fills and labels as short strings.
class ButtonRecorder : public MQTestGraphicsImp {
public:
    explicit ButtonRecorder(std::vector<std::string>& log) : mLog(log) {}
    void DrawImage(int image, const MQRect&) override { mLog.push_back("image " + std::to_string(image)); }
    void FillRect(const MQRect&, const MQColor&) override { mLog.push_back("fill"); }
    void DrawTextInRect(const std::string& text, const MQRect&, int32_t, const MQFontSpec& font, bool) override
    {
        // The font size is kept with the label, so a case can tell the position label "2/2 @10"
        // from the marker's count "2 @8".
        mLog.push_back(text + " @" + std::to_string(font.GetSize()));
    }

private:
    std::vector<std::string>& mLog;
};

// Each case starts from a cue, a one-letter speech and an action. The helpers look the speech's
// run up anew on each use, and it has a stored alternate only once StoreOne has been called.
class MQAltButtonsTest : public ScriptTextTest {
public:
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        Script({{"Character", "JOHN"}, {"Dialogue", "X"}, {"Action", "He goes."}});
    }
    void TearDown() override
    {
        // The callbacks stay set after the case that installs them, and they refer to a local
        // variable of that case, so they are dropped before the next case draws.
        SetAltsShownPreference(nullptr, nullptr);
        ScriptTextTest::TearDown();
    }
    // "JOHN" and its return fill 0 to 4, so the speech starts at 5.
    static constexpr std::int32_t kLine = 5;
    MQSPParagraphRun& Run() { return EnsureAltRun(Text(), kLine); }
    void StoreOne()
    {
        auto stored = std::make_unique<MQTelaText>(nullptr, nullptr);
        stored->InsertText(MQString("A"), MQRangeSpec(0));
        Run().SetAlts({Text().GetAltManager().AddAlt(std::move(stored))});
        // The shown version has no entry in the stored list; the index says where it stands among
        // all versions. With A stored and index 1 the order is A, X, which makes X version 2 of 2.
        Run().SetCurrentAlt(1);
    }
    std::vector<std::string> Draw()
    {
        // The recorder keeps a reference to the log, so the log is declared before the graphics
        // and outlives it.
        std::vector<std::string> log;
        MQGraphics graphics(new ButtonRecorder(log));
        DrawMarginButtons(Text(), Run(), graphics, MQPoint());
        return log;
    }
    std::vector<std::int32_t> Shown()
    {
        std::vector<std::int32_t> kinds;
        for (const auto& [rect, kind] : GetShownButtons(Text(), Run()))
            kinds.push_back(kind);
        return kinds;
    }
    void Caret(std::int32_t at) { Text().SetSelection(MQRangeSpec(at), 0); }
};

TEST_F(MQAltButtonsTest, TheCaretInTheParagraphShowsTheAddButtonAndWithAlternatesTheStepping)
{
    Caret(kLine);
    EXPECT_EQ(Draw(), (std::vector<std::string>{"image 16"}));
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{kAddAltButton}));
    StoreOne();
    // The leading fill wipes the button left by the drawing above, which had nothing to wipe and
    // so recorded no fill.
    EXPECT_EQ(Draw(), (std::vector<std::string>{"fill", "image 16", "image 22", "fill", "2/2 @10", "image 21",
                                                "image 20"}));
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{kAddAltButton, kRemoveAltButton, kNextAltButton, kPrevAltButton,
                                                  kAltPositionButton}));
}

TEST_F(MQAltButtonsTest, ElsewhereTheMarkerCountsTheVersionsAndThePreferenceHidesThem)
{
    StoreOne();
    Caret(0);
    EXPECT_EQ(Draw(), (std::vector<std::string>{"image 18", "2 @8"}));
    bool shown = false;
    SetAltsShownPreference([&] { return shown; }, [&](bool on) { shown = on; });
    // With the preference off, this drawing only wipes the marker drawn before; the next one finds
    // nothing left to wipe and records nothing.
    EXPECT_EQ(Draw(), (std::vector<std::string>{"fill"}));
    EXPECT_TRUE(Shown().empty());
    Caret(kLine);
    EXPECT_TRUE(Draw().empty());
    // Adding an alternate switches the preference back on.
    EXPECT_TRUE(AltsAddAlt(Text(), kLine));
    EXPECT_TRUE(shown);
}

TEST_F(MQAltButtonsTest, ButtonsStandBesideTheParagraphsIndentsAboveItsFirstLinesBottom)
{
    Caret(kLine);
    StoreOne();
    const MQElement element = Text().GetElementAt(MQRangeSpec(kLine));
    const std::int32_t left = element.GetParagraphSpec().GetLeftIndent();
    const std::int32_t right = element.GetParagraphSpec().GetRightIndent();
    const MQRect line = Text().GetLineRect(false, false, MQTextPosition(kLine));
    // The button's lower edge stays one unit above the line's bottom: a line at y 100 with height
    // 12 and a button of 10 would give 100 + 12 - 1 - 10 = 101.
    const std::int32_t top = line.origin.y + line.size.height - 1 - kMarginButtonSize;
    EXPECT_EQ(GetMarginButtonRect(Text(), Run(), kAddAltButton),
              MQRect(right + 4, top, kMarginButtonSize, kMarginButtonSize));
    EXPECT_EQ(GetMarginButtonRect(Text(), Run(), kRemoveAltButton).origin.x, right + 4 + kMarginButtonSize + 4);
    // On the left the order is previous, position, next, with gaps of 4, and next ends one button
    // width plus 4 short of the indent.
    EXPECT_EQ(GetMarginButtonRect(Text(), Run(), kNextAltButton).origin.x, left - 2 * kMarginButtonSize - 4);
    const MQRect position = GetMarginButtonRect(Text(), Run(), kAltPositionButton);
    EXPECT_EQ(position.origin.x + position.size.width + 4, left - 2 * kMarginButtonSize - 4);
    EXPECT_EQ(GetMarginButtonRect(Text(), Run(), kPrevAltButton).origin.x,
              position.origin.x - kMarginButtonSize - 4);
    // A number that is no button's kind gets an empty rectangle.
    EXPECT_EQ(GetMarginButtonRect(Text(), Run(), 9), MQRect());
}

TEST_F(MQAltButtonsTest, AClickOnAShownButtonRunsItsCommand)
{
    Caret(kLine);
    StoreOne();
    Draw();
    const MQRect next = GetMarginButtonRect(Text(), Run(), kNextAltButton);
    // X is the last of two versions, so next wraps round to A at index 0.
    EXPECT_TRUE(HandleMarginButtonClick(Text(), Run(), next.origin));
    EXPECT_EQ(Content().substr(kLine, 1), "A");
    // The right edge is outside: origin.x plus the width already misses the button, and no other
    // button stands in that gap.
    EXPECT_FALSE(HandleMarginButtonClick(Text(), Run(), MQPoint(next.origin.x + next.size.width, next.origin.y)));
}

TEST_F(MQAltButtonsTest, ChoosingAtTheSelectionShowsThatVersion)
{
    StoreOne();
    // The caret behind the X, at 6, still counts as inside the speech.
    Caret(kLine + 1);
    ChooseAltAtSelection(Text(), 0);
    EXPECT_EQ(Content().substr(kLine, 1), "A");
    EXPECT_EQ(Run().GetCurrentAlt(), 0);
    // Outside any run nothing happens.
    Caret(Text().GetTextLength() - 1);
    ChooseAltAtSelection(Text(), 0);
    EXPECT_EQ(Content().substr(kLine, 1), "A");
}

TEST_F(MQAltButtonsTest, LockedPagesShowNoAlternatesButtons)
{
    StoreOne();
    Caret(kLine);
    Text().GetLockedPageMgr().LockPages();
    EXPECT_FALSE(AreAltsEditable(Text(), Run()));
    EXPECT_FALSE(ShowAltMarker(Text(), Run()));
}

TEST_F(MQAltButtonsTest, ToolTipsAndPosition)
{
    EXPECT_EQ(GetButtonToolTip(kAddAltButton), "Add New Alt");
    EXPECT_EQ(GetButtonToolTip(kAltPositionButton), "Show Current Alts");
    EXPECT_EQ(GetButtonToolTip(8), "");
    StoreOne();
    EXPECT_EQ(FormatAltPosition(Run()), "2/2");
}

} // namespace
