/*
 * Translates the window layout and the index-card settings to and from one section whose
 * attributes describe the split and whose child elements describe the panes. Write emits one
 * panel, or two when the window is split. Read starts from default panes, overwrites them in file
 * order with the panels it knows, and replaces the whole state object at the end. The card
 * preferences are a second output: they change as soon as an index-card panel is met, before the
 * state is assigned.
 */
#include "Common/XMLFormat/MQXMLSplitStateNode.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontTable.h"
#include "Common/ScriptDocuments/MQIndexCardPrefs.h"
#include "Common/Framework/MQSplitViewState.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLTextAttributes.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"

#include <array>
#include <cstdint>
#include <string>

namespace {

// Pane types and modes use the numbers held by the split view state. Type 0 means no pane.
constexpr unsigned kScriptPane = 1;
constexpr unsigned kIndexCardPane = 3;
constexpr unsigned kOutlinePane = 5;
constexpr unsigned kBeatBoardPane = 6;
constexpr int kCardScriptMode = 4;
constexpr int kCardSummaryMode = 3;
constexpr int kOutlineMode = 5;
constexpr int kBeatBoardMode = 6;

// A mode without a name of its own is written as "Normal", which reads back as 2, so a mode of 7
// would return as 2.
std::string ScriptModeName(int mode)
{
    return mode == kBeatBoardMode ? "BeatBoard" : mode == 1 ? "Speed" : mode == 0 ? "Page" : "Normal";
}

// An unknown or absent name gives 0, the page view, unlike the writing side, which falls back to
// "Normal".
int ScriptModeOfName(const std::string& name)
{
    return name == "Speed" ? 1 : name == "Normal" ? 2 : name == "BeatBoard" ? kBeatBoardMode : 0;
}

struct Pane {
    unsigned type = 0;
    int mode = 0;
};

} // namespace

void MQXMLSplitStateNode::Write()
{
    MQXMLNewNode section(mXML, "SplitState");
    const unsigned mode = mState.GetSplitMode();
    section.SetAttribute("SplitMode", MQString(mode == 1 ? "Horizontal" : mode == 2 ? "Vertical" : "None"));
    section.SetIntAttribute("ActivePanel", mState.GetActivePane());
    section.SetIntAttribute("SplitterPosition", mState.GetDividerPosition());
    // Without a first pane the section keeps only its attributes. Read then finds no panels and
    // uses a script pane in mode 0.
    if (mState.GetFirstPaneType() == 0)
        return;
    WritePanel(mState.GetFirstPaneType(), mState.GetFirstPaneMode());
    if (mode != 0)
        WritePanel(mState.GetSecondPaneType(), mState.GetSecondPaneMode());
}

void MQXMLSplitStateNode::WritePanel(unsigned type, int mode)
{
    // A type outside the three tested here is written as a script panel and so reads back as type
    // 1.
    const char* name = type == kIndexCardPane ? "IndexCardPanel"
                       : type == kOutlinePane ? "ScenePanel"
                       : type == kBeatBoardPane ? "BeatBoardPanel"
                                                : "ScriptPanel";
    MQXMLNewNode panel(mXML, name);
    if (type == kIndexCardPane) {
        panel.SetAttribute("DisplayMode", MQString(mode == kCardScriptMode ? "Script" : "Summary"));
        panel.SetIntAttribute("CardsAcross", mCards.GetCardsAcross());
    } else if (type == kOutlinePane) {
        // The outline's field switches are the pane's; the stored layout
        // shows every field.
        for (const char* field : {"ActionVisible", "SummaryVisible", "TitleVisible"})
            panel.SetAttribute(field, MQString(FormatXMLBool(true)));
    } else {
        panel.SetAttribute("DisplayMode", MQString(ScriptModeName(mode)));
        if (type == kBeatBoardPane)
            panel.SetAttribute("ScrollOrigin", MQString(FormatXMLIntPair(0, 0)));
    }
    MQFontDesc font(mCards.GetFontSpec());
    // WriteTextAttributes leaves out fields that are not marked valid, so marking them all stores
    // the complete card font. Each panel gets this font, but Read takes it from an index-card
    // panel only.
    font.SetAllValid(true);
    WriteFontSpecNode(mXML, font);
}

void MQXMLSplitStateNode::Read()
{
    // Same argument order as the assignment at the end of Read: divider, split mode, the two pane
    // types, active pane, the two pane modes.
    const MQSplitViewState start(0, 0, kScriptPane, 0, 1, 0, 0);
    const MQXMLReadNode section(mXML, "SplitState");
    if (!section.Exists()) {
        mState = start;
        return;
    }
    const int position = mXML.GetIntAttribute("SplitterPosition");
    const std::string modeName = mXML.GetAttribute("SplitMode").str();
    const std::uint16_t mode = modeName == "Vertical" ? 2 : modeName == "Horizontal" ? 1 : 0;
    const std::uint16_t active = mXML.GetIntAttribute("ActivePanel") == 2 ? 2 : 1;
    // These stand for panels the file does not supply. A split section with one known panel gets a
    // script pane in page view as its second.
    std::array<Pane, 2> panes{Pane{kScriptPane, 0}, Pane{mode != 0 ? kScriptPane : 0, 0}};

    // Only the section's own children are panels: a walk through the whole
    // document could leave the section and take another element's.
    std::size_t read = 0;
    // An unsplit window has one pane: what a second panel sets (the cards'
    // font and count) would belong to no pane and no save would write it.
    const std::size_t wanted = mode != 0 ? panes.size() : 1;
    if (mXML.GoToFirstChild()) {
        // Puts the cursor back on the section however the loop is left, an exception included. It
        // works from whichever sibling the walk stopped at.
        struct BackToParent {
            MQXML& xml;
            ~BackToParent() { xml.GoToParent(); }
        } back{mXML};
        do {
            // In a do loop, continue jumps to the condition, so a skipped node still moves the
            // cursor to the next sibling and does not count as a pane.
            if (mXML.GetNodeType() != 1)
                continue;
            const std::string name = mXML.GetNodeName();
            Pane pane;
            if (name == "ScriptPanel") {
                pane = Pane{kScriptPane, ScriptModeOfName(mXML.GetAttribute("DisplayMode").str())};
            } else if (name == "IndexCardPanel") {
                pane = Pane{kIndexCardPane,
                            mXML.GetAttribute("DisplayMode").str() == "Script" ? kCardScriptMode : kCardSummaryMode};
                mCards.SetCardsAcross(mXML.GetIntAttribute("CardsAcross"));
                // The description starts from the current card font, so attributes missing from
                // the file leave that font's values in place.
                MQFontDesc font(mCards.GetFontSpec());
                ReadFontSpecNode(mXML, font);
                ApplyFontDescToFontSpec(mCards.GetFontSpec(), font);
                // A font the font table does not have is replaced together with its size, since
                // the stored size was chosen for the other font.
                if (!MQFontTable::Instance().HasFont(mCards.GetFontSpec().GetName())) {
                    mCards.GetFontSpec().SetName("Courier Marrowquill");
                    mCards.GetFontSpec().SetSize(9);
                }
                // A count that the preferences report outside 1 to 9 becomes 2.
                if (mCards.GetCardsAcross() < 1 || mCards.GetCardsAcross() > 9)
                    mCards.SetCardsAcross(2);
            } else if (name == "ScenePanel") {
                pane = Pane{kOutlinePane, kOutlineMode};
            } else if (name == "BeatBoardPanel") {
                // The beat board keeps its own mode, which the shell accepts.
                pane = Pane{kBeatBoardPane, kBeatBoardMode};
            } else {
                continue;
            }
            // The loop condition ends the walk once the wanted number is reached, at most 2, which
            // keeps this index inside the array. Unsplit, the first known panel ends it.
            panes[read++] = pane;
        } while (read < wanted && mXML.GoToNextSibling());
    }
    if (mode == 0)
        panes[1] = Pane{};
    mState = MQSplitViewState(static_cast<std::int16_t>(position < 0 ? 0 : position), mode,
                              static_cast<std::uint16_t>(panes[0].type), static_cast<std::uint16_t>(panes[1].type),
                              active, panes[0].mode, panes[1].mode);
}
