// The scene and cast report dialogs' logic: a sort pop-up of the string
// list's choices over the report's stored choice, and the cast report's
// four columns.
#pragma once

#include "Common/Reports/MQReportDialogs.h"

#include <cstdint>
#include <memory>
#include <string>

class MQSceneReportDialog : public MQReportDialog, public MQReportDialogHasSortCombo {
public:
    // The four sorts, "Marrowquill" entries in the pop-up's order.
    static constexpr std::int32_t kFirstSortEntry = 102;
    static constexpr std::int32_t kLastSortEntry = 105;

    MQSceneReportDialog(std::int32_t command, MQSPDocument* document);
    ~MQSceneReportDialog() override;
    MQReportPrefs& GetOptions() override { return *mOptions; }
    MQSceneReportPrefs& GetSceneOptions() { return *mOptions; }

protected:
    void ShowOptions() override;
    void ApplyOptions() override;

private:
    std::shared_ptr<MQSceneReportPrefs> mOptions;
};

class MQCastReportDialog : public MQReportDialog, public MQReportDialogHasSortCombo {
public:
    // The six sorts, "Marrowquill" entries in the pop-up's order.
    static constexpr std::int32_t kFirstSortEntry = 115;
    static constexpr std::int32_t kLastSortEntry = 120;

    MQCastReportDialog(std::int32_t command, MQSPDocument* document);
    ~MQCastReportDialog() override;
    MQReportPrefs& GetOptions() override { return *mOptions; }
    MQCastReportPrefs& GetCastOptions() { return *mOptions; }

    // The column boxes.
    virtual void SetSpeakingScenes(bool on) = 0;
    virtual void SetNonSpeakingScenes(bool on) = 0;
    virtual void SetTotalSceneAppearances(bool on) = 0;
    virtual void SetTotalDialogues(bool on) = 0;
    virtual bool GetSpeakingScenes() const = 0;
    virtual bool GetNonSpeakingScenes() const = 0;
    virtual bool GetTotalSceneAppearances() const = 0;
    virtual bool GetTotalDialogues() const = 0;

protected:
    void ShowOptions() override;
    void ApplyOptions() override;

private:
    std::shared_ptr<MQCastReportPrefs> mOptions;
};
