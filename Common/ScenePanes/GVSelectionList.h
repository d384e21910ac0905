// The card grid's selection: the set of selected indexes, which drawing and
// callers read, and the list of them in the order they were added (the
// first entry the anchor, the last the current cell). Clicks and the
// grid's key bindings turn into selection operations here; each operation
// builds a new set and applies it, telling the observer what left and
// entered.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

// Told of every change an applied selection makes, in this order: the
// indexes that leave (ascending), those that enter (ascending), then that
// the set was replaced. Nothing at all when the set stays the same.
class GVSelectionObserver {
public:
    virtual ~GVSelectionObserver();
    virtual void DidDeselectCell(std::uint32_t index) = 0;
    virtual void DidSelectCell(std::uint32_t index) = 0;
    virtual void SelectionChanged() = 0;
};

// The grid's key-binding actions.
enum class GVMove {
    kLeft,
    kLeftExtend,
    kRight,
    kRightExtend,
    kUp,
    kUpExtend,
    kDown,
    kDownExtend,
    kToBeginning,
    kToEnd,
    kToBeginningExtend,
    kToEndExtend,
};

// What an action asks of the view besides the selection.
struct GVMoveResult {
    // A cell to scroll into view, or kNotFound.
    std::uint32_t scrollTo;
    // -1 to the top of the grid, 1 to its end, 0 neither.
    int scrollDocument;
};

class GVSelectionList {
public:
    static constexpr std::uint32_t kNotFound = 0x7FFFFFFF;
    // The modifier flags a click is read with; Option is not one of them.
    static constexpr std::uint32_t kShiftFlag = 0x20000;
    static constexpr std::uint32_t kControlFlag = 0x40000;
    static constexpr std::uint32_t kCommandFlag = 0x100000;
    static constexpr std::uint32_t kModifierMask = 0x160000;
    // What a key yields: ignored without a selection, 2 for the bindings.
    static constexpr int kKeyIgnored = -1;
    static constexpr int kKeyNotHandled = 2;

    void SetObserver(GVSelectionObserver* observer) { mObserver = observer; }

    const std::set<std::uint32_t>& GetSelection() const { return mSelection; }
    const std::vector<std::uint32_t>& GetList() const { return mList; }
    void SetList(std::vector<std::uint32_t> list) { mList = std::move(list); }
    std::uint32_t GetCurrentIndex() const { return mList.empty() ? kNotFound : mList.back(); }
    std::uint32_t GetAnchorIndex() const { return mList.empty() ? kNotFound : mList.front(); }
    bool IsSelected(std::uint32_t index) const { return mSelection.count(index) != 0; }

    bool AllowsSelection() const { return mAllowsSelection; }
    void SetAllowsSelection(bool allows) { mAllowsSelection = allows; }
    bool AllowsMultipleSelection() const { return mAllowsMultiple; }
    void SetAllowsMultipleSelection(bool allows) { mAllowsMultiple = allows; }

    // a … b into the list, stepping towards b; each index moves to the end.
    void AddToList(std::uint32_t a, std::uint32_t b, bool replaceAll);
    void Apply(const std::set<std::uint32_t>& selection);

    // The list and the set come from the one count given.
    void SelectAll(std::uint32_t count);
    void SelectCell(std::uint32_t index, bool replaceAll, std::uint32_t count);
    void SelectRange(std::uint32_t first, std::uint32_t last, bool replaceAll);
    void ExtendTo(std::uint32_t index, std::uint32_t count);
    void DeselectAll();
    void Deselect(std::uint32_t index);

    // A left mouse-down on index with the event's flags; answers whether a
    // double click may then be reported (Shift with Command or Control
    // stops at the selection).
    bool MouseDown(std::uint32_t index, std::uint32_t flags, std::uint32_t count);
    // A plain click on one cell of a multiple selection kept it for a drag;
    // at mouse-up that cell is selected alone.
    void MouseUp(std::uint32_t index, std::uint32_t downFlags, bool unselectOnMouseUp, std::uint32_t count);

    // Asks about the key for each selected index, ascending, until one answer
    // is not 0; kKeyIgnored with nothing selected, kKeyNotHandled without
    // anyone to ask.
    int AskAboutKey(const std::function<int(std::uint32_t)>& ask) const;
    // A key-binding action with columns per row and count cells.
    GVMoveResult Move(GVMove move, std::uint32_t columns, std::uint32_t count);

private:
    std::set<std::uint32_t> mSelection;
    std::vector<std::uint32_t> mList;
    GVSelectionObserver* mObserver = nullptr;
    bool mAllowsSelection = true;
    bool mAllowsMultiple = false;
};
