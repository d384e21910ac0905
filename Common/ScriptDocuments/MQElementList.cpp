// The element table's cached look-ups and the element finders.
#include "Common/ScriptDocuments/MQElementList.h"

#include "TelaText/Common/MQStyleSheetID.h"

#include <algorithm>
#include <utility>

namespace {

// Cached indexes this table by Slot, so its order must match the slot values; a new slot needs its
// type here.
constexpr std::int32_t kSlotTypes[] = {MQElement::kGeneralType,       MQElement::kSceneHeadingType,
                                       MQElement::kActionType,        MQElement::kCharacterType,
                                       MQElement::kParentheticalType, MQElement::kDialogueType,
                                       MQElement::kTransitionType};

template <class Match>
const MQElement* FindFirst(const std::vector<MQElement>& elements, Match match)
{
    const auto it = std::find_if(elements.begin(), elements.end(), match);
    // With duplicates the first element wins. The pointer leads into the caller's vector and lasts
    // only until that vector changes.
    return it == elements.end() ? nullptr : &*it;
}

} // namespace

MQElementList::MQElementList(std::vector<MQElement> items) : mItems(std::move(items)) {}

// Copies the elements alone, not the cached indexes.
MQElementList::MQElementList(const MQElementList& other) : mItems(other.mItems) {}

MQElementList& MQElementList::operator=(const MQElementList& other)
{
    if (this != &other) {
        mItems = other.mItems;
        Changed();
    }
    return *this;
}

const MQElement* MQElementList::GetElementAt(std::int32_t index) const
{
    // Also serves Cached, whose index is -1 for a type the table lacks.
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &mItems[static_cast<std::size_t>(index)];
}

void MQElementList::SetItems(std::vector<MQElement> items)
{
    mItems = std::move(items);
    Changed();
}

void MQElementList::Append(const MQElement& element)
{
    // Stores a copy, so the new entry has no tab name until it is written.
    mItems.push_back(element);
    Changed();
}

void MQElementList::Insert(std::int32_t index, const MQElement& element)
{
    // Out-of-range positions are pulled in, not refused: with five elements, -1 inserts at the
    // front and 9 at the end.
    index = std::clamp(index, 0, GetCount());
    mItems.insert(mItems.begin() + index, element);
    Changed();
}

void MQElementList::Remove(std::int32_t index)
{
    if (index < 0 || index >= GetCount())
        return;
    mItems.erase(mItems.begin() + index);
    Changed();
}

void MQElementList::Move(std::int32_t from, std::int32_t to)
{
    if (from < 0 || from >= GetCount() || to < 0 || to >= GetCount() || from == to)
        return;
    // The element ends up at index "to", and those between shift by one. In A B C D, moving 0 to 2
    // gives B C A D, and moving 3 to 1 gives A D B C.
    if (from < to)
        std::rotate(mItems.begin() + from, mItems.begin() + from + 1, mItems.begin() + to + 1);
    else
        std::rotate(mItems.begin() + to, mItems.begin() + from, mItems.begin() + from + 1);
    Changed();
}

void MQElementList::Clear()
{
    mItems.clear();
    Changed();
}

MQElement* MQElementList::ModifyElementAt(std::int32_t index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    // The caller may rename it, which may change its type.
    Changed();
    // Make changes before the next cached look-up: an index looked up in between does not notice a
    // later rename. Adding or removing elements may invalidate the pointer.
    return &mItems[static_cast<std::size_t>(index)];
}

std::int32_t MQElementList::FindTypeIndex(std::int32_t typeCode) const
{
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i].GetType() == typeCode)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

const MQElement* MQElementList::Cached(Slot slot) const
{
    std::int32_t& index = mIndexes[slot];
    // A result of -1 is stored as well. Keeping indexes instead of pointers means that a
    // reallocated vector does no harm.
    if (index == kNotLookedUp)
        index = FindTypeIndex(kSlotTypes[slot]);
    return GetElementAt(index);
}

const MQElement* FindElementByType(const std::vector<MQElement>& elements, std::int32_t typeCode)
{
    return FindFirst(elements, [typeCode](const MQElement& e) { return e.GetType() == typeCode; });
}

const MQElement* FindElementByName(const std::vector<MQElement>& elements, const std::string& name)
{
    // Case counts here, unlike in the exclusion test of the document search.
    return FindFirst(elements, [&name](const MQElement& e) { return e.GetName() == name; });
}

const MQElement* FindElementByLocalizedName(const std::vector<MQElement>& elements, const std::string& name)
{
    // For names without a display text, the stored name itself is compared.
    return FindFirst(elements, [&name](const MQElement& e) { return e.GetLocalizedName() == name; });
}

const MQElement* FindElementByShortcut(const std::vector<MQElement>& elements, const std::string& shortcut)
{
    // An empty shortcut finds the first element that has none.
    return FindFirst(elements, [&shortcut](const MQElement& e) { return e.GetShortcut() == shortcut; });
}

const MQElement* FindElementByStyleSheet(const std::vector<MQElement>& elements, const MQStyleSheetID& id)
{
    return FindFirst(elements,
                     [&id](const MQElement& e) { return e.GetParagraphSpec().GetStyleSheetID().Matches(id); });
}

std::int32_t IndexOfElement(const std::vector<MQElement>& elements, const MQElement* element)
{
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Compared by address, so an equal copy is not found; null gives -1.
        if (&elements[i] == element)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}
