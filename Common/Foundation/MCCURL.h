// A URL value: a file URL made from a path, or a web address. Copies are
// independent values; a default-made URL is null and names nothing.
#pragma once

#include "Common/Foundation/MQString.h"

#include <filesystem>

class MCCURL {
public:
    MCCURL() = default;
    // A text that begins with "file://" is taken as a URL text; any other
    // text is a file path (Mac Roman), marked as a folder when asked.
    MCCURL(const MQString& pathText, bool isDirectory);
    // A path of the operating system (bytes, normally UTF-8).
    static MCCURL FromNativePath(const std::filesystem::path& path, bool isDirectory);
    // An ASCII web address, with every character that may not stand in a
    // URL percent-escaped; null when the text is not ASCII.
    static MCCURL FromWebAddress(const MQString& address);

    bool IsNull() const { return mText.empty(); }
    bool IsFileURL() const;
    // The URL's text; empty for a null URL.
    MQString GetString() const { return MQString(mText); }
    bool HasDirectoryPath() const;
    // Whether the file or folder exists; false for other URLs.
    bool IsReachable() const;
    // The path (POSIX style, style 0, the only one here) as Mac Roman text,
    // without a trailing separator; empty when it has no Mac Roman form.
    MQString GetFileSystemPath(int style = 0) const;
    MQString GetLastPathComponent() const;
    // The path up to and including its last separator.
    MQString GetParentPath(int style = 0) const;
    MCCURL GetChild(const MQString& name) const;
    // The path for the operating system; empty for a null or web URL.
    std::filesystem::path GetNativePath() const;

    friend bool operator==(const MCCURL&, const MCCURL&) = default;

private:
    explicit MCCURL(std::string text) : mText(std::move(text)) {}

    std::string mText;
};
