// Adding an open document as a new cloud project: the menu commands, the
// add-project sheet's core and the add request. The sheet checks the title
// and the names already taken before anything is sent; the request then
// moves the document into the local project folder under its project name.
#pragma once

#include "Common/Cloud/MQCorvelSendCommand.h"
#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandImp.h"

#include <memory>
#include <string>
#include <string_view>

class MQDocClosePreventer;
class MQTelaDocument;

namespace MQCorvelCommandIDs {
inline constexpr MQCommandID kAddProject = 6003;
inline constexpr MQCommandID kVersionHistory = 6001;
} // namespace MQCorvelCommandIDs

namespace MQCorvel {

inline constexpr const char* kAddingProject = "Adding project";
inline constexpr const char* kProjectAdded = "Project added successfully";
inline constexpr const char* kErrorAddingProject = "Error adding project";
inline constexpr const char* kCouldNotMoveProject = "Could not save the project locally";
inline constexpr const char* kInvalidProjectTitle = "Invalid Project Title";
inline constexpr const char* kFileAlreadyExists = "File already exists";
inline constexpr const char* kFileAlreadyExistsText =
    "Save the file with a different name in order to add it to Marrowquill Connect.";
// A title must hold none of these; they would make it no single file name.
inline constexpr std::string_view kTitleForbidden = "*:.\"<?>\\|/";

// The title's file name on the service and in the project folder.
std::string ProjectFileNameForTitle(std::string_view title);
// "Invalid Project Title"'s explanation: the forbidden characters in order,
// each after a blank.
std::string InvalidTitleText();
// Whether a project of that file name is listed or has a copy here.
bool IsProjectNameTaken(std::string_view fileName);

} // namespace MQCorvel

// Add the document as a project (signed in).
class MQCorvelAddCommand : public MQCommandImp {
public:
    explicit MQCorvelAddCommand(MQTelaDocument* document) : mDocument(document) {}

    bool Execute() override;
    // Off for a project copy and while any cloud request is pending.
    bool Update(const MQCommandUIObject& item) override;

protected:
    MQTelaDocument* mDocument;
};

// The same item while signed out: the sign-in dialog first, then the sheet
// only when it signed the user in.
class MQCorvelSignInToAddCommand : public MQCorvelAddCommand {
public:
    using MQCorvelAddCommand::MQCorvelAddCommand;
    bool Execute() override;
};

// Uploads the document as a new project. The document may not close until
// the reply has been handled.
class CorvelAddDocumentSend : public MQCorvelSendCommand {
public:
    CorvelAddDocumentSend(MQTelaDocument* document, std::string fileName, std::string draftName,
                          std::string versionComment);
    ~CorvelAddDocumentSend() override;

protected:
    MQCorvelData BuildRequest() override;
    void HandleReply() override;
    void AfterReply() override;
    virtual void ShowAddedAlert();
    virtual void ShowFileExistsAlert();
    virtual void ReopenAddSheet();

private:
    MQTelaDocument* mDocument;
    std::string mFileName;
    std::string mDraftName;
    std::string mVersionComment;
    std::shared_ptr<MQDocClosePreventer> mCloseGuard;
};

// The add-project sheet's logic; the platform half shows the fields.
class MQCorvelAddDialog {
public:
    explicit MQCorvelAddDialog(MQTelaDocument* document) : mDocument(document) {}
    MQCorvelAddDialog(const MQCorvelAddDialog&) = delete;
    MQCorvelAddDialog& operator=(const MQCorvelAddDialog&) = delete;
    virtual ~MQCorvelAddDialog();

    virtual void Show() = 0;
    virtual void SetProjectTitle(const std::string& title) = 0;
    virtual std::string GetProjectTitle() const = 0;
    virtual std::string GetDraftName() const = 0;
    virtual std::string GetComment() const = 0;
    virtual void FocusProjectTitle() = 0;

    // Proposes the document's name without its extension.
    void Init();
    // Checks the title and the name, then sends; true when the sheet may
    // close. A refusal keeps the sheet with everything typed.
    bool Add();
    bool IsTitleInvalid() const;

    MQTelaDocument* GetDocument() const { return mDocument; }

private:
    MQTelaDocument* mDocument;
};

class MQCorvelAddDialogFactory : public MQAbstractSingleton<MQCorvelAddDialogFactory> {
public:
    ~MQCorvelAddDialogFactory() override;
    // Both show the sheet on the document's window and return at once.
    virtual void ShowAddDialog(MQTelaDocument* document) = 0;
    virtual void ShowAddDialogFilled(MQTelaDocument* document, const std::string& draftName,
                                     const std::string& comment) = 0;
};
