// Cast list operations.
#include "Common/ScriptDocuments/MQCastEntry.h"

#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>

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
            const auto next = std::next(it);
            if (!it->speaking)
                silent.splice(silent.end(), list, it);
            it = next;
        }
        silent.sort(ByName);
        list.splice(list.end(), silent);
    }
}
