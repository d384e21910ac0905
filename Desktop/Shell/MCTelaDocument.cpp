// The program's platform documents.
#include "Desktop/Shell/MCTelaDocument.h"

#include "Common/Framework/MQUsageEventSender.h"
#include "Desktop/Shell/MCTextWindow.h"
#include "Desktop/Shell/MCTitlePageWindow.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Editor/MQSplitView.h"
#include "Common/Editor/MQTextDisplay.h"
#include "Common/Editor/MQView.h"
#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Desktop/Editor/MCDocumentWindow.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCScriptWindow.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "TelaText/Common/MQTelaDocument.h"

namespace {

// Ties the program's platform documents to their core documents and windows. Each document makes
// its core on construction and holds it; AttachWindow then asks the virtual NewDocumentWindow for
// the wrapper that suits the kind of document. Saving runs from WriteToFile through the virtual
// GetNativeData, where a script document first stores its split view state in the core. Script
// documents also own their title page window.
class ScriptDocumentWindow : public MCDocumentWindow {
public:
    ScriptDocumentWindow(QWidget* window, MCSPDocument& document) : MCDocumentWindow(window, &document), mScript(document)
    {
    }
    MQTextDisplay* GetTextDisplay() const override
    {
        // The path from window to pane is walked on every call, because panes can be replaced or
        // swapped. Null comes back if a link is missing, no pane is active or the pane shows
        // something other than text.
        const MCSPWindow* window = mScript.GetScriptWindow();
        const MQSplitView* split = window != nullptr ? window->GetSplitView() : nullptr;
        const MQView* pane = split != nullptr ? split->GetActivePane() : nullptr;
        return pane != nullptr ? dynamic_cast<MQTextDisplay*>(pane->GetDisplayPane()) : nullptr;
    }
    bool IsScriptWindow() const override { return true; }
    MQSplitView* GetSplitView() const override
    {
        const MCSPWindow* window = mScript.GetScriptWindow();
        return window != nullptr ? window->GetSplitView() : nullptr;
    }

private:
    MCSPDocument& mScript;
};

} // namespace

MCTelaDocument::MCTelaDocument(MCNSDocument* document, std::shared_ptr<MQTelaDocument> core) : MCDocument(document)
{
    // The core must be attached before the next line moves the pointer away and leaves it null.
    core->AttachPlatformDocument(this);
    SetDocument(std::move(core));
}

MCTelaDocument::~MCTelaDocument() = default;

MQTelaDocument* MCTelaDocument::GetTelaDocument() const
{
    return mTelaCast.Of(GetDocumentHolder());
}

std::string MCTelaDocument::GetNativeData()
{
    MQDocument* core = GetDocument();
    // Both failures throw instead of returning an empty string, so a caller cannot mistake them
    // for an empty document.
    if (core == nullptr)
        throw MQException("The document has nothing to write.");
    std::unique_ptr<MQXMLDocument> writer = MQXMLDocumentFactory::Get().CreateForDocument(*core);
    if (writer == nullptr)
        throw MQException("The document cannot be written in the native format.");
    return writer->WriteToMemory();
}

void MCTelaDocument::WriteToFile(MQFile& file)
{
    // The bytes are complete before the file is opened for writing, so a failure in GetNativeData
    // leaves the existing file as it was.
    const std::string bytes = GetNativeData();
    MQFileStream stream(file, MQFileStream::kWrite);
    stream.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    stream.Close();
}

void MCTelaDocument::Close()
{
    // Posted before the base class closes the document, so observers hear of it beforehand.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kDocumentWindowDeactivated);
    MCDocument::Close();
}

MCRTDocument::MCRTDocument(MCNSDocument* document) : MCTelaDocument(document, std::make_shared<MQRTDocument>()) {}

MCRTDocument::~MCRTDocument() = default;

MQRTDocument* MCRTDocument::GetRTDocument() const
{
    // Null if there is no core or it is of another kind.
    return dynamic_cast<MQRTDocument*>(GetTelaDocument());
}

void MCTelaDocument::AttachWindow(QWidget* window)
{
    SetMCWindow(NewDocumentWindow(window));
}

std::unique_ptr<MCDocumentWindow> MCTelaDocument::NewDocumentWindow(QWidget* window)
{
    return std::make_unique<MCDocumentWindow>(window, this);
}

std::unique_ptr<MCDocumentWindow> MCSPDocument::NewDocumentWindow(QWidget* window)
{
    return std::make_unique<ScriptDocumentWindow>(window, *this);
}

void MCTelaDocument::UseDefaultFrame() { MCMarrowquillDocumentFactory::SetDefaultFrame(*this); }

MCSPDocument::MCSPDocument(MCNSDocument* document) : MCTelaDocument(document, std::make_shared<MQSPDocument>()) {}

MCSPDocument::~MCSPDocument()
{
    // The title page was built over this document, so it is destroyed here, while the members and
    // base classes still exist.
    mTitlePage.reset();
}

MCTitlePageWindowController* MCSPDocument::OpenTitlePage()
{
    // The first call makes the window and sends the usage event; later calls only show the
    // existing dialog again. After CloseTitlePage the next call starts afresh and counts once
    // more. The returned pointer stays owned by the document and is valid until the title page is
    // closed.
    if (!mTitlePage) {
        SendUsageEvent("Title Page");
        mTitlePage.reset(NewTitlePageWindow(*this));
    } else if (MCTitlePageDlg* dialog = mTitlePage->macTitlePage()) {
        dialog->Show();
    }
    return mTitlePage.get();
}

void MCSPDocument::CloseTitlePage() { mTitlePage.reset(); }

std::unique_ptr<MCDocumentWindow> MCRTDocument::NewDocumentWindow(QWidget* window)
{
    return std::make_unique<MCRTDocumentWindow>(window, this);
}

MQSPDocument* MCSPDocument::GetSPDocument() const
{
    return mSPCast.Of(GetDocumentHolder());
}

int MCSPDocument::GetFileType()
{
    const MQSPDocument* core = GetSPDocument();
    // A document without a core gets 5, the same as one that is not secure.
    return core != nullptr && core->IsSecure() ? 7 : 5;
}

std::string MCSPDocument::GetNativeData()
{
    MQSPDocument* core = GetSPDocument();
    // The state has to reach the core before the base class writes from it, otherwise the saved
    // layout would be an older one. Without a window or split view, the state already in the core
    // is written unchanged.
    if (core != nullptr && mWindow != nullptr && mWindow->GetSplitView() != nullptr)
        core->SetSplitViewState(mWindow->GetSplitView()->CaptureState());
    return MCTelaDocument::GetNativeData();
}
