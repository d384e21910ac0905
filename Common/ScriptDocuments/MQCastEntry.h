// A scene's cast: one entry per character with its arc-beat text for the
// scene and whether it speaks there, and the list operations the paragraph
// data needs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

struct MQCastEntry {
    std::string name; // upper case
    std::string arcBeat;
    bool speaking = false;

    MQCastEntry() = default;
    MQCastEntry(std::string entryName, std::string text, bool isSpeaking)
        : name(std::move(entryName)), arcBeat(std::move(text)), speaking(isSpeaking)
    {
    }

    // Entries are the same character when their names are equal byte for byte.
    friend bool operator==(const MQCastEntry& a, const MQCastEntry& b) { return a.name == b.name; }
    friend bool operator==(const MQCastEntry& a, const std::string& name) { return a.name == name; }
};

using MQCastEntryList = std::list<MQCastEntry>;

// The number after a name's base: 1 when none parses (the bare base, or
// text that is no number).
long CastNameNumber(const std::string& rest);

// True when an entry's name equals the name ignoring case.
bool CastListContains(const MQCastEntryList& list, const std::string& name);
// Appends the name upper-cased unless the list holds it, then sorts by name.
void AddCastEntry(MQCastEntryList& list, const std::string& name, const std::string& text, bool speaking);
// Gives every entry of exactly that name the text; adds it, not speaking,
// when there is none.
void SetCastEntryText(MQCastEntryList& list, const std::string& name, const std::string& text);
// Removes the first entry of that name (ignoring case) that is not
// speaking; a speaking entry is never removed.
void RemoveNonSpeakingCastEntry(MQCastEntryList& list, const std::string& name);
// Mode 0: by name. Mode 1: the speaking entries first as they are, then the
// others by name. Any other mode leaves the list as it is.
void SortCastList(MQCastEntryList& list, int mode);
// Takes the entry's place under the new name: every entry of the entry's
// exact name goes; an entry already of the new name (any case) keeps its
// place and speaks when the entry did; without one the entry comes back
// under the new name upper-cased. Sorted by name afterwards.
void AddOrUpdateCastEntry(MQCastEntryList& list, const MQCastEntry& entry, const std::string& newName);
// The index must lie below the list's size.
const MQCastEntry& CastEntryAt(const MQCastEntryList& list, std::size_t index);
// Moves the entry at from to just before the one at to (the size: the
// end). -1, a from past the end, a to of from or from + 1: nothing.
void MoveCastEntry(MQCastEntryList& list, std::int32_t from, std::int32_t to);
MQCastEntryList MakeCastListFromNames(const std::vector<std::string>& names, bool speaking);
void ClearCastList(MQCastEntryList& list);
// Appends an entry no other has the name of (byte for byte); else a
// speaking entry makes the one there speak, its beat kept.
void MergeCastEntry(MQCastEntryList& list, const MQCastEntry& entry);
void MergeCastLists(MQCastEntryList& target, const MQCastEntryList& source);
// The names in the order first (exact names), then the others as they were.
void SortCastListByOrder(MQCastEntryList& list, const std::vector<std::string>& order);

// A name of the base that none of the names uses: the base itself when no
// name starts with it, else the base and one more than the highest number
// after it (the bare base counts as 1).
template <typename Range, typename NameOf>
std::string MakeUniqueName(const Range& names, const std::string& base, NameOf nameOf)
{
    long highest = 0;
    for (const auto& item : names) {
        const std::string& name = nameOf(item);
        if (name.compare(0, base.size(), base) != 0)
            continue;
        highest = std::max(highest, CastNameNumber(name.substr(base.size())));
    }
    return highest == 0 ? base : base + " " + std::to_string(highest + 1);
}
