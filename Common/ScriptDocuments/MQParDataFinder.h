// The paragraph data items of one kind in a script (scene numbers, labels,
// bookmarks or summaries) as a list of named items in text order: found,
// visited by name or in turn, and written back after the user edited the
// list.
#pragma once

#include "Common/ScriptDocuments/MQFinder.h"

#include "Common/Foundation/MQNameObject.h"

#include <cstdint>
#include <string>
#include <vector>

class MQSPText;

// One item: its text as name and the offset of its paragraph.
class MQParDataObject : public MQNameObject {
public:
    MQParDataObject(std::string name, std::int32_t offset) : MQNameObject(std::move(name)), mOffset(offset) {}
    std::int32_t GetOffset() const { return mOffset; }
    void SetOffset(std::int32_t offset) { mOffset = offset; }

private:
    std::int32_t mOffset;
};

class MQParDataFinder : public MQFinder {
public:
    ~MQParDataFinder() override;

    // The items of the kind in the display's script text; none when the
    // display shows no script text.
    void Find(std::int32_t kind, MQFinderDisplay* display);
    // The same over a script text.
    void Find(std::int32_t kind, MQSPText& text);
    // The first item of that name, ignoring case; an unknown name does nothing.
    void FindByName(const std::string& name, MQFinderDisplay* display) override;
    // Next wraps from the last item to the first; previous from before the
    // second item goes to the first, and from after every item to the last.
    void GoToNextItem(bool previous, MQFinderDisplay* display, const std::string& text = std::string()) override;
    // Selects the item's paragraph without its return and shows it.
    void GoToItem(const MQParDataObject& item, MQFinderDisplay* display);
    // Clears the kind's texts in the script text, then writes the list.
    void Restore(MQSPText& text);

    const MQParDataObject& GetItem(std::int32_t index) const { return mItems.at(static_cast<std::size_t>(index)); }
    std::int32_t GetCount() const { return static_cast<std::int32_t>(mItems.size()); }
    std::vector<MQParDataObject>& GetItems() { return mItems; }
    std::int32_t GetKind() const { return mKind; }

private:
    // Calls visit(offset, text) for every item of the kind in text order.
    template <class Visit>
    static void Walk(std::int32_t kind, MQSPText& text, Visit&& visit);

    std::vector<MQParDataObject> mItems;
    std::int32_t mKind = 0;
};
