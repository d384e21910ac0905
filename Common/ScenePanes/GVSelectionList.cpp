/*
 * Turns clicks, key moves and direct calls into a set of selected indexes and an ordered list
 * beside it. The operations change the list first, then build a complete new set and pass it to
 * Apply, the one place that replaces the set and calls the observer. The order AddToList leaves
 * behind decides where the next extension or move starts from. MouseDown, MouseUp and Move choose
 * among these operations and don't edit the set themselves.
 */
#include "Common/ScenePanes/GVSelectionList.h"

#include <algorithm>

GVSelectionObserver::~GVSelectionObserver() = default;

void GVSelectionList::AddToList(std::uint32_t a, std::uint32_t b, bool replaceAll)
{
    if (replaceAll)
        mList.clear();
    const auto add = [this](std::uint32_t index) {
        // Erasing first keeps every index at most once in the list and makes a repeated one the
        // current cell.
        std::erase(mList, index);
        mList.push_back(index);
    };
    // Ends on equality after adding b, since i is unsigned and counting down past 0 would wrap.
    // From 3 to 0 it adds 3, 2, 1, 0, leaving 0 as the current cell.
    for (std::uint32_t i = a;; i = a <= b ? i + 1 : i - 1) {
        add(i);
        if (i == b)
            break;
    }
}

void GVSelectionList::Apply(const std::set<std::uint32_t>& selection)
{
    // The list may have changed even so: adding a cell that is already selected makes it current,
    // and the observer hears nothing.
    if (selection == mSelection)
        return;
    // The old set is kept for the comparison because mSelection is replaced before the first call,
    // so an observer that reads the selection already sees the new one.
    const std::set<std::uint32_t> old = mSelection;
    mSelection = selection;
    if (mObserver == nullptr)
        return;
    for (const std::uint32_t index : old)
        if (selection.count(index) == 0)
            mObserver->DidDeselectCell(index);
    for (const std::uint32_t index : selection)
        if (old.count(index) == 0)
            mObserver->DidSelectCell(index);
    mObserver->SelectionChanged();
}

void GVSelectionList::SelectAll(std::uint32_t count)
{
    if (!mAllowsSelection || !mAllowsMultiple)
        return;
    // Handled apart because count - 1 would wrap to the largest index.
    if (count == 0) {
        mList.clear();
        Apply({});
        return;
    }
    AddToList(0, count - 1, true);
    std::set<std::uint32_t> all;
    for (std::uint32_t i = 0; i < count; ++i)
        all.insert(i);
    Apply(all);
}

void GVSelectionList::SelectCell(std::uint32_t index, bool replaceAll, std::uint32_t count)
{
    if (!mAllowsSelection || index >= count)
        return;
    AddToList(index, index, replaceAll);
    // Without multiple selection the new set starts empty whatever replaceAll says, so the cell
    // replaces the earlier one.
    std::set<std::uint32_t> next = replaceAll || !mAllowsMultiple ? std::set<std::uint32_t>() : mSelection;
    if (!mAllowsMultiple && !replaceAll)
        // The list follows the set: one cell, so one entry.
        mList = {index};
    next.insert(index);
    Apply(next);
}

void GVSelectionList::SelectRange(std::uint32_t first, std::uint32_t last, bool replaceAll)
{
    if (!mAllowsSelection || !mAllowsMultiple)
        return;
    AddToList(first, last, replaceAll);
    std::set<std::uint32_t> next = replaceAll ? std::set<std::uint32_t>() : mSelection;
    for (std::uint32_t i = std::min(first, last); i <= std::max(first, last); ++i)
        next.insert(i);
    Apply(next);
}

void GVSelectionList::ExtendTo(std::uint32_t index, std::uint32_t count)
{
    if (!mAllowsSelection || !mAllowsMultiple || index >= count)
        return;
    // Read before AddToList clears the list that holds it.
    const std::uint32_t anchor = GetAnchorIndex();
    if (anchor == kNotFound) {
        SelectCell(index, true, count);
        return;
    }
    // Puts the anchor first and index last, so repeated extensions pivot on the same cell. With
    // anchor 5, extending to 2 lists 5, 4, 3, 2; extending to 7 afterwards lists 5, 6, 7 and drops
    // 2 to 4.
    AddToList(anchor, index, true);
    std::set<std::uint32_t> next;
    for (std::uint32_t i = std::min(anchor, index); i <= std::max(anchor, index); ++i)
        next.insert(i);
    Apply(next);
}

void GVSelectionList::DeselectAll()
{
    mList.clear();
    Apply({});
}

void GVSelectionList::Deselect(std::uint32_t index)
{
    if (!IsSelected(index))
        return;
    // If index was the anchor or the current cell, the neighbouring list entry takes over that
    // role.
    std::erase(mList, index);
    std::set<std::uint32_t> next = mSelection;
    next.erase(index);
    Apply(next);
}

bool GVSelectionList::MouseDown(std::uint32_t index, std::uint32_t flags, std::uint32_t count)
{
    const bool shift = (flags & kShiftFlag) != 0;
    const bool command = (flags & kCommandFlag) != 0;
    const bool control = (flags & kControlFlag) != 0;
    // Shift with either other modifier selects the cell alone and doesn't extend.
    if (shift && (command || control)) {
        SelectCell(index, true, count);
        return false;
    }
    if (shift) {
        if (GetAnchorIndex() == kNotFound)
            SelectCell(index, true, count);
        else
            ExtendTo(index, count);
    } else if (command) {
        if (IsSelected(index))
            Deselect(index);
        else
            SelectCell(index, false, count);
    } else if (!control && !IsSelected(index)) {
        SelectCell(index, true, count);
    }
    return true;
}

void GVSelectionList::MouseUp(std::uint32_t index, std::uint32_t downFlags, bool unselectOnMouseUp,
                              std::uint32_t count)
{
    if (unselectOnMouseUp)
        DeselectAll();
    // Looks at the flags of the press, not of the release, so a Shift or Command click keeps what
    // MouseDown made of it.
    if ((downFlags & kModifierMask) == 0)
        SelectCell(index, true, count);
}

int GVSelectionList::AskAboutKey(const std::function<int(std::uint32_t)>& ask) const
{
    if (mSelection.empty())
        return kKeyIgnored;
    if (!ask)
        return kKeyNotHandled;
    int result = kKeyNotHandled;
    // A copy: an answer may change the selection.
    const std::set<std::uint32_t> selected = mSelection;
    for (const std::uint32_t index : selected) {
        // Each answer overwrites the last, so the result is 0 when every selected cell answered 0.
        result = ask(index);
        if (result != 0)
            break;
    }
    return result;
}

// Works from the current cell, the last in the list, and passes the target to ExtendTo or
// SelectCell. With anchor 5 and current cell 7, kLeftExtend goes to 6 and shrinks the selection to
// 5 and 6.
GVMoveResult GVSelectionList::Move(GVMove move, std::uint32_t columns, std::uint32_t count)
{
    const std::uint32_t c = GetCurrentIndex();
    GVMoveResult result{kNotFound, 0};
    // Unsigned as the grid compares: with no current cell nothing moves.
    const auto select = [&](std::uint32_t to, bool extend, bool scroll) {
        if (extend)
            ExtendTo(to, count);
        else
            SelectCell(to, true, count);
        if (scroll)
            result.scrollTo = to;
    };
    const bool hasCurrent = c != kNotFound;
    switch (move) {
    case GVMove::kLeft:
    case GVMove::kLeftExtend:
        if (hasCurrent && c != 0)
            select(c - 1, move == GVMove::kLeftExtend, false);
        break;
    case GVMove::kRight:
    case GVMove::kRightExtend:
        if (hasCurrent && c + 1 < count)
            select(c + 1, move == GVMove::kRightExtend, false);
        break;
    case GVMove::kUp:
    case GVMove::kUpExtend:
        // Stays put in the first row, where the unsigned subtraction would wrap.
        if (hasCurrent && columns != 0 && c >= columns)
            select(c - columns, move == GVMove::kUpExtend, true);
        break;
    case GVMove::kDown:
    case GVMove::kDownExtend:
        // There has to be a cell straight below: with 4 columns and 10 cells, 5 moves to 9 but 7
        // stays, as 11 is past the end.
        if (hasCurrent && columns != 0 && c + columns < count)
            select(c + columns, move == GVMove::kDownExtend, true);
        break;
    // These two only ask the view to scroll; selection and list stay as they are.
    case GVMove::kToBeginning: result.scrollDocument = -1; break;
    case GVMove::kToEnd: result.scrollDocument = 1; break;
    case GVMove::kToBeginningExtend:
        if (count != 0)
            select(0, false, true);
        break;
    case GVMove::kToEndExtend:
        if (count != 0)
            select(count - 1, false, true);
        break;
    }
    return result;
}
