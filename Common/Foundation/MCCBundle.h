// The application's bundle: the folder of the program with its resources/
// folder beside it (or installed under share/marrowquill), the info values
// of resources/Info.ini, and resources by name, type and sub-folder.
#pragma once

#include "Common/Foundation/MCCURL.h"
#include "Common/Foundation/MQString.h"

#include <filesystem>
#include <memory>
#include <vector>

class MCCBundle {
public:
    // The main bundle: the running program's.
    MCCBundle();
    // The bundle of a program whose folder this is; the program file is
    // not needed. Invalid when no resources folder is found for it.
    explicit MCCBundle(const std::filesystem::path& programFolder);

    // Tests and tools whose program does not sit in the application's
    // folder name the folder that the main bundle stands for; empty goes
    // back to the running program's folder.
    static void SetMainProgramFolder(const std::filesystem::path& folder);
    // The resources folder for a program folder: resources/ beside it, one
    // folder up (build trees), or the installed share/marrowquill/resources.
    static std::filesystem::path FindResourcesFolder(const std::filesystem::path& programFolder);
    // The folder of the running program (/proc/self/exe).
    static std::filesystem::path GetRunningProgramFolder();

    bool IsValid() const { return mData != nullptr; }
    MQString GetIdentifierText() const;
    // The info value of the key; empty when the bundle or the key is missing.
    MQString GetInfoValueText(const MQString& key) const;

    // The resource's URL; null when it does not exist. An empty type means a
    // name given whole; an empty sub-folder means the resources folder itself.
    MCCURL CopyResourceURL(const MQString& name, const MQString& type, const MQString& subfolder) const;
    // Every resource of the type (the extension, without the dot), in
    // name order.
    std::vector<MCCURL> CopyResourceURLsOfType(const MQString& type, const MQString& subfolder) const;
    MCCURL CopyExecutableURL() const;
    MCCURL CopyBundleURL() const;
    MCCURL CopyResourcesDirectoryURL() const;
    // bundle folder + "/" + subpath + "/" + name + "." + extension, as a file.
    MCCURL CopyFileURL(const MQString& name, const MQString& extension, const MQString& subpath) const;

private:
    struct Data;
    std::shared_ptr<const Data> mData; // shared by copies; null when invalid
};
