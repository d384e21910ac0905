/*
 * Decides whether a project opens from its local copy or is fetched again from the server. A
 * project is built from a file name or from a tab-separated list line, and its server version is
 * compared with the version and modified flag in the local prefs record. An up-to-date record
 * opens the local copy, an older one leads to a download, and the user is asked first if local
 * changes would be lost. Downloads report back through callbacks that open the file. Documents
 * already open go through the same comparison, but are closed before their download starts.
 */
#include "Common/Cloud/CorvelProjectInfo.h"

#include "Common/Cloud/MQCorvelCommands.h"
#include "Common/Cloud/MQCorvelLocalCopy.h"
#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSaveCommand.h"
#include "Common/Foundation/MQDateTimeUtils.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Framework/CorvelProjectPrefs.h"
#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "TelaText/Common/MQTelaDocument.h"

#include <charconv>
#include <vector>

std::string CorvelDisplayDate(std::string_view utcText)
{
    // The year is compared as text, so "1969" and an empty date both give an empty result.
    return utcText.substr(0, 4) < "1970" ? std::string() : FormatDateTimeText(utcText, true);
}

CorvelProjectInfo::CorvelProjectInfo(std::string fileName) : mFileName(std::move(fileName))
{
    // Only the local file is consulted here, so the date is that of the copy on disk and stays
    // unset without one.
    const MQFileSpec file = GetFile();
    if (!file.IsEmpty() && file.Exists())
        SetSaveDate(MQFile(file).GetModificationDateText());
}

MQFileSpec CorvelProjectInfo::GetFile() const
{
    return mFileName.empty() ? MQFileSpec() : MQCorvel::CorvelCopySpec(mFileName);
}

// Reads id, file name, server version, save date and draft name in that order. A short line fills
// what it has and leaves the rest at their defaults. Empty fields are dropped, so a run of tabs
// counts as one separator.
CorvelProjectInfo CorvelProjectInfo::FromListLine(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find('\t', start);
        if (end == std::string_view::npos)
            end = line.size();
        if (end > start)
            tokens.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    CorvelProjectInfo info;
    if (tokens.empty())
        return info;
    info.mFileID = tokens[0];
    if (tokens.size() < 2)
        return info;
    info.mFileName = tokens[1];
    if (tokens.size() < 3)
        return info;
    std::int32_t version = 0;
    const std::string_view text = tokens[2];
    // The whole token has to be a number that fits: "7" is taken, while "7a" or an overflowing
    // value ends the reading, so the date and draft name stay unset too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    if (error != std::errc() || end != text.data() + text.size())
        return info;
    info.mServerVersion = version;
    if (tokens.size() > 3)
        info.SetSaveDate(tokens[3]);
    if (tokens.size() > 4)
        info.mDraftName = tokens[4];
    return info;
}

namespace MQCorvel {

MQTelaDocument* OpenProjectFile(const MQFileSpec& file)
{
    MQApp* app = MQApp::Instance();
    if (file.IsEmpty() || !app || !app->OpenDocument(file))
        return nullptr;
    // Opening gives no document back, so it is found again by its file among the open ones.
    for (MQDocument* document : MQDocument::GetOpenDocuments())
        if (auto* script = dynamic_cast<MQTelaDocument*>(document); script && script->GetFileSpec() == file)
            return script;
    return nullptr;
}

// Cancel stands for the server's copy here; any other answer keeps the local one.
bool AskKeepServer()
{
    return ShowAlert(MQString(kProjectsDiffer), MQString(), kMQButtonsOKCancel,
                     MQDialogType::GetConstant(MQDialogType::kWarningStyle), nullptr, MQString(kKeepLocal),
                     MQString(kKeepServer)) == kMQAnswerCancel;
}

} // namespace MQCorvel

namespace {

void OpenLocalCopy(const CorvelProjectInfo& project, bool uploadWhenModified)
{
    MQTelaDocument* document = MQCorvel::OpenProjectFile(project.GetFile());
    if (!document)
        return;
    MQCorvelMgr::SetDocumentTitle(*document, project.GetDraftName());
    // The modified flag comes from the prefs record, so changes left from an earlier session are
    // sent as well.
    if (uploadWhenModified && CorvelProjectPrefs(MQString(project.GetFileName())).IsModified())
        MQCorvelSendSaveCommand::Start(document, "", "");
}

} // namespace

void CorvelProjectInfo::Open() const
{
    const MQFileSpec file = GetFile();
    // Signed out, or with no server version known, there is nothing to compare, so the local copy
    // opens and nothing is sent.
    if (!MQCorvelMgr::GetInstance().IsSignedIn() || mServerVersion == kNoServerVersion) {
        OpenLocalCopy(*this, false);
        return;
    }
    if (file.IsEmpty() || !file.Exists()) {
        Download();
        return;
    }
    const CorvelProjectPrefs record{MQString(mFileName)};
    // With server version 6, a record at 6 or above opens locally. A record at 5 is downloaded if
    // unmodified; otherwise the question decides, and it is asked only then.
    if (record.GetVersion() >= static_cast<std::uint32_t>(mServerVersion))
        OpenLocalCopy(*this, true);
    else if (!record.IsModified() || MQCorvel::AskKeepServer())
        Download();
    else
        OpenLocalCopy(*this, true);
}

void CorvelProjectInfo::Download() const
{
    // The callbacks hold their own copies of these values, so they do not depend on this object
    // still existing when the download ends.
    const MQFileSpec file = GetFile();
    const std::string draftName = mDraftName;
    MQCorvelDownloadFileCommand::Start(
        mFileID, mFileName,
        [file, draftName](const std::string&, const std::string&) {
            // The command has written the copy and its record by now.
            if (MQTelaDocument* document = MQCorvel::OpenProjectFile(file))
                MQCorvelMgr::SetDocumentTitle(*document, draftName);
        },
        [file] {
            // After a failure an existing copy still opens, with a notice that the connection was
            // lost; without one, only the alert is left.
            if (!file.IsEmpty() && file.Exists()) {
                MQCorvel::OpenProjectFile(file);
                MQCorvelMgr::ShowConnectionLost();
            } else {
                ShowAlert(MQString(MQCorvel::kConnectionLost), MQString(MQCorvel::kCannotOpenProject), kMQButtonsOK,
                          MQDialogType::GetConstant(MQDialogType::kInformationalStyle), nullptr, MQString(),
                          MQString());
            }
        });
}

void CheckOpenCorvelProjects()
{
    // Works on a copy of the list, because closing a document inside the loop may change the list
    // of open ones.
    const std::vector<MQDocument*> documents = MQDocument::GetOpenDocuments();
    for (MQDocument* entry : documents) {
        auto* document = dynamic_cast<MQTelaDocument*>(entry);
        if (!document || !document->IsCorvelProjectCopy())
            continue;
        const std::string name = document->GetFileSpec().GetName();
        const CorvelProjectInfo project = MQCorvelMgr::GetInstance().GetProject(name);
        if (project.GetServerVersion() == CorvelProjectInfo::kNoServerVersion)
            continue;
        const CorvelProjectPrefs record{MQString(name)};
        if (record.GetVersion() >= static_cast<std::uint32_t>(project.GetServerVersion()))
            continue;
        // Counts edits noted in the record as well as those still unsaved in the window.
        if (record.IsModified() || document->IsModified()) {
            if (MQCorvel::AskKeepServer()) {
                // Closed before the download, whose callback opens the file again with the new
                // contents.
                document->Close();
                project.Download();
            } else {
                MQCorvelSaveCommand(document).Execute();
            }
            continue;
        }
        ShowAlert(MQString(MQCorvel::kUpdateAvailable), MQString(), kMQButtonsOK,
                  MQDialogType::GetConstant(MQDialogType::kWarningStyle), nullptr, MQString(), MQString());
        document->Close();
        project.Download();
    }
}
