// Comparing two versions of a project: both are downloaded at once, each
// read into a scratch script as it arrives, and once both are in, the
// script comparison opens as a new untitled window. The object deletes
// itself when it is done, also when a download failed.
#pragma once

#include "Common/Cloud/MQCorvelVersion.h"
#include "Common/Cloud/MQCorvelVersionCommands.h"

#include <functional>
#include <memory>
#include <string>

class MQXMLDocument;

class MQCorvelCompareVersions {
public:
    using Completion = std::function<void(MQCorvelCompareVersions*)>;

    // Starts both downloads and returns; the comparison shows up later.
    static void Run(const std::string& fileName, const MQCorvelVersion& first, const MQCorvelVersion& second);

    MQCorvelCompareVersions(std::string fileName, MQCorvelVersion first, MQCorvelVersion second,
                            Completion completion);
    MQCorvelCompareVersions(const MQCorvelCompareVersions&) = delete;
    MQCorvelCompareVersions& operator=(const MQCorvelCompareVersions&) = delete;
    virtual ~MQCorvelCompareVersions();

    void StartDownloads();
    // Each keeps the version read; false for text that is no native script,
    // which counts as a failed download.
    bool OnFirstVersionDownloaded(const std::string& text);
    bool OnSecondVersionDownloaded(const std::string& text);
    // A download ended without a version.
    void OnDownloadFailed();

    // "Pilot.mqx version comparison".
    std::string GetTitle() const;
    // The native reader's object for a script's text; null for anything else.
    static std::unique_ptr<MQXMLDocument> ParseXMLText(const std::string& text);

protected:
    // Runs once both versions are in; the completion follows.
    virtual void ShowComparison();

private:
    bool Arrived(std::unique_ptr<MQXMLDocument>& slot, const std::string& text);
    // Once both downloads have ended: the comparison when both came, then
    // the completion either way.
    void DownloadEnded();

    std::string mFileName;
    MQCorvelVersion mFirstVersion;
    MQCorvelVersion mSecondVersion;
    std::unique_ptr<MQXMLDocument> mFirst;
    std::unique_ptr<MQXMLDocument> mSecond;
    int mEnded = 0;
    Completion mCompletion;
};

void DeleteCompareVersions(MQCorvelCompareVersions* comparison);

// One version's download for a comparison.
class MQCorvelCompareVersionDownload : public MQCorvelDownloadVersionCommand {
public:
    using Arrival = std::function<bool(const std::string& text)>;
    using Failure = std::function<void()>;

    MQCorvelCompareVersionDownload(std::string fileName, MQCorvelVersion version, Arrival onDownloaded,
                                   Failure onFailed);

protected:
    std::string GetFailureStatus() const override;
    void OnFileDownloaded(const std::string& text) override;
    // Tells the comparison of every end without a version.
    void AfterReply() override;

private:
    Arrival mOnDownloaded;
    Failure mOnFailed;
    bool mDelivered = false;
};
