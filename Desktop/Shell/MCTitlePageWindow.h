// The title page of a script in a window of its own: one text view of the
// script's title page text, with a history of undo steps of its own, its
// own Save (which saves the script), Print and the few commands a title
// page has; the script's scene and element commands are off while it is in
// front. The script keeps one such window at most; closing it forgets it,
// and the next request makes a new one over the same text.
#pragma once

#include "Common/Foundation/MQObserver.h"
#include "Common/Framework/MQUndoCmdHandler.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Desktop/Editor/MCDocumentWindow.h"
#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCResponder.h"
#include "Desktop/Shell/MCCommandValidation.h"
#include "TelaText/Common/MQTextListener.h"

#include <QMainWindow>
#include <QToolBar>

#include <cstdint>
#include <memory>

class MCSPDocument;
class MCTelaTextViewController;
class MCTitlePageWindowController;
class MQRTText;

// The window's toolbar: a change of how it shows redraws every visible
// title page window.
class MCTitlePageToolbar : public QToolBar {
    Q_OBJECT

public:
    explicit MCTitlePageToolbar(QWidget* parent = nullptr);
    // Each runs the toolbar's own change, then the redraw.
    void setDisplayMode(Qt::ToolButtonStyle style);
    void setSizeMode(const QSize& size);
    void setVisible(bool visible) override;
    static void updateAllOpenTitlePageWindows();
};

// The window widget ("TitlePageWindow"): takes no part in window tabbing.
class MCTitlePageWindow : public QMainWindow, public MCResponder {
    Q_OBJECT

public:
    MCTitlePageWindow();
    ~MCTitlePageWindow() override;

    MCTitlePageToolbar* toolbar() const { return mToolbar; }
    // The window shown again at once (AppKit's display).
    void display();
    // How many times the window was redrawn on request, for tests.
    int displayCount() const { return mDisplays; }
    void toggleToolbarShown();
    void SetController(MCTitlePageWindowController* controller) { mController = controller; }

    bool RespondsToAction(const std::string& action) const override;
    bool PerformAction(const std::string& action, MQCommandID tag) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MCTitlePageWindowController* mController = nullptr;
    MCTitlePageToolbar* mToolbar;
    int mDisplays = 0;
};

// The platform window of the title page: the text's undo history and
// listener while it is open.
class MCTitlePageDlg : public MCDocumentWindow,
                       public MQUndoMgr,
                       public MQTextListener,
                       public MQUndoCmdHandler,
                       public MQObserver {
public:
    MCTitlePageDlg(MCTitlePageWindowController& controller, MCSPDocument& document);
    ~MCTitlePageDlg() override;

    // A change of the text marks the script modified and the window edited.
    void TextChanged(const MQTextEvent& event);
    void HandleTextEvent(const MQTextEvent& event) override { TextChanged(event); }
    MQRTText* GetRTText() const;
    std::shared_ptr<MQRTText> GetRTTextShared() const { return mText; }
    // "Text Changed" of the title page text marks the script modified.
    void Notify(const MQNotification& notification) override;
    // The text takes this window's history and listener; the window shows
    // and becomes the active document window.
    void Show();

    MQTextInterface* GetTextInterface() override;
    std::shared_ptr<MQTextInterface> GetTextInterfacePtr() override;
    MQUndoMgr* GetUndoMgr() override { return this; }
    MQTextDisplay* GetTextDisplay() const override;
    MCSPDocument& GetScriptDocument() const { return mDocument; }
    MCTelaTextViewController* GetViewController() const { return mViewController; }

private:
    MCTitlePageWindowController& mController;
    MCSPDocument& mDocument;
    std::shared_ptr<MQRTText> mText;
    MCTelaTextViewController* mViewController = nullptr;
    // What the text had before the window took it, given back after.
    MQUndoMgr* mFormerUndoMgr = nullptr;
    MQTextListener* mFormerListener = nullptr;
};

class MCTitlePageWindowController : public MCDocumentWindowController, public MCCommandUpdater {
public:
    // Ids of the title page window's commands: always on, or always off.
    static constexpr std::int32_t kEnabledCommands[] = {9, 5, 1301};
    static constexpr std::int32_t kDisabledCommands[] = {6,    7,    8,    18,   1000, 1001, 1005, 1101, 1204,
                                                         1205, 1211, 1313, 1500, 1655, 2402, 2700, 2701, 52000};

    // The window and its platform window over the script's title page.
    explicit MCTitlePageWindowController(MCSPDocument& document);
    ~MCTitlePageWindowController() override;

    MCTitlePageWindow* GetTitlePageWindow() const;
    MCTitlePageDlg* macTitlePage() const { return mDialog.get(); }

    bool UpdateCommand(const MQCommandUIObject& item) override;
    // The window's own history.
    void undo();
    void redo();
    // Saving from the title page saves the script.
    void saveDocument();
    void printDocument();
    // The title page's own header and footer.
    void headerAndFooter();
    // The window is closing: the script forgets it (which deletes it once
    // its close event is over).
    void windowWillClose();

private:
    MCSPDocument& mDocument;
    std::unique_ptr<MCTitlePageDlg> mDialog;
};

// The title page window of the script: made by the first request, shown
// and brought forward by every one.
MCTitlePageWindowController* NewTitlePageWindow(MCSPDocument& document);
