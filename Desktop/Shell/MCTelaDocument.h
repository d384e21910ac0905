// The platform documents of the program's own documents: between our
// document object and a core text-engine document. Their native bytes are
// the document written as MQX.
#pragma once

#include "Common/Foundation/MQObserver.h"
#include "Desktop/Framework/MCDocument.h"

#include <memory>

class MCDocumentWindow;
class MCSPWindow;
class MCTitlePageWindowController;
class MQDocument;
class MQRTDocument;
class MQSPDocument;
class MQTelaDocument;
class QWidget;

// The held core document cast to T, cast again only when another core is
// held: the casts cost a validation pass, which asks on every key, more than
// its answers. The weak pointer tells a new core made where a freed one was.
template <class T>
class MCCoreCast {
public:
    T* Of(const std::shared_ptr<MQDocument>& core) const
    {
        if (core.get() != mCore || mHeld.expired()) {
            mHeld = core;
            mCore = core.get();
            mCast = dynamic_cast<T*>(mCore);
        }
        return mCast;
    }

private:
    mutable std::weak_ptr<MQDocument> mHeld;
    mutable MQDocument* mCore = nullptr;
    mutable T* mCast = nullptr;
};

class MCTelaDocument : public MCDocument, public MQObserver {
public:
    // The core document is made with this one as its platform document.
    MCTelaDocument(MCNSDocument* document, std::shared_ptr<MQTelaDocument> core);
    ~MCTelaDocument() override;

    void Notify(const MQNotification&) override {}
    // Through the native writer; a failure raises MQException and writes
    // nothing.
    std::string GetNativeData() override;
    void WriteToFile(MQFile& file) override;
    // Tells the display manager the window goes, then closes.
    void Close() override;

    MQTelaDocument* GetTelaDocument() const;

    // The window the document's state (frame, layout) goes to; a frame read
    // or asked for before there was one is given it then, kept on the screen.
    void AttachWindow(QWidget* window);
    void UseDefaultFrame();

protected:
    // The document window over the widget, which the display manager asks.
    virtual std::unique_ptr<MCDocumentWindow> NewDocumentWindow(QWidget* window);

private:
    MCCoreCast<MQTelaDocument> mTelaCast;
};

// A script document: its window is a script window, whose layout it writes
// and reads.
class MCSPDocument : public MCTelaDocument {
public:
    explicit MCSPDocument(MCNSDocument* document);
    ~MCSPDocument() override;

    // 7 (mqs) for a secure script, else 5 (mqr).
    int GetFileType() override;
    // The layout of the window goes into the bytes.
    std::string GetNativeData() override;
    MQSPDocument* GetSPDocument() const;

    MCSPWindow* GetScriptWindow() const { return mWindow; }
    // Not owned; null when the window goes.
    void SetScriptWindow(MCSPWindow* window) { mWindow = window; }

    // The script's one title page window: made by the first request, shown
    // in front by each. Closing it forgets it; the window goes with the
    // script.
    MCTitlePageWindowController* OpenTitlePage();
    void CloseTitlePage();
    MCTitlePageWindowController* GetTitlePageWindow() const { return mTitlePage.get(); }

protected:
    // A script window: it shows the text of its split view's active pane.
    std::unique_ptr<MCDocumentWindow> NewDocumentWindow(QWidget* window) override;

private:
    MCSPWindow* mWindow = nullptr;
    MCCoreCast<MQSPDocument> mSPCast;
    std::unique_ptr<MCTitlePageWindowController> mTitlePage;
};

// A plain text document.
class MCRTDocument : public MCTelaDocument {
public:
    explicit MCRTDocument(MCNSDocument* document);
    ~MCRTDocument() override;

    int GetFileType() override { return 5; }
    MQRTDocument* GetRTDocument() const;

protected:
    // A text window: it shows the text of its panel.
    std::unique_ptr<MCDocumentWindow> NewDocumentWindow(QWidget* window) override;
};
