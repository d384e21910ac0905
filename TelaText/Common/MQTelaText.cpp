// The editable rich text over its engine record.
#include "TelaText/Common/MQTelaText.h"

#include "TelaText/Common/MQAbstractParagraphDataMgr.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaTextHooks.h"
#include "TelaText/Common/MQTelaTextScroller.h"
#include "TelaText/Common/MQTelaUndo.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Common/MQTextListener.h"
#include "TelaText/Common/MQTextProcessor.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQTextEvent.h"
#include "Common/Framework/MQDrawPrepGuard.h"
#include "Common/Framework/MQDrawPrepMgr.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/MQUndoGroup.h"
#include "TelaText/Engine/Edit/TeCaretMove.h"
#include "TelaText/Engine/Draw/TeClipRegions.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Base/TeFailure.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Draw/TeViewShift.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <iostream>
#include <optional>

namespace {

constexpr std::uint32_t kAttrExtentTakesExclusion = 0x100;
const char* const kPrefNavigationMimicsWord = "Navigation Keys Mimic Word";

const std::uint8_t* Bytes(const MQString& text)
{
    return reinterpret_cast<const std::uint8_t*>(text.c_str());
}

std::int32_t Length(const MQString& text)
{
    return static_cast<std::int32_t>(text.length());
}

// Ranges are half-open: 0 to 5 and 5 to 9 do not overlap. An empty range counts only strictly
// inside the other: a caret at 7 overlaps 5 to 9, a caret at 5 does not.
bool Overlaps(const MQRange& a, const MQRange& b)
{
    return a.start < b.end && b.start < a.end;
}

// One reporter serves all texts. An empty one is valid and sends failures to the standard error
// stream.
MQTelaText::FailureReporter& Reporter()
{
    static MQTelaText::FailureReporter reporter;
    return reporter;
}

} // namespace

MQTelaText::MQTelaText(MQUndoMgr* undoMgr, MQTextListener* listener) : mUndoMgr(undoMgr), mTextListener(listener)
{
    Initialise();
}

MQTelaText::MQTelaText(TeMemRef record, MQUndoMgr* undoMgr, MQTextListener* listener)
    : MQTelaWrapper(record, false), mUndoMgr(undoMgr), mTextListener(listener)
{
    Initialise();
}

MQTelaText::MQTelaText(TeMemRef record, bool detached, MQUndoMgr* undoMgr, MQTextListener* listener)
    : MQTelaWrapper(record, detached), mUndoMgr(undoMgr), mTextListener(listener)
{
    Initialise();
}

// The bases are default-built, not copied. Initialise sets the state up, scroller included, before
// Assign brings in the other text's content.
MQTelaText::MQTelaText(const MQTelaText& other)
    : MQTelaWrapper(), MQPlug<MQTelaText>(), MQScrollable(), MQTextInterface(), MQUndoable()
{
    Initialise();
    Assign(other);
}

MQTelaText::~MQTelaText() = default;

MQTelaText* MQTelaText::FromRecord(TeMemRef record)
{
    MQTelaWrapper* wrapper = MQTelaWrapper::FromRecord(record);
    return wrapper != nullptr ? wrapper->AsTelaText() : nullptr;
}

// The constructors above all run this. Notifications stay off until the end, so what the set-up
// changes does not reach the listener, and flags gathered on the way are dropped. A detached text
// skips the record's set-up: no hooks, layout defaults, page rectangle or activation are applied
// to it.
void MQTelaText::Initialise()
{
    mDisplay = nullptr;
    mDrawSuppressCount = 0;
    mReadOnly = false;
    mScroller = std::make_unique<MQTelaTextScroller>(this);
    mMouseListener = nullptr;
    mNotifyEnabled = false;
    mPendingChangeFlags = 0;
    mChangeSurface = nullptr;
    if (!IsDetached()) {
        InstallHooks();
        ApplyLayoutDefaults();
        SetPageRect(MQRect(0, 0, 100, 100));
        TeSetTabBase(GetEngineRef(), -2);
        if (GetTextLength() == 0)
            ApplyDefaultFont();
        // New texts take the keys.
        TeSetActivation(GetEngineRef(), kTeActive, kTeActive, false);
    }
    mTypingClock = std::clock();
    mNotifyEnabled = true;
    mPendingChangeFlags = 0;
    mChangeSurface = nullptr;
}

void MQTelaText::InstallHooks()
{
    // The hook set is filled from the record before Install gets it and is written back whole, so
    // hooks that Install leaves alone keep their present values.
    TeHookSet hooks{};
    TeGetHooks(GetEngineRef(), hooks);
    MQTelaTextHooks::Install(hooks);
    TeSetHooks(GetEngineRef(), hooks, true);
}

// Attributes and document info are read, changed and written back, so their other settings stay.
// DidRead applies this again after a stream has been read.
void MQTelaText::ApplyLayoutDefaults()
{
    const TeMemRef record = GetEngineRef();
    TeSetAttributes(record, TeGetAttributes(record) | kTeAttrNoSmartSelection | kAttrExtentTakesExclusion);
    TeDocInfo info{};
    TeGetDocInfo(record, info);
    info.store_word = 1;
    TeSetDocInfo(record, info, true, 0);
}

// ---- Streaming: notifications are off while the record is read or written.

void MQTelaText::Read(MQIStream& stream)
{
    // WillRead switches notifications off and DidRead switches them on again. A read that throws
    // between the two would leave the listener deaf, so they are switched on here before the
    // failure goes on.
    try {
        MQTelaWrapper::Read(stream);
    } catch (...) {
        SetNotifyEnabled(true);
        throw;
    }
}

// SetNotifyEnabled is not const, so the const write hooks make its three assignments themselves.
void MQTelaText::WillWrite() const
{
    mNotifyEnabled = false;
    mPendingChangeFlags = 0;
    mChangeSurface = nullptr;
}

void MQTelaText::DidWrite() const
{
    mNotifyEnabled = true;
    mPendingChangeFlags = 0;
    mChangeSurface = nullptr;
}

void MQTelaText::WillRead()
{
    SetNotifyEnabled(false);
    // DeleteRanges, not DeleteRange: clearing the old content must not become an undo step or post
    // notifications.
    DeleteRanges(MQDocumentRangeSpec());
}

void MQTelaText::DidRead()
{
    if (!IsDetached())
        ApplyLayoutDefaults();
    MQTelaWrapper::DidRead();
    SetNotifyEnabled(true);
    // The whole text is new to the processors bound to it.
    MQTextProcessor::MarkTextProcessorsDirty(this);
}

// ---- Batches and drawing suppression.

void MQTelaText::BeginChanges()
{
    // Each call needs its EndChanges. Batches nest, and mBatchDepth tells the outermost end from
    // the inner ones.
    ++mBatchDepth;
    BeginNoDraw();
}

void MQTelaText::EndChanges(int redraw)
{
    if (mBatchDepth > 0)
        --mBatchDepth;
    // Only the outermost end passes its redraw on: from depth 2 the inner call ends with 0, and
    // the outer caller's value decides.
    EndNoDraw(mBatchDepth == 0 ? redraw : 0);
}

// The answer depends on redraw. For a value other than 1 it tells whether drawing is still
// suppressed. For 1 it is false while an outer suppression remains, true when there is no display
// to draw, and otherwise what Redraw answers. A call without its matching begin cannot take the
// count below zero.
bool MQTelaText::EndNoDraw(int redraw)
{
    if (mDrawSuppressCount > 0)
        --mDrawSuppressCount;
    if (redraw != 1)
        return IsDrawingSuppressed();
    if (IsDrawingSuppressed())
        return false;
    if (!mDisplay)
        return true;
    return Redraw();
}

bool MQTelaText::Redraw()
{
    if (!mDisplay)
        return false;
    {
        // The display draws the text when the drawing finishes.
        MQDrawPrepGuard guard(mDisplay);
    }
    mDisplay->WholeViewDue();
    // Flags gathered while drawing was off go out here, after the drawing, so the listener hears
    // of a change once the display has been brought up to date.
    DeliverChangeFlags();
    return true;
}

// ---- Activation.

void MQTelaText::SetActive(bool active)
{
    const std::int16_t state = active ? kTeActive : kTeInactive;
    TeSetActivation(GetEngineRef(), state, state, !IsDrawingSuppressed());
}

bool MQTelaText::IsActive() const
{
    std::int16_t first = 0;
    std::int16_t second = 0;
    TeGetActivation(GetEngineRef(), &first, &second);
    return second == kTeActive;
}

// ---- Selection.

void MQTelaText::SetSelection(const MQRangeSpec& range, int drawMode)
{
    MQDrawPrepGuard guard(mDisplay);
    const MQRange v = SelectionRange();
    const MQRange u = ResolveRange(range);
    // Setting the range that is already selected does nothing and posts nothing. A caret is set
    // again even where it stands, which ReselectCaret relies on.
    if (u.start == v.start && u.end == v.end && u.start != u.end)
        return;
    // Growth at one edge is done as a move: from 5 to 10, a new range of 5 to 14 moves by 4 and
    // one of 2 to 10 by -3. Shrinking, jumping, or a new range longer than 9999 goes through
    // SetSelectionRange.
    const bool nearby = u.end - u.start <= 9999;
    if (nearby && u.start == v.start && u.end > v.end) {
        TeMoveSelection(GetEngineRef(), u.end - v.end, 1, drawMode != 0);
    } else if (nearby && u.end == v.end && u.start < v.start) {
        TeMoveSelection(GetEngineRef(), u.start - v.start, 1, drawMode != 0);
        // Its start moved, the range still extends at its end, as one set
        // anew does.
        TeRecordOf(GetEngineRef()).extension_anchor = u.start;
    } else {
        SetSelectionRange(MQRangeSpec(u.start, u.end), drawMode);
    }
    PostNotification(MQNotificationNames::kSelectionChanged);
}

// Posts no kSelectionChanged, unlike SetSelection; a caller that needs it posts it, as ReplaceText
// does.
void MQTelaText::SetSelectionRange(const MQRangeSpec& range, int drawMode)
{
    const MQRange r = ResolveRange(range);
    TeSetSelectRange(GetEngineRef(), r.start, r.end, 0, drawMode != 0);
    if (r.start == r.end && drawMode != 0)
        ShowCaret();
}

void MQTelaText::ShowCaret()
{
    TeDrawCursor(GetEngineRef(), kTeCaretShow);
}

void MQTelaText::ReselectCaret()
{
    const MQRange selection = SelectionRange();
    if (selection.start == selection.end && selection.start <= GetTextLength())
        SetSelection(MQRangeSpec(selection.start), 0);
}

void MQTelaText::SetSelectionList(const std::vector<MQRange>& pairs)
{
    const TeMemRef block = TeNewBlock(MQTextEngine::Memory(), sizeof(TeSelectPair),
                                      static_cast<std::int32_t>(pairs.size()), 0, false);
    // The block belongs to this method. It is disposed both when the engine has taken the pairs
    // and when resolving or setting them throws.
    try {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const MQRange r = ResolveRange(MQRangeSpec(pairs[i].start, pairs[i].end));
            *TeBlockPtr<TeSelectPair>(block, static_cast<std::int32_t>(i)) = TeSelectPair{r.start, r.end};
        }
        TeSetSelectionPairs(GetEngineRef(), block, 0, false);
    } catch (...) {
        TeDisposeBlock(block);
        throw;
    }
    TeDisposeBlock(block);
}

void MQTelaText::ExtendSelectionBy(std::int32_t count, int drawMode)
{
    TeMoveSelection(GetEngineRef(), count, 16384, drawMode != 0);
}

bool MQTelaText::MoveCaret(int verb, bool forward, bool extend)
{
    const TeMemRef record = GetEngineRef();
    const MQRange before = SelectionRange();
    switch (verb) {
    case 0: {
        // The step counts from the selection's edge on that side: with 5 to 9 selected, forward
        // aims at 10 and backward at 4. A target outside the text is refused and changes nothing.
        const std::int32_t target = forward ? before.end + 1 : before.start - 1;
        if (target < 0 || target > GetTextLength())
            return false;
        if (!extend) {
            SetSelectionRange(MQRangeSpec(target), 1);
        } else {
            // Extended, the range keeps its anchor.
            const std::int32_t anchor = SelectionAnchor();
            TeSetSelectRange(record, std::min(anchor, target), std::max(anchor, target), kTeModExtend, true);
            if (anchor == target)
                ShowCaret();
        }
        return true;
    }
    case 1: {
        const TeGlobals& globals = TeGlobalsOfRecord(record);
        // Line moves go in as a typed arrow character, with modifier 1 to extend, the same value
        // KeyDownUnguarded passes for Shift.
        const std::uint8_t key = static_cast<std::uint8_t>(
            globals.machine.chars[forward ? kTeCharDownArrow : kTeCharUpArrow]);
        TeInsertText(record, &key, 1, -1, kTeInsertTypedFiltered, extend ? 1 : 0, DrawArg());
        break;
    }
    case 2:
    case 3:
    case 6: {
        std::uint16_t engineVerb = 0;
        if (verb == 2)
            engineVerb = forward ? 4 : 5;
        else if (verb == 3)
            engineVerb = forward ? 3 : 2;
        else
            engineVerb = forward ? 1 : 0;
        // The high bit makes the move extend: verb 3 forward goes to the engine as 3, or as 0x8003
        // when extended.
        if (extend)
            engineVerb |= 0x8000;
        TeMoveCaret(record, engineVerb, 1);
        break;
    }
    default:
        return false;
    }
    // The engine does not say here whether it moved, so the selection is compared. A move that
    // finds no room, as at the text's end, answers false.
    const MQRange after = SelectionRange();
    return after.start != before.start || after.end != before.end;
}

// ---- Editing.

std::int16_t MQTelaText::InsertText(const MQString& text, const MQRangeSpec& range)
{
    const MQRange r = ResolveRange(range);
    // Unrecorded, it would shift every later step of an open group from
    // where that step's undo goes.
    if (text.length() > 0)
        RecordInUndoGroup(kMQChangeInsertion, Length(text), r.start);
    return TeInsertText(GetEngineRef(), Bytes(text), Length(text), r.start, kTeInsertBlock, 0, 0);
}

void MQTelaText::InsertTextAt(const MQString& text, const MQRangeSpec& range, bool /*keepFormat*/, int redraw)
{
    MQDrawPrepGuard prep(mDisplay, !IsDrawingSuppressed());
    const MQRange r = ResolveRange(range);
    MQRange selection = SelectionRange();
    // Text put in at the caret of a shown text draws as it goes, as typing
    // does: only its lines, the lines below moved. Anything else is one
    // batch that the display redraws.
    const bool atCaret = r.start == r.end && selection.start == r.start && selection.end == r.start;
    // Declared after prep, so it is destroyed first and the batch's redraw still runs inside the
    // drawing preparation.
    std::optional<MQTextUpdateGuard> batch;
    if (redraw != 1 || IsDrawingSuppressed() || !atCaret || mDisplay == nullptr)
        batch.emplace(this, redraw == 1);
    // Decided before the deletion below, which moves the selection.
    const std::uint32_t flag =
        (r.start == selection.start && r.end == selection.end) ? kMQTextContentChanged | kMQTextAtSelection
                                                                : kMQTextContentChanged;
    if (r.start != r.end)
        DeleteRange(MQRangeSpec(r.start, r.end));
    // A pure deletion is complete here: DeleteRange has recorded it and sent its own
    // notifications.
    if (text.length() == 0)
        return;
    RecordInUndoGroup(kMQChangeInsertion, Length(text), r.start);
    selection = SelectionRange();
    const bool elsewhere = selection.start != r.start;
    if (elsewhere)
        SetSelection(MQRangeSpec(r.start), 0);
    TeInsertText(GetEngineRef(), Bytes(text), Length(text), r.start, kTeInsertBlock, 0, DrawArg());
    if (elsewhere) {
        // A selection behind the insertion moves by its length: with 3 characters put in at 10, a
        // selection of 20 to 25 comes back as 23 to 28. One that starts earlier comes back
        // unchanged.
        if (selection.start > r.start) {
            selection.start += Length(text);
            selection.end += Length(text);
        }
        SetSelection(MQRangeSpec(selection.start, selection.end), redraw);
    }
    NotifyTextChanged(flag, 0);
    // What the batch's redraw would have told the listener.
    if (!batch)
        DeliverChangeFlags();
}

void MQTelaText::TypeText(const MQString& text)
{
    MQDrawPrepGuard prep(mDisplay);
    MQUndoGroup group(this, kMQUndoTyping, false);
    const MQTelaTyping typing{nullptr, &text};
    // Recorded before the engine changes the text, while the undo step can still see the old
    // state. The record points at locals and serves this call only.
    RecordInUndoGroup(kMQChangeTyping, &typing);
    const std::int32_t changes = TeGetChangeCount(GetEngineRef());
    const std::int16_t drew = TeInsertText(GetEngineRef(), Bytes(text), Length(text), -1, kTeInsertBlock, 0, DrawArg());
    // Either sign is enough. With drawing suppressed the engine can change the text without
    // drawing, and only the change count shows it.
    if (drew == 1 || TeGetChangeCount(GetEngineRef()) != changes) {
        NotifyTextChanged(kMQTextContentChanged | kMQTextAtSelection, 0);
        PostNotification(MQNotificationNames::kTextChanged);
    }
}

void MQTelaText::DeleteRange(const MQRangeSpec& range)
{
    MQDrawPrepGuard prep(mDisplay);
    MQRange r = ResolveRange(range);
    if (r.start >= r.end)
        return;
    // A deletion from inside a paragraph up to just past a break keeps the break, so the next
    // paragraph is not joined on. With paragraphs 0 to 6 and 6 to 12, deleting 2 to 6 removes 2 to
    // 5. A single character is exempt, so a break can still be deleted on its own, and so is a
    // range that reaches the text's end.
    if (r.end - r.start > 1 && ParagraphRangeAt(r.start).start != r.start && r.end != GetTextLength()
        && ParagraphRangeAt(r.end - 1).end == r.end)
        --r.end; // the paragraph break stays
    // Read before the cut, because the overlap must be judged against the selection as it was, in
    // the same offsets as the deleted range.
    const MQRange selection = SelectionRange();
    // The step is recorded while the characters are still in the text.
    RecordInUndoGroup(kMQChangeDeletion, r.start, r.end);
    DeleteRanges(MQRangeSpec(r.start, r.end));
    const bool overlapped = Overlaps(selection, r);
    if (overlapped)
        PostNotification(MQNotificationNames::kSelectionChanged);
    PostNotification(MQNotificationNames::kTextChanged);
    PostNotification(MQNotificationNames::kCheckMaxScrollChanged);
    if (SelectionRange().start == r.start)
        ReselectCaret();
    NotifyTextChanged(overlapped ? kMQTextContentChanged | kMQTextAtSelection : kMQTextContentChanged, 0);
}

// The bare deletion: no undo step, no notification and no rule for a final paragraph break. An
// empty or reversed range does nothing.
void MQTelaText::DeleteRanges(const MQRangeSpec& range)
{
    const MQRange r = ResolveRange(range);
    if (r.start >= r.end)
        return;
    const TeSelectPair pair{r.start, r.end};
    TeDeleteText(GetEngineRef(), &pair, DrawArg());
}

MQRange MQTelaText::ReplaceText(const MQString& text, const MQRangeSpec& range)
{
    const MQRange r = ResolveRange(range);
    InsertTextAt(text, MQRangeSpec(r.start, r.end), true, 1);
    PostNotification(MQNotificationNames::kTextChanged);
    SetSelectionRange(MQRangeSpec(r.start + Length(text)), 0);
    PostNotification(MQNotificationNames::kSelectionChanged);
    PostNotification(MQNotificationNames::kScrollPositionChanged);
    // Putting "abc" over 10 to 20 answers 10 to 13, with the caret left at 13.
    return MQRange{r.start, r.start + Length(text)};
}

// All offsets refer to the text before the first edit. The answer is the span from the first edit
// to the last, in offsets of the changed text, or 0 to 0 when there was nothing to do.
MQRange MQTelaText::ApplyEdits(std::vector<MQTextEdit> edits)
{
    // An edit that neither removes nor inserts goes first; the overlap test would refuse it for
    // sharing another edit's offset.
    std::erase_if(edits, [](const MQTextEdit& e) { return e.removed == 0 && e.inserted.empty(); });
    if (edits.empty())
        return MQRange{0, 0};
    // Last first: the offsets of the edits before each stay as they were.
    std::sort(edits.begin(), edits.end(), [](const MQTextEdit& a, const MQTextEdit& b) { return a.offset > b.offset; });
    const std::int32_t length = GetTextLength();
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const MQTextEdit& e = edits[i];
        // Going from last to first, each edit must end by the start of the one handled before it.
        // Ahead of an edit at 10, an edit at 6 may remove 4 characters but not 5. Comparing with
        // limit - offset avoids a sum that could overflow. Two edits at one offset are refused, as
        // their order would be unclear. The loop finishes before the first change, so a refused
        // list leaves the text untouched.
        const std::int32_t limit = i == 0 ? length : edits[i - 1].offset;
        if (e.offset < 0 || e.removed < 0 || e.removed > limit - e.offset || (i > 0 && e.offset == limit))
            throw MQException("text edits out of the text or overlapping");
    }
    const MQRange selection = SelectionRange();
    const TeMemRef record = GetEngineRef();
    std::int32_t delta = 0;
    // The end is in old offsets until delta is added. Removing 4 and inserting 1 at 6, then
    // inserting 2 at 20, starts as 6 to 20; delta is -1, and the answer is 6 to 19.
    MQRange span{edits.back().offset, edits.front().offset + edits.front().removed};
    // A few edits of a shown text draw as they go: only the lines they
    // change, the lines below moved. More, or with drawing off, are one
    // batch that the display draws whole.
    constexpr std::size_t kMostEditsDrawn = 8;
    const bool drawn = mDisplay != nullptr && !IsDrawingSuppressed() && edits.size() <= kMostEditsDrawn;
    const std::int16_t drawMode = drawn ? kTeDrawPreferred : kTeDrawNone;
    {
        std::optional<MQDrawPrepGuard> prep;
        std::optional<MQTextUpdateGuard> batch;
        if (drawn)
            prep.emplace(mDisplay);
        else
            batch.emplace(this, true);
        for (const MQTextEdit& e : edits) {
            if (e.removed > 0) {
                RecordInUndoGroup(kMQChangeDeletion, e.offset, e.offset + e.removed);
                const TeSelectPair pair{e.offset, e.offset + e.removed};
                if (drawn) {
                    // The engine's own drawing of a deletion lays out and
                    // draws the whole text: the edit's paragraph is enough.
                    TeViewShift shift(record, e.offset, e.removed);
                    TeDeleteText(record, &pair, kTeDrawNone);
                    // Looked up after the cut: removing a break joins two paragraphs, and the
                    // joined one is what needs laying out.
                    const MQRange paragraph = ParagraphRangeAt(e.offset);
                    shift.LayoutRange(paragraph.start, paragraph.end, kTeDrawEraseLines, 0);
                } else {
                    TeDeleteText(record, &pair, kTeDrawNone);
                }
            }
            const auto n = static_cast<std::int32_t>(e.inserted.size());
            if (n > 0) {
                RecordInUndoGroup(kMQChangeInsertion, n, e.offset);
                TeInsertText(record, reinterpret_cast<const std::uint8_t*>(e.inserted.data()), n, e.offset,
                             kTeInsertBlock, 0, drawMode);
            }
            delta += n - e.removed;
        }
        span.end += delta;
        PostNotification(MQNotificationNames::kTextChanged);
        NotifyTextChanged(Overlaps(selection, span) ? kMQTextContentChanged | kMQTextAtSelection
                                                    : kMQTextContentChanged,
                          0);
        // What the batch's redraw would have told the listener.
        if (drawn)
            DeliverChangeFlags();
    }
    return span;
}

std::unique_ptr<MQUndoObject> MQTelaText::NewUndoObject(std::int32_t changeType)
{
    return std::make_unique<MQTelaUndo>(changeType, this);
}

bool MQTelaText::GetEditsSince(std::uint64_t count, std::vector<Edit>& edits) const
{
    edits.clear();
    // The first test also keeps the unsigned subtraction from wrapping. With 100 edits counted and
    // the last 64 kept, counts 36 to 100 can be answered and 35 cannot. A count of 100 answers
    // true with an empty list; on false the caller must treat the whole text as changed.
    if (count > mEditCount || mEditCount - count > mEdits.size())
        return false;
    edits.assign(mEdits.end() - static_cast<std::ptrdiff_t>(mEditCount - count), mEdits.end());
    return true;
}

void MQTelaText::TextChangedAt(std::int32_t offset, std::int32_t count)
{
    // Enough for the edits of one command (a replace of every match takes
    // more, and its pane draws whole).
    constexpr std::size_t kEditsKept = 64;
    // The oldest edit makes room, while mEditCount goes on counting. GetEditsSince measures by the
    // difference between the two, so both must change together.
    if (mEdits.size() == kEditsKept)
        mEdits.pop_front();
    mEdits.push_back(Edit{offset, count});
    ++mEditCount;
    // The paragraph data manager has heard of the edit already, from the
    // change hook.
    mData.GetSpellCheckDocData().AdjustForEdit(offset, count);
}

MQAbstractParagraphDataMgr& MQTelaText::GetParagraphDataMgr()
{
    // A shared null manager stands in, so callers get a usable reference without a test.
    return MQNullParagraphDataMgr::Shared();
}

// ---- Keys.

void MQTelaText::SetFailureReporter(FailureReporter reporter)
{
    Reporter() = std::move(reporter);
}

void MQTelaText::ReportFailure(const std::string& what)
{
    if (Reporter())
        Reporter()(what);
    else
        std::cerr << "Marrowquill: a text change failed: " << what << '\n';
}

// False means the work threw and the failure was reported; what it had changed by then stays
// changed. The handlers go from the particular to the general, since one for std::exception placed
// first would take every type derived from it. Anything thrown outside these three types passes
// through.
bool MQTelaText::RunGuarded(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const TeFailure& failure) {
        ReportFailure("text engine failure " + std::to_string(failure.Status()));
    } catch (const MQException& failure) {
        ReportFailure(failure.GetMessage());
    } catch (const std::exception& failure) {
        ReportFailure(failure.what());
    }
    return false;
}

void MQTelaText::KeyDown(MQKeyEvent& event)
{
    RunGuarded([&] { KeyDownUnguarded(event); });
}

// Typing over a selection that ends just past a paragraph break leaves the break, so the paragraph
// below is not pulled up. A delete key on a selection that starts at a paragraph's start takes the
// break too, so that whole paragraphs disappear. With the paragraph 6 to 12 selected in a longer
// text, typing replaces 6 to 11 and Delete removes 6 to 12.
MQRange MQTelaText::ReplacementRange(MQRange selection, bool deleteKey) const
{
    if (selection.end - selection.start > 1 && selection.end != GetTextLength()
        && ParagraphRangeAt(selection.end - 1).end == selection.end
        && !(deleteKey && ParagraphRangeAt(selection.start).start == selection.start))
        --selection.end;
    return selection;
}

namespace {

// The engine's byte for a key: its special characters for the editing keys.
std::uint8_t EngineKeyByte(const TeGlobals& globals, const MQKey& key)
{
    // The editing keys' bytes are read from the engine's globals, so this mapping stays in step
    // with what the engine compares typed characters against.
    const auto special = [&](TeSpecialChar c) { return static_cast<std::uint8_t>(globals.machine.chars[c]); };
    switch (key.GetCode()) {
    case MQKey::kUpArrow:
        return special(kTeCharUpArrow);
    case MQKey::kDownArrow:
        return special(kTeCharDownArrow);
    case MQKey::kLeftArrow:
        return special(kTeCharLeftArrow);
    case MQKey::kRightArrow:
        return special(kTeCharRightArrow);
    case MQKey::kDelete:
        return special(kTeCharBackspace);
    case MQKey::kFwdDelete:
        return special(kTeCharForwardDelete);
    case MQKey::kEnter:
        return special(kTeCharParagraph);
    case MQKey::kTab:
        return special(kTeCharTab);
    default:
        return key.GetCharacter();
    }
}

// A character that is text: the engine's special characters (breaks, the
// editing keys) and control bytes change more than the offset they go in.
bool IsPlainByte(const TeGlobals& globals, std::uint8_t ch)
{
    // Bytes from 0x80 up pass this test and count as text unless the engine uses them as special
    // characters.
    if (ch < 0x20 || ch == 0x7f)
        return false;
    for (int c = 0; c < kTeSpecialCharCount; ++c)
        if (static_cast<std::uint8_t>(globals.machine.chars[c]) == ch)
            return false;
    return true;
}

} // namespace

void MQTelaText::KeyDownUnguarded(MQKeyEvent& event)
{
    // A key's drawings (the caret's too) share one page clip of the view:
    // no key changes the pages' margins.
    const TePageClipScope pageClip(GetEngineRef());
    HandleNavigationKey(event);
    // Read only after the navigation step: the capitaliser there may have put an upper-case letter
    // into the event.
    const MQKey key = event.GetKey();
    const TeMemRef record = GetEngineRef();
    // Esc and the page keys carry no text: what the navigation left of them
    // is not typed.
    const bool textless = key.GetCode() == MQKey::kEsc || key.IsPageKey();
    // With Command down only the arrows go on to the engine; other command keys are left unhandled
    // for whoever gets the event next.
    if (!event.WasHandled() && !key.IsFunctionKey() && !textless && !(event.IsCommandDown() && !key.IsArrowKey())) {
        const bool arrow = key.IsArrowKey();
        const bool deleting = key.GetCode() == MQKey::kDelete || key.GetCode() == MQKey::kFwdDelete;
        const std::uint8_t ch = EngineKeyByte(TeGlobalsOfRecord(record), key);
        // Only arrows carry modifiers: 0x200 for Command and 1 for Shift, so both together give
        // 0x201.
        const std::int16_t modifiers =
            arrow ? static_cast<std::int16_t>((event.IsCommandDown() ? 0x200 : 0) | (event.IsShiftDown() ? 1 : 0)) : 0;
        std::int32_t type = kMQUndoTyping;
        if (key.GetCode() == MQKey::kDelete)
            type = kMQUndoDeleteKey;
        else if (key.GetCode() == MQKey::kFwdDelete)
            type = kMQUndoFwdDeleteKey;
        else if (arrow)
            type = kMQUndoArrowKey;
        // Open to the end of this block, so the steps of a replaced selection and of the key
        // itself belong to one group.
        MQUndoGroup group(this, type, false);
        bool replacing = false;
        if (TeGetSelectionCount(record) != 0 && !arrow) {
            // The range is trimmed before the replacement hook and the undo record, so both see
            // exactly what the key will replace.
            SetSelection(MQRangeSpec(ReplacementRange(SelectionRange(), deleting)), 0);
            BeforeReplaceSelection();
            replacing = true;
        }
        if (!arrow) {
            const MQTelaTyping typing{&key, nullptr};
            RecordInUndoGroup(kMQChangeTyping, &typing);
        }
        const MQRange before = SelectionRange();
        const std::int32_t changes = TeGetChangeCount(record);
        const std::int64_t stampBefore = TeGetChangeStamp(record);
        const std::int32_t lengthBefore = GetTextLength();
        const std::int16_t drew = TeInsertText(record, &ch, 1, -1, kTeInsertTypedFiltered, modifiers, DrawArg());
        // The key is remembered as a typed character only when it did nothing else: a plain byte
        // at a caret, one character more in the text, and the caret just behind it. At caret 7 in
        // a text of 40, that means length 41 and caret 8. The stamps on either side then mark that
        // single change.
        if (!arrow && !deleting && !replacing && IsPlainByte(TeGlobalsOfRecord(record), ch)
            && before.start == before.end && GetTextLength() == lengthBefore + 1) {
            const MQRange typed = SelectionRange();
            if (typed.start == before.start + 1 && typed.end == typed.start)
                mTypedCharacter = {stampBefore, TeGetChangeStamp(record), before.start};
        }
        AfterKeyInsert();
        if (replacing)
            AfterReplaceSelection();
        ScrollSelectionIntoView();
        const MQRange after = SelectionRange();
        if (arrow) {
            // An arrow that neither drew nor moved the selection leaves the event unhandled, so an
            // outer view can still act on it.
            if (drew == 1 || before.start != after.start || before.end != after.end) {
                MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kSelectionChanged, nullptr);
                NotifyTextChanged(kMQTextSelectionOnly, 0);
                event.SetHandled();
            }
        } else if (drew == 1 || TeGetChangeCount(record) != changes) {
            NotifyTextChanged(kMQTextContentChanged | kMQTextAtSelection, 0);
            PostNotification(MQNotificationNames::kTextChanged);
            event.SetHandled();
        }
    }
    // Reached for every key, including those the navigation handled and those nobody took.
    AfterKey(event);
    ShowCaret();
}

// Carries out the keys that move or delete on their own terms and marks them handled. A key left
// unhandled here goes on to the engine in KeyDownUnguarded.
void MQTelaText::HandleNavigationKey(MQKeyEvent& event)
{
    if (IsReadOnly())
        return;
    const MQKey key = event.GetKey();
    const std::uint32_t code = key.GetCode();
    const bool command = event.IsCommandDown();
    const bool shift = event.IsShiftDown();
    const MQRange selection = SelectionRange();
    const bool range = selection.start != selection.end;
    const bool extended = (code == MQKey::kDelete || code == MQKey::kFwdDelete) && range && !command;
    // A plain delete of a range widens the selection here and is then left to the engine, which
    // deletes the widened range. With Command the word deletions below work out their own range.
    if (extended)
        SetSelection(MQSmartExtendRangeSpec(MQSelectionRangeSpec(), false), 0);
    if (command && code == MQKey::kDelete) {
        DeleteWordBackward();
        event.SetHandled();
        return;
    }
    if (command && code == MQKey::kFwdDelete) {
        DeleteWordForward();
        event.SetHandled();
        return;
    }
    // Only the extension above moves the selection before here.
    const MQRange current = extended ? SelectionRange() : selection;
    bool handled = true;
    bool mimicWord = true;
    switch (code) {
    case MQKey::kUpArrow: {
        if (!command) {
            handled = false;
            break;
        }
        std::int32_t p = ParagraphRangeAt(current.start).start;
        // From a paragraph's start the key goes on to the one before: with paragraphs at 0 and 6,
        // caret 9 goes to 6 and caret 6 goes to 0.
        if (p == current.start && p > 0)
            p = ParagraphRangeAt(current.start - 1).start;
        // With Shift the far edge stays: the end going up, the start going down.
        SetSelection(shift ? MQRangeSpec(p, current.end) : MQRangeSpec(p), 1);
        break;
    }
    case MQKey::kDownArrow: {
        if (!command) {
            handled = false;
            break;
        }
        // A paragraph's end is where the next one starts. In the last paragraph it is the text's
        // end, and the caret goes there.
        const std::int32_t e = ParagraphRangeAt(current.end).end;
        const std::int32_t p = e < GetTextLength() ? ParagraphRangeAt(e).start : e;
        SetSelection(shift ? MQRangeSpec(current.start, p) : MQRangeSpec(p), 1);
        break;
    }
    case MQKey::kLeftArrow:
        // A plain arrow collapses a range to its edge on that side without stepping further: 5 to
        // 9 gives 5 for left and 9 for right. From a caret, or with Shift, the engine does the
        // move.
        if (shift || current.start == current.end)
            handled = false;
        else
            SetSelection(MQRangeSpec(current.start), 1);
        break;
    case MQKey::kRightArrow:
        if (shift || current.start == current.end)
            handled = false;
        else
            SetSelection(MQRangeSpec(current.end), 1);
        break;
    case MQKey::kEsc:
        SetSelection(MQRangeSpec(current.start), 1);
        break;
    case MQKey::kHome:
    case MQKey::kEnd: {
        const bool home = code == MQKey::kHome;
        // mimicWord starts as true, which holds unless the preference supplies another value. When
        // it is false, Home and End scroll the view and leave the selection alone.
        MQPreference().GetBool(kPrefNavigationMimicsWord, mimicWord);
        if (!mimicWord) {
            ScrollByUnits(0, home ? 5 : 6);
        } else if (command) {
            if (home)
                SetSelection(shift ? MQRangeSpec(0, current.end) : MQRangeSpec(0), 1);
            else
                SetSelection(shift ? MQRangeSpec(current.start, GetTextLength()) : MQRangeSpec(GetTextLength()), 1);
        } else if (home) {
            const std::int32_t p = LineRangeAt(current.start).start;
            SetSelection(shift ? MQRangeSpec(p, current.end) : MQRangeSpec(p), 1);
        } else {
            const std::int32_t p = LineRangeAt(current.end).end;
            SetSelection(shift ? MQRangeSpec(current.start, p) : MQRangeSpec(p), 1);
        }
        break;
    }
    default:
        handled = false;
        break;
    }
    // Runs before the engine gets the key, since the event may be exchanged for one with a capital
    // letter. The handled mark is set afterwards, so that it lands on the event that is finally
    // kept.
    if (IsAutoCapitalizeOn())
        mCapitaliser.See(event, *this);
    if (handled)
        event.SetHandled();
}

void MQTelaText::DeleteWordBackward()
{
    const MQRange selection = SelectionRange();
    std::int32_t p = selection.start;
    while (p > 0 && !std::isspace(static_cast<unsigned char>(CharAt(p))))
        --p;
    // p is on the white space before the word (or at 0).
    std::int32_t w = 0;
    if (p + 1 == selection.start && std::isspace(static_cast<unsigned char>(CharAt(p))))
        w = WordRangeAt(p).start;
    else
        w = p == 0 && !std::isspace(static_cast<unsigned char>(CharAt(0))) ? 0 : WordRangeAt(p + 1).start;
    MQUndoGroup group(this, kMQUndoDeleteWord, false);
    DeleteRange(MQRangeSpec(w, selection.end));
}

void MQTelaText::DeleteWordForward()
{
    const MQRange selection = SelectionRange();
    const std::int32_t e = selection.end;
    MQRange word = WordRangeAt(e);
    if (word.start < e && e + 1 < GetTextLength()) {
        // A break right after the next character limits the deletion to that character, before
        // widening: from caret 4 with a return at 5, the word's end becomes 5.
        if (CharAt(e + 1) == '\r')
            word.end = selection.start + 1;
        else
            word = WordRangeAt(e + 1);
    }
    const MQRange widened = ResolveRange(MQSmartExtendRangeSpec(MQRangeSpec(word.start, word.end), false));
    // The deletion never takes less than the selection: with 3 to 10 selected and a widened end of
    // 8, it still runs to 10.
    SetSelection(MQRangeSpec(selection.start, std::max(widened.end, selection.end)), 0);
    MQUndoGroup group(this, kMQUndoDeleteWord, false);
    DeleteRange(MQSelectionRangeSpec());
}

// ---- Change notification.

void MQTelaText::NotifyTextChanged(std::uint32_t flags, int deliverNow)
{
    // Changes made while notifications are off are dropped here, not kept for later.
    if (!mNotifyEnabled || !mTextListener)
        return;
    // Flags gathered for another surface go to the listener before these.
    const void* surface = mPaintSurface ? mPaintSurface->GetImp() : nullptr;
    if (mChangeSurface && mChangeSurface != surface)
        DeliverChangeFlags();
    mChangeSurface = surface;
    // Flags of successive changes merge, so an edit followed by a scroll can reach the listener as
    // one event carrying both.
    mPendingChangeFlags |= flags;
    if (deliverNow == 1)
        DeliverChangeFlags();
}

void MQTelaText::DeliverChangeFlags()
{
    // Taken and cleared before the call. A listener that changes the text in answer gathers fresh
    // flags and does not get these a second time.
    const std::uint32_t flags = mPendingChangeFlags;
    mPendingChangeFlags = 0;
    if (flags != 0 && mTextListener && mNotifyEnabled)
        mTextListener->HandleTextEvent(MQTextEvent(flags));
}

void MQTelaText::SetNotifyEnabled(bool enabled)
{
    // Pending flags are dropped in both directions, so switching on does not announce what was
    // gathered before.
    mNotifyEnabled = enabled;
    mPendingChangeFlags = 0;
    mChangeSurface = nullptr;
}

void MQTelaText::PostNotification(const char* name)
{
    // The cast fixes which base's address goes out as the sender. With several bases it can differ
    // from this, so an observer comparing senders must compare MQTextInterface pointers.
    // mNotifyEnabled does not hold these notifications back.
    MQNotificationCenter::GetInstance().PostNotification(name, static_cast<MQTextInterface*>(this));
}

// ---- Scrolling.

void MQTelaText::ScrollToSelectionStart()
{
    MQDrawPrepGuard guard(mDisplay);
    mScroller->ScrollToSelectionStart();
    // The surface's origin must follow the scroller, or later drawing on it would land at the old
    // scroll position.
    if (mPaintSurface)
        mPaintSurface->SetOrigin(mScroller->GetScrollValues());
}

bool MQTelaText::ScrollSelectionIntoView()
{
    return mScroller->ScrollSelectionIntoView();
}

bool MQTelaText::CanScrollHorizontally() const
{
    return mScroller->CanScrollHorizontally();
}

bool MQTelaText::SetScrollHorizontally(bool allow)
{
    return mScroller->SetScrollHorizontally(allow);
}

bool MQTelaText::CanScrollVertically() const
{
    return mScroller->CanScrollVertically();
}

bool MQTelaText::SetScrollVertically(bool allow)
{
    return mScroller->SetScrollVertically(allow);
}

void MQTelaText::ScrollToRange(int mode, const MQRangeSpec& range)
{
    mScroller->ScrollToRange(mode, range);
}

void MQTelaText::ScrollByUnits(int horizontal, int vertical)
{
    ScrollByUnitsQuietly(horizontal, vertical);
    NotifyTextChanged(kMQTextScrolled, 0);
    PostNotification(MQNotificationNames::kScrollPositionChanged);
}

// Scrolls and moves the surface's origin along, but tells no one; ScrollByUnits adds the
// listener's flag and the notification.
void MQTelaText::ScrollByUnitsQuietly(int horizontal, int vertical)
{
    mScroller->ScrollByUnits(horizontal, vertical);
    if (mPaintSurface)
        mPaintSurface->SetOrigin(mScroller->GetScrollValues());
}

void MQTelaText::ScrollTo(std::int32_t horizontal, std::int32_t vertical)
{
    mScroller->ScrollTo(horizontal, vertical);
    PostNotification(MQNotificationNames::kScrollPositionChanged);
}

void MQTelaText::KeepRangeClearOf(const MQRect& cover, const MQRangeSpec& range)
{
    mScroller->KeepRangeClearOf(cover, range);
}

MQPoint MQTelaText::GetScrollValues() const
{
    return mScroller->GetScrollValues();
}

void MQTelaText::SetScrollValuesAndNotify(const MQPoint& values)
{
    mScroller->SetScrollValuesAndNotify(values);
}

void MQTelaText::SetScrollValues(const MQPoint& values)
{
    mScroller->SetScrollValues(values);
}

MQPoint MQTelaText::GetScrollMaxima() const
{
    return mScroller->GetScrollMaxima();
}

std::int32_t MQTelaText::GetVerticalUnit() const
{
    return mScroller->GetVerticalUnit();
}

std::int32_t MQTelaText::GetHorizontalUnit() const
{
    return mScroller->GetHorizontalUnit();
}

// ---- Capitalising sentence starts.

bool MQTelaText::EndsInAbbreviation(const std::string& word)
{
    // The word ends with the blank and the letter just typed, so under five characters there are
    // at most two before them. Such a short piece, as in "a. b", is taken for an initial and the
    // letter stays small.
    if (word.size() < 5)
        return true;
    static const char* const kAbbreviations[] = {"mr.", "mrs.", "ms.", "dr.", "st.", "jr.", "sr.", "vs.", "int.", "ext.", "e.g.", "i.e.", "etc."};
    // The last word before the typed letter and its blank.
    std::string tail = word.substr(0, word.size() - 2);
    const std::size_t blank = tail.find_last_of(' ');
    if (blank != std::string::npos)
        tail = tail.substr(blank + 1);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* abbreviation : kAbbreviations) {
        // Only the beginning is compared, in lower case, so "Dr." matches and so does "dr..".
        if (tail.rfind(abbreviation, 0) == 0)
            return true;
    }
    return false;
}

// A state machine over characters typed one after another. State 1 follows ! or ?, 2 a single
// stop, 4 two stops, 6 a stop and one blank, 3 means the next letter starts a sentence, and 0 is
// none of these. word collects the characters for the abbreviation test, and lastOffset shows
// whether typing has gone on without a jump.
void MQTelaText::Capitaliser::See(MQKeyEvent& event, const MQTelaText& text)
{
    const MQKey key = event.GetKey();
    if (!key.IsCharacterKey())
        return;
    unsigned char ch = key.GetCharacter();
    const MQRange selection = text.SelectionRange();
    const std::int32_t s = selection.start;
    const std::int32_t p = text.ParagraphRangeAt(selection.end).start;
    const auto upper = [&] {
        // Changes both ch and the caller's event, so the character kept in word is the one that
        // gets typed.
        if (std::islower(ch)) {
            ch = static_cast<unsigned char>(std::toupper(ch));
            event = MQKeyEvent(event.IsCommandDown(), event.IsOptionDown(), event.IsShiftDown(), event.GetTicks(),
                               MQKey(ch, key.GetPlatformCode()));
        }
    };
    bool contiguous = false;
    // The first letter of a paragraph is raised at once. contiguous stays false, so the block
    // below starts the states anew from this character.
    if (p == selection.end) {
        upper();
        state = 0;
        word.clear();
        lastOffset = s;
    } else {
        // Typing goes on when this character lands right behind the last one: last offset 9, caret
        // now at 10.
        contiguous = lastOffset + 1 == s;
    }
    if (!contiguous) {
        word.clear();
        state = 0;
        // The stop is not put into word, because the text before the jump is not known. A single
        // blank and a letter then leave two characters, which EndsInAbbreviation accepts, so the
        // letter stays small.
        if (ch == '.') {
            state = 2;
        } else if (ch == '!' || ch == '?') {
            state = 1;
            word = std::string(1, static_cast<char>(ch));
        }
        lastOffset = s;
        return;
    }
    lastOffset = s;
    word.push_back(static_cast<char>(ch));
    const auto reset = [&] {
        state = 0;
        word.clear();
    };
    switch (state) {
    case 0:
        if (ch == '!' || ch == '?')
            state = 1;
        else if (ch == '.')
            state = 2;
        break;
    case 1:
        // The blank must come directly after the mark: "Stop! g" turns into "Stop! G".
        state = ch == ' ' ? 3 : 0;
        break;
    case 2:
        state = ch == '.' ? 4 : ch == ' ' ? 6 : 0;
        break;
    case 3:
        // Further blanks keep the state, so the letter is raised however many of them come first.
        if (std::islower(ch)) {
            upper();
            reset();
        } else if (ch != ' ') {
            reset();
        }
        break;
    case 4:
        // Two stops and a blank count like one stop. A third stop makes an ellipsis and resets, so
        // the letter after "Wait... " stays small.
        if (ch == ' ')
            state = 6;
        else if (ch == '.')
            reset();
        else
            state = 0;
        break;
    case 6:
        if (ch == ' ') {
            // A second blank leads to state 3, where abbreviations are no longer tested: after
            // "dr." and two blanks the letter is raised.
            state = 3;
        } else if (std::islower(ch)) {
            // After "the end. " an s becomes S; after "met dr. " it stays small, because the last
            // word before the blank is an abbreviation.
            if (!EndsInAbbreviation(word))
                upper();
            reset();
        } else {
            reset();
        }
        break;
    default:
        state = 0;
        break;
    }
}
