// The project window's logic: the user's projects with their last save and
// draft, the last request's name or result, and Open, Delete and View
// History. One window for the application, made once by its factory; the
// platform half shows the table.
#pragma once

#include "Common/Cloud/CorvelProjectInfo.h"
#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQObserver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQMessage;

namespace MQCorvel {

inline constexpr const char* kSignedInTitle = "Marrowquill Connect (Signed In)";
inline constexpr const char* kSignedOutTitle = "Marrowquill Connect (Signed Out)";

// The table's cell for a column identifier ("Projects", "Last Saved",
// "Draft"); empty for any other.
std::string ProjectColumnValue(const std::string& identifier, const CorvelProjectInfo& project);

} // namespace MQCorvel

class MQCorvelDialog : private MQObserver {
public:
    MQCorvelDialog() = default;
    ~MQCorvelDialog() override;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual void MakeKey() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetInfoText(const std::string& text) = 0;
    virtual void EnableOpen(bool on) = 0;
    virtual void EnableDelete(bool on) = 0;
    virtual void EnableViewHistory(bool on) = 0;
    virtual void EnableProjectList(bool on) = 0;
    virtual void SetProjects(const std::vector<CorvelProjectInfo>& projects) = 0;
    virtual std::string GetSelectedProjectName() const = 0;
    // -1 with none.
    virtual std::int32_t GetSelectedRow() const = 0;

    void RegisterObservers();
    void UnregisterObservers();
    // Signed out, the list of the local copies; then the controls.
    void Refresh();
    void UpdateControls();
    void OnCommandSent(const std::string& name);
    void OnCommandComplete(const MQMessage& message);
    void ClearProjects() { SetProjects({}); }
    void Open();
    void DeleteSelected();
    void ViewHistory();

private:
    void Notify(const MQNotification& notification) override;
};

class MQCorvelDialogFactory : public MQAbstractSingleton<MQCorvelDialogFactory> {
public:
    ~MQCorvelDialogFactory() override;

    // Makes the window, registers it and refreshes it; once.
    void CreateDialog();
    void DestroyDialog();
    bool IsDialogVisible() const { return mDialog && mDialog->IsVisible(); }
    // Null until CreateDialog.
    MQCorvelDialog* GetDialog() const { return mDialog.get(); }

protected:
    virtual std::unique_ptr<MQCorvelDialog> NewDialog() = 0;

private:
    std::unique_ptr<MQCorvelDialog> mDialog;
};
