// The sheet that asks for a comment and a draft name, for three tasks:
// saving a project as a new version, making an older version current, and
// editing a version's draft name and comment. The sheet only shows and
// returns the texts; its delegate names the task, titles the sheet and acts
// on Save. The sheet owns its delegates and goes with them when it closes.
#pragma once

#include "Common/Cloud/MQCorvelVersion.h"
#include "Common/Foundation/MQAbstractSingleton.h"

#include <memory>
#include <string>

class MQTelaDocument;

class MQSaveWithCommentDlgDelegate {
public:
    MQSaveWithCommentDlgDelegate() = default;
    MQSaveWithCommentDlgDelegate(const MQSaveWithCommentDlgDelegate&) = delete;
    MQSaveWithCommentDlgDelegate& operator=(const MQSaveWithCommentDlgDelegate&) = delete;
    virtual ~MQSaveWithCommentDlgDelegate();

    virtual void OnSave(const std::string& comment, const std::string& draftName) = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetDefaultButtonTitle() const = 0;
};

// Saves the document and sends it as a new version with the texts.
class MQNormalSaveCommandWithCommentDlgDelgate : public MQSaveWithCommentDlgDelegate {
public:
    explicit MQNormalSaveCommandWithCommentDlgDelgate(MQTelaDocument* document) : mDocument(document) {}
    void OnSave(const std::string& comment, const std::string& draftName) override;
    std::string GetTitle() const override { return "Save with Comment"; }
    std::string GetDefaultButtonTitle() const override { return "Save"; }
    MQTelaDocument* GetDocument() const { return mDocument; }

private:
    MQTelaDocument* mDocument;
};

// Makes the version the current draft.
class MQRollbackWithCommentDlgDelgate : public MQSaveWithCommentDlgDelegate {
public:
    MQRollbackWithCommentDlgDelgate(std::string project, MQCorvelVersion version)
        : mProject(std::move(project)), mVersion(std::move(version))
    {
    }
    void OnSave(const std::string& comment, const std::string& draftName) override;
    std::string GetTitle() const override { return "Set as Current Draft with Comment"; }
    std::string GetDefaultButtonTitle() const override { return "OK"; }

private:
    std::string mProject;
    MQCorvelVersion mVersion;
};

// Changes the version's draft name and comment.
class MQModifyCommentDlgDelegate : public MQSaveWithCommentDlgDelegate {
public:
    MQModifyCommentDlgDelegate(std::string project, MQCorvelVersion version)
        : mProject(std::move(project)), mVersion(std::move(version))
    {
    }
    void OnSave(const std::string& comment, const std::string& draftName) override;
    std::string GetTitle() const override { return "Edit Draft and Comment"; }
    std::string GetDefaultButtonTitle() const override { return "Save"; }

private:
    std::string mProject;
    MQCorvelVersion mVersion;
};

class MQSaveWithCommentDlg {
public:
    MQSaveWithCommentDlg() = default;
    MQSaveWithCommentDlg(const MQSaveWithCommentDlg&) = delete;
    MQSaveWithCommentDlg& operator=(const MQSaveWithCommentDlg&) = delete;
    virtual ~MQSaveWithCommentDlg();

    // Hands the texts, unchecked, to the delegate.
    virtual void OnSave();
    virtual void Show() = 0;
    virtual std::string GetComment() const = 0;
    virtual void SetComment(const std::string& comment) = 0;
    virtual std::string GetDraftName() const = 0;
    virtual void SetDraftName(const std::string& draftName) = 0;
    virtual MQSaveWithCommentDlgDelegate* GetDelegate() const = 0;
    virtual std::string GetTitle() const = 0;
};

// Each makes a sheet that is not yet shown; from then on the sheet belongs
// to its window, and the caller only fills and shows it.
class MQCorvelSaveWithCommentDialogFactory : public MQAbstractSingleton<MQCorvelSaveWithCommentDialogFactory> {
public:
    ~MQCorvelSaveWithCommentDialogFactory() override;
    virtual MQSaveWithCommentDlg* CreateSaveDialog(MQTelaDocument* document) = 0;
    virtual MQSaveWithCommentDlg* CreateSetAsCurrentDialog(const std::string& project,
                                                           const MQCorvelVersion& version) = 0;
    virtual MQSaveWithCommentDlg* CreateEditDialog(const std::string& project, const MQCorvelVersion& version) = 0;
};
