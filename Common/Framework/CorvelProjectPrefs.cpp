// A cloud project record: a dictionary of strings under the file's name.
#include "Common/Framework/CorvelProjectPrefs.h"

#include "Common/Foundation/MQPreference.h"

#include <charconv>

namespace {

// 0 stands for no usable version. The whole text must be digits within 32 bits: 12 gives 12, while
// 12a, -1 and 4294967296 give 0.
std::uint32_t ParseVersion(const MQString& text)
{
    std::uint32_t value = 0;
    const char* first = text.c_str();
    const char* last = first + text.length();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && !text.empty() ? value : 0;
}

} // namespace

CorvelProjectPrefs::CorvelProjectPrefs(const MQString& fileName) : mKey(fileName) { Load(); }

void CorvelProjectPrefs::Load()
{
    const MQPreference preference;
    if (!IsProjectFileName(mKey.str()) || !preference.HasKey(mKey))
        return;
    MQStringMap values;
    preference.GetStringMap(mKey, values);
    mFileID = values["FileID"];
    // An unreadable version leaves 0, and Store then writes nothing until a version is set.
    mVersion = ParseVersion(values["Version"]);
    mModified = values["Modified"] == "YES";
    mDraftName = values["DraftName"];
}

// Silently skips an incomplete record: on a new one SetFileID changes only memory, and a
// SetVersion(3) that follows writes both values.
void CorvelProjectPrefs::Store() const
{
    if (mFileID == "0" || mVersion == 0 || !IsProjectFileName(mKey.str()))
        return;
    MQStringMap values;
    values["FileID"] = mFileID;
    values["Version"] = MQString(std::to_string(mVersion));
    values["Modified"] = mModified ? "YES" : "NO";
    values["DraftName"] = mDraftName;
    MQPreference().SetStringMap(mKey, values);
}

void CorvelProjectPrefs::SetFileID(const MQString& fileID)
{
    mFileID = fileID;
    Store();
}

void CorvelProjectPrefs::SetVersion(std::uint32_t version)
{
    mVersion = version;
    Store();
}

void CorvelProjectPrefs::SetModified(bool modified)
{
    mModified = modified;
    Store();
}

void CorvelProjectPrefs::SetDraftName(const MQString& draftName)
{
    mDraftName = draftName;
    Store();
}

// Sets the fields before the one Store; going through the setters would write a new FileID next to
// the old version in between.
void CorvelProjectPrefs::SetInStep(const MQString& fileID, std::uint32_t version, const MQString& draftName)
{
    mFileID = fileID;
    mVersion = version;
    mDraftName = draftName;
    mModified = false;
    Store();
}

bool CorvelProjectPrefs::IsProjectFileName(std::string_view name)
{
    constexpr std::string_view kExtension = ".mqx";
    // A bare .mqx is refused too, as something must stand before the extension.
    if (name.size() <= kExtension.size() || name.size() > 255 || name.front() == '.')
        return false;
    if (name.substr(name.size() - kExtension.size()) != kExtension)
        return false;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control bytes
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}
