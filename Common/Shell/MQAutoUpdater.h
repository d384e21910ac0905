// The updater: asks the update server for the newest version of the running
// major, offers a newer one, downloads its archive and signature over
// verified HTTPS on a worker thread while the progress dialog follows, and
// hands a whole, signed archive to the platform's installation.
#pragma once

#include "Common/Foundation/MCHttpRequest.h"
#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQIncrementalActionTaker.h"
#include "Common/Foundation/MQString.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class MQProgressRunner;

// Where updates come from and how they are trusted. The build gives the
// hosts and the key (none by default: no update server); tests give their
// own.
struct MQUpdaterSettings {
    // "host" or "host:port", always reached over HTTPS.
    std::string updateHost;
    // Serves the archive under the switch "UPDATER"; the update host when empty.
    std::string testUpdateHost;
    // The maker's Ed25519 public key, 32 raw bytes.
    std::string publicKey;
    // PEM certificates trusted besides the system's authorities.
    std::vector<std::string> trustedCertificates;
    MCHttpDownloadLimits limits;
    // The whole version check.
    std::chrono::milliseconds checkTimeout{15000};
    // The archive tool; empty: MQZip beside the running program.
    std::string archiveTool;
    // The running program's version (MQMarrowquillApp::GetVersion).
    std::string runningVersion = "10.0.0";

    // What this build was configured with.
    static MQUpdaterSettings Built();
    bool IsConfigured() const { return !updateHost.empty() && publicKey.size() == 32; }
};

class MQAutoUpdater : public MQAbstractSingleton<MQAutoUpdater>, public MQIncrementalActionTaker {
public:
    struct Version {
        int32_t major = 0;
        int32_t minor = 0;
        int32_t patch = 0;
        bool operator==(const Version&) const = default;
    };

    // Codes of "There was an error updating Marrowquill. (%d)" besides an
    // HTTP status or a program's exit status.
    static constexpr int kIncomplete = -1;
    static constexpr int kBadSignature = -2;
    static constexpr int kNotNewer = -3;

    static constexpr const char* kLastCheckPreference = "last update check";
    static constexpr const char* kSwitchWord = "UPDATER";

    explicit MQAutoUpdater(MQUpdaterSettings settings = MQUpdaterSettings::Built());
    ~MQAutoUpdater() override;

    static Version ParseVersion(const std::string& text);
    // "a.b.c", as signatures name versions.
    static std::string VersionText(const Version& version);
    bool IsNewerVersion(const std::string& answer) const;
    const Version& GetRunningVersion() const { return mRunning; }
    const MQUpdaterSettings& GetSettings() const { return mSettings; }
    bool IsConfigured() const { return mSettings.IsConfigured(); }

    // The whole check, offer, download and installation on the calling (main)
    // thread, the event loop turning while the server is asked; true when
    // the offer was shown. False at once while another check is under way.
    bool CheckForUpdate(const MQString& offer, const MQString& firstButton, const MQString& secondButton,
                        bool forced);
    // The automatic check: the question goes out on a thread of its own and
    // the offer follows on the main queue, so the caller never waits.
    void CheckForUpdateInBackground(const MQString& offer, const MQString& firstButton,
                                    const MQString& secondButton);
    // Until the background question has been answered and its offer queued.
    void WaitForBackgroundCheck();

    // The newest version the update server names, when it answers a 200
    // holding one.
    std::optional<std::string> FetchNewestVersion() const;
    // A check, its offer or its download is under way.
    bool IsBusy() const { return mBusy; }
    // Steps 4 on of the check, for an answer already fetched; false while
    // another check is under way.
    bool OfferUpdate(const std::string& answer, const MQString& offer, const MQString& firstButton,
                     const MQString& secondButton, bool forced);

    // The signature and then the archive, into a new private file; true
    // when both came whole. A failure is told and leaves no archive.
    bool DownloadUpdate(const std::filesystem::path& archive, const std::string& version);

    bool DoStep(int* byteCount);
    int GetStepCount();

    // Whether a live document has changes not yet saved.
    virtual bool HasUnsavedDocuments() const;

    // Platform parts.
    virtual void CleanUp() {}
    // Empty when the platform has none.
    virtual std::filesystem::path GetDownloadFolder() { return {}; }
    // Only ever given an archive that arrived whole; verifies it first.
    virtual void InstallUpdate(const std::filesystem::path& /*archive*/) {}
    virtual std::string GetServerFolder() { return "MarrowquillUpdate.cmq"; }

    // 0 for the downloaded archive signed by the maker for a newer version,
    // else kBadSignature or kNotNewer.
    int VerifyDownload() const;
    // "There was an error updating Marrowquill. (%d)".
    static void ShowUpdateError(int code);

    // The message a signature covers.
    static std::string SignedMessage(const std::string& version, const std::array<unsigned char, 32>& digest);

    // Progress steps counted by the last download, and how its archive
    // came, for measurements.
    int GetProgressSteps() const { return mProgressSteps; }
    const MCHttpDownloadResult& GetLastDownload() const { return mLastDownload; }

protected:
    // The incremental action's operations.
    bool TakeStep(int* progress) override { return DoStep(progress); }
    int GetTotalSteps() override { return GetStepCount(); }
    void OnStopped() override {}

private:
    struct Download;
    struct BackgroundCheck;

    bool Offer(const std::string& answer, const MQString& offer, const MQString& firstButton,
               const MQString& secondButton, bool forced);
    MCHttpRequestOptions RequestOptions(std::chrono::milliseconds timeout) const;
    std::string DownloadHost() const;
    void RunArchiveDownload(Download& download, const std::string& host, const std::string& path);

    MQUpdaterSettings mSettings;
    Version mRunning;
    std::string mCheckPath;

    // The download in progress, or the last one, with what it verified.
    std::unique_ptr<Download> mDownload;
    MQProgressRunner* mRunner = nullptr;
    int mProgressShift = 0;
    int mProgressSteps = 0;
    bool mSizeShown = false;
    MCHttpDownloadResult mLastDownload;

    bool mBusy = false;
    std::shared_ptr<BackgroundCheck> mBackground;
    std::thread mCheckThread;
};

// The Help menu's check: clean-up, then a forced check; tells the user when
// there is nothing newer or no update server.
void CheckForUpdatesNow();
