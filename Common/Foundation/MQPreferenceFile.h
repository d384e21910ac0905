// One preference domain kept in a file of its own: typed values under text
// keys, read afresh for every look-up and rewritten whole under a lock.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// A stored value: the four kinds the preference store knows.
struct MQPrefValue {
    enum class Kind { Bool, Data, String, Dict };

    Kind kind = Kind::String;
    bool flag = false;                           // Bool
    std::string bytes;                           // Data bytes, or String text (UTF-8)
    std::map<std::string, std::string> entries;  // Dict (UTF-8 keys and values)

    static MQPrefValue MakeBool(bool value);
    static MQPrefValue MakeData(std::string bytes);
    static MQPrefValue MakeString(std::string text);
    static MQPrefValue MakeDict(std::map<std::string, std::string> entries);

    friend bool operator==(const MQPrefValue&, const MQPrefValue&) = default;
};

class MQPreferenceFile {
public:
    using Values = std::map<std::string, MQPrefValue>;

    // The file that holds the domain (UTF-8 text, normally the application
    // id) in the user's configuration folder: $XDG_CONFIG_HOME, else
    // ~/.config. Bytes that could leave the folder or hide the file are
    // escaped, so a domain always names one plain file there.
    static std::string PathForDomain(std::string_view domain);
    static std::string ConfigFolder();

    explicit MQPreferenceFile(std::string path);

    const std::string& GetPath() const { return mPath; }

    // The values now on disk. A missing or unreadable file holds nothing;
    // reading never creates or changes a file.
    Values Read() const;
    std::optional<MQPrefValue> Get(const std::string& key) const;

    // Under the domain's lock: re-reads the file, lets change edit the
    // values and, when it answers true, writes them to a temporary file
    // in the same folder (mode 0600), syncs it and renames it over the
    // old one. A file that could not be parsed whole is first kept beside
    // it as "<name>.damaged". Raises MQFileException (MQDiskFullException
    // when the disk is full); the old file then stays as it was.
    void Update(const std::function<bool(Values&)>& change);

    void Set(const std::string& key, MQPrefValue value);
    void Remove(const std::string& key);

    // The text form of a whole file, and back. Decode keeps every line it
    // understands and answers false when anything was not understood.
    static std::string Encode(const Values& values);
    static bool Decode(std::string_view text, Values& values);

private:
    std::string mPath;
};
