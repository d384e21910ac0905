// Font presets of scene items and the print cards dialog's defaults.
#include "Common/XMLFormat/MQPrintCardsDialog.h"
#include "Common/XMLFormat/MQSceneItemFonts.h"

#include "Common/Framework/MQColor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A preset that sets a style replaces the whole of it: the base's 0x4 is gone from the heading's
// 0x8001, while summary, text, action and card pass it through. Placeholders set their own style
// and kGranite. Name, size, background, custom and adornment style have to come through each
// preset untouched.
TEST(MQSceneItemFonts, EachPresetSetsItsStyleAndColourAndKeepsTheRest)
{
    // Teal is none of the colours a preset sets, so a row that expects teal proves that the base's
    // colour was kept.
    const MQColor teal{0, 30000, 30000};
    const MQFontSpec base("Courier", 14, 0x4, teal, MQColor::kLightGray, 3, 5);
    struct Case {
        const char* name;
        MQFontSpec font;
        std::uint32_t style;
        MQColor color;
    };
    const Case cases[] = {
        {"heading", GetSceneHeadingFont(base, false), 0x8001, MQColor::kDarkBlue},
        {"headingPlaceholder", GetSceneHeadingFont(base, true), 0x3, MQColor::kGranite},
        {"title", GetSceneTitleFont(base, false), 0x1, teal},
        {"titlePlaceholder", GetSceneTitleFont(base, true), 0x3, MQColor::kGranite},
        {"summary", GetSceneSummaryFont(base, false), 0x4, teal},
        {"summaryPlaceholder", GetSceneSummaryFont(base, true), 0x2, MQColor::kGranite},
        {"number", GetSceneNumberFont(base), 0x1, MQColor::kDarkRed},
        {"page", GetScenePageFont(base), 0x1, MQColor::kDarkBlue},
        {"text", GetSceneTextFont(base), 0x4, teal},
        {"action", GetSceneActionFont(base), 0x4, teal},
        {"card", GetCardFont(base), 0x4, teal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.font.GetStyle(), c.style);
        EXPECT_EQ(c.font.GetTextColor(), c.color);
        EXPECT_EQ(c.font.GetName(), "Courier");
        EXPECT_EQ(c.font.GetSize(), 14);
        EXPECT_EQ(c.font.GetBackgroundColor(), MQColor::kLightGray);
        EXPECT_EQ(c.font.GetCustomStyle(), 3);
        EXPECT_EQ(c.font.GetAdornmentStyle(), 5);
    }
    // The base is still as it was, so the presets work on copies and one base can serve them all.
    EXPECT_EQ(base.GetStyle(), 0x4u);
    const MQFontSpec item = DefaultSceneItemFont();
    EXPECT_EQ(item.GetName(), "Verdana");
    EXPECT_EQ(item.GetSize(), 11);
    EXPECT_EQ(item.GetStyle(), 0u);
    EXPECT_EQ(item.GetTextColor(), MQColor::kBlack);
    EXPECT_EQ(item.GetBackgroundColor(), MQColor::kWhite);
}

// Records the calls in order.
class RecordingDialog : public MQPrintCardsDialog {
public:
    std::vector<std::string> calls;

protected:
    // The dialog's public calls reach the controls through these protected overrides. Each leaves
    // one line in calls, so both the values and their order can be compared.
    void EnableCardSize(bool on) override { Note("size", on); }
    void EnableCardsAcross(bool on) override { Note("across", on); }
    void EnableCardsDown(bool on) override { Note("down", on); }
    void EnableFrameCards(bool on) override { Note("frame", on); }
    void EnablePaintGreyBackground(bool on) override { Note("grey", on); }
    void SetLayout(std::int32_t choice) override { calls.push_back("layout " + std::to_string(choice)); }
    void LayoutHook(std::int32_t value) override { calls.push_back("hook " + std::to_string(value)); }
    void SetCardsAcrossTitle(const std::string& text) override { calls.push_back("acrossTitle " + text); }
    void SetCardsDownTitle(const std::string& text) override { calls.push_back("downTitle " + text); }

private:
    void Note(const char* what, bool on) { calls.push_back(std::string(what) + (on ? " on" : " off")); }
};

// Each layout switches all five controls on or off before SetLayout, so nothing stays enabled from
// an earlier choice. Only layout 0 goes on to LayoutHook.
TEST(MQPrintCardsDialog, LayoutsEnableTheirControlsAndTheDialogOpensOnTheFirst)
{
    using V = std::vector<std::string>;
    const V layout0{"size on", "across off", "down off", "frame off", "grey off", "layout 0", "hook 0"};
    const V layout1{"size off", "across off", "down off", "frame off", "grey off", "layout 1"};
    const V layout2{"size off", "across on", "down on", "frame on", "grey on", "layout 2"};
    struct Case {
        const char* name;
        std::function<void(RecordingDialog&)> run;
        V calls;
        // What the dialog reports afterwards. Choice 3 is no layout: it touches no control, and a
        // new dialog stays at 0.
        std::int32_t choice;
    };
    V opening = layout0;
    // Opening is layout 0 followed by the two titles, so SetDefaults has to apply the layout
    // first.
    opening.insert(opening.end(), {"acrossTitle 3", "downTitle 5"});
    const Case cases[] = {
        {"defaults", [](RecordingDialog& d) { d.SetDefaults(); }, opening, 0},
        {"choice1", [](RecordingDialog& d) { d.ApplyLayoutChoice(1); }, layout1, 1},
        {"choice2", [](RecordingDialog& d) { d.ApplyLayoutChoice(2); }, layout2, 2},
        {"choice0", [](RecordingDialog& d) { d.ApplyLayoutChoice(0); }, layout0, 0},
        {"otherChoice", [](RecordingDialog& d) { d.ApplyLayoutChoice(3); }, V{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case keeps one case's calls and choice out of the next.
        RecordingDialog dialog;
        c.run(dialog);
        EXPECT_EQ(dialog.calls, c.calls);
        EXPECT_EQ(dialog.GetLayoutChoice(), c.choice);
    }
}

} // namespace
