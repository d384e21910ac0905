// The desktop platform document.
#include "Desktop/Framework/MCDocument.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCApp.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Framework/MCPaper.h"
#include "Desktop/Framework/MCPrintFactory.h"
#include "Desktop/Framework/MCPrintInfo.h"
#include "Desktop/Framework/MCPrintSpec.h"
#include "Desktop/Framework/MCWindow.h"

#include <QFile>
#include <QScopedValueRollback>
#include <QUrl>

#include <filesystem>

namespace {

std::unique_ptr<MCPrintInfo> NewDocumentPrintInfo()
{
    auto info = std::make_unique<MCPrintInfo>();
    info->SetPaper(MCPrintFactory::CreateDocumentPaper());
    return info;
}

} // namespace

MCDocument::MCDocument() : mPrintInfo(NewDocumentPrintInfo()), mReplaceable(true) {}

MCDocument::MCDocument(MCNSDocument* document) : mNSDocument(document), mPrintInfo(NewDocumentPrintInfo())
{
    // There may be no application object, and then the document is not replaceable.
    MCApp* app = MCApp::Instance();
    mReplaceable = app && app->IsStartingUp();
}

bool MCDocument::GivesWayToOpenedFile()
{
    // The core document is tested for null before it is asked whether it was modified. A single
    // edit or a file is enough to keep the document open.
    return mReplaceable && GetDocument() != nullptr && !GetDocument()->IsModified() && !HasFile();
}

MCDocument::~MCDocument() = default;

MQPrintSpec MCDocument::GetPrintSpec() { return MQPrintSpec(std::make_shared<MCPrintSpec>(*mPrintInfo)); }

void MCDocument::SetMCWindow(std::unique_ptr<MCWindow> window)
{
    mWindow = std::move(window);
    if (mWindow) {
        // Whatever SetWindowState or TakeWindowPlaceOf left here is applied once and then reset,
        // so a window set later does not inherit an old placement.
        mWindow->SetWindowState(mStateForWindow);
        mStateForWindow = MQWindowState();
    }
}

void MCDocument::Redraw()
{
    // A redraw needs a window, while the title and state methods accept a document that has none
    // yet.
    MQ_ASSERT(mWindow != nullptr);
    mWindow->Redraw();
}

void MCDocument::SetModified(bool modified)
{
    // The edited state is held by the document object alone, so without one the call has no effect
    // and IsModified answers false.
    if (mNSDocument)
        mNSDocument->updateChangeCount(modified ? MCNSDocument::kChangeDone : MCNSDocument::kChangeCleared);
}

bool MCDocument::IsModified() { return mNSDocument && mNSDocument->isDocumentEdited(); }

MQString MCDocument::GetTitle() { return mWindow ? mWindow->GetTitle() : MQString(); }

void MCDocument::SetTitle(const MQString& title)
{
    if (mWindow)
        mWindow->SetTitle(title);
}

bool MCDocument::Save() { return mNSDocument == nullptr || mNSDocument->saveDocument(); }

void MCDocument::SaveThroughCommand()
{
    // The flag returns to its former value when this scope ends, also when the save throws, so a
    // failed autosave cannot leave later saves marked as autosaves.
    const QScopedValueRollback autosaving(mAutosaving, true);
    MQPlatformDocument::SaveThroughCommand();
}

MQWindow* MCDocument::GetWindow() { return mWindow.get(); }

MQWindowState MCDocument::GetWindowState()
{
    return mWindow ? mWindow->GetWindowState() : MQWindowState(MQRect(), MQWindowState::kNormal, false);
}

void MCDocument::SetWindowState(const MQWindowState& state)
{
    if (mWindow)
        mWindow->SetWindowState(state);
    else
        mStateForWindow = state;
}

void MCDocument::TakeWindowPlaceOf(const MQWindowState& state)
{
    // A valid kept state came from the file or an earlier call and wins over the replaced
    // window's. Once the window exists this does nothing, so it must be called before SetMCWindow.
    if (mWindow == nullptr && !mStateForWindow.IsValid())
        mStateForWindow = state;
}

void MCDocument::SaveToFile(const MQFileSpec& file)
{
    if (!mNSDocument)
        return;
    // The path is tidied by its text alone, without touching the disk: /a/b/../c becomes /a/c.
    const std::filesystem::path native = std::filesystem::path(file.GetNativePath()).lexically_normal();
    const QUrl url = QUrl::fromLocalFile(MCPathFromNative(native.native()));
    QString error;
    if (!mNSDocument->saveToURL(url, MQDocumentTypes::kMQX, MCNSDocument::kSaveAsOperation, &error))
        throw MQFileException(StdString(error));
}

bool MCDocument::HasFile() { return mNSDocument && !mNSDocument->fileURL().path().isEmpty(); }

MQFileSpec MCDocument::GetFileSpec()
{
    if (!mNSDocument || mNSDocument->fileURL().isEmpty())
        return MQFileSpec();
    return MQFileSpec(mNSDocument->fileURL().toString(QUrl::FullyEncoded).toStdString());
}

void MCDocument::Close() { CloseDocument(); }

void MCDocument::SaveAs()
{
    if (mNSDocument)
        mNSDocument->saveDocumentAs();
}

void MCDocument::ShowWindow()
{
    if (mWindow)
        mWindow->Show();
}

void MCDocument::CloseDocument()
{
    // The document object owns this one, so closing it may destroy this object too; nothing here
    // may use members after the call.
    if (mNSDocument)
        mNSDocument->close();
}

int MCDocument::SaveNonNative(const MQFileSpec& target)
{
    try {
        WriteToFileSafely(target);
        return 0;
    } catch (const MQFileException& failure) {
        // 0 means success to the caller, so an exception that carries no code is reported as -36
        // instead.
        return failure.GetCode() != 0 ? failure.GetCode() : -36;
    }
}

MQString MCDocument::GetDisplayName()
{
    return mNSDocument ? MQString(StdString(mNSDocument->displayName())) : MQString();
}
