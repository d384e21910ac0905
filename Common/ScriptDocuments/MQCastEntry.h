// A scene's cast: one entry per character with its arc-beat text for the
// scene and whether it speaks there, and the list operations the paragraph
// data needs.
#pragma once

#include <list>
#include <string>
#include <utility>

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
