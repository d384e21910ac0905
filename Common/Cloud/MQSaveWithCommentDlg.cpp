/*
 * Turns Save on the comment sheet into a cloud request: the sheet reads its two texts and passes
 * them to its delegate, and the delegate's type decides which command runs.
 */
#include "Common/Cloud/MQSaveWithCommentDlg.h"

#include "Common/Cloud/MQCorvelSaveCommand.h"
#include "Common/Cloud/MQCorvelVersionCommands.h"

MQSaveWithCommentDlgDelegate::~MQSaveWithCommentDlgDelegate() = default;

void MQNormalSaveCommandWithCommentDlgDelgate::OnSave(const std::string& comment, const std::string& draftName)
{
    MQCorvelSaveCommand(mDocument, comment, draftName).Execute();
}

void MQRollbackWithCommentDlgDelgate::OnSave(const std::string& comment, const std::string& draftName)
{
    // The draft name goes first here but second in OnSave; both are strings, so the compiler won't
    // notice a swap.
    MQCorvelSetAsCurrentCommand::Start(mProject, mVersion, draftName, comment);
}

void MQModifyCommentDlgDelegate::OnSave(const std::string& comment, const std::string& draftName)
{
    (new MQCorvelSetDraftNameAndCommentCommand(mProject, mVersion, draftName, comment))->Send();
}

MQSaveWithCommentDlg::~MQSaveWithCommentDlg() = default;

void MQSaveWithCommentDlg::OnSave()
{
    // Without a delegate, Save does nothing.
    if (MQSaveWithCommentDlgDelegate* delegate = GetDelegate())
        delegate->OnSave(GetComment(), GetDraftName());
}

MQCorvelSaveWithCommentDialogFactory::~MQCorvelSaveWithCommentDialogFactory() = default;
