// Loading the string-list files and looking entries up.
#include "Common/Foundation/MQStringResourceMgr.h"

#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQFileSysObjIterator.h"
#include "Common/Foundation/MQITextStream.h"
#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQStringResList.h"

namespace {
// Fills a set of string lists from a folder on first use, then answers lookups from memory.
// GetInstance loads the manager completely before publishing it; LoadFolder picks the files and
// LoadFile turns each into one list. Lists stay in the order they were loaded, which decides
// between lists of the same name.
const int kPlainTextType = 21;
}

MQStringResourceMgr::MQStringResourceMgr() = default;
MQStringResourceMgr::~MQStringResourceMgr() = default;

MQStringResourceMgr& MQStringResourceMgr::GetInstance()
{
    // Loaded once; a first use racing another is made safe by the static.
    static const std::unique_ptr<MQStringResourceMgr> manager = [] {
        auto loaded = std::make_unique<MQStringResourceMgr>();
        // If loading throws, the static remains uninitialized, and the next call starts over with
        // a new manager.
        loaded->LoadFolder(MQDirectory(MQDirectoryFactory::GetInstance()->GetResourcesDirectorySpec()));
        return loaded;
    }();
    return *manager;
}

std::string MQStringResourceMgr::LookUp(const MQNamedId& id) { return GetInstance().GetString(id); }

std::string MQStringResourceMgr::GetString(const MQNamedId& id) const
{
    for (const auto& list : mLists) {
        // A list that is too short does not end the search: with two lists of one name, holding 3
        // and 10 entries, number 5 comes from the second.
        if (list->GetName() != id.GetListName())
            continue;
        const auto& entries = list->GetResolvedEntries();
        if (id.GetNumber() >= 0 && std::size_t(id.GetNumber()) < entries.size())
            return entries[std::size_t(id.GetNumber())];
    }
    return {};
}

void MQStringResourceMgr::LoadFolder(const MQDirectory& folder)
{
    auto it = folder.GetIterator(false);
    for (auto end = folder.End(); !(*it == *end); ++*it) {
        // The cast gives null for an entry that is not an MQFile, and such an entry is passed
        // over.
        const auto* file = dynamic_cast<const MQFile*>(**it);
        if (file && file->GetFileType() == kPlainTextType)
            LoadFile(*file);
    }
}

void MQStringResourceMgr::LoadFile(const MQFile& file)
{
    MQFileStream stream(file, MQFileStream::kRead);
    if (stream.GetOpenError() != 0)
        throw MQFileException(stream.GetOpenError());
    MQITextStream text(stream);
    auto list = std::make_unique<MQStringResList>();
    while (!text.AtEnd())
        list->AddLine(text.ReadLine());
    // Added only once the whole file is read, so an exception midway leaves no partial list
    // behind.
    mLists.push_back(std::move(list));
}
