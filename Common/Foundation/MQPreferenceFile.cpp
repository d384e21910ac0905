// The preference file: its text form, the atomic rewrite and the lock that
// lets two running copies of the program share one domain.
#include "Common/Foundation/MQPreferenceFile.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFilePaths.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Foundation/MQStringUtils.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <vector>

namespace {

const char kHeader[] = "MarrowquillPreferences\t1";
const char kHexDigits[] = "0123456789abcdef";

// ---- text form -------------------------------------------------------

void AppendEscaped(std::string& out, std::string_view field)
{
    for (unsigned char c : field) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\x";
                out += kHexDigits[c >> 4];
                out += kHexDigits[c & 0x0F];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
}

bool Unescape(std::string_view field, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == field.size())
            return false;
        switch (field[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            if (i + 2 >= field.size())
                return false;
            int hi = HexDigitValue(field[i + 1]);
            int lo = HexDigitValue(field[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

std::string ToHex(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 0x0F];
    }
    return out;
}

bool FromHex(std::string_view hex, std::string& out)
{
    if (hex.size() % 2 != 0)
        return false;
    out.clear();
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigitValue(hex[i]);
        int lo = HexDigitValue(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

bool DecodeLine(std::string_view line, MQPreferenceFile::Values& values)
{
    std::vector<std::string_view> fields = SplitTabs(line);
    if (fields.size() < 3)
        return false;
    std::string key;
    if (!Unescape(fields[1], key))
        return false;
    std::string_view kind = fields[0];
    MQPrefValue value;
    if (kind == "bool" && fields.size() == 3) {
        if (fields[2] == "true")
            value = MQPrefValue::MakeBool(true);
        else if (fields[2] == "false")
            value = MQPrefValue::MakeBool(false);
        else
            return false;
    } else if (kind == "data" && fields.size() == 3) {
        std::string bytes;
        if (!FromHex(fields[2], bytes))
            return false;
        value = MQPrefValue::MakeData(std::move(bytes));
    } else if (kind == "string" && fields.size() == 3) {
        std::string text;
        if (!Unescape(fields[2], text))
            return false;
        value = MQPrefValue::MakeString(std::move(text));
    } else if (kind == "dict" && fields.size() == 3 && fields[2].empty()) {
        value = MQPrefValue::MakeDict({});
    } else if (kind == "dict" && fields.size() % 2 == 0) {
        // "dict", the key, then name and value pairs.
        std::map<std::string, std::string> entries;
        for (std::size_t i = 2; i + 1 < fields.size(); i += 2) {
            std::string name, text;
            if (!Unescape(fields[i], name) || !Unescape(fields[i + 1], text))
                return false;
            entries.emplace(std::move(name), std::move(text));
        }
        value = MQPrefValue::MakeDict(std::move(entries));
    } else {
        return false;
    }
    values[key] = std::move(value);
    return true;
}

// ---- files -------------------------------------------------------------

[[noreturn]] void RaiseFileError(const char* what, const std::string& path, int err)
{
    MQFilePaths::ThrowForErrno(err, std::filesystem::path(path), what);
}

std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Creates the missing folders of a path, private to the user.
void MakeFolders(const std::string& folder)
{
    struct stat st {};
    if (folder.empty() || ::stat(folder.c_str(), &st) == 0)
        return;
    std::size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0)
        MakeFolders(folder.substr(0, slash));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        RaiseFileError("Cannot create the folder", folder, errno);
}

// Reads a whole file; false with errno set when it cannot be read.
bool ReadWhole(const std::string& path, std::string& text)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    text.clear();
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// A reader sees either the old file or the whole new one; the file is the
// user's alone.
void ReplaceFile(const std::string& path, std::string_view bytes)
{
    MQAtomicFileWriter::WriteFile(path, bytes, 0600);
}

// Holds the advisory lock of a domain for its lifetime.
class DomainLock {
public:
    explicit DomainLock(const std::string& path) : mPath(path + ".lock")
    {
        mFd = ::open(mPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (mFd < 0)
            RaiseFileError("Cannot open the lock file", mPath, errno);
        while (::flock(mFd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                int err = errno;
                ::close(mFd);
                RaiseFileError("Cannot lock", mPath, err);
            }
        }
    }
    ~DomainLock()
    {
        ::flock(mFd, LOCK_UN);
        ::close(mFd);
    }
    DomainLock(const DomainLock&) = delete;
    DomainLock& operator=(const DomainLock&) = delete;

private:
    std::string mPath;
    int mFd = -1;
};

} // namespace

MQPrefValue MQPrefValue::MakeBool(bool value)
{
    MQPrefValue v;
    v.kind = Kind::Bool;
    v.flag = value;
    return v;
}

MQPrefValue MQPrefValue::MakeData(std::string bytes)
{
    MQPrefValue v;
    v.kind = Kind::Data;
    v.bytes = std::move(bytes);
    return v;
}

MQPrefValue MQPrefValue::MakeString(std::string text)
{
    MQPrefValue v;
    v.kind = Kind::String;
    v.bytes = std::move(text);
    return v;
}

MQPrefValue MQPrefValue::MakeDict(std::map<std::string, std::string> entries)
{
    MQPrefValue v;
    v.kind = Kind::Dict;
    v.entries = std::move(entries);
    return v;
}

std::string MQPreferenceFile::ConfigFolder()
{
    return MQPosixDirectoryFactory::BaseFolder("XDG_CONFIG_HOME", ".config").string();
}

std::string MQPreferenceFile::PathForDomain(std::string_view domain)
{
    std::string name;
    for (std::size_t i = 0; i < domain.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(domain[i]);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || (c == '.' && i > 0) || c >= 0x80;
        if (plain) {
            name += static_cast<char>(c);
        } else {
            name += '%';
            name += "0123456789ABCDEF"[c >> 4];
            name += "0123456789ABCDEF"[c & 0x0F];
        }
    }
    return ConfigFolder() + "/" + name + ".prefs";
}

MQPreferenceFile::MQPreferenceFile(std::string path) : mPath(std::move(path)) {}

std::string MQPreferenceFile::Encode(const Values& values)
{
    std::string out = kHeader;
    out += '\n';
    for (const auto& [key, value] : values) {
        switch (value.kind) {
        case MQPrefValue::Kind::Bool: out += "bool\t"; break;
        case MQPrefValue::Kind::Data: out += "data\t"; break;
        case MQPrefValue::Kind::String: out += "string\t"; break;
        case MQPrefValue::Kind::Dict: out += "dict\t"; break;
        }
        AppendEscaped(out, key);
        out += '\t';
        switch (value.kind) {
        case MQPrefValue::Kind::Bool: out += value.flag ? "true" : "false"; break;
        case MQPrefValue::Kind::Data: out += ToHex(value.bytes); break;
        case MQPrefValue::Kind::String: AppendEscaped(out, value.bytes); break;
        case MQPrefValue::Kind::Dict: {
            bool first = true;
            for (const auto& [name, text] : value.entries) {
                if (!first)
                    out += '\t';
                first = false;
                AppendEscaped(out, name);
                out += '\t';
                AppendEscaped(out, text);
            }
            break;
        }
        }
        out += '\n';
    }
    return out;
}

bool MQPreferenceFile::Decode(std::string_view text, Values& values)
{
    values.clear();
    std::size_t end = text.find('\n');
    std::string_view header = text.substr(0, end);
    if (header != kHeader)
        return text.empty();
    bool whole = true;
    while (end != std::string_view::npos) {
        std::size_t start = end + 1;
        end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (line.empty())
            continue;
        if (!DecodeLine(line, values))
            whole = false;
    }
    return whole;
}

MQPreferenceFile::Values MQPreferenceFile::Read() const
{
    Values values;
    std::string text;
    if (ReadWhole(mPath, text))
        Decode(text, values);
    return values;
}

std::optional<MQPrefValue> MQPreferenceFile::Get(const std::string& key) const
{
    Values values = Read();
    auto it = values.find(key);
    if (it == values.end())
        return std::nullopt;
    return std::move(it->second);
}

void MQPreferenceFile::Update(const std::function<bool(Values&)>& change)
{
    MakeFolders(FolderOf(mPath));
    DomainLock lock(mPath);

    Values values;
    std::string text;
    if (ReadWhole(mPath, text)) {
        if (!Decode(text, values))
            ReplaceFile(mPath + ".damaged", text);
    } else if (errno != ENOENT) {
        // Writing now would drop whatever the unreadable file holds.
        RaiseFileError("Cannot read", mPath, errno);
    }
    if (!change(values))
        return;
    ReplaceFile(mPath, Encode(values));
}

void MQPreferenceFile::Set(const std::string& key, MQPrefValue value)
{
    Update([&](Values& values) {
        auto it = values.find(key);
        if (it != values.end() && it->second == value)
            return false;
        values[key] = std::move(value);
        return true;
    });
}

void MQPreferenceFile::Remove(const std::string& key)
{
    Update([&](Values& values) { return values.erase(key) > 0; });
}
