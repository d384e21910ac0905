/*
 * Keeps the pane's copy of the selection in step with the text it shows, and carries keys, clicks,
 * drops, scrolling and commands to that text. A key goes from EnterKey through DispatchKeyEvent to
 * a handler; CheckSelection then compares the text's selection with the cache, and
 * SetCachedSelection tells observers and derived panes. Notices from the text reach Notify, which
 * leads to the same check. The interaction flag, set during a key or click, decides how much
 * PrepareForDrawing does.
 */
#include "Common/Editor/MQTextDisplay.h"

#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/Editor/MQKeyHandler.h"
#include "Common/Editor/MQKeyHandlerFactory.h"
#include "Common/Editor/MQTextPaneCommandFactory.h"

#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaScrapText.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/MQUndoGroup.h"

#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

#include <functional>
#include <limits>

namespace {

MQNotificationCenter& Center()
{
    return MQNotificationCenter::GetInstance();
}

// The names the display observes on its text.
constexpr const char* kTextNotifications[] = {
    MQNotificationNames::kSelectionChanged,  MQNotificationNames::kScrollPositionChanged,
    MQNotificationNames::kParagraphStyleChanged, MQNotificationNames::kTextAboutToDraw,
    MQNotificationNames::kFontChanged,       MQNotificationNames::kTextChanged,
    MQNotificationNames::kScriptNoteDataUpdated, MQNotificationNames::kAllScriptNoteDataUpdated,
};

} // namespace

// The cache reads as unset while the bases are built, then as the caret at
// the start, so the first check reports any other selection.
MQTextDisplay::MQTextDisplay()
    : mCachedSelectionStart(std::numeric_limits<std::int32_t>::max()),
      mCachedSelectionEnd(0),
      mCommandFactory(std::make_unique<MQTextPaneCommandFactory>())
{
    mCachedSelectionStart = 0;
}

// The derived pane is already destroyed here, so this body must not call the pure virtual view
// duties or GetTelaText. The notice goes out before the observer is removed, while the base it
// points to still exists.
MQTextDisplay::~MQTextDisplay()
{
    mCommandFactory.reset();
    try {
        Center().PostNotification(MQNotificationNames::kTextPaneDestroyed, static_cast<MQDisplayPane*>(this));
    } catch (...) {
        std::terminate();
    }
    Center().RemoveObserver(this, MQString(), nullptr);
}

void MQTextDisplay::BindPaintSurface()
{
    if (MQTelaText* text = GetTelaText())
        text->SetPaintSurface(GetPaintSurface(), false);
}

MQTextInterface* MQTextDisplay::GetTextInterface() const
{
    return GetTelaText();
}

MQScrollable* MQTextDisplay::GetScrollable() const
{
    return GetTelaText();
}

MQUndoMgr* MQTextDisplay::GetUndoMgr()
{
    MQTelaText* text = GetTelaText();
    return text != nullptr ? text->GetUndoMgr() : nullptr;
}

std::unique_ptr<MQUndoObject> MQTextDisplay::NewUndoObject(std::int32_t changeType)
{
    MQTelaText* text = GetTelaText();
    return text != nullptr ? text->NewUndoObject(changeType) : MQUndoable::NewUndoObject(changeType);
}

// ---- Keys.

bool MQTextDisplay::DispatchKeyEvent(MQKeyEvent& event)
{
    MQKeyHandlerFactory* factory = GetKeyHandlerFactory();
    if (factory == nullptr)
        return false;
    bool used = false;
    {
        MQInteractionGuard interaction(*this);
        // Declared after the guard and so destroyed before it: the handler's cleanup still runs
        // with the interaction flag set. The notice and the selection check below are covered by
        // the flag too.
        std::unique_ptr<MQKeyHandler> handler = factory->CreateHandler(*this, event);
        used = handler->Handle();
        Center().PostNotification(MQNotificationNames::kCheckMaxScrollChanged, GetTextInterface());
        CheckSelection();
    }
    return used;
}

bool MQTextDisplay::RunFunctionKeyCommand(const MQKeyEvent& event)
{
    if (event.WasHandled())
        return false;
    switch (event.GetKey().GetCode()) {
    case MQKey::kF1:
        return PerformApplicationCommandIfEnabled(MQCommandIDs::kUndo);
    // Relies on the function key codes following kF1 without gaps.
    case MQKey::kF1 + 1:
        return RunCommand(MQCommandIDs::kCut);
    case MQKey::kF1 + 2:
        return RunCommand(MQCommandIDs::kCopy);
    case MQKey::kF1 + 3:
        return RunCommand(MQCommandIDs::kPaste);
    default:
        return false;
    }
}

bool MQTextDisplay::EnterKey(MQKeyEvent& event)
{
    bool used = false;
    const auto enter = [&] {
        // Both calls are made before their results are combined, so a used dispatch does not by
        // itself skip the function keys; the event's own handled mark does. If either throws, the
        // assignment is not reached and used stays false.
        const bool handled = DispatchKeyEvent(event);
        const bool command = RunFunctionKeyCommand(event);
        used = handled || command;
    };
    // Passed by reference: the guard's function keeps no copy on the heap.
    const bool completed = MQTelaText::RunGuarded(std::ref(enter));
    return completed && used;
}

void MQTextDisplay::KeyDown(MQKeyEvent& event)
{
    if (MQKeyListener* listener = GetKeyListener())
        listener->KeyDown(event);
}

MQKeyListener* MQTextDisplay::GetKeyListener() const
{
    return GetTelaText();
}

// ---- Selection.

void MQTextDisplay::CheckSelection()
{
    MQTextInterface* text = GetTextInterface();
    if (text == nullptr)
        return;
    const MQRange now = text->ResolveRange(MQSelectionRangeSpec());
    if (now.start == mCachedSelectionStart && now.end == mCachedSelectionEnd)
        return;
    // Must be taken before SetCachedSelection overwrites the cache. With 5 to 12 cached and 5 to 8
    // now, 3 against 7 takes the shrinking branch; 5 to 8 growing to 5 to 10 takes the other. A
    // caret going from 5 to 6 has length 0 both times and asks for no redraw here.
    const std::int32_t oldLength = mCachedSelectionEnd - mCachedSelectionStart;
    SetCachedSelection(now.start, now.end);
    // A shorter selection leaves highlight behind that the engine's own
    // update does not take off.
    if (now.end - now.start < oldLength) {
        Redraw();
        NotifyScrolled();
    } else if (now.end > now.start) {
        // The keys that grow a range (Shift with an arrow) leave its
        // highlight undrawn; the view's drawing shows it.
        Redraw();
    }
}

// Posts even when the values equal the old ones; the comparing is CheckSelection's part. The cache
// and the font are written first, so an observer that reads them during a post sees the new state.
void MQTextDisplay::SetCachedSelection(std::int32_t start, std::int32_t end)
{
    const std::pair<std::int32_t, std::int32_t> old{mCachedSelectionStart, mCachedSelectionEnd};
    mCachedSelectionStart = start;
    mCachedSelectionEnd = end;
    RefreshSelectionFont();
    // While a document opens, the cache and the font follow silently, and the SelectionMoved hook
    // is left out as well.
    if (mDocumentOpening)
        return;
    Center().PostNotification(MQNotificationNames::kSelectionChanged, static_cast<MQDisplayPane*>(this));
    Center().PostNotification(MQNotificationNames::kSelectionDidChange, static_cast<MQDisplayPane*>(this));
    SelectionMoved(old);
}

void MQTextDisplay::KeepCachedSelection(std::int32_t start, std::int32_t end)
{
    mCachedSelectionStart = start;
    mCachedSelectionEnd = end;
    RefreshSelectionFont();
}

void MQTextDisplay::SetSelection(const MQRangeSpec& range, bool redraw)
{
    MQTextInterface* text = GetTextInterface();
    if (text == nullptr)
        return;
    if (redraw)
        PrepareForDrawing();
    // Resolved before the selection changes, because a range such as MQSelectionRangeSpec depends
    // on the current one. The same numbers then go to the text and to the cache, which keeps the
    // two equal.
    const MQRange resolved = text->ResolveRange(range);
    text->SetSelectionRange(MQRangeSpec(resolved), redraw ? 1 : 0);
    SetCachedSelection(resolved.start, resolved.end);
    if (redraw)
        FinishDrawing();
}

void MQTextDisplay::RefreshSelectionFont()
{
    if (MQTextInterface* text = GetTextInterface())
        mSelectionFont = text->GetFontDesc(MQSelectionRangeSpec());
}

// The undo step of a replaced selection.
constexpr std::int32_t kReplaceSelectionUndoType = 18;

void MQTextDisplay::ReplaceSelectionText(const MQString& text, bool keepFormat)
{
    MQTelaText* target = GetTelaText();
    if (target == nullptr)
        return;
    {
        MQUndoGroup group(target, kReplaceSelectionUndoType, false);
        // The cached range is replaced, not the text's live one, which another pane on the same
        // text may have moved. With a caret cached this is a plain insertion. The group closes
        // before the check below reports the new selection.
        target->InsertTextAt(text, MQRangeSpec(mCachedSelectionStart, mCachedSelectionEnd), keepFormat, 1);
    }
    CheckSelection();
}

std::vector<MQRange> MQTextDisplay::GetSelectionRanges() const
{
    return {MQRange{mCachedSelectionStart, mCachedSelectionEnd}};
}

void MQTextDisplay::SetSelectionRanges(const std::vector<MQRange>& ranges)
{
    // An empty list leaves the selection as it is. From a longer list the first range is taken and
    // the rest are ignored.
    if (ranges.empty())
        return;
    SetSelection(MQRangeSpec(ranges.front()), false);
    ScrollToRange(0, MQSelectionRangeSpec());
}

// ---- Scrolling.

void MQTextDisplay::ScrollSelectionIntoView()
{
    MQScrollable* scrollable = GetScrollable();
    if (scrollable == nullptr)
        return;
    scrollable->ScrollSelectionIntoView();
    ReportScrollPosition();
}

void MQTextDisplay::ScrollBy(int horizontal, int vertical)
{
    MQScrollable* scrollable = GetScrollable();
    if (scrollable == nullptr)
        return;
    scrollable->ScrollByUnits(horizontal, vertical);
    ReportScrollPosition();
}

void MQTextDisplay::ReportScrollPosition()
{
    if (MQScrollable* scrollable = GetScrollable())
        SetScrollPosition(scrollable->GetScrollValues());
}

void MQTextDisplay::ScrollByAmount(std::int32_t horizontal, std::int32_t vertical)
{
    MQScrollable* scrollable = GetScrollable();
    if (scrollable == nullptr)
        return;
    scrollable->ScrollTo(horizontal, vertical);
    ReportScrollPosition();
}

bool MQTextDisplay::IsCaretVisible() const
{
    MQTelaText* text = GetTelaText();
    if (text == nullptr)
        return false;
    // Edges may touch: in a view from y 100 with height 50, a caret 12 high at y 138 ends at 150
    // and counts as visible, at y 139 it does not.
    const MQRect view = text->GetVisibleRect();
    const MQRect caret = text->GetCaretRect(MQTextPosition(text->SelectionRange().start));
    return caret.origin.x >= view.origin.x && caret.origin.y >= view.origin.y
           && caret.origin.x + caret.size.width <= view.origin.x + view.size.width
           && caret.origin.y + caret.size.height <= view.origin.y + view.size.height;
}

std::int32_t MQTextDisplay::GetCaretOffsetFromTop() const
{
    MQTelaText* text = GetTelaText();
    if (text == nullptr)
        return 0;
    const MQRect caret = text->GetCaretRect(MQTextPosition(text->SelectionRange().start));
    // A caret at y 140 under a view top of 100 gives 40; one scrolled off above gives a negative
    // number.
    return caret.origin.y - text->GetVisibleRect().origin.y;
}

void MQTextDisplay::ScrollToRange(int mode, const MQRangeSpec& range)
{
    MQScrollable* scrollable = GetScrollable();
    if (scrollable != nullptr) {
        scrollable->ScrollToRange(mode, range);
        ReportScrollPosition();
    }
    // Only a script text announces it; other texts have nobody to tell.
    auto* script = dynamic_cast<MQSPText*>(GetTelaText());
    // What is announced is the cached selection, whatever range was passed in, so the cache has to
    // be up to date by now. A caret is not announced.
    if (script == nullptr || mCachedSelectionStart >= mCachedSelectionEnd)
        return;
    const MQRangeSpec cached(mCachedSelectionStart, mCachedSelectionEnd);
    script->ScrollTo(script->GetText(cached, false, false).str(), cached);
}

// ---- Drawing.

void MQTextDisplay::PrepareForDrawing()
{
    MQTelaText* text = GetTelaText();
    if (text == nullptr)
        return;
    // Has to be saved before either branch replaces it; FinishDrawing puts it back.
    mDrawSurface = text->GetPaintSurface();
    if (mInteractionActive)
        BindPaintSurface();
    else
        PrepareFully();
}

// The text is used unchecked, since PrepareForDrawing has already returned when there is none.
void MQTextDisplay::PrepareFully()
{
    MQTelaText* text = GetTelaText();
    const bool wasActive = text->IsActive();
    const bool first = IsFirstResponder();
    // Without the focus, the text is inactive while its surface and selection are rebound, and
    // afterwards active again if it was so before. With the focus it ends active in either case.
    if (!first)
        text->SetActive(false);
    BindPaintSurface();
    // Selecting the same range again makes the text announce it, so that
    // the cache catches up.
    const MQRange now = text->ResolveRange(MQSelectionRangeSpec());
    if (now.start != mCachedSelectionStart || now.end != mCachedSelectionEnd)
        text->SetSelectionRange(MQRangeSpec(now), 0);
    if (first || wasActive)
        text->SetActive(true);
}

void MQTextDisplay::FinishDrawing()
{
    MQTelaText* text = GetTelaText();
    if (text != nullptr && mDrawSurface)
        text->SetPaintSurface(*mDrawSurface, false);
}

void MQTextDisplay::RebindText()
{
    MQTelaText* text = GetTelaText();
    if (text == nullptr)
        return;
    text->SetDisplay(this);
    BindPaintSurface();
    text->SetMouseListener(&GetMouseListener());
    const MQRange now = text->ResolveRange(MQSelectionRangeSpec());
    // The opposite direction to PrepareFully: here the pane's cache wins and is written into the
    // text, where another pane may have left its own selection.
    if (now.start != mCachedSelectionStart || now.end != mCachedSelectionEnd)
        text->SetSelectionRange(MQRangeSpec(mCachedSelectionStart, mCachedSelectionEnd), 0);
    // At a caret the remembered font is put back as well, so that it is not lost to another pane's
    // use of the text. A range is left alone, as its characters carry their own fonts.
    if (mCachedSelectionStart == mCachedSelectionEnd)
        text->SetFontDesc(mSelectionFont, MQSelectionRangeSpec(), false);
}

void MQTextDisplay::Activate()
{
    if (MQTelaText* text = GetTelaText()) {
        MQTextUpdateGuard guard(text, true);
        RebindText();
        text->Redraw();
    }
    Center().PostNotification(MQNotificationNames::kPaneActivated, static_cast<MQDisplayPane*>(this));
}

void MQTextDisplay::RefreshState()
{
    CheckSelection();
    ReportScrollPosition();
    Redraw();
}

// ---- Drops.

// The undo step of a drop.
constexpr std::int32_t kDropUndoType = 14;

void MQTextDisplay::DropText(std::int32_t offset, bool move, bool fromOtherText, MQTelaScrapText* scrap,
                             const MQString& text)
{
    MQTelaText* target = GetTelaText();
    if (target == nullptr)
        return;
    MQUndoGroup group(target, kDropUndoType, false);
    if (move && !fromOtherText) {
        // Read before the deletion changes it. Text deleted in front of the drop point shifts that
        // point left: moving 4 to 9 to offset 20 gives 15, or 14 when a blank went too. A
        // selection that ends after the offset leaves it unchanged.
        const MQRange selection = target->SelectionRange();
        const bool widened = DeleteSelectionForMove();
        if (selection.end <= offset)
            offset -= selection.end - selection.start + (widened ? 1 : 0);
    }
    MQRange inserted{offset, offset};
    {
        MQTextUpdateGuard update(target, false);
        if (scrap != nullptr) {
            // The paste reports the range it filled; for a string it is computed from the length,
            // so a length of 3 at 14 gives 14 to 17.
            inserted = target->ScrapPaste(*scrap, MQRangeSpec(offset));
        } else {
            target->InsertTextAt(text, MQRangeSpec(offset), false, 0);
            inserted = MQRange{offset, offset + static_cast<std::int32_t>(text.length())};
        }
    }
    SetSelection(MQRangeSpec(inserted), true);
    Redraw();
    // SetSelection posts this name with the pane as subject; this one carries the text, for
    // observers registered on the text.
    Center().PostNotification(MQNotificationNames::kSelectionChanged, GetTextInterface());
}

bool MQTextDisplay::DeleteSelectionForMove()
{
    MQTelaText* text = GetTelaText();
    if (text == nullptr)
        return false;
    MQTextUpdateGuard update(text, false);
    // Both ranges are taken before the deletion. The blank may lie on either side, so both ends
    // are compared: 4 to 9 widened to 3 to 9 or to 4 to 10 gives true.
    const MQRange plain = text->SelectionRange();
    const MQRange widened = text->ResolveRange(MQSmartExtendRangeSpec(MQSelectionRangeSpec(), true));
    text->DeleteRange(MQRangeSpec(widened));
    return widened.start != plain.start || widened.end != plain.end;
}

// ---- Mouse.

void MQTextDisplay::OnMouseDown(const MQMouseEvent& event)
{
    // A click spans several calls, so no scope guard can hold the flag: it stays set through the
    // drags until OnMouseUp clears it.
    mInteractionActive = true;
    GetMouseListener().MouseDown(event);
    CheckSelection();
}

void MQTextDisplay::OnMouseDragged(const MQMouseEvent& event)
{
    GetMouseListener().MouseDragged(event);
    CheckSelection();
}

void MQTextDisplay::OnMouseUp(const MQMouseEvent& event)
{
    // The click ends here also when its last step fails.
    struct EndClick {
        bool& active;
        ~EndClick() { active = false; }
    } end{mInteractionActive};
    GetMouseListener().MouseUp(event);
    CheckSelection();
}

// ---- Notifications.

void MQTextDisplay::RegisterNotifications()
{
    // Looked up once, so these registrations belong to the text plugged at this moment.
    MQTextInterface* text = GetTextInterface();
    for (const char* name : kTextNotifications)
        Center().AddObserver(this, MQString(name), text);
    Center().AddObserver(this, MQString(MQNotificationNames::kDocumentIsBeingOpened), nullptr);
    Center().AddObserver(this, MQString(MQNotificationNames::kDocumentHasFinishedOpening), nullptr);
}

void MQTextDisplay::Notify(const MQNotification& notification)
{
    const MQString& name = notification.GetName();
    // Two panes can show one text, and the focus decides which of them follows its selection,
    // font, scrolling and drawing. The names after this block are handled without the focus too;
    // otherwise mDocumentOpening could stay set in an unfocused pane and keep SetCachedSelection
    // silent.
    if (IsFirstResponder()) {
        if (name == MQNotificationNames::kSelectionChanged) {
            CheckSelection();
        } else if (name == MQNotificationNames::kFontChanged) {
            RefreshSelectionFont();
        } else if (name == MQNotificationNames::kScrollPositionChanged) {
            ScrollPositionChanged();
            ReportScrollPosition();
            NotifyScrolled();
        } else if (name == MQNotificationNames::kTextAboutToDraw) {
            PrepareForDrawing();
        } else if (name == MQNotificationNames::kParagraphStyleChanged) {
            Center().PostNotification(MQNotificationNames::kParagraphStyleChanged, static_cast<MQDisplayPane*>(this));
        } else if (name == MQNotificationNames::kTextChanged) {
            // Leaves out a notice whose subject is not the text plugged now.
            if (notification.GetSubject() == GetTextInterface())
                TextChanged();
        }
    }
    if (name == MQNotificationNames::kScriptNoteDataUpdated || name == MQNotificationNames::kAllScriptNoteDataUpdated)
        Redraw();
    else if (name == MQNotificationNames::kDocumentIsBeingOpened)
        mDocumentOpening = true;
    else if (name == MQNotificationNames::kDocumentHasFinishedOpening)
        mDocumentOpening = false;
}

// ---- Commands.

bool MQTextDisplay::RunCommand(MQCommandID command)
{
    const MQCommand made = mCommandFactory->MakeCommand(command, *this);
    if (made.IsEmpty())
        return false;
    return made.Execute();
}

bool MQTextDisplay::UpdateCommand(const MQCommandUIObject& item)
{
    const MQCommand made = mCommandFactory->MakeCommand(item.GetTag(), *this);
    if (made.IsEmpty())
        return false;
    return made.Update(item);
}

void MQTextDisplay::SetCommandFactory(std::unique_ptr<MQTextPaneCommandFactory> factory)
{
    // The old factory is destroyed here. The new one must not be null, as RunCommand and
    // UpdateCommand use it unchecked.
    mCommandFactory = std::move(factory);
}
