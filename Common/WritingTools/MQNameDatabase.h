// The names database: first names shipped for writers looking for a
// character's name, found by the letters they begin with. The file holds a
// letter index (26 big-endian offsets, -1 for a letter without names)
// after its 4-byte length, then the names as counted strings, grouped by
// their first letter. The names' bytes are XORed with a one-byte key: that
// only keeps a public list from being read as plain text in the file; it
// is no protection and the key serves nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class MQNameDatabase {
public:
    static constexpr const char* kFileName = "Name Database.mqdat";
    static constexpr const char* kFolderName = "Names";
    static constexpr int kLetters = 26;
    // The index's body: 26 offsets of 4 bytes.
    static constexpr std::int32_t kIndexLength = kLetters * 4;

    MQNameDatabase();

    // The file in the "Names" folder of the application's data folder.
    static std::filesystem::path GetFile();

    // The names that begin with the request, ignoring case, in file order
    // and in the file's case; none for an empty request. A request that
    // does not start with a letter A to Z beeps (through beep, MQBeep when
    // none is given) and finds nothing. The file's failures pass out.
    static std::vector<std::string> LookUp(const std::filesystem::path& file, const std::string& request,
                                           const std::function<void()>& beep = {});

    // The tool that makes the file: the list's lines, trailing tabs,
    // returns and spaces removed, empty ones dropped, in order; a name not
    // starting with A to Z is written but not indexed.
    static void BuildNameDatabase(const std::filesystem::path& list, const std::filesystem::path& output);

    // The same routine scrambles and unscrambles.
    static std::string ScrambleNameString(std::string bytes);

    const std::array<std::int32_t, kLetters>& GetOffsets() const { return mOffsets; }

private:
    std::array<std::int32_t, kLetters> mOffsets;
};
