#include "Common/Cloud/MQCorvelLocalCopy.h"

#include "Common/Cloud/MQCorvelData.h"
#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Framework/CorvelProjectPrefs.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"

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
    if (body.empty() || body == kNo || body == kError)
        return false;
    return MQXMLDocumentFactory::WhyRefused(std::string(body)) == MQXMLDocumentFactory::Refusal::kNone;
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
