// The updater's desktop parts: the private download folder under the XDG
// data folder, the archive's path on the server, and the installation:
// MQZip expands a verified archive into a fresh private folder and the
// archive's own script runs from there, each by absolute path with its
// arguments, no shell between.
#pragma once

#include "Common/Shell/MQAutoUpdater.h"

#include <string>
#include <vector>

class MCAutoUpdater : public MQAutoUpdater {
public:
    using MQAutoUpdater::MQAutoUpdater;

    // Removes what an earlier installation expanded.
    void CleanUp() override;
    // "Marrowquill/Marrowquill 10" in the XDG data folder, made private;
    // throws when a level is not a folder of this user's.
    std::filesystem::path GetDownloadFolder() override;
    void InstallUpdate(const std::filesystem::path& archive) override;
    std::string GetServerFolder() override;

    // The folder MQZip expands into, inside the download folder.
    static constexpr const char* kExpansionFolder = "Expansion";
    // What the archive's root is called, and its script.
    static constexpr const char* kRootFolder = "MarrowquillUpdate";
    static constexpr const char* kScript = "runUpdater.sh";

    // Starts the program with exactly these arguments, its output the
    // caller's, and waits: the exit status, 128 + the signal for a killed
    // one, or kCannotStart (as a shell has it).
    static constexpr int kCannotStart = 127;
    static int RunProgram(const std::string& program, const std::vector<std::string>& arguments);

    // Makes the process's updater from what the build was configured with.
    static void Install();

private:
    std::filesystem::path DownloadFolderPath() const;
};
