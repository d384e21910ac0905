// A script's element table: its element definitions in order, with the
// first element of each standard type looked up once and kept until the
// table changes.
#pragma once

#include "Common/ScriptDocuments/MQElement.h"

#include <array>
#include <cstdint>
#include <vector>

class MQStyleSheetID;

class MQElementList {
public:
    MQElementList() = default;
    explicit MQElementList(std::vector<MQElement> items);
    // A copy looks its elements up afresh: cached positions never travel.
    MQElementList(const MQElementList& other);
    MQElementList& operator=(const MQElementList& other);

    const std::vector<MQElement>& GetItems() const { return mItems; }
    std::int32_t GetCount() const { return static_cast<std::int32_t>(mItems.size()); }
    // Null outside the table.
    const MQElement* GetElementAt(std::int32_t index) const;

    // Every change goes through these, which forget the cached positions.
    void SetItems(std::vector<MQElement> items);
    void Append(const MQElement& element);
    void Insert(std::int32_t index, const MQElement& element);
    void Remove(std::int32_t index);
    // Moves the element at from so that it ends at to.
    void Move(std::int32_t from, std::int32_t to);
    void Clear();
    // The element to change in place; null outside the table. The pointer
    // serves until the next change of the table.
    MQElement* ModifyElementAt(std::int32_t index);

    // The first element of each type; null when the table has none.
    const MQElement* GetGeneralElement() const { return Cached(kGeneral); }
    const MQElement* GetSceneHeadingElement() const { return Cached(kSceneHeading); }
    const MQElement* GetActionElement() const { return Cached(kAction); }
    const MQElement* GetCharacterElement() const { return Cached(kCharacter); }
    const MQElement* GetParentheticalElement() const { return Cached(kParenthetical); }
    const MQElement* GetDialogueElement() const { return Cached(kDialogue); }
    const MQElement* GetTransitionElement() const { return Cached(kTransition); }
    // For a paragraph whose format matches no element: the Action element.
    const MQElement* GetFallbackElement() const { return Cached(kAction); }

    // The index of the first element of the type, or -1.
    std::int32_t FindTypeIndex(std::int32_t typeCode) const;

    // Grows with every change of the table (an element lent for change
    // counts as changed), so that what was read from it can be kept.
    std::uint64_t GetChangeCount() const { return mChanges; }

private:
    enum Slot { kGeneral, kSceneHeading, kAction, kCharacter, kParenthetical, kDialogue, kTransition, kSlotCount };
    static constexpr std::int32_t kNotLookedUp = -2;

    const MQElement* Cached(Slot slot) const;
    void Changed()
    {
        mIndexes.fill(kNotLookedUp);
        ++mChanges;
    }

    std::vector<MQElement> mItems;
    std::uint64_t mChanges = 0;
    // -1 when the table has no element of the type.
    mutable std::array<std::int32_t, kSlotCount> mIndexes{kNotLookedUp, kNotLookedUp, kNotLookedUp, kNotLookedUp,
                                                           kNotLookedUp, kNotLookedUp, kNotLookedUp};
};

// Finders over elements in order: the first match, or null.
const MQElement* FindElementByType(const std::vector<MQElement>& elements, std::int32_t typeCode);
const MQElement* FindElementByName(const std::vector<MQElement>& elements, const std::string& name);
const MQElement* FindElementByLocalizedName(const std::vector<MQElement>& elements, const std::string& name);
const MQElement* FindElementByShortcut(const std::vector<MQElement>& elements, const std::string& shortcut);
const MQElement* FindElementByStyleSheet(const std::vector<MQElement>& elements, const MQStyleSheetID& id);
// The element's position in the vector, or -1 when it is none of its elements.
std::int32_t IndexOfElement(const std::vector<MQElement>& elements, const MQElement* element);
