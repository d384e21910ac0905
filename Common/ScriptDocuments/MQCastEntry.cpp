// Cast list operations.
#include "Common/ScriptDocuments/MQCastEntry.h"

#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <iterator>

namespace {

bool ByName(const MQCastEntry& a, const MQCastEntry& b)
{
    return a.name < b.name;
}

} // namespace

bool CastListContains(const MQCastEntryList& list, const std::string& name)
{
    return std::any_of(list.begin(), list.end(),
                       [&name](const MQCastEntry& entry) { return EqualsIgnoringCase(entry.name, name); });
}

// An entry already there in any case keeps its text and its speaking flag; the arguments are then
// dropped, though the list is sorted all the same.
void AddCastEntry(MQCastEntryList& list, const std::string& name, const std::string& text, bool speaking)
{
    std::string upper = name;
    ToUpperRange(upper.begin(), upper.end());
    if (!CastListContains(list, upper))
        list.emplace_back(upper, text, speaking);
    SortCastList(list, 0);
}

void SetCastEntryText(MQCastEntryList& list, const std::string& name, const std::string& text)
{
    bool found = false;
    for (MQCastEntry& entry : list) {
        if (entry.name == name) {
            entry.arcBeat = text;
            found = true;
        }
    }
    if (!found)
        AddCastEntry(list, name, text, false);
}

void RemoveNonSpeakingCastEntry(MQCastEntryList& list, const std::string& name)
{
    const auto it = std::find_if(list.begin(), list.end(), [&name](const MQCastEntry& entry) {
        return !entry.speaking && EqualsIgnoringCase(entry.name, name);
    });
    if (it != list.end())
        list.erase(it);
}

void SortCastList(MQCastEntryList& list, int mode)
{
    if (mode == 0) {
        list.sort(ByName);
    } else if (mode == 1) {
        MQCastEntryList silent;
        for (auto it = list.begin(); it != list.end();) {
            // Taken before the splice: afterwards the iterator belongs to silent, and stepping on
            // from it would leave the list being walked.
            const auto next = std::next(it);
            if (!it->speaking)
                silent.splice(silent.end(), list, it);
            it = next;
        }
        silent.sort(ByName);
        list.splice(list.end(), silent);
    }
}

// Used by MakeUniqueName: with "COP" and "COP 3" taken, the bare base gives 1 and " 3" gives 3, so
// the new name is "COP 4".
long CastNameNumber(const std::string& rest)
{
    const int number = StringToInt(rest);
    return number == -1 ? 1 : number;
}

void AddOrUpdateCastEntry(MQCastEntryList& list, const MQCastEntry& entry, const std::string& newName)
{
    // A copy: the entry may be one of the list's own.
    const MQCastEntry kept = entry;
    // Old entries go before the new name is looked up. Renaming "ANNA" to "Anna" would otherwise
    // find the old entry itself.
    list.remove_if([&kept](const MQCastEntry& e) { return e.name == kept.name; });
    bool found = false;
    for (MQCastEntry& e : list) {
        if (!EqualsIgnoringCase(e.name, newName))
            continue;
        found = true;
        // The flag can only be raised here. The entry found keeps its own arc beat, and the one of
        // the renamed entry is dropped.
        if (!e.speaking)
            e.speaking = kept.speaking;
    }
    if (!found) {
        std::string upper = newName;
        ToUpperRange(upper.begin(), upper.end());
        list.emplace_back(upper, kept.arcBeat, kept.speaking);
    }
    SortCastList(list, 0);
}

// Steps through the list from its start, so the cost grows with the index.
const MQCastEntry& CastEntryAt(const MQCastEntryList& list, std::size_t index)
{
    return *std::next(list.begin(), static_cast<std::ptrdiff_t>(index));
}

// to is a position before the move: in A B C D, moving 0 to 3 gives B C A D. The splice relinks
// the node, so references to entries stay valid.
void MoveCastEntry(MQCastEntryList& list, std::int32_t from, std::int32_t to)
{
    const auto size = static_cast<std::int32_t>(list.size());
    if (from < 0 || to < 0 || from >= size || to > size || to == from || to == from + 1)
        return;
    list.splice(std::next(list.begin(), to), list, std::next(list.begin(), from));
}

// Names are taken as given: order, case and duplicates are kept, and nothing is sorted.
MQCastEntryList MakeCastListFromNames(const std::vector<std::string>& names, bool speaking)
{
    MQCastEntryList list;
    for (const std::string& name : names)
        list.emplace_back(name, std::string(), speaking);
    return list;
}

void ClearCastList(MQCastEntryList& list)
{
    list.clear();
}

void MergeCastEntry(MQCastEntryList& list, const MQCastEntry& entry)
{
    const auto it = std::find(list.begin(), list.end(), entry);
    if (it == list.end())
        list.push_back(entry);
    else if (entry.speaking)
        it->speaking = true;
}

void MergeCastLists(MQCastEntryList& target, const MQCastEntryList& source)
{
    for (const MQCastEntry& entry : source)
        MergeCastEntry(target, entry);
}

void SortCastListByOrder(MQCastEntryList& list, const std::vector<std::string>& order)
{
    // A name missing from the order ranks as order.size(), behind all listed ones. With the order
    // B, A the list A, C, B becomes B, A, C.
    auto rank = [&order](const MQCastEntry& entry) {
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), entry.name) - order.begin());
    };
    // Stable: the names not in the order keep theirs.
    list.sort([&rank](const MQCastEntry& a, const MQCastEntry& b) { return rank(a) < rank(b); });
}
