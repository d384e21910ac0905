#include "Common/Cloud/MQCorvelLocalCopy.h"

#include "Common/Cloud/MQCorvelData.h"
#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Framework/CorvelProjectPrefs.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace MQCorvel {

MQDirectory GetCorvelFolder() { return MQDirectoryFactory::GetInstance()->GetCorvelDirectory(); }

MQFileSpec CorvelCopySpec(std::string_view fileName)
{
    if (!CorvelProjectPrefs::IsProjectFileName(fileName))
        return MQFileSpec();
    const MQDirectory folder = GetCorvelFolder();
    if (folder.GetDirectorySpec().IsEmpty())
        return MQFileSpec();
    return MQFileSpec(folder.GetDirectorySpec(), std::string(fileName));
}

bool IsProjectDocument(std::string_view body)
{
    if (!IsAcceptedBody(body))
        return false;
    // The bounds of a native document: its root opens near the start with a
    // script or text type and closes at the end. Opening the copy reads it
    // whole; reading it twice for every download would double the wait.
    constexpr std::string_view kRoot = "<Marrowquill";
    constexpr std::string_view kRootEnd = "</Marrowquill>";
    const std::size_t root = body.substr(0, 4096).find(kRoot);
    if (root == std::string_view::npos)
        return false;
    // Before the root only a byte-order mark, blanks, a declaration or
    // comments.
    std::string_view prolog = body.substr(0, root);
    if (prolog.starts_with("\xEF\xBB\xBF"))
        prolog.remove_prefix(3);
    const std::size_t first = prolog.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && prolog[first] != '<')
        return false;
    const std::size_t tagEnd = body.find('>', root);
    if (tagEnd == std::string_view::npos)
        return false;
    const std::string_view tag = body.substr(root, tagEnd - root);
    if (tag.find("DocumentType=\"Script\"") == std::string_view::npos &&
        tag.find("DocumentType=\"Text\"") == std::string_view::npos)
        return false;
    const std::size_t last = body.find_last_not_of(" \t\r\n");
    return last != std::string_view::npos && last + 1 >= kRootEnd.size() &&
           body.substr(last + 1 - kRootEnd.size(), kRootEnd.size()) == kRootEnd;
}

void WriteCorvelCopy(std::string_view fileName, std::string_view bytes)
{
    const MQFileSpec spec = CorvelCopySpec(fileName);
    if (spec.IsEmpty())
        throw MQFileException("Invalid name: " + std::string(fileName));
    const std::string path = spec.GetNativePath();
    // The writer would follow a link to wherever it points; a copy is
    // only ever a plain file in the folder.
    const int existing = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (existing >= 0) {
        struct stat status {};
        const bool regular = ::fstat(existing, &status) == 0 && S_ISREG(status.st_mode);
        ::close(existing);
        if (!regular)
            throw MQFileException("Not a plain file", EINVAL, path);
    } else if (errno == ELOOP) {
        throw MQFileException("A link stands in the copy's place", ELOOP, path);
    }
    MQAtomicFileWriter::WriteFile(path, bytes);
}

} // namespace MQCorvel
