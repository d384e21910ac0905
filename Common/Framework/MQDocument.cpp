// The document core: forwarding to the platform document with safe answers
// where there is none, the modified state, titles, the save-as and export
// dialogs, and revert.
#include "Common/Framework/MQDocument.h"

#include "Common/Foundation/MQClock.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFilePaths.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQCommonDialogFactory.h"
#include "Common/Framework/MQDocumentDelegate.h"
#include "Common/Framework/MQPlatformDocument.h"
#include "Common/Framework/MQSaveAsDialog.h"
#include "Common/Framework/StSavePrintingPrefs.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

namespace {

std::vector<MQDocument*>& OpenDocuments()
{
    static std::vector<MQDocument*> documents;
    return documents;
}

// Revert gives up the document's contents only for a file that is there
// and reads to its end.
void CheckReadable(const MQFileSpec& file)
{
    if (file.IsEmpty() || !file.Exists())
        throw MQPathNotFoundException(MQFilePaths::ResultCodeForErrno(ENOENT));
    std::error_code error;
    if (!std::filesystem::is_regular_file(file.GetNativePath(), error))
        throw MQFileException(MQFilePaths::ResultCodeForErrno(EISDIR));
    std::ifstream in(file.GetNativePath(), std::ios::binary);
    if (!in)
        throw MQFileException(MQFilePaths::ResultCodeForErrno(errno ? errno : EACCES));
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    }
    if (in.bad())
        throw MQFileException(MQFilePaths::ResultCodeForErrno(EIO));
}

} // namespace

MQDocument::MQDocument() = default;

MQDocument::~MQDocument()
{
    if (mRegistered) {
        auto& documents = OpenDocuments();
        if (auto it = std::find(documents.begin(), documents.end(), this); it != documents.end())
            documents.erase(it);
    }
}

const std::vector<MQDocument*>& MQDocument::GetOpenDocuments() { return OpenDocuments(); }

void MQDocument::AttachPlatformDocument(MQPlatformDocument* platform)
{
    mPlatform = platform;
    ClearFlags();
    if (!mRegistered) {
        OpenDocuments().push_back(this);
        mRegistered = true;
    }
}

void MQDocument::ClearFlags()
{
    mTemplateOut = false;
    mTemplateIn = false;
    mExtraValue = 0;
}

MQPlatformDocument& MQDocument::RequirePlatform()
{
    MQ_ASSERT(mPlatform != nullptr);
    return *mPlatform;
}

void MQDocument::Redraw()
{
    if (mPlatform)
        mPlatform->Redraw();
}

void MQDocument::WriteToFileSpec(const MQFileSpec& file) { RequirePlatform().WriteToFileSafely(file); }

bool MQDocument::RunSaveAsDialog(const std::vector<MQSaveAsFormat>& formats, const MQString& defaultName,
                                 const MQString& actionTitle, bool exportFlag)
{
    std::vector<MQString> names;
    std::vector<MQString> extensions;
    for (const MQSaveAsFormat& format : formats) {
        names.push_back(format.GetDisplayName());
        extensions.push_back(format.GetExtension());
    }
    MQCommonDialogFactory* factory = MQCommonDialogFactory::GetInstance();
    if (!factory)
        return false;
    // Another format is laid out with neutral printing options.
    MQPrintSpec spec = GetPrintSpec();
    StSavePrintingPrefs neutral(spec);
    // The dialog goes with the holder, also when running it throws.
    std::unique_ptr<MQSaveAsDialog> dialog =
        factory->MakeSaveAsDialog(*this, names, extensions, actionTitle, defaultName);
    return dialog && dialog->Run(exportFlag);
}

void MQDocument::Revert()
{
    const MQFileSpec file = GetFileSpec();
    CheckReadable(file);
    MQApp* app = MQApp::Instance();
    if (!app)
        throw MQException("There is no application to open the document again");
    RequirePlatform().Close();
    app->OpenDocument(file);
}

MQCommand MQDocument::CreateCommand(MQCommandID) { return MQCommand(); }

MQPrintSpec MQDocument::GetPrintSpec() { return mPlatform ? mPlatform->GetPrintSpec() : MQPrintSpec(); }

MQFileSpec MQDocument::GetFileSpec() { return mPlatform ? mPlatform->GetFileSpec() : MQFileSpec(); }

MQSaveAsFormat MQDocument::FindSaveAsFormat(const MQString& name)
{
    MQSaveAsFormat pdf = GetPDFWriter();
    if (!pdf.IsNull() && pdf.GetDisplayName().str() == name.str())
        return pdf;
    MQSaveAsFormat native = FindNativeFormat(name);
    if (!native.IsNull())
        return native;
    return FindExportFormat(name);
}

bool MQDocument::IsCorvelProjectCopy() { return mPlatform && mPlatform->IsCorvelProjectCopy(); }

bool MQDocument::IsAutosavedAsCopy() { return mPlatform && mPlatform->IsAutosavedAsCopy(); }

void MQDocument::NoteSaved() { mSavedAt = MQClock::CurrentSeconds(); }

std::optional<std::int64_t> MQDocument::GetSecondsSinceSave() const
{
    if (!mSavedAt)
        return std::nullopt;
    return MQClock::CurrentSeconds() - *mSavedAt;
}

bool MQDocument::CanClose() { return !mDelegate || mDelegate->CanClose(*this); }

MQSaveAsFormat MQDocument::FindExportFormat(const MQString& name)
{
    return FindFormatByDisplayName(GetExportFormats(), name);
}

MQSaveAsFormat MQDocument::FindNativeFormat(const MQString& name)
{
    return FindFormatByDisplayName(GetNativeFormats(), name);
}

MQString MQDocument::GetTitle() { return RequirePlatform().GetTitle(); }

void MQDocument::SetTitle(const MQString& title)
{
    RequirePlatform().SetTitle(title);
    if (mDelegate)
        mDelegate->TitleChanged(*this, title);
}

bool MQDocument::Save() { return RequirePlatform().Save(); }

void MQDocument::SaveThroughCommand() { RequirePlatform().SaveThroughCommand(); }

void MQDocument::SaveTo(const MQFileSpec& file) { RequirePlatform().SaveToFile(file); }

void MQDocument::MoveToFile(const MQFileSpec& file)
{
    const MQFileSpec old = GetFileSpec();
    SaveTo(file);
    if (!old.IsEmpty() && !(old == file) && old.Exists()) {
        std::error_code ignored;
        std::filesystem::remove(old.GetNativePath(), ignored);
    }
}

void MQDocument::Close() { RequirePlatform().Close(); }

bool MQDocument::HasFile() { return RequirePlatform().HasFile(); }

void MQDocument::ShowStatus(const MQString& text) { RequirePlatform().ShowStatus(text); }

void MQDocument::ClearStatus() { RequirePlatform().ClearStatus(); }

void MQDocument::FileLocationChanged() { RequirePlatform().FileLocationChanged(); }

void MQDocument::SetModified(bool modified)
{
    if (!modified)
        MarkSavedStep();
    else if (!IsRecording())
        ForgetSavedStep();
    if (!mPlatform)
        return;
    // Observers read the state again themselves, so a clearing is news too.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kActiveDocumentWasMarkedDirty);
    mPlatform->SetModified(modified);
}

void MQDocument::StepPerformed() { SetModified(!IsAtSavedStep()); }

bool MQDocument::IsModified()
{
    if (mDelegate && !mDelegate->HasControl(*this))
        return false;
    return mPlatform && mPlatform->IsModified();
}

MQWindow* MQDocument::GetWindow() { return mPlatform ? mPlatform->GetWindow() : nullptr; }

MQWindowState MQDocument::GetWindowState() { return mPlatform ? mPlatform->GetWindowState() : MQWindowState(); }

void MQDocument::SetWindowState(const MQWindowState& state)
{
    if (!mPlatform)
        return;
    if (mDelegate && !mDelegate->IsWindowStateAllowed(*this))
        return;
    mPlatform->SetWindowState(state);
}

MQString MQDocument::GetDocumentName()
{
    const MQFileSpec file = GetFileSpec();
    if (file.Exists())
        return file.GetName();
    return GetTitle();
}

MQString MQDocument::GetTitle(int form)
{
    const MQString title = GetTitle();
    return form == kTitleWithoutExtension ? RemoveExtension(title) : title;
}

MQString MQDocument::RemoveExtension(const MQString& title)
{
    const std::size_t period = title.str().rfind('.');
    return period == std::string::npos ? title : MQString(title.str().substr(0, period));
}

void MQDocument::SetSecurity(const MQDocumentSecurity& security)
{
    mSecurity.SetStreamID(security.GetStreamID());
    mSecurity.SetSecure(security.IsSecure());
}

bool MQDocument::RunSaveAs() { return RunSaveAsDialog(GetNativeFormats(), MQString(), MQString(), false); }

bool MQDocument::RunExportDialog()
{
    return RunSaveAsDialog(GetExportFormats(), GetTitle(kTitleWithoutExtension), "Export", true);
}
