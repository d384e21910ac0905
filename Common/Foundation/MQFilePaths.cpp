// Path texts and the Mac Roman / native crossing.
#include "Common/Foundation/MQFilePaths.h"

#include "Common/Foundation/MCCURL.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQString.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Cleans up path texts, converts them to and from native paths, and turns errno values into result
// codes and exceptions. ThrowForErrno takes its code from ResultCodeForErrno and its exception
// type from errno, which lets a handler choose by either. The remaining helpers work on path text
// alone, except RenameNoReplace, which changes the file system.
bool IsSeparator(const std::string& token) { return token == "/" || token == "\\"; }

} // namespace

std::string NormalizePath(const std::string& path)
{
    // Tokens: components and single separators, empty components kept.
    std::vector<std::string> tokens;
    std::string current;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            tokens.push_back(current);
            current.clear();
            tokens.emplace_back(1, c);
        } else {
            current.push_back(c);
        }
    }
    tokens.push_back(current);

    std::vector<std::string> stack;
    // Without this, "a/../b" would lose "a" but keep the slash after "..", turning a relative path
    // into the absolute "/b".
    bool skipSeparator = false; // after a component that consumed the whole relative prefix
    for (const std::string& token : tokens) {
        if (IsSeparator(token)) {
            if (skipSeparator) {
                skipSeparator = false;
                continue;
            }
            stack.push_back(token);
            continue;
        }
        skipSeparator = false;
        // An empty component adds nothing, but the separators around it were pushed already, so
        // "a//b" stays as it is.
        if (token.empty())
            continue;
        if (token == ".") {
            // A leading "./a" becomes "a"; the slash must go with the dot or the path would become
            // absolute.
            skipSeparator = stack.empty();
            continue;
        }
        if (token == "..") {
            auto last = stack.end();
            // Walks back over separators to the nearest real component, the one that ".." would
            // cancel.
            for (auto it = stack.end(); it != stack.begin();) {
                --it;
                if (!IsSeparator(*it)) {
                    last = it;
                    break;
                }
            }
            // No component lies before: the stack is empty, or holds only the separators of a
            // root, so "/.." stays "/".
            if (last == stack.end()) {
                if (stack.empty())
                    stack.push_back(token); // relative: keep climbing
                // otherwise only the root lies before: nothing above it
            } else if (*last == "..") {
                // A kept ".." cannot be cancelled by another, so "../.." keeps both.
                stack.push_back(token);
            } else {
                // Drops the component together with the separators after it.
                stack.erase(last, stack.end());
                skipSeparator = stack.empty();
            }
            continue;
        }
        stack.push_back(token);
    }

    std::string result;
    for (const std::string& token : stack)
        result += token;
    return result;
}

std::string ParentPathText(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // Without a slash the whole text comes back, not ""; "a/b" gives "a" and "/a" gives "".
    // Backslashes do not count here.
    return slash == std::string::npos ? path : path.substr(0, slash);
}

namespace MQFilePaths {

std::string NativeToMacRoman(const std::filesystem::path& native)
{
    return MQMacRoman::FromUtf8Lossy(native.native());
}

std::filesystem::path MacRomanToNative(const std::string& macRoman)
{
    return std::filesystem::path(MQMacRoman::ToUtf8(macRoman));
}

std::filesystem::path NativeFromText(const std::string& text)
{
    return MCCURL(MQString(text), false).GetNativePath();
}

std::filesystem::path StripTrailingSeparators(const std::filesystem::path& native)
{
    std::string text = native.native();
    // The size test keeps the root: "/a//" becomes "/a", but "/" stays "/".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return std::filesystem::path(text);
}

bool IsSingleComponent(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // A std::string can hold a NUL, but a system call would end the name there and act on a
    // different one.
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

bool IsInTrash(const std::filesystem::path& native)
{
    std::string before;
    std::string last;
    // Only the folders above the entry are examined, so a trash's own "files" folder does not
    // count as being in the trash.
    for (const std::filesystem::path& part : native.parent_path()) {
        const std::string name = part.native();
        // Matches "Trash/files", ".Trash-1000/files" and, with a user folder between,
        // ".Trash/1000/files"; the last form is why two earlier components are remembered.
        if (name == "files" && (last == "Trash" || last.starts_with(".Trash-") || before == ".Trash"))
            return true;
        before = std::exchange(last, name);
    }
    return false;
}

int ResultCodeForErrno(int error)
{
    switch (error) {
    case 0:
        return 0;
    case ENOENT:
        return -43; // file not found
    case ENOTDIR:
        return -120; // folder not found
    case EEXIST:
        return -48; // duplicate name
    case ENOSPC:
    // An exhausted quota is reported as a full disk.
    case EDQUOT:
        return -34; // disk full
    case EROFS:
        return -44; // volume write-protected
    case EACCES:
    case EPERM:
        return -54; // permission
    case EIO:
        return -36; // I/O error
    case ENAMETOOLONG:
        return -37; // bad name
    case EBUSY:
    case ETXTBSY:
        return -47; // busy
    default:
        // Other errors keep their number with the sign turned, so EINVAL, 22 on Linux, gives -22.
        return -error;
    }
}

void ThrowForErrno(int error, const std::filesystem::path& file, const char* what)
{
    const int code = ResultCodeForErrno(error);
    // Messages are core text; the path is the system's bytes.
    const std::string message = what ? std::string(what) + " \"" + NativeToMacRoman(file) + "\": " + std::strerror(error)
                                     : std::string("File error");
    // The type matters as well as the code, since DescribeFailure tests for a full disk and a
    // missing path by type. This function never returns, even for error 0.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        throw MQDiskFullException(message, code, file.native());
    case ENOENT:
    case ENOTDIR:
        throw MQPathNotFoundException(message, code, file.native());
    default:
        throw MQFileException(message, code, file.native());
    }
}

int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // The kernel checks and renames in one step, so no file can appear at the target between a
    // test and the rename.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors mean the flag or the call is unsupported; others, such as EEXIST for a
    // taken name, are the real answer.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // The file system cannot refuse to replace: a hard link never replaces.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    // Until this succeeds both names refer to the same file, so the old one is removed only after
    // the new one exists.
    if (::unlink(from.c_str()) != 0)
        return errno;
    return 0;
}

} // namespace MQFilePaths
