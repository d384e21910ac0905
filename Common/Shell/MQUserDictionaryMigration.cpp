// User-dictionary migration from the previous version.
#include "Common/Shell/MQUserDictionaryMigration.h"

#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQFileSysObjIterator.h"

#include <exception>
#include <string>

// Only builds the location and does not look whether the folder is there.
// FindPreviousVersionFolder does that with Exists().
MQDirectorySpec GetPreviousVersionFolder(int version)
{
    MQDirectory support = MQDirectoryFactory::GetInstance()->GetApplicationSupportDirectory();
    MQDirectory product = support.GetSubdirectory(kProductFolderName);
    return product.GetSubdirectory(std::string(kProductFolderName) + " " + std::to_string(version)).GetDirectorySpec();
}

MQDirectorySpec FindPreviousVersionFolder()
{
    try {
        // Newest first: with folders for both 8 and 7, version 8 wins and 7 is not looked at, so
        // the two are never merged.
        for (int version : {8, 7}) {
            MQDirectorySpec folder = GetPreviousVersionFolder(version);
            if (folder.Exists())
                return folder;
        }
    } catch (const MQException&) {
    }
    // Reached when neither folder exists and also when a lookup threw. MigrateUserDictionary
    // treats both as nothing to do.
    return MQDirectorySpec();
}

int MigrateUserDictionary()
{
    // Declared outside the try so that the count survives an exception: if two copies succeed and
    // the third folder throws, the answer is 2.
    int copied = 0;
    try {
        const MQDirectorySpec previous = FindPreviousVersionFolder();
        if (previous.IsEmpty())
            return 0;
        const MQDirectory from(previous);
        MQDirectory to = MQDirectoryFactory::GetInstance()->GetApplicationSupportSubdirectory();
        if (to.GetDirectorySpec().IsEmpty())
            return 0;
        for (auto it = from.GetIterator(false), end = from.End(); !(*it == *end); ++*it) {
            const MQFileSysObj* entry = **it;
            if (entry == nullptr || entry->IsFile())
                continue;
            const MQDirectory folder(entry->GetDirectorySpec());
            const MQFileSpec dictionary(folder.GetDirectorySpec(), kUserDictionaryFileName);
            if (!dictionary.Exists())
                continue;
            // The target folder is made only once a source dictionary is known to exist, so
            // folders without one leave no empty folder behind.
            MQDirectory target = to.CreateSubdirectory(entry->GetName());
            if (target.GetDirectorySpec().IsEmpty())
                continue;
            const MQFileSpec destination(target.GetDirectorySpec(), kUserDictionaryFileName);
            // This also makes a second run harmless: what was copied before is skipped and not
            // counted again.
            if (destination.Exists())
                continue;
            if (MQFile(dictionary).CopyTo(destination, false))
                ++copied;
        }
    } catch (const std::exception&) {
        // A half-done migration leaves what was copied; the rest stays behind.
    }
    return copied;
}
