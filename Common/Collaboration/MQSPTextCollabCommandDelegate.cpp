/*
 * Carries script edits from the copy that holds control to the other copies of a shared session,
 * and replays there the ones that arrive. A local edit announces itself with a token to
 * BeginCommand; CanRunCommands then decides whether it may run and, for an outermost flagged
 * token, sends it through SendToken before the text changes. On the receiving side ReceivedPacket
 * checks the bytes, sets the sender's selection and calls the handler stored under the command's
 * name. mReplaying, mShared and mAccepting tell replayed, unshared and loading edits apart from
 * the user's own. The undo delegate at the end feeds group openings, closings, undo and redo into
 * the same path.
 */
#include "Common/Collaboration/MQSPTextCollabCommandDelegate.h"

#include "Common/Editor/MQTextDisplay.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQMainQueue.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/MQAltCommands.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQTelaScrapText.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <climits>
#include <iostream>

namespace {

// Entries of the application's texts: the guest's question when the session
// ends under it.
constexpr std::int32_t kHostLostQuestion = 225;
constexpr std::int32_t kHostClosedQuestion = 226;

// Reads of a received edit that never run short: a value the bytes do not
// hold, or a range outside the text, refuses the whole edit.
class MQCollabReplayReader {
public:
    // The stream is borrowed and must outlive the reader. The methods are const, yet they move the
    // stream's position, so the order of calls is the order of the fields in the packet.
    explicit MQCollabReplayReader(MQIStream& in) : mIn(in) {}

    // Throws unless count bytes are left. The sum is done in 64 bits, so a huge count from the
    // packet cannot overflow: at position 12 of 20 bytes a count of 8 passes, while 9 and -1 are
    // refused.
    void Need(std::int64_t count) const
    {
        if (count < 0 || std::int64_t(mIn.GetLength()) - mIn.GetPosition() < count)
            throw MQException("Corrupted file");
    }
    // Reads the next integer and seeks back, so that a length can be checked before the real read
    // takes it again.
    std::int32_t Peek() const
    {
        Need(4);
        const std::int32_t position = mIn.GetPosition();
        int value = 0;
        mIn >> value;
        mIn.Seek(position);
        return value;
    }
    // A flag takes 2 bytes. With otherwise set to true, a packet that ends before the flag yields
    // true; with the default a missing flag is refused, because the first test needs otherwise to
    // be true.
    bool Bool(bool otherwise = false) const
    {
        if (std::int64_t(mIn.GetLength()) - mIn.GetPosition() < 2 && otherwise)
            return otherwise;
        Need(2);
        bool value = false;
        mIn >> value;
        return value;
    }
    int Int() const
    {
        Need(4);
        int value = 0;
        mIn >> value;
        return value;
    }
    // Both ends are checked against the text as it is now, so a handler must read its range before
    // it edits. In a text of length 10, {10, 10} is accepted as the place after the last
    // character, while {4, 11} and {5, 4} are refused.
    MQGenericRange<int> Range(const MQSPText& text) const
    {
        const int start = Int();
        const int end = Int();
        if (start < 0 || start > end || end > text.GetTextLength())
            throw MQException("A received range lies outside the text.");
        return MQGenericRange<int>{start, end};
    }
    int Offset(const MQSPText& text) const
    {
        const int offset = Int();
        if (offset < 0 || offset > text.GetTextLength())
            throw MQException("A received offset lies outside the text.");
        return offset;
    }
    // The prefix counts too: a string of length 5 needs 9 bytes. Peek leaves the position at the
    // prefix, where ReadString expects it.
    std::string String() const
    {
        Need(4 + std::int64_t(Peek()));
        std::string value;
        mIn.ReadString(value);
        return value;
    }
    MQString Text() const { return MQString(String()); }
    MQColor Color() const
    {
        Need(12);
        MQColor color;
        color.Read(mIn);
        return color;
    }
    // A block of bytes given with its length, the length inside the rest.
    std::unique_ptr<MQMemObject> Bytes() const
    {
        const int length = Int();
        Need(length);
        auto block = std::make_unique<MQMemObject>(0, 256);
        std::string bytes(std::size_t(length), '\0');
        if (length > 0 && mIn.ReadBytes(bytes.data(), length) != length)
            throw MQException("Corrupted file");
        block->Write(bytes.data(), length);
        // Writing left the position at the end, so it goes back to 0 for whoever reads the block.
        // A length of 0 gives an empty block.
        block->SetPosition(0);
        return block;
    }
    // A nested object must fit the bytes left and be read to its end.
    void Object(MQStreamObject& object) const
    {
        const std::int32_t length = Peek();
        Need(4 + std::int64_t(length));
        // Where the object has to end, taken before the read: with the prefix at position 30 and a
        // length of 20, that is 54. If the object's own reader stops elsewhere, the seek below
        // puts the stream there, so that the next field is read from its proper place.
        const std::int32_t end = mIn.GetPosition() + 4 + length;
        mIn.ReadObject(object);
        if (mIn.GetPosition() != end)
            mIn.Seek(end);
    }

private:
    MQIStream& mIn;
};

MQRangeSpec Spec(const MQGenericRange<int>& range) { return MQRangeSpec(range.start, range.end); }

// The alt commands send no offset of their own. They act on the paragraph holding the start of the
// selection, which ReceivedPacket has set to the sender's just before the handler runs.
std::int32_t SelectedParagraphStart(MQSPText& text)
{
    return text.ParagraphTextRangeAt(text.SelectionRange().start).start;
}

// A function-local static is built at first use, so an opener may be set during static
// initialisation too. Until one is set it is empty, and LoadSharedDocument returns false.
MQSharedDocumentOpener& SharedDocumentOpener()
{
    static MQSharedDocumentOpener opener;
    return opener;
}

} // namespace

void SetSharedDocumentOpener(MQSharedDocumentOpener opener) { SharedDocumentOpener() = std::move(opener); }
const MQSharedDocumentOpener& GetSharedDocumentOpener() { return SharedDocumentOpener(); }

// This list is wider than GetReplayedNames: SetStyleSheetID and SmartTypeEnabled have no handler,
// so ReceivedPacket refuses a packet that carries either. The spelling UndoStoptRecording is part
// of the protocol and has to stay the same here, in the handler table and in UndoGroupClosed.
const std::vector<std::string>& MQSPTextCollabCommandDelegate::GetCommandNames()
{
    static const std::vector<std::string> names{
        "CharTyped",        "TypeText",           "ParagraphDesc",      "BackgroundColor",    "TheFontDesc",
        "FontDesc",         "ForegroundColor",    "InvisiblesColor",    "SmartQuotes",        "ShowInvisibles",
        "ScrapMemoryPaste", "ScrapPaste",         "SetText",            "ScrollTo",           "PasteText",
        "SetStyleSheetID",  "ApplyElement",       "SmartTypeEnabled",   "DeleteText",         "InsertDualDialogue",
        "ExpandDualDialogue", "Redo",             "Undo",               "UndoStartRecording", "UndoStoptRecording",
        "ChooseAlt",        "AddAlt",             "RemoveAlt",          "NextAlt",            "PrevAlt",
        "InsertScriptNote", "NavigateToScriptNote"};
    return names;
}

MQSPTextCollabCommandDelegate::MQSPTextCollabCommandDelegate(MQCollabController* controller) : mController(controller)
{
    InitializeCommandHandlers();
}

MQSPTextCollabCommandDelegate::~MQSPTextCollabCommandDelegate()
{
    // Closing the group may throw, and an exception that left a destructor would end the program.
    // Uninstall must still run afterwards, since the text would otherwise keep a pointer to this
    // destroyed delegate.
    try {
        CloseUndoGroup();
    } catch (...) {
    }
    Uninstall();
}

std::vector<std::string> MQSPTextCollabCommandDelegate::GetReplayedNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : mHandlers)
        names.push_back(entry.first);
    return names;
}

// Fills the table that ReceivedPacket looks up by name. Each handler reads its fields in the order
// the token wrote them, and before its edit, so that a short or out-of-range packet is refused
// while the content is still untouched. Handlers that capture this use mPendingFont or mOpenGroup,
// which live on between packets.
void MQSPTextCollabCommandDelegate::InitializeCommandHandlers()
{
    using Reader = MQCollabReplayReader;
    mHandlers["CharTyped"] = [this](MQIStream& in, MQSPText& text, MQTextDisplay* display) {
        const Reader read(in);
        const bool command = read.Bool();
        const bool option = read.Bool();
        const bool shift = read.Bool();
        const MQString name = read.Text();
        // Keys with Command or Option are never sent: their edits are.
        if (command || option)
            throw MQException("A received key carries Command or Option.");
        const MQKey key(name);
        // A name of size 1 stands for itself. A longer one has to come back unchanged from MQKey,
        // which shows that the key is known here.
        if (name.str().size() != 1 && key.GetName().str() != name.str())
            throw MQException("A received key is unknown.");
        // A font chosen at a bare caret has no text to hold it, so it is put on the selection
        // before each key. It is kept afterwards for the next key, until an element, a font over a
        // real range or the end of the session clears it.
        if (mPendingFont)
            text.SetFontDesc(*mPendingFont, MQRangeSpec(text.SelectionRange()), true);
        MQKeyEvent event(false, false, shift, 0, key);
        // With a display the key takes the display's own event path; a copy without one hands it
        // straight to the text.
        if (display != nullptr)
            display->DispatchKeyEvent(event);
        else
            text.KeyDown(event);
    };
    mHandlers["TypeText"] = [](MQIStream& in, MQSPText& text, MQTextDisplay*) { text.TypeText(Reader(in).Text()); };
    mHandlers["ApplyElement"] = [this](MQIStream& in, MQSPText& text, MQTextDisplay*) {
        const Reader read(in);
        MQElement element;
        read.Object(element);
        const auto range = read.Range(text);
        const bool keep = read.Bool();
        // Dropped so that the next CharTyped does not lay the older font over the element applied
        // here.
        mPendingFont.reset();
        text.ApplyElement(element, Spec(range), keep, true);
    };
    mHandlers["ParagraphDesc"] = [](MQIStream& in, MQSPText& text, MQTextDisplay*) {
        const Reader read(in);
        MQParagraphDesc desc;
        read.Object(desc);
        text.SetParagraphDesc(desc, Spec(read.Range(text)));
    };
    mHandlers["BackgroundColor"] = [](MQIStream& in, MQSPText& text, MQTextDisplay*) {
        text.SetBackgroundColor(Reader(in).Color());
    };
    mHandlers["ForegroundColor"] = [](MQIStream& in, MQSPText& text, MQTextDisplay*) {
        text.SetForegroundColor(Reader(in).Color());
    };
    mHandlers["InvisiblesColor"] = [](MQIStream& in, MQSPText& text, MQTextDisplay*) {
        text.SetInvisiblesColor(Reader(in).Color());
    };
    mHandlers["FontDesc"] = [this](MQIStream& in, MQSPText& text, MQTextDisplay*) {
        const Reader read(in);
        auto desc = std::make_unique<MQFontDesc>();
        read.Object(*desc);
        const auto range = read.Range(text);
        // The flag may be absent: a packet that ends after the range counts as true.
        const bool flag = read.Bool(true);
        text.ApplyFontDesc(*desc, Spec(range), flag);
        // A range such as {5, 8} has taken the font, so nothing waits. An empty one such as {5, 5}
        // only marks the caret, and the font is kept for the keys that follow.
        if (range.start < range.end)
            mPendingFont.reset();
        else
            mPendingFont = std::move(desc);
    };
    mHandlers["TheFontDesc"] = [this](MQIStream& in, MQSPText& text, MQTextDisplay*) {
        const Reader read(in);
        auto desc = std::make_unique<MQFontDesc>();
        read.Object(*desc);
        const auto range = read.Range(text);
        const bool flag = read.Bool(true);
        text.SetFontDesc(*desc, Spec(range), flag);
        // Unlike FontDesc, this keeps the font for later typing even when the range was not empty.
        // The move comes last because the call above still uses the object.
        mPendingFont = std::move(desc);
    };
    mHandlers["SmartQuotes"] = [](MQIStream& in, MQSPText& text, MQTextDisplay*) {
        text.SetSmartQuotes(Reader(in).Bool());
    };
    mHandlers["ShowInvisibles"] = [](MQIStream& in, MQSPText& text, MQTextDisplay*) {
        text.SetShowInvisibles(Reader(in).Bool());
    };
    mHandlers["SetText"] = [](MQIStream& in, MQSPText& text, MQTextDisplay* display) {
        const Reader read(in);
        // Not const, because the quotes are curled in place below.
        std::string inserted = read.String();
        const auto range = read.Range(text);
        const bool keep = read.Bool();
        // The quotes arrive straight; this copy curls them by its own setting.
        if (text.IsSmartQuotes())
            SmartenQuotesRange(inserted.begin(), inserted.end());
        text.InsertTextAt(MQString(inserted), Spec(range), keep, 1);
        if (display != nullptr)
            display->ScrollToRange(1, MQRangeSpec(text.SelectionRange()));
    };
    // The payload is not read: the target is the selection that ReceivedPacket has just taken over
    // from the sender.
    mHandlers["ScrollTo"] = [](MQIStream&, MQSPText& text, MQTextDisplay* display) {
        if (display != nullptr)
            display->ScrollToRange(0, MQRangeSpec(text.SelectionRange()));
    };
    mHandlers["DeleteText"] = [](MQIStream& in, MQSPText& text, MQTextDisplay*) {
        text.DeleteRange(Spec(Reader(in).Range(text)));
    };
    // Only the offset travels; this copy does the change itself with CollapseDualDialogueAt.
    mHandlers["InsertDualDialogue"] = [](MQIStream& in, MQSPText& text, MQTextDisplay* display) {
        const int offset = Reader(in).Offset(text);
        text.CollapseDualDialogueAt(MQRangeSpec(offset));
        if (display != nullptr)
            display->ScrollToRange(1, MQRangeSpec(offset));
    };
    // Redo and Undo carry no step of their own; they run on this copy's history. That matches the
    // sender's only while both histories hold the same steps, which is why DocumentShared clears
    // the sharing copy's.
    mHandlers["Redo"] = [](MQIStream&, MQSPText& text, MQTextDisplay*) {
        if (MQUndoMgr* manager = text.GetUndoMgr())
            manager->Redo();
    };
    mHandlers["Undo"] = [](MQIStream&, MQSPText& text, MQTextDisplay*) {
        if (MQUndoMgr* manager = text.GetUndoMgr())
            manager->Undo();
    };
    mHandlers["UndoStartRecording"] = [this](MQIStream& in, MQSPText& text, MQTextDisplay*) {
        const Reader read(in);
        const int kind = read.Int();
        const bool merge = read.Bool();
        // The group stays open across packets, so that the edits in between are filed together. A
        // start that arrives while a group is open is ignored, and so is one for a text without an
        // undo manager.
        if (!mOpenGroup && text.GetUndoMgr() != nullptr)
            mOpenGroup = std::make_unique<MQUndoGroup>(&text, kind, merge);
    };
    mHandlers["UndoStoptRecording"] = [this](MQIStream&, MQSPText&, MQTextDisplay*) { CloseUndoGroup(); };
    // Pastes carry their content in its clipboard form; the target's own
    // reader refuses data that is not a scrap.
    const auto scrapPaste = [](MQIStream& in, MQSPText& text, MQTextDisplay* display) {
        const Reader read(in);
        const std::unique_ptr<MQMemObject> scrap = read.Bytes();
        const auto range = read.Range(text);
        const MQRange pasted = text.ScrapMemoryPaste(*scrap, Spec(range));
        // The scroll is skipped when the returned range has its start past its end.
        if (display != nullptr && pasted.start <= pasted.end)
            display->ScrollToRange(1, MQRangeSpec(text.SelectionRange()));
    };
    // Both names carry the same fields, a counted block and then a range, and so share one replay.
    mHandlers["ScrapMemoryPaste"] = scrapPaste;
    mHandlers["ScrapPaste"] = scrapPaste;
    mHandlers["PasteText"] = [](MQIStream& in, MQSPText& text, MQTextDisplay* display) {
        const Reader read(in);
        const std::unique_ptr<MQMemObject> data = read.Bytes();
        const auto range = read.Range(text);
        MQTelaScrapText scrap;
        {
            MQIDataStream source(*data);
            // Tested before ReadObject, so that foreign bytes are never parsed as a scrap.
            if (!source.IsNativeFile())
                throw MQException("A received paste is not a text.");
            source.ReadObject(scrap);
        }
        // A scrap can be read and still hold no text; the paste below dereferences the content.
        if (scrap.GetContent() == nullptr)
            throw MQException("A received paste is not a text.");
        text.PasteText(*scrap.GetContent(), Spec(range));
        if (display != nullptr)
            display->ScrollToRange(1, MQRangeSpec(text.SelectionRange()));
    };
    mHandlers["ExpandDualDialogue"] = [](MQIStream& in, MQSPText& text, MQTextDisplay* display) {
        const Reader read(in);
        // The sender's block is read only to keep within its bytes: the one
        // expanded is this copy's own at the offset.
        MQEmbeddedDualDialogue sent(&text);
        read.Object(sent);
        const int offset = read.Offset(text);
        const MQEmbeddedRef found = text.GetEmbeddedRefAt(offset);
        // The kind is tested before the embed is wrapped as a dual dialogue, since the offset may
        // point at something else, or at nothing, in this copy.
        if (found.GetKind() != kMQEmbedDualDialogue)
            throw MQException("No dual dialogue lies at a received offset.");
        MQEmbeddedDualDialogue block(&text, found.GetEngineEmbed());
        text.ExpandDualDialogue(block, MQRangeSpec(offset));
        if (display != nullptr)
            display->ScrollToRange(1, MQRangeSpec(offset));
    };
    mHandlers["InsertScriptNote"] = [](MQIStream& in, MQSPText& text, MQTextDisplay*) {
        const Reader read(in);
        const bool inScript = read.Bool();
        const int id = read.Int();
        MQScriptNoteMgr& notes = text.GetScriptNoteMgr();
        // The holder numbered the note; a copy that has one by that number
        // would give the new one another and part from the holder's.
        if (id <= 0 || notes.GetNote(id) != nullptr)
            throw MQException("A received note number is not free here.");
        notes.InsertNote(inScript, id);
    };
    mHandlers["NavigateToScriptNote"] = [](MQIStream& in, MQSPText& text, MQTextDisplay* display) {
        const int id = Reader(in).Int();
        const MQScriptNoteMgr& notes = text.GetScriptNoteMgr();
        const std::shared_ptr<MQScriptNote> note = id > 0 ? notes.GetNote(id) : nullptr;
        // An id of 0 or less, an unknown note and a note outside the script all end up as -1, so
        // the single test below refuses them before the selection moves.
        const std::int32_t paragraph = note && note->IsInScript() ? notes.FindNoteParagraph(id) : -1;
        if (paragraph < 0 || paragraph > text.GetTextLength())
            throw MQException("A received note is not in the script here.");
        text.SetSelection(MQRangeSpec(paragraph), 0);
        if (display != nullptr)
            display->ScrollToRange(1, MQRangeSpec(paragraph));
    };
    mHandlers["ChooseAlt"] = [](MQIStream& in, MQSPText& text, MQTextDisplay*) {
        const int index = Reader(in).Int();
        AltsChooseAlt(text, SelectedParagraphStart(text), index);
    };
    mHandlers["AddAlt"] = [](MQIStream&, MQSPText& text, MQTextDisplay*) {
        AltsAddAlt(text, SelectedParagraphStart(text));
    };
    mHandlers["RemoveAlt"] = [](MQIStream&, MQSPText& text, MQTextDisplay*) {
        AltsRemoveAlt(text, SelectedParagraphStart(text));
    };
    mHandlers["NextAlt"] = [](MQIStream&, MQSPText& text, MQTextDisplay*) {
        AltsNextAlt(text, SelectedParagraphStart(text));
    };
    mHandlers["PrevAlt"] = [](MQIStream&, MQSPText& text, MQTextDisplay*) {
        AltsPrevAlt(text, SelectedParagraphStart(text));
    };
}

void MQSPTextCollabCommandDelegate::CloseUndoGroup()
{
    // Closing files the group as one step.
    mOpenGroup.reset();
}

// The command protocol.

bool MQSPTextCollabCommandDelegate::BeginCommand(MQSPText& text, MQSPTextDelegateTokenBase& token)
{
    // Finds the token that speaks for a nest of commands: the outermost one whose flag is not 0.
    // Say a paste with flag 1 calls a deletion with flag 1. The paste becomes mCurrent and is
    // sent, and mFirstFlag turns true; the deletion leaves mCurrent alone and is not sent, because
    // replaying the paste repeats it elsewhere.
    MQSPTextDelegateTokenBase* const outer = mCurrent;
    if (mCurrent == nullptr || mCurrent->GetFlag() == 0)
        mCurrent = &token;
    // Runs after mCurrent is set, because the check reads and may send that token, and before
    // mFirstFlag is raised, because a raised flag would stop the sending.
    if (!CanRunCommands(text)) {
        // A refused edit leaves no trace: the command around it, if any,
        // stays as it was.
        mCurrent = outer;
        if (outer == nullptr)
            mFirstFlag = false;
        return false;
    }
    // A token with flag 0 leaves this false, so that a flagged command nested inside it is still
    // sent.
    if (!mFirstFlag)
        mFirstFlag = token.GetFlag() != 0;
    return true;
}

void MQSPTextCollabCommandDelegate::EndCommand(MQSPText&, MQSPTextDelegateTokenBase& token)
{
    // Ends of nested commands are ignored; only the token that was recorded closes the nest.
    if (&token != mCurrent)
        return;
    mFirstFlag = false;
    mCurrent = nullptr;
}

void MQSPTextCollabCommandDelegate::TextClosing(MQSPText& text)
{
    if (&text != mText)
        return;
    // The group refers to the text, so it goes while the text still exists. Forgetting mText
    // afterwards keeps a later Uninstall away from a text that is gone.
    mCurrent = nullptr;
    mFirstFlag = false;
    mOpenGroup.reset();
    mText = nullptr;
}

// Decides whether an edit may run, and sends it when this copy holds control. Because the sending
// happens inside the check, the packet leaves before the text changes and carries the selection
// from before the edit. The order of the tests matters: the earlier ones let edits through without
// sending them.
bool MQSPTextCollabCommandDelegate::CanRunCommands(MQSPText& text)
{
    if (mController == nullptr || !mController->IsSessionActive())
        return true;
    // Edits run here without being sent while the host has not yet shared its script, while
    // LoadSharedDocument is filling the text, and while the controller is loading a document.
    if ((gCollabHost && !mShared) || !mAccepting || mController->IsDocumentLoading())
        return true;
    if (!mController->IsDocumentReady())
        return false;
    // This command needs control but is answered before the sending below, so it stays local.
    if (mCurrent != nullptr && mCurrent->GetCommandName() == "SmartTypeEnabled")
        return mController->HasControl(0);
    if (mController->HasControl(0)) {
        // A true mFirstFlag means that an outer command has already been sent for this nest.
        if (!mFirstFlag && mCurrent != nullptr && mCurrent->GetFlag() != 0)
            SendToken(text, *mCurrent);
        return true;
    }
    // Without control only replayed edits may run; the user's own are refused.
    return mReplaying;
}

void MQSPTextCollabCommandDelegate::SendToken(MQSPText& text, MQSPTextDelegateTokenBase& token)
{
    MQMemObject payload(0, 256);
    {
        MQOStream out(payload);
        // The selection leads the packet because several commands, such as TypeText, the colours
        // and the alts, act on it and name no range.
        const MQRange selection = text.SelectionRange();
        out << int(selection.start) << int(selection.end);
        out.WriteObject(token);
    }
    MQCollabPacket packet(MQCollabKind::kCommand, payload, MQCollabDestination::kOthers);
    mController->ReceivedPacket(packet);
}

void MQSPTextCollabCommandDelegate::ReceivedPacket(const MQCollabPacket& packet)
{
    if (mController == nullptr)
        return;
    // Any of these links may be missing: no entry, a document already gone, one of another type,
    // or one without a text. The packet is then dropped silently. The shared pointers held here
    // keep the document and its text alive during the replay.
    const auto entry = mController->FindDocumentEntry(0);
    const auto document = entry ? entry->document.lock() : nullptr;
    auto* script = dynamic_cast<MQSPDocument*>(document.get());
    const std::shared_ptr<MQSPText> text = script != nullptr ? script->GetSPText() : nullptr;
    if (!text)
        return;
    MQTextDisplay* display = entry->textDisplay;
    // Any other kind of packet changes no text here; it only brings the display in line with who
    // has control.
    if (packet.GetName() != MQCollabKind::kCommand) {
        mController->SetDisplayEnabled(mController->HasControl(0));
        return;
    }
    const std::string& bytes = packet.GetPayload();
    MQMemObject block(0, 256);
    block.Write(bytes.data(), std::int32_t(bytes.size()));
    block.SetPosition(0);
    MQIStream in(block);
    const bool readOnly = text->IsReadOnly();
    try {
        const MQCollabReplayReader read(in);
        const int start = read.Int();
        const int end = read.Int();
        const int length = read.Int();
        read.Need(length);
        // Three integers of 4 bytes come before the counted part, so a payload of 52 bytes must
        // state a length of 40. More or fewer bytes refuse the edit.
        if (length != std::int32_t(bytes.size()) - 12)
            throw MQException("A received edit's length does not match its bytes.");
        const std::string name = read.String();
        const auto handler = mHandlers.find(name);
        if (handler == mHandlers.end())
            throw MQException("A received edit has no replay.");
        if (start < 0 || start > end || end > text->GetTextLength())
            throw MQException("A received selection lies outside the text.");
        // Raised only after the name and the selection have passed. It lets the replay's own
        // commands through CanRunCommands on a copy without control, and read-only is lifted for
        // the same span.
        mReplaying = true;
        text->SetReadOnly(false);
        const MQRange selection = text->SelectionRange();
        if (selection.start != start || selection.end != end)
            text->SetSelection(MQRangeSpec(start, end), 0);
        handler->second(in, *text, display);
    } catch (const std::exception& error) {
        std::cerr << "Refused a received edit: " << error.what() << '\n';
    }
    // Reached after a refusal as well, since the catch above only logs. Were the flag left raised,
    // the user could edit without control.
    mReplaying = false;
    text->SetReadOnly(readOnly);
    if (display != nullptr)
        display->Redraw();
}

// The session's hooks.

bool MQSPTextCollabCommandDelegate::IsDocumentSupported(MQCollabController&, const MQDocument* document)
{
    // A null document gives false, as the cast of a null pointer is null.
    return dynamic_cast<const MQSPDocument*>(document) != nullptr;
}

void MQSPTextCollabCommandDelegate::Install(MQSPText& text)
{
    // The delegate serves one text at a time, so the former one is released before the new one is
    // taken.
    if (mText != nullptr && mText != &text)
        Uninstall();
    mText = &text;
    text.SetCollabCommandDelegate(this);
    if (text.GetUndoMgr() != nullptr) {
        std::unique_ptr<MQSPTextUndoMgrDelegate> hooks = std::make_unique<MQSPTextCollabUndoMgrDelegate>(&text);
        text.SwapCollabUndoMgrDelegate(hooks);
    }
    mCurrent = nullptr;
    mFirstFlag = false;
}

void MQSPTextCollabCommandDelegate::Uninstall()
{
    if (mText == nullptr)
        return;
    // A delegate that someone else has set in the meantime is left in place.
    if (mText->GetCollabCommandDelegate() == this)
        mText->SetCollabCommandDelegate(nullptr);
    // The collaborating hooks are known by their type and replaced with plain ones, so that undo
    // goes on working without offering tokens.
    if (dynamic_cast<MQSPTextCollabUndoMgrDelegate*>(mText->GetUndoMgrDelegate()) != nullptr) {
        std::unique_ptr<MQSPTextUndoMgrDelegate> plain = std::make_unique<MQSPTextUndoMgrDelegate>(mText);
        mText->SwapCollabUndoMgrDelegate(plain);
    }
    mText = nullptr;
    mCurrent = nullptr;
    mFirstFlag = false;
}

void MQSPTextCollabCommandDelegate::SessionStarting(MQCollabController& controller, MQTextDisplay* display,
                                                    const std::shared_ptr<MQDocument>& document, int mode)
{
    mController = &controller;
    mShared = false;
    MQCollabControllerDelegate::SessionStarting(controller, display, document, mode);
    // A guest may start without a document; the cast is then null, and Install waits for
    // LoadSharedDocument.
    if (auto* script = dynamic_cast<MQSPDocument*>(document.get()))
        if (const auto text = script->GetSPText())
            Install(*text);
}

void MQSPTextCollabCommandDelegate::WillEndSession(MQCollabController& controller, bool notify, bool errorEnd)
{
    mController = &controller;
    RunOnMainQueueAsync([] { SendUsageEvent(MQString("CDisconnect")); });
    // Done while the text is still installed, so that a group left open by the session is filed
    // before the hooks go.
    CloseUndoGroup();
    mPendingFont.reset();
    mShared = false;
    if (!controller.FindDocumentEntry(0)) {
        Uninstall();
        return;
    }
    // Control no longer matters, so the display is enabled even if this copy did not have it.
    controller.SetDisplayEnabled(true);
    if (!gCollabHost && notify) {
        // The question is answered later, when the document may already be closed. The weak
        // pointer does not keep it alive, and the task captures neither this delegate nor the
        // controller.
        std::weak_ptr<MQDocument> weak = controller.GetDocument(0);
        RunOnMainQueueAsync([weak, errorEnd] {
            const int answer =
                ShowAlert(MQString(MarrowquillString(errorEnd ? kHostLostQuestion : kHostClosedQuestion)), MQString(),
                          kMQButtonsOKCancel, MQDialogType::GetConstant(1), nullptr, MQString("Save and Close"),
                          MQString("Keep Open"));
            const auto document = weak.lock();
            if (answer != kMQAnswerOK || !document)
                return;
            // The document closes only if it was saved; after a failed save it stays open with its
            // changes.
            if (document->Save())
                document->Close();
        });
    }
    Uninstall();
}

bool MQSPTextCollabCommandDelegate::LoadSharedDocument(MQCollabController& controller, std::uint32_t id,
                                                       MQXMLDocument* reader)
{
    mController = &controller;
    const MQSharedDocumentOpener& opener = GetSharedDocumentOpener();
    if (!opener)
        return false;
    // While this is false, the edits by which the opener builds the text pass CanRunCommands and
    // are not sent. It has to be set back on both ways out, hence the catch that rethrows.
    mAccepting = false;
    bool installed = false;
    try {
        const auto entry = controller.FindDocumentEntry(id);
        // Work goes on in a copy of the entry, which is stored only once a script text has been
        // found. Otherwise the controller's entry is not replaced.
        MQSharedDocument fresh = entry ? *entry : MQSharedDocument{};
        std::shared_ptr<MQDocument> document = opener(reader, fresh.document.lock(), fresh.textDisplay);
        auto* script = dynamic_cast<MQSPDocument*>(document.get());
        const std::shared_ptr<MQSPText> text = script != nullptr ? script->GetSPText() : nullptr;
        if (text) {
            fresh.document = document;
            controller.SetDocumentEntry(id, fresh);
            Install(*text);
            if (fresh.textDisplay != nullptr)
                fresh.textDisplay->ScrollToRange(1, MQRangeSpec(text->SelectionRange()));
            // The script came from the session and not from a file here, so it counts as unsaved.
            document->SetModified(true);
            installed = true;
        }
    } catch (...) {
        mAccepting = true;
        throw;
    }
    mAccepting = true;
    return installed;
}

void MQSPTextCollabCommandDelegate::ControlChanged(MQCollabController& controller)
{
    mController = &controller;
    // A group the last holder opened dies with its hold.
    CloseUndoGroup();
}

void MQSPTextCollabCommandDelegate::DocumentShared(MQCollabController& controller)
{
    mController = &controller;
    // From here on the host's edits are no longer waved through as private: CanRunCommands checks
    // them for control and sends them.
    mShared = true;
    // A copy that loads the script starts without history: this one drops
    // its own, so that an undo sent from here (or from the copy that took
    // control) takes back the same step everywhere, and typing after this
    // never merges into a step the others do not have.
    if (mText != nullptr)
        if (MQUndoMgr* manager = mText->GetUndoMgr())
            manager->Clear();
}

// Undo hooks.

namespace {

// Offers a command without arguments and returns the verdict. The flag of 1 makes it one that can
// be sent. Without a text there is nobody to ask, and the undo may go ahead.
bool OfferUndoToken(MQSPText* text, const char* name)
{
    if (text == nullptr)
        return true;
    MQSPTextNullToken token(*text, name, 1, MQNullStreamObject());
    return token.CanExecute();
}

} // namespace

void MQSPTextCollabUndoMgrDelegate::UndoGroupOpened(MQUndoMgr& manager, std::int32_t changeType, bool merge)
{
    MQSPTextUndoMgrDelegate::UndoGroupOpened(manager, changeType, merge);
    if (MQSPText* text = GetText()) {
        MQSPTextDelegateToken<int, bool> token(*text, "UndoStartRecording", 1, int(changeType), merge);
        // The answer is not used, since the group is already open; the call serves to offer the
        // token. Its type and merge flag are written as the int and bool that the replay reads.
        token.CanExecute();
    }
}

void MQSPTextCollabUndoMgrDelegate::UndoGroupClosed(MQUndoMgr& manager)
{
    MQSPTextUndoMgrDelegate::UndoGroupClosed(manager);
    OfferUndoToken(GetText(), "UndoStoptRecording");
}

bool MQSPTextCollabUndoMgrDelegate::ShouldRedo(MQUndoMgr& manager)
{
    // The base class is asked first: when it says no, the token is never offered, and the other
    // copies do not redo a step that was not redone here.
    return MQSPTextUndoMgrDelegate::ShouldRedo(manager) && OfferUndoToken(GetText(), "Redo");
}

bool MQSPTextCollabUndoMgrDelegate::ShouldUndo(MQUndoMgr& manager)
{
    // The same order as in ShouldRedo, so that an undo refused here is not sent either.
    return MQSPTextUndoMgrDelegate::ShouldUndo(manager) && OfferUndoToken(GetText(), "Undo");
}
