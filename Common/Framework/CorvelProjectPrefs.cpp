// Reading a cloud project record: a dictionary of strings under the file's
// name.
#include "Common/Framework/CorvelProjectPrefs.h"

#include "Common/Foundation/MQPreference.h"

#include <charconv>

namespace {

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
    if (mKey.empty() || !preference.HasKey(mKey))
        return;
    MQStringMap values;
    preference.GetStringMap(mKey, values);
    mFileID = values["FileID"];
    mVersion = ParseVersion(values["Version"]);
    mModified = values["Modified"] == "YES";
    mDraftName = values["DraftName"];
}
