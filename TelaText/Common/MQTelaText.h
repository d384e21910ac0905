// The editable rich text: owns one engine record with the text objects'
// hooks installed and turns the engine's offset interface into range specs,
// undo groups, notifications and key handling.
#pragma once

#include "TelaText/Common/MQEmbeddedMsgHandler.h"
#include "TelaText/Common/MQTelaWrapper.h"
#include "TelaText/Common/MQTextInterface.h"

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Framework/MQUndoable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MQAbstractParagraphDataMgr;
class MQEmbeddedRef;
class MQDrawPrepMgr;
class MQKeyEvent;
class MQString;
class MQTelaTextScroller;
class MQTextListener;
class MQUndoMgr;

// Change flags handed to the text's listener.
inline constexpr std::uint32_t kMQTextContentChanged = 1;
inline constexpr std::uint32_t kMQTextSelectionOnly = 2;
inline constexpr std::uint32_t kMQTextAppearance = 4;
inline constexpr std::uint32_t kMQTextScrolled = 8;
// With the content flag: the change concerned the selection.
inline constexpr std::uint32_t kMQTextAtSelection = 64;

// Undo group types the text opens.
inline constexpr std::int32_t kMQUndoTyping = 1;
inline constexpr std::int32_t kMQUndoDeleteKey = 2;
inline constexpr std::int32_t kMQUndoFwdDeleteKey = 3;
inline constexpr std::int32_t kMQUndoArrowKey = 6;
inline constexpr std::int32_t kMQUndoDeleteWord = 11;

class MQTelaText : public MQTelaWrapper, public MQTextInterface, public MQUndoable {
public:
    MQTelaText(MQUndoMgr* undoMgr, MQTextListener* listener);
    // Adopts a record (a copy's, a pasted range's).
    MQTelaText(TeMemRef record, MQUndoMgr* undoMgr, MQTextListener* listener);
    // A detached text only borrows the record: no hooks, no defaults.
    MQTelaText(TeMemRef record, bool detached, MQUndoMgr* undoMgr, MQTextListener* listener);
    // A copy of the other's content with no undo manager and no listener.
    explicit MQTelaText(const MQTelaText& other);
    MQTelaText& operator=(const MQTelaText&) = delete;
    ~MQTelaText() override;

    // The text object that owns a record, or null.
    static MQTelaText* FromRecord(TeMemRef record);

    // Where failures caught at the event loop's edge are reported (the
    // standard error stream when none is set).
    using FailureReporter = std::function<void(const std::string&)>;
    static void SetFailureReporter(FailureReporter reporter);
    static void ReportFailure(const std::string& what);

    // A damaged stream leaves the text's notifications on.
    void Read(MQIStream& stream) override;
    // The page area (x, y, width, height), also the view.
    void SetPageRect(const MQRect& rect);

    // MQTextInterface
    bool IsReadOnly() const override { return mReadOnly; }
    void SetReadOnly(bool readOnly) { mReadOnly = readOnly; }
    void BeginChanges() override;
    void EndChanges(int redraw) override;
    std::int32_t GetTextLength() const override { return MQTelaWrapper::GetTextLength(); }
    void InsertTextAt(const MQString& text, const MQRangeSpec& range, bool keepFormat, int redraw) override;
    signed char GetCharAt(std::int32_t offset) const override { return CharAt(offset); }
    void DeleteRange(const MQRangeSpec& range) override;
    MQRange ResolveRange(const MQRangeSpec& range) const override { return MQRangeSpecAccessor::ResolveRange(range); }
    std::int32_t ResolvePositionOf(const MQTextPosition& position) const override { return ResolvePosition(position); }
    void SetSelectionRange(const MQRangeSpec& range, int drawMode) override;
    bool MoveCaret(int verb, bool forward, bool extend) override;
    void ExtendSelectionBy(std::int32_t count, int drawMode) override;
    void BeginNoDraw() override { ++mDrawSuppressCount; }
    bool EndNoDraw(int redraw) override;
    bool IsDrawingSuppressed() const override { return mDrawSuppressCount > 0; }
    void SetActive(bool active) override;
    bool IsActive() const override;
    // Called from the event loop: engine failures and exceptions are
    // reported, never let out; the text stays as the engine left it.
    void KeyDown(MQKeyEvent& event) override;

    // MQUndoable
    MQUndoMgr* GetUndoMgr() override { return mUndoMgr; }
    std::unique_ptr<MQUndoObject> NewUndoObject(std::int32_t changeType) override;

    // Selection. SetSelection notifies "Selection Changed" when the
    // selection really changes (a caret set again is notified again).
    void SetSelection(const MQRangeSpec& range, int drawMode);
    void ShowCaret();
    void ReselectCaret();
    void SetSelectionList(const std::vector<MQRange>& pairs);

    // Editing: inserts as a block with no undo and no notification.
    std::int16_t InsertText(const MQString& text, const MQRangeSpec& range);
    void TypeText(const MQString& text);
    void DeleteRanges(const MQRangeSpec& range);
    MQRange ReplaceText(const MQString& text, const MQRangeSpec& range);
    virtual void HandleNavigationKey(MQKeyEvent& event);

    // Drawing: 0 while drawing is suppressed, else the mode.
    std::int16_t GetDrawMode(std::int16_t mode) const { return IsDrawingSuppressed() ? 0 : mode; }
    MQDrawPrepMgr* GetDisplay() const { return mDisplay; }
    void SetDisplay(MQDrawPrepMgr* display) { mDisplay = display; }
    // Redraws through the display; false without one.
    virtual bool Redraw();

    // A text without paragraph data answers the shared null manager.
    virtual MQAbstractParagraphDataMgr& GetParagraphDataMgr();

    // Scrolling, forwarded to the scroller.
    MQTelaTextScroller& GetScroller() { return *mScroller; }
    void UpdateScroll();
    bool ScrollToSelection();
    void ScrollRangeIntoView(int mode, const MQRangeSpec& range);
    // Codes of MQTelaTextScroller::ScrollByUnits.
    void ScrollBy(int horizontal, int vertical);
    void ScrollByAmount(std::int32_t horizontal, std::int32_t vertical);

    // Change flags go to the listener; deliverNow 1 hands them over at once.
    void NotifyTextChanged(std::uint32_t flags, int deliverNow);
    void SetNotifyEnabled(bool enabled);
    // Hands the accumulated flags to the listener (the display does after drawing).
    void DeliverChangeFlags();
    std::int32_t GetBatchDepth() const { return mBatchDepth; }

    // Embedded objects (MQTelaTextEmbeds.cpp). The object goes in at the
    // position as a client-kind engine object answered by this text's
    // handler; a range there is replaced.
    void InsertEmbeddedObject(const MQEmbeddedRef& object, const MQTextPosition& position, bool recordUndo);
    // The object of the style run at the offset; empty at the end of the text.
    MQEmbeddedRef GetEmbeddedRefAt(std::int32_t offset) const;
    // The next object of the kind from offset on (direction 0 forward, else
    // backward); offset is left at its start. Empty when there is none.
    MQEmbeddedRef FindEmbeddedRef(int direction, std::int32_t& offset, std::int32_t kind) const;
    // Deletes the previous handler.
    void SetEmbeddedMsgHandler(std::unique_ptr<MQEmbeddedRefMsgHandler> handler);
    MQEmbeddedRefMsgHandler* GetEmbeddedMsgHandler() const { return mEmbedHandler.get(); }

    // Hooks derived texts override.
    virtual void TextChangedAt(std::int32_t offset, std::int32_t count);
    virtual bool IsAutoCapitalizeOn() const { return false; }
    // Abbreviations after which a typed letter is not capitalised.
    static bool EndsInAbbreviation(const std::string& word);

protected:
    virtual void AfterKeyInsert() {}
    virtual void BeforeReplaceSelection() {}
    virtual void AfterReplaceSelection() {}
    virtual void AfterKey(MQKeyEvent&) {}

    void WillWrite() const override;
    void DidWrite() const override;
    void WillRead() override;
    void DidRead() override;

private:
    void Initialise();
    void InstallHooks();
    void ApplyLayoutDefaults();
    void PostNotification(const char* name);
    void KeyDownUnguarded(MQKeyEvent& event);
    MQRange ReplacementRange(MQRange selection, bool deleteKey) const;
    void DeleteWordBackward();
    void DeleteWordForward();
    std::int16_t DrawArg() const { return IsDrawingSuppressed() ? 0 : 1; }

    // Sentence starts while typing, for IsAutoCapitalizeOn.
    struct Capitaliser {
        std::int32_t state = 0;
        std::int32_t lastOffset = 0;
        std::string word;
        void See(MQKeyEvent& event, const MQTelaText& text);
    };

    std::unique_ptr<MQTelaTextScroller> mScroller;
    std::unique_ptr<MQEmbeddedRefMsgHandler> mEmbedHandler = std::make_unique<MQEmbeddedMsgHandler>();
    Capitaliser mCapitaliser;
    MQUndoMgr* mUndoMgr = nullptr;
    MQDrawPrepMgr* mDisplay = nullptr;
    MQTextListener* mTextListener = nullptr;
    std::int32_t mDrawSuppressCount = 0;
    // The listener's flags waiting for delivery (mutable: writing a text
    // turns notifications off without changing its content).
    mutable std::uint32_t mPendingChangeFlags = 0;
    mutable bool mNotifyEnabled = false;
    std::int32_t mBatchDepth = 0;
    bool mReadOnly = false;
};
