// Finding the resources folder and reading the info values.
#include "Common/Foundation/MCCBundle.h"

#include "Common/Foundation/MQMacRoman.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kInfoFileName = "Info.ini";

// Guards the folder below, and is held only while the path is copied in or out.
std::mutex gMainFolderMutex;
fs::path gMainProgramFolder; // empty: the running program's folder

// CR is stripped too, so files with CR LF line ends read the same. Text of nothing but blanks
// gives an empty string.
std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// "Key = Value" lines; blank lines and lines starting with '#' are skipped.
std::map<std::string, std::string> ReadInfo(const fs::path& file)
{
    // A file that cannot be opened yields an empty map, not an error.
    std::map<std::string, std::string> info;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        // Splits at the first '=', so "A = b=c" gives the key "A" and the value "b=c". Lines
        // without one are ignored, and a repeated key keeps its last value.
        const auto equals = trimmed.find('=');
        if (equals == std::string::npos)
            continue;
        info[Trim(trimmed.substr(0, equals))] = Trim(trimmed.substr(equals + 1));
    }
    return info;
}

// Strings hold Mac Roman, while paths are built from UTF-8.
fs::path Native(const MQString& text)
{
    return fs::path(MQMacRoman::ToUtf8(text.str()));
}

} // namespace

// Not changed once a bundle holds it, because copies of the bundle share it. The info map keeps
// the file's bytes unconverted.
struct MCCBundle::Data {
    fs::path programFolder;
    fs::path resources;
    fs::path executable;
    std::map<std::string, std::string> info;
};

MCCBundle::MCCBundle()
{
    fs::path folder;
    {
        // The lock covers just the copy; searching and reading the disk happen outside it.
        std::lock_guard<std::mutex> lock(gMainFolderMutex);
        folder = gMainProgramFolder;
    }
    const bool running = folder.empty();
    if (running)
        folder = GetRunningProgramFolder();
    *this = MCCBundle(folder);
    // For the running program the real path replaces the one derived from the info file. The
    // shared data is const, so a copy is altered and swapped in. If the link cannot be read, the
    // path becomes empty and CopyExecutableURL answers null.
    if (running && mData) {
        auto data = std::make_shared<Data>(*mData);
        std::error_code error;
        data->executable = fs::read_symlink("/proc/self/exe", error);
        mData = std::move(data);
    }
}

MCCBundle::MCCBundle(const fs::path& programFolder)
{
    // With no resources folder mData stays null, which is what IsValid tests.
    const fs::path resources = FindResourcesFolder(programFolder);
    if (resources.empty())
        return;
    auto data = std::make_shared<Data>();
    data->programFolder = programFolder;
    data->resources = resources;
    data->info = ReadInfo(resources / kInfoFileName);
    // Without this key the executable stays empty. The path is not checked for existence.
    if (auto it = data->info.find("CFBundleExecutable"); it != data->info.end())
        data->executable = programFolder / it->second;
    mData = std::move(data);
}

void MCCBundle::SetMainProgramFolder(const fs::path& folder)
{
    // Only main bundles made afterwards see the new folder; existing ones keep their data.
    std::lock_guard<std::mutex> lock(gMainFolderMutex);
    gMainProgramFolder = folder;
}

fs::path MCCBundle::GetRunningProgramFolder()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    // On failure the path is empty, for which FindResourcesFolder finds nothing.
    return error ? fs::path() : program.parent_path();
}

fs::path MCCBundle::FindResourcesFolder(const fs::path& programFolder)
{
    // An empty folder would turn the first candidate into a path relative to the current
    // directory.
    if (programFolder.empty())
        return {};
    // Tried in order, the first match wins. For /opt/app/bin: /opt/app/bin/resources,
    // /opt/app/resources, /opt/app/share/marrowquill/resources. parent_path works on the text
    // alone, so the folder must come without a trailing slash.
    const fs::path candidates[] = {programFolder / "resources", programFolder.parent_path() / "resources",
                                   programFolder.parent_path() / "share" / "marrowquill" / "resources"};
    // The info file tells the application's folder from any other "resources".
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (fs::is_regular_file(candidate / kInfoFileName, error))
            return candidate;
    }
    return {};
}

MQString MCCBundle::GetIdentifierText() const
{
    return GetInfoValueText("CFBundleIdentifier");
}

MQString MCCBundle::GetInfoValueText(const MQString& key) const
{
    if (!mData)
        return MQString();
    // The key is converted to match the file's UTF-8, and the value is converted back. A key with
    // an empty value looks the same to the caller as a missing one.
    const auto it = mData->info.find(MQMacRoman::ToUtf8(key.str()));
    return it == mData->info.end() ? MQString() : MQString(MQMacRoman::FromUtf8Strict(it->second));
}

MCCURL MCCBundle::CopyResourceURL(const MQString& name, const MQString& type, const MQString& subfolder) const
{
    if (!mData || name.empty())
        return MCCURL();
    fs::path folder = mData->resources;
    if (!subfolder.empty())
        folder /= Native(subfolder);
    // "Icon" of type "png" in "Art" becomes resources/Art/Icon.png. The dot is added only with a
    // type.
    std::string file = MQMacRoman::ToUtf8(name.str());
    if (!type.empty()) {
        file += '.';
        file += MQMacRoman::ToUtf8(type.str());
    }
    const fs::path path = folder / file;
    std::error_code error;
    // Links are followed, so one whose target is gone counts as missing. Folders are accepted too,
    // and the URL records which it is.
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status))
        return MCCURL();
    return MCCURL::FromNativePath(path, fs::is_directory(status));
}

std::vector<MCCURL> MCCBundle::CopyResourceURLsOfType(const MQString& type, const MQString& subfolder) const
{
    std::vector<MCCURL> urls;
    if (!mData)
        return urls;
    fs::path folder = mData->resources;
    if (!subfolder.empty())
        folder /= Native(subfolder);
    // The dot is included because extension() returns it. Only the last part counts, so "a.tar.gz"
    // matches "gz" and not "tar.gz", and case matters.
    std::string extension;
    if (!type.empty())
        extension.append(1, '.').append(MQMacRoman::ToUtf8(type.str()));
    std::vector<fs::path> found;
    std::error_code error;
    // A missing folder sets the error and ends the loop at once, giving an empty list without an
    // exception.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        if (extension.empty() || it->path().extension() == extension)
            found.push_back(it->path());
    }
    // Directory iteration has no set order. The paths share one folder, so sorting them sorts by
    // name.
    std::sort(found.begin(), found.end());
    for (const fs::path& path : found)
        urls.push_back(MCCURL::FromNativePath(path, false));
    return urls;
}

MCCURL MCCBundle::CopyExecutableURL() const
{
    return mData && !mData->executable.empty() ? MCCURL::FromNativePath(mData->executable, false) : MCCURL();
}

MCCURL MCCBundle::CopyBundleURL() const
{
    return mData ? MCCURL::FromNativePath(mData->programFolder, true) : MCCURL();
}

MCCURL MCCBundle::CopyResourcesDirectoryURL() const
{
    return mData ? MCCURL::FromNativePath(mData->resources, true) : MCCURL();
}

MCCURL MCCBundle::CopyFileURL(const MQString& name, const MQString& extension, const MQString& subpath) const
{
    if (!mData)
        return MCCURL();
    // Unlike CopyResourceURL this does not look at the disk. The separators are added even for
    // empty parts, so an empty extension leaves a trailing dot.
    const std::string path = mData->programFolder.string() + "/" + MQMacRoman::ToUtf8(subpath.str()) + "/" +
                             MQMacRoman::ToUtf8(name.str()) + "." + MQMacRoman::ToUtf8(extension.str());
    return MCCURL::FromNativePath(path, false);
}
