// The application's side of a session: only scripts can be shared. On the
// control holder's copy it lets each edit of the shared script run and
// sends the outermost edit to the other copies; on every other copy it
// refuses the user's own edits and replays the received ones through the
// same edit operations. A received edit is checked before it runs: known
// names only, whole reads, ranges inside the text, one undo group open.
#pragma once

#include "Common/Collaboration/MQCollabController.h"
#include "Common/ScriptDocuments/MQSPTextCommandDelegate.h"
#include "Common/ScriptDocuments/MQSPTextUndoMgrDelegate.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class MQFontDesc;
class MQIStream;
class MQSPText;
class MQUndoGroup;

// How the application opens a received script: into the entry's document
// (and display, which it may replace) when there is one, else as a new
// document. A null reader keeps the document as it is. Null when nothing
// was opened.
using MQSharedDocumentOpener = std::function<std::shared_ptr<MQDocument>(
    MQXMLDocument* reader, std::shared_ptr<MQDocument> existing, MQTextDisplay*& display)>;
void SetSharedDocumentOpener(MQSharedDocumentOpener opener);
const MQSharedDocumentOpener& GetSharedDocumentOpener();

class MQSPTextCollabCommandDelegate : public MQSPTextCommandDelegate, public MQCollabControllerDelegate {
public:
    explicit MQSPTextCollabCommandDelegate(MQCollabController* controller = nullptr);
    ~MQSPTextCollabCommandDelegate() override;

    // The 32 command names of the edits a script text offers, in order.
    static const std::vector<std::string>& GetCommandNames();
    // The names a received edit may carry: those with a replay.
    std::vector<std::string> GetReplayedNames() const;

    bool BeginCommand(MQSPText& text, MQSPTextDelegateTokenBase& token) override;
    void EndCommand(MQSPText& text, MQSPTextDelegateTokenBase& token) override;
    void TextClosing(MQSPText& text) override;
    // Whether an edit of the shared script may run here; sends it first
    // when this copy holds control.
    virtual bool CanRunCommands(MQSPText& text);

    bool IsDocumentSupported(MQCollabController& controller, const MQDocument* document) override;
    void SessionStarting(MQCollabController& controller, MQTextDisplay* display,
                         const std::shared_ptr<MQDocument>& document, int mode) override;
    void WillEndSession(MQCollabController& controller, bool notify, bool errorEnd) override;
    bool LoadSharedDocument(MQCollabController& controller, std::uint32_t id, MQXMLDocument* reader) override;
    void ControlChanged(MQCollabController& controller) override;
    void DocumentShared(MQCollabController& controller) override;
    // Replays one received "command".
    void ReceivedPacket(const MQCollabPacket& packet) override;

    // Installs the delegate on the script's text (and its undo hooks).
    void Install(MQSPText& text);
    void Uninstall();
    void SetController(MQCollabController* controller) { mController = controller; }
    bool IsReplaying() const { return mReplaying; }
    bool HasOpenUndoGroup() const { return mOpenGroup != nullptr; }
    bool HasPendingFontDesc() const { return mPendingFont != nullptr; }

    using Handler = std::function<void(MQIStream&, MQSPText&, MQTextDisplay*)>;

private:
    void InitializeCommandHandlers();
    void SendToken(MQSPText& text, MQSPTextDelegateTokenBase& token);
    void CloseUndoGroup();
    void AskAtSessionEnd(bool hostLost);

    MQCollabController* mController;
    MQSPText* mText = nullptr;
    MQSPTextDelegateTokenBase* mCurrent = nullptr;
    bool mFirstFlag = false;
    bool mReplaying = false;
    bool mAccepting = true;
    bool mShared = false;
    std::unique_ptr<MQUndoGroup> mOpenGroup;
    std::unique_ptr<MQFontDesc> mPendingFont;
    std::map<std::string, Handler> mHandlers;
};

// Turns the undo manager's groups, undo and redo into edits of the shared
// script: the holder's are sent, a copy without control may not undo.
class MQSPTextCollabUndoMgrDelegate : public MQSPTextUndoMgrDelegate {
public:
    explicit MQSPTextCollabUndoMgrDelegate(MQSPText* text) : MQSPTextUndoMgrDelegate(text) {}
    void UndoGroupOpened(MQUndoMgr& manager, std::int32_t changeType, bool merge) override;
    void UndoGroupClosed(MQUndoMgr& manager) override;
    bool ShouldRedo(MQUndoMgr& manager) override;
    bool ShouldUndo(MQUndoMgr& manager) override;
};
