// The scene and cast report dialogs on the desktop: a sort pop-up each,
// and the cast report's four column boxes.
#pragma once

#include "Desktop/Reports/MCReportDialogs.h"

#include "Common/Reports/MQSortedReportDialogs.h"

#include <array>
#include <cstdint>
#include <memory>

// Declares the controls of the scene and cast report dialogs and ties them to the common report
// code. Each controller owns its widgets through Qt's parent relation and a dialog object through
// mLogic. The scene report needs only the sort pop-up, so it uses the sort template as it is; the
// cast report derives from that template to carry four column options to check boxes.
class QCheckBox;
class QComboBox;

class MCSceneReportDialogController : public MCReportDialogController {
public:
    MCSceneReportDialogController(std::int32_t command, MQSPDocument* document, QWidget* parent = nullptr);
    ~MCSceneReportDialogController() override;
    QComboBox* sortBy() const { return mSortBy; }

private:
    QComboBox* mSortBy;
    std::unique_ptr<MCReportDialogWithSortCombo<MQSceneReportDialog, MCSceneReportDialogController>> mLogic;
};

// The dialog class below takes this type as a template argument and so needs its name first.
class MCCastReportDialogController;

// Sorting is left to the base template; only the column options are added.
class MCCastReportDialog : public MCReportDialogWithSortCombo<MQCastReportDialog, MCCastReportDialogController> {
public:
    using MCReportDialogWithSortCombo::MCReportDialogWithSortCombo;
    void SetSpeakingScenes(bool on) override;
    void SetNonSpeakingScenes(bool on) override;
    void SetTotalSceneAppearances(bool on) override;
    void SetTotalDialogues(bool on) override;
    bool GetSpeakingScenes() const override;
    bool GetNonSpeakingScenes() const override;
    bool GetTotalSceneAppearances() const override;
    bool GetTotalDialogues() const override;
};

class MCCastReportDialogController : public MCReportDialogController {
public:
    MCCastReportDialogController(std::int32_t command, MQSPDocument* document, QWidget* parent = nullptr);
    ~MCCastReportDialogController() override;
    QComboBox* sortBy() const { return mSortBy; }
    // The index is the box's place in the constructor's list of titles.
    QCheckBox* numberOfSpeakingScenes() const { return mColumns[0]; }
    QCheckBox* numberOfNonSpeakingScenes() const { return mColumns[1]; }
    QCheckBox* totalSceneAppearances() const { return mColumns[2]; }
    QCheckBox* totalDialogues() const { return mColumns[3]; }

private:
    // Null until the constructor body fills them, so the named accessors are of use only after
    // that.
    std::array<QCheckBox*, 4> mColumns{};
    QComboBox* mSortBy;
    // Refers back to this controller and is destroyed along with it.
    std::unique_ptr<MCCastReportDialog> mLogic;
};
