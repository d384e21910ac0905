// One named string list as read from a list file, entries in file order.
#pragma once

#include <string>
#include <vector>

class MQStringResList {
public:
    MQStringResList() = default;
    virtual ~MQStringResList();

    // One line of a list file, without its line end: blank lines are
    // skipped, "//" starts a comment, "##" names the list, anything else is
    // the next entry.
    void AddLine(const std::string& line);

    const std::string& GetName() const { return mName; }
    const std::vector<std::string>& GetEntries() const { return mEntries; }
    // The entries with their escapes resolved once, as read: menu titles and
    // the caption look entries up on every key.
    const std::vector<std::string>& GetResolvedEntries() const { return mResolved; }

    // Escapes \\ \n \r \t resolved; a backslash before any other byte, or at
    // the end, vanishes with that byte.
    static std::string ResolveEscapes(const std::string& entry);

private:
    std::string mName;
    std::vector<std::string> mEntries;
    std::vector<std::string> mResolved;
};
