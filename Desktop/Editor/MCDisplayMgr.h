// The display manager of the desktop: it learns which document window is in
// front from the window notifications alone and answers for it. A window
// that is closing is never the front window.
#pragma once

#include "Common/Editor/MQDisplayMgr.h"

#include "Common/Foundation/MQObserver.h"

class MCDocument;
class MCDocumentWindow;
class MQSplitView;

class MCDisplayMgr : public MQDisplayMgr, public MQObserver {
public:
    MCDisplayMgr() = default;
    ~MCDisplayMgr() override;

    MQDisplayPane* GetActiveDisplayPane() const override;
    MQTextDisplay* GetActiveTextDisplay() const override;
    MQTelaDocument* GetFrontDocument() const override;
    std::shared_ptr<MQTelaDocument> GetFrontDocumentShared() const override;
    bool IsScriptWindowActive() const override;
    MQTextDisplay* GetTextDisplayForDocument(const MQTelaDocument* document) const override;
    void Subscribe(MQNotificationCenter& center) override;
    void Notify(const MQNotification& notification) override;

    // The front window; null without one, or while it closes.
    MCDocumentWindow* GetActiveDocumentWindow() const;
    MCDocument* GetActiveDocument() const;
    // The same through the installed manager; null when none is installed.
    static MCDocumentWindow* ActiveDocumentWindow();
    // The front window's split view; null without a script window in front.
    static MQSplitView* GetActiveSplitView();

private:
    MCDocumentWindow* mActiveWindow = nullptr;
};
