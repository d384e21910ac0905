// A fake platform half for the core scene panes over a real script: a
// grid of cards (or a column of rows) of fixed size, a selection list, a
// scroll position, a recording graphics context and a live edit field.
#pragma once

#include "Common/ScenePanes/MQIndexCardPane.h"
#include "Common/ScenePanes/MQOutlinePane.h"

#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/Editor/MQTelaTextEdit.h"

#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/MQNamedColor.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/tests/MQTestGraphicsImp.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Every drawing call as a line; text is 6 units a character, lines 10 high.
class RecordingGraphicsImp : public MQTestGraphicsImp {
public:
    // One recorded call. For rectangles and lines `text` stays empty; `style` is filled in for
    // text alone, and `hollow` is set for a DrawRect whose brush has no fill.
    struct Call {
        std::string kind;
        MQRect rect;
        std::string text;
        MQColor color;
        std::uint32_t style = 0;
        bool hollow = false;
    };
    // The list is borrowed, not owned, so it has to outlive the graphics that writes to it.
    explicit RecordingGraphicsImp(std::vector<Call>* calls) : mCalls(calls) {}
    void DrawRect(const MQRect& rect, const MQPen& pen, const MQBrush& brush) override
    {
        // A filled rectangle records the brush's colour and drops the pen's. A hollow one records
        // the pen's, so a test has to read `hollow` to know which colour it is looking at.
        const MQColor color = brush.IsNoFill() ? pen.GetColor() : brush.GetColor();
        mCalls->push_back({"rect", rect, "", color, 0, brush.IsNoFill()});
    }
    void DrawLine(const MQPoint& from, const MQPoint& to, const MQPen& pen) override
    {
        // The rect holds the start point and a signed extent: a line from (10, 20) to (4, 20) is
        // recorded with width -6 and height 0.
        mCalls->push_back({"line", MQRect(from.x, from.y, to.x - from.x, to.y - from.y), "", pen.GetColor()});
    }
    void FillRect(const MQRect& rect, const MQColor& color) override { mCalls->push_back({"fill", rect, "", color}); }
    void DrawTextInRect(const std::string& text, const MQRect& rect, int32_t, const MQFontSpec& font, bool) override
    {
        mCalls->push_back({"text", rect, text, font.GetTextColor(), font.GetStyle()});
    }
    MQDimension MeasureText(const std::string& text, const MQFontSpec&) override
    {
        // The width counts bytes, not glyphs: "INT." is 24 wide, while one two-byte UTF-8 letter
        // is 12. Empty text has no height either.
        return MQDimension(6 * static_cast<int>(text.size()), text.empty() ? 0 : 10);
    }
    MQDimension MeasureTextInRect(const std::string& text, const MQFontSpec& font, const MQRect&) override
    {
        // The bounding rectangle is ignored, so long text never wraps and stays one line high.
        return MeasureText(text, font);
    }

private:
    std::vector<Call>* mCalls;
};

using DrawCalls = std::vector<RecordingGraphicsImp::Call>;

// Several graphics made over the same list append to it in drawing order, which lets a test check
// what was painted over what.
inline MQGraphics RecordingGraphics(DrawCalls* calls)
{
    return MQGraphics(new RecordingGraphicsImp(calls));
}

// The edit field a pane edits through.
class TestEditField : public MQTelaTextEdit {
public:
    TestEditField() : MQTelaTextEdit(1) {}
    // What the user typed since the edit began.
    void Type(const std::string& text)
    {
        // The whole text goes before the new one is put in at 0, so a second call replaces the
        // first. In the other order the deletion would take the new text too.
        GetText()->DeleteRanges(MQDocumentRangeSpec());
        GetText()->InsertText(MQString(text), MQRangeSpec(0));
    }
};

// The selection, geometry and scrolling every fake pane keeps.
template <typename Base>
class FakePaneHalf : public Base {
public:
    // Passes its arguments straight to the base, so one template serves panes whose constructors
    // differ: a script alone, or a script with three flags.
    template <typename... Args>
    explicit FakePaneHalf(Args&&... args) : Base(std::forward<Args>(args)...)
    {
    }
    ~FakePaneHalf() override = default;

    // The `this->` is required: the base is a template parameter, and an unqualified name would
    // not be looked up in it.
    std::int32_t GetCurrentSceneIndex() const override { return this->GetLastSelectedScene(); }
    std::vector<std::int32_t> GetSelectedSceneList() const override { return selected; }
    void SelectSceneRange(std::int32_t first, std::int32_t last) override
    {
        // A range with first after last leaves the selection empty. The anchor stays where it was.
        selected.clear();
        for (std::int32_t i = first; i <= last; ++i)
            selected.push_back(i);
    }
    // The anchor survives, so a later ExtendSelectionTo still reaches back to it.
    void ClearSelection() override { selected.clear(); }
    void AddSceneToSelection(std::int32_t index) override
    {
        // Erasing first keeps the list free of duplicates and moves the scene to the end: adding 2
        // to {2, 5} gives {5, 2}.
        std::erase(selected, index);
        selected.push_back(index);
    }
    void RemoveSceneFromSelection(std::int32_t index) override { std::erase(selected, index); }
    void SelectScene(std::int32_t index) override
    {
        selected = {index};
        // Of the selection methods this is the one that moves the anchor, the fixed end of later
        // extensions.
        anchor = index;
    }
    void ExtendSelectionTo(std::int32_t index) override
    {
        // The scene extended to goes last in the list: with the anchor at 5, extending to 2 gives
        // {3, 4, 5, 2}. Without an anchor the scene is selected alone and the anchor stays -1.
        const std::int32_t from = anchor < 0 ? index : anchor;
        selected.clear();
        for (std::int32_t i = std::min(from, index); i <= std::max(from, index); ++i)
            if (i != index)
                selected.push_back(i);
        selected.push_back(index);
    }
    MQRect GetVisibleRect() const override { return MQRect(0, scrollTop, viewWidth, visibleHeight); }
    // Neither ScrollTo nor ScrollBy clamps, so a test sees exactly the position the pane asked
    // for, negative ones included.
    void ScrollTo(std::int32_t top) override { scrollTop = top; }
    void ScrollBy(std::int32_t delta) override { scrollTop += delta; }
    // Notes the request without scrolling; -1 means nothing was asked for yet.
    void RevealTop(std::int32_t top) override { revealed = top; }
    MQTelaTextEdit* GetEdit() override { return &edit; }
    std::int32_t GetDropIndex() const override { return dropIndex; }
    void SetDropIndex(std::int32_t index) override { dropIndex = index; }
    // Calls pile up in the pane's list until a test clears it, and the graphics must not outlive
    // the pane that holds it.
    MQGraphics CreateGraphics() override { return RecordingGraphics(&calls); }
    // Counting is enough, as the item rectangles are computed from the index when asked for.
    void Relayout() override { ++relayouts; }
    std::int32_t GetScrollMargin() const override { return 2; }
    bool IsPaneActive() const override { return active; }

    std::vector<std::int32_t> selected;
    std::int32_t anchor = -1;
    std::int32_t scrollTop = 0;
    std::int32_t viewWidth = 800;
    std::int32_t visibleHeight = 600;
    std::int32_t revealed = -1;
    std::int32_t dropIndex = -1;
    std::int32_t relayouts = 0;
    bool active = true;
    TestEditField edit;
    DrawCalls calls;
};

class TestCardPane : public FakePaneHalf<MQIndexCardPane> {
public:
    // Subscribing in the body means the fields below already hold their defaults and this class's
    // overrides are in force.
    explicit TestCardPane(MQScript* script) : FakePaneHalf<MQIndexCardPane>(script) { Subscribe(script); }
    std::int32_t GetColumnCount() const override { return across; }
    void RefreshItems() override { ++refreshes; }
    MQRect GetItemRect(std::int32_t index) const override
    {
        // Row by row: with 4 across, item 5 is in column 1 of row 1, at (200, 150). `across` must
        // not be 0.
        return MQRect((index % across) * 200, (index / across) * 150, 200, 150);
    }
    MQDimension GetCardSize() const override { return MQDimension(200, 150); }
    void SetCardsAcrossInView(std::int32_t count) override { across = count; }
    std::int32_t GetCardsAcross() const override { return across; }

    std::int32_t across = 4;
    std::int32_t refreshes = 0;
};

class TestOutlinePane : public FakePaneHalf<MQOutlinePane> {
public:
    TestOutlinePane(MQScript* script, bool title, bool summary, bool action)
        : FakePaneHalf<MQOutlinePane>(script, title, summary, action)
    {
        Subscribe(script);
        // Starts from the base's own row height; it has to be nonzero before GetFirstVisibleScene
        // divides by it.
        rowHeight = GetRowHeight();
    }
    MQRect GetItemRect(std::int32_t index) const override { return MQRect(0, index * rowHeight, 600, rowHeight); }
    void SetRowHeight(std::int32_t height) override { rowHeight = height; }
    // Here a reveal really scrolls, and `revealed` keeps its -1.
    void RevealTop(std::int32_t top) override { scrollTop = top; }
    // A row partly scrolled off still counts as the first: with rows of 20 and a top of 50 the
    // answer is 2.
    std::int32_t GetFirstVisibleScene() const override { return scrollTop / rowHeight; }

    std::int32_t rowHeight = 0;
};

// A script of n scenes "INT. ROOM i - DAY" with an action line each, and
// the eight scene colours.
class ScenePaneTest : public ScriptTextTest {
public:
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        script = std::make_unique<MQScript>(&undo);
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        // A colour's place in the list is its index: "None" is 0, with -1 for its components, and
        // "Grey" is 7.
        Text().GetTextData().GetNamedColors() = {
            MQNamedColor(MQColor(-1, -1, -1), "None"),      MQNamedColor(MQColor::kRed, "Red"),
            MQNamedColor(MQColor(65535, 51400, 0), "Orange"), MQNamedColor(MQColor(65535, 65535, 0), "Yellow"),
            MQNamedColor(MQColor::kGreen, "Green"),         MQNamedColor(MQColor::kBlue, "Blue"),
            MQNamedColor(MQColor(65535, 0, 65535), "Purple"), MQNamedColor(MQColor(32896, 32896, 32896), "Grey"),
        };
    }
    void TearDown() override
    {
        // Emptied while the base fixture's state still stands.
        undo.Clear();
        ScriptTextTest::TearDown();
    }
    void Scenes(int n)
    {
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (int i = 0; i < n; ++i) {
            // Numbering starts at 0, so Scenes(2) makes four paragraphs, with headings for ROOM 0
            // and ROOM 1.
            paragraphs.push_back({"Scene Heading", "INT. ROOM " + std::to_string(i) + " - DAY"});
            paragraphs.push_back({"Action", "Action " + std::to_string(i) + "."});
        }
        Script(paragraphs);
        script->RebuildSceneList();
        // Drops whatever the setup recorded, so a test's first undo takes back the test's own
        // edit.
        undo.Clear();
    }
    std::vector<std::string> Headings()
    {
        // Brings the list up to date first, so that the headings reflect the latest edits.
        script->UpdateSceneList();
        std::vector<std::string> out;
        for (auto it = script->GetSceneListBegin(); it != script->GetSceneListEnd(); ++it)
            out.push_back(it->GetHeadingText());
        return out;
    }

    MQUndoMgr undo;
};
