// The version history window's logic: one window for the application,
// shown for one project at a time, listing its versions newest first and
// offering to open one read-only, make one current, edit one's draft name
// and comment, or compare two. The platform half shows the table.
#pragma once

#include "Common/Cloud/MQCorvelVersion.h"
#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQObserver.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace MQCorvel {

inline constexpr const char* kVersionHistoryTitle = "Version History";

// "Set as current draft from version #4." and the version's comment after
// a blank when it has one.
std::string SetAsCurrentComment(const MQCorvelVersion& version);

// A table row: the cell of each column identifier ("Version", "Draft",
// "Comment", "Saved").
using CorvelTableRow = std::map<std::string, std::string>;
std::vector<CorvelTableRow> VersionRows(const MQCorvelVersionList& versions);

} // namespace MQCorvel

class MQCorvelVersionHistoryDialog : private MQObserver {
public:
    // Registers for the cloud notifications.
    MQCorvelVersionHistoryDialog();
    ~MQCorvelVersionHistoryDialog() override;

    // The platform half sets the project and brings the window front.
    virtual void Show(const std::string& project) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void CompareVersions(std::uint32_t firstRow, std::uint32_t secondRow);
    // Fills the table and keeps the list.
    virtual void SetVersions(const MQCorvelVersionList& versions) = 0;
    virtual std::int32_t GetSelectedCount() const = 0;
    virtual void EnableViewReadOnly(bool on) = 0;
    virtual void EnableVersionList(bool on) = 0;
    virtual void EnableMakeCurrent(bool on) = 0;
    virtual void EnableEditComment(bool on) = 0;
    virtual void EnableCompare(bool on) = 0;

    // Retitles, empties the list and asks for the project's versions.
    void SetProject(const std::string& project);
    void UpdateControls();
    void ClearVersions() { SetVersions({}); }
    // A row outside the list does nothing.
    void ViewReadOnly(std::int32_t row);
    // Refused while the project is open; otherwise the set-as-current sheet.
    void SetVersionAsCurrent(std::int32_t row);
    void AskSetAsCurrent(std::int32_t row);
    void EditComment(std::int32_t row);

    const std::string& GetProject() const { return mProject; }
    const MQCorvelVersionList& GetVersions() const { return mVersions; }

protected:
    // For the platform half's SetVersions.
    void KeepVersions(const MQCorvelVersionList& versions);

private:
    void Notify(const MQNotification& notification) override;
    const MQCorvelVersion* VersionAt(std::int32_t row) const;

    std::string mProject;
    MQCorvelVersionList mVersions;
};

class MQCorvelVersionHistoryDialogFactory : public MQAbstractSingleton<MQCorvelVersionHistoryDialogFactory> {
public:
    ~MQCorvelVersionHistoryDialogFactory() override;
    // Made on the first call and kept.
    MQCorvelVersionHistoryDialog* GetDialog();
    // Whether the window has been made.
    bool HasDialog() const { return mDialog != nullptr; }

protected:
    virtual std::unique_ptr<MQCorvelVersionHistoryDialog> NewDialog() = 0;

private:
    std::unique_ptr<MQCorvelVersionHistoryDialog> mDialog;
};
