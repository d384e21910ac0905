// A list item's display item on one board: its rectangle there, its
// selection, focus and visibility, the edit control being edited, the
// controls the board view lays over it, and its own drawing of background,
// border, popup and preview. The list items make them through the item
// registry; the boards move, select and draw them.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQRegion.h"
#include "Common/ScriptModel/MQUUID.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

// The boards' item font: Verdana 12 in the colour on white.
MQFontSpec MQBoardItemFont(std::uint32_t style, const MQColor& color = MQColor::kBlack);

class MQDisplayBoard;
class MQMouseEvent;
class MQGraphics;
class MQListItem;
class MQScript;

// One control of an item box.
struct MQAttributeControlSpec {
    // -1 no control (the attribute is only observed), 0 a read-only label,
    // 1 a one-line text field, 2 a rich-text field.
    std::int32_t mType = 0;
    // Relative to the item.
    MQRect mRect;
    // The control's edit control id and its place in the tab order.
    std::uint32_t mTabOrder = 0;
    // Turns the attribute's text into what the control shows; may be empty.
    std::function<MQString(const MQString&)> mFormatter;
    bool mWantsFirstFocus = false;
    bool mShowTruncWhenIdle = false;
    MQString mCueBanner;
    MQFontSpec mFontSpec;
};

// By attribute key name.
using MQControlSpecs = std::unordered_map<std::string, MQAttributeControlSpec>;

class MQDisplayData {
public:
    // Flag bits.
    static constexpr std::int32_t kVisible = 0x1;
    static constexpr std::int32_t kSelected = 0x2;
    static constexpr std::int32_t kWasSelected = 0x4;
    static constexpr std::int32_t kFocused = 0x10;

    MQDisplayData() = default;
    MQDisplayData(const MQDisplayData&) = delete;
    MQDisplayData& operator=(const MQDisplayData&) = delete;
    virtual ~MQDisplayData();

    virtual void SetSubscriber(const MQUUID& subscriber, MQDisplayBoard* board);
    // The background over (0, 0, width, height).
    virtual void Draw(MQGraphics& graphics);
    virtual void DrawBackground(MQGraphics& graphics, const MQRect& rect);
    virtual MQUUID GetSubscriberId() const { return mSubscriber; }
    // Rebuilds the cached shape from (0, 0, width, height) and answers it.
    virtual MQRegion UpdateRegion();
    // The cached shape, built first when it is empty.
    virtual MQRegion GetShape();
    virtual MQRegion GetLocalRegion() const;
    // The rectangle in board coordinates.
    virtual MQRegion GetBoardRegion() const;
    // The bounds of that region, without building it: a kind with a shape
    // of its own answers both.
    virtual MQRect GetBoardBounds() const { return mRect; }
    virtual std::int32_t GetBorderWidth() const { return 0; }
    virtual MQColor GetBorderColor() const { return MQColor(0, 0, 0); }
    virtual bool ShowsOpenHandCursor() const { return true; }
    virtual bool IsLassoSelectable() const { return false; }
    virtual bool IsMarkedForRemove() const { return mMarkedForRemove; }
    // Not on a board that shows a script.
    virtual bool IsOrphan() const;
    virtual bool IsResizable() const { return true; }
    virtual bool IsMovable() const { return true; }
    // Whether a click on the selected item reaches the item itself, and its
    // own handlers of that click (item coordinates).
    virtual bool AcceptsClick() const { return true; }
    virtual void MouseDown(const MQMouseEvent&) {}
    virtual void MouseUp(const MQMouseEvent&) {}
    virtual MQRect GetSavedRect() const { return mSavedRect; }
    virtual MQRect GetRect() const { return mRect; }
    // Applies the size rules of the board's kind; answers the rectangle.
    virtual MQRect SetRect(const MQRect& rect);
    // Takes the rectangle as given, without the kind's rules (a stored one).
    void AssignRect(const MQRect& rect) { mRect = mSavedRect = rect; }
    virtual MQRect OffsetRect(int dx1, int dy1, int dx2, int dy2);
    // Of so many lines of "Verdana" 12: lines x 18 + 4.
    virtual std::int32_t GetLineHeight(std::int32_t lines) const;
    virtual MQRect GetPopupRect() const { return MQRect(0, 0, 0, 0); }
    virtual bool ShowsPopup() const;
    // The preview the board shows while the pointer rests on the item.
    virtual void DrawPopup(MQGraphics& graphics);
    // The popup rectangle filled with the colour, the title on one line and
    // the body on three below it; the second form adds a right-aligned label.
    virtual void DrawTitleAndBody(MQGraphics& graphics, const std::string& title, const std::string& body,
                                  const MQColor& color);
    virtual void DrawTitleAndBody(MQGraphics& graphics, const std::string& title, const std::string& label,
                                  const std::string& body, const MQColor& color);
    // The list item's title and its content as plain text, for a preview.
    static std::pair<std::string, std::string> TitleAndBodyOf(const MQListItem& item);

    MQDisplayBoard* GetBoard() const { return mBoard; }
    // Null when the board shows no script.
    MQScript* GetBoardScript() const;
    bool IsVisible() const { return (mFlags & kVisible) != 0; }
    void SetVisible(bool visible) { SetBit(kVisible, visible); }
    bool IsSelected() const { return (mFlags & kSelected) != 0; }
    // Remembers the previous selection as was-selected.
    void SetSelected(bool selected)
    {
        SetBit(kWasSelected, IsSelected());
        SetBit(kSelected, selected);
    }
    bool WasSelected() const { return (mFlags & kWasSelected) != 0; }
    bool HasFocus() const { return (mFlags & kFocused) != 0; }
    void SetFocus(bool focus) { SetBit(kFocused, focus); }
    bool IsPressed() const { return mPressed; }
    void SetPressed(bool pressed) { mPressed = pressed; }
    void SetMarkedForRemove(bool marked) { mMarkedForRemove = marked; }
    // Which edge of an item the mouse is over, as the board keeps it; 0
    // without a board.
    std::int32_t GetBoardBoundary() const;
    void SetBoardBoundary(std::int32_t boundary);

private:
    void SetBit(std::int32_t bit, bool on) { mFlags = on ? (mFlags | bit) : (mFlags & ~bit); }

    MQRegion mRegion;
    MQDisplayBoard* mBoard = nullptr;
    bool mPressed = false;
    bool mMarkedForRemove = false;
    MQRect mRect{0, 0, 240, 100};
    MQRect mSavedRect{0, 0, 0, 0};
    std::int32_t mFlags = kVisible;
    MQUUID mSubscriber{};
};

class MQItem : public MQDisplayData {
public:
    MQItem() = default;
    // A display item of the registry entry at the index.
    explicit MQItem(std::int32_t registryIndex) : mRegistryIndex(registryIndex) {}
    ~MQItem() override;

    // Fills the rectangle with the list item's colour.
    void DrawBackground(MQGraphics& graphics, const MQRect& rect) override;

    // True while the item's context menu is open.
    virtual bool SetFlag(bool flag) { return mFlag = flag; }
    virtual bool GetFlag() const { return mFlag; }
    // The scene the item stands for (scene items) or its place on the story
    // map; -1 for none.
    virtual std::int32_t SetIndex(std::int32_t index) { return mIndex = index; }
    virtual std::int32_t GetIndex() const { return mIndex; }
    // Rebuilt for the current rectangle on every request; empty in the base.
    virtual MQControlSpecs& GetControlSpecs() { return mControlSpecs; }
    virtual void ResetEditControl() { mEditControlId = 0; }
    // The next one-line or rich-text control in tab order, cyclically.
    virtual void NextEditControl();
    // The point moved by the item's position less the point where the mouse
    // last went down on the board; unchanged without a board.
    virtual MQPoint OffsetFromMouseDown(const MQPoint& point) const;
    // A view point as a point of the item: moved by the board's scroll
    // origin and back by the item's position.
    virtual MQPoint GetPositionForPoint(const MQPoint& point) const;

    // The registry index and the index.
    std::pair<std::int32_t, std::int32_t> GetIds() const { return {mRegistryIndex, mIndex}; }
    std::int32_t GetRegistryIndex() const { return mRegistryIndex; }
    std::int32_t GetEditControlId() const { return mEditControlId; }
    // Reports "EditBeatBody" when the body of a beat begins to be edited.
    void SetEditControlId(std::int32_t id);
    void ClearEditControlId() { mEditControlId = -1; }
    bool IsEditing() const { return mEditControlId != -1; }
    MQListItem* GetListItem() const { return mListItem; }
    void SetListItem(MQListItem* item) { mListItem = item; }

    // What an item box's controls ask: whether the item may be edited, and
    // whether one of its controls changed it.
    bool IsEditable() const { return mEditable; }
    void SetEditable(bool editable) { mEditable = editable; }
    bool IsChanged() const { return mChanged; }
    void SetChanged(bool changed) { mChanged = changed; }
    bool IsHidden() const { return !IsVisible(); }
    void SetHidden(bool hidden) { SetVisible(!hidden); }
    // The list item's "Color"; white without one.
    MQColor GetColor() const;

protected:
    void SetRegistryIndex(std::int32_t index) { mRegistryIndex = index; }
    static void ReportBodyEdit(std::int32_t id);

private:
    std::int32_t mRegistryIndex = -1;
    std::int32_t mIndex = -1;
    MQControlSpecs mControlSpecs = [] {
        MQControlSpecs specs;
        specs.max_load_factor(1.0f);
        return specs;
    }();
    std::int32_t mEditControlId = -1;
    MQListItem* mListItem = nullptr;
    bool mFlag = false;
    bool mEditable = true;
    bool mChanged = false;
};
