// File URLs to and from paths, and escaping of web addresses.
#include "Common/Foundation/MCCURL.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQStringUtils.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileScheme = "file://";

bool StaysInPath(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~/!$&'()*+,;=:@").find(char(c)) != std::string_view::npos;
}

// Characters that may not stand in a URL at all; '%' and '#' keep their meaning.
bool MayNotStandInURL(unsigned char c)
{
    return c <= 0x20 || c == 0x7F || std::string_view("\"<>\\^`{|}").find(char(c)) != std::string_view::npos;
}

void AppendEscape(std::string& out, unsigned char c)
{
    static const char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

std::string Unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 && HexDigitValue(text[i + 2]) >= 0) {
            out += char(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string FileURLText(const std::string& nativePath, bool isDirectory)
{
    std::string path = nativePath;
    if (path.empty())
        return {};
    if (path.front() != '/') {
        std::error_code error;
        path = fs::absolute(fs::path(path), error).string();
    }
    if (isDirectory && path.back() != '/')
        path += '/';
    std::string out(kFileScheme);
    for (unsigned char c : path) {
        if (StaysInPath(c))
            out += char(c);
        else
            AppendEscape(out, c);
    }
    return out;
}

} // namespace

MCCURL::MCCURL(const MQString& pathText, bool isDirectory)
{
    const std::string& text = pathText.str();
    if (text.compare(0, kFileScheme.size(), kFileScheme) == 0)
        mText = text;
    else
        mText = FileURLText(MQMacRoman::ToUtf8(text), isDirectory);
}

MCCURL MCCURL::FromNativePath(const fs::path& path, bool isDirectory)
{
    return MCCURL(FileURLText(path.string(), isDirectory));
}

MCCURL MCCURL::FromWebAddress(const MQString& address)
{
    std::string out;
    for (unsigned char c : address.str()) {
        if (c >= 0x80)
            return MCCURL();
        if (MayNotStandInURL(c))
            AppendEscape(out, c);
        else
            out += char(c);
    }
    return MCCURL(std::move(out));
}

bool MCCURL::IsFileURL() const
{
    return mText.compare(0, kFileScheme.size(), kFileScheme) == 0;
}

fs::path MCCURL::GetNativePath() const
{
    if (!IsFileURL())
        return {};
    std::string_view rest = std::string_view(mText).substr(kFileScheme.size());
    // Only this machine's files: an empty host or "localhost".
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return {};
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost")
        return {};
    std::string_view path = rest.substr(slash);
    path = path.substr(0, path.find_first_of("?#"));
    std::string decoded = Unescape(path);
    while (decoded.size() > 1 && decoded.back() == '/')
        decoded.pop_back();
    return fs::path(decoded);
}

bool MCCURL::HasDirectoryPath() const
{
    if (mText.empty())
        return false;
    std::string_view path(mText);
    path = path.substr(0, path.find_first_of("?#"));
    return !path.empty() && path.back() == '/';
}

bool MCCURL::IsReachable() const
{
    const fs::path path = GetNativePath();
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

MQString MCCURL::GetFileSystemPath(int) const
{
    return MQString(MQMacRoman::FromUtf8Strict(GetNativePath().string()));
}

MQString MCCURL::GetLastPathComponent() const
{
    const std::string path = GetNativePath().string();
    if (path == "/")
        return MQString("/");
    const std::size_t slash = path.rfind('/');
    return MQString(MQMacRoman::FromUtf8Strict(slash == std::string::npos ? path : path.substr(slash + 1)));
}

MQString MCCURL::GetParentPath(int style) const
{
    const std::string path = GetFileSystemPath(style).str();
    const std::size_t slash = path.rfind('/');
    return MQString(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
}

MCCURL MCCURL::GetChild(const MQString& name) const
{
    const fs::path path = GetNativePath();
    if (path.empty())
        return MCCURL();
    std::string child = path.string();
    if (child.back() != '/')
        child += '/';
    return FromNativePath(child + MQMacRoman::ToUtf8(name.str()), false);
}
