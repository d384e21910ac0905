// The platform text pane: socket, keys, mouse, ruler client, view duties
// and the backing image the text draws into.
#include "Desktop/Editor/MCTelaTextPP.h"

#include "Desktop/Editor/MCNavigationKeyHandlerFactory.h"

#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/Editor/MQKeyEntry.h"
#include "Common/Editor/MQKeyHandlerFactory.h"
#include "Common/Editor/MQTelaMouseListener.h"

#include "TelaText/Common/MQRangeRegion.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Desktop/TeBackingImage.h"

#include "Desktop/Framework/MCWidgetPaintSurface.h"

#include "Common/Framework/MQDrawPrepGuard.h"
#include "Common/Framework/MQTextUpdateGuard.h"

#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQMouseEvent.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQStringUtils.h"

#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Records/TeDefaultProcs.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace {

MQNotificationCenter& Center()
{
    return MQNotificationCenter::GetInstance();
}

// The notifications a pane observes on itself beside its text's.
constexpr const char* kPaneNotifications[] = {
    MQNotificationNames::kAppearanceChanged,
    MQNotificationNames::kPaneDeactivated,
    MQNotificationNames::kPaneActivated,
};

// Halves towards positive infinity, through a 32-bit float as the ruler
// always computed it.
int ScaledCorner(std::int32_t value, std::int32_t scale)
{
    return RoundToInt(static_cast<float>(static_cast<double>(value) * scale / 1000.0));
}

// Where an offset of the text before an edit stands after it: a deletion
// takes the offsets it removed to its start, an insertion moves those
// after it (not one at its place).
std::int32_t AfterEdit(std::int32_t offset, const MQTelaText::Edit& edit)
{
    if (offset <= edit.offset)
        return offset;
    return edit.delta >= 0 ? offset + edit.delta : std::max(edit.offset, offset + edit.delta);
}

} // namespace

bool MCRunTextGuarded(const std::function<void()>& work)
{
    // The text objects report the failures they know; anything else stops
    // here, before the event loop.
    try {
        return MQTelaText::RunGuarded(work);
    } catch (...) {
        MQTelaText::ReportFailure("a text view could not handle an event");
        return false;
    }
}

MCTelaTextPP::MCTelaTextPP(QWidget* view)
    : mView(view), mImage(std::make_unique<TeBackingImage>(QSize(1, 1))),
      mPort(std::make_unique<TeCanvasPort>(*mImage))
{
    Initialize();
}

MCTelaTextPP::~MCTelaTextPP()
{
    // Nothing may leave a destructor.
    if (mEnded)
        MCRunTextGuarded(std::exchange(mEnded, nullptr));
    // The text forgets this pane only when this pane shows it: another
    // display of the same text keeps its surface.
    if (MQTelaText* text = GetText()) {
        if (text->GetDisplay() == this) {
            text->DetachPaintSurface();
            text->SetDisplay(nullptr);
        }
        if (text->GetMouseListener() == &GetMouseListener())
            text->SetMouseListener(nullptr);
        UnbindEnginePort();
    }
    Center().RemoveObserver(this, MQString(), nullptr);
}

void MCTelaTextPP::Initialize()
{
    SetKeyHandlerFactory(std::make_unique<MQKeyHandlerFactory>(std::make_unique<MCNavigationKeyHandlerFactory>()));
    mRulerTrackPosition = -1;
    for (const char* name : kPaneNotifications)
        Center().AddObserver(this, MQString(name), static_cast<MQDisplayPane*>(this));
}

// ---- The plugged text.

void MCTelaTextPP::PlugText(const std::shared_ptr<MQTextInterface>& text)
{
    Plug(std::dynamic_pointer_cast<MQTelaText>(text));
}

void MCTelaTextPP::Plug(const std::shared_ptr<MQTelaText>& text)
{
    if (const std::shared_ptr<MQTelaText> old = Lock()) {
        if (old == text)
            return;
        ReleaseText();
        if (old->GetMouseListener() == &GetMouseListener())
            old->SetMouseListener(nullptr);
    }
    MQSocket<MQTelaText>::Plug(text);
    SetMouseListener(text ? std::make_shared<MQTelaMouseListener>(*text) : nullptr);
    // The text's notifications are the new text's alone.
    Center().RemoveObserver(this, MQString(), nullptr);
    for (const char* name : kPaneNotifications)
        Center().AddObserver(this, MQString(name), static_cast<MQDisplayPane*>(this));
    if (text) {
        RegisterNotifications();
        // The pane starts with the text's selection, which its first
        // activation gives the text back: a script opened again keeps the
        // caret it was saved with.
        const MQRange selection = text->SelectionRange();
        KeepCachedSelection(selection.start, selection.end);
        mEditsSeen = text->GetEditCount();
    }
    mTops.clear();
    mFullDrawDue = true;
}

MQTelaText* MCTelaTextPP::GetText() const
{
    // The text's owner keeps it alive; the socket only tells whether it is.
    return Lock().get();
}

MQUndoable* MCTelaTextPP::GetUndoable() const
{
    return GetText();
}

// ---- Keys.

bool MCTelaTextPP::HandleKey(const MQKey& key)
{
    return EnterPlatformKey(KeyEventFromPlatformCode(key));
}

bool MCTelaTextPP::HandleKeyWithModifiers(const MQKey& key, std::uint32_t flags)
{
    return EnterPlatformKey(KeyEventFromModifierFlags(key, flags));
}

bool MCTelaTextPP::EnterPlatformKey(MQKeyEvent event)
{
    if (IsDroppedCharacterKey(event.GetKey()) || !HasText())
        return false;
    bool used = false;
    // Passed by reference: the guard's function keeps no copy on the heap.
    const auto enter = [&] { used = EnterKey(event); };
    MCRunTextGuarded(std::ref(enter));
    return used;
}

// ---- Mouse.

bool MCTelaTextPP::IsApplicationActive() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

namespace {

MCTelaTextPP::ContextMenuRunner& ContextMenuRunnerSlot()
{
    static MCTelaTextPP::ContextMenuRunner runner;
    return runner;
}

} // namespace

void MCTelaTextPP::SetContextMenuRunner(ContextMenuRunner runner)
{
    ContextMenuRunnerSlot() = std::move(runner);
}

void MCTelaTextPP::ShowContextMenu(const MQPoint& viewPoint)
{
    // A copy: the menu's command may install another runner.
    const ContextMenuRunner runner = ContextMenuRunnerSlot();
    if (runner)
        runner(*this, viewPoint);
}

void MCTelaTextPP::MouseDown(const MQMouseEvent& event, const MQPoint& viewPoint)
{
    if (!HasText() || !IsApplicationActive())
        return;
    ActivateView();
    if (event.IsSecondaryButton()) {
        ShowContextMenu(viewPoint);
        return;
    }
    OnMouseDown(event);
    Redraw();
}

void MCTelaTextPP::MouseDrag(const MQMouseEvent& event)
{
    OnMouseDragged(event);
    ReportScrollPosition();
}

void MCTelaTextPP::MouseUp(const MQMouseEvent& event)
{
    if (HasText() && !event.IsSecondaryButton())
        OnMouseUp(event);
}

void MCTelaTextPP::ActivateView()
{
    if (!mView)
        return;
    QWidget* window = mView->window();
    if (!window->isActiveWindow()) {
        window->raise();
        window->activateWindow();
    }
    if (!mView->hasFocus())
        mView->setFocus(Qt::MouseFocusReason);
}

// ---- View duties.

void MCTelaTextPP::Refresh()
{
    CheckSelection();
    ReportScrollPosition();
    if (mView && mView->isVisible()) {
        MQDrawPrepGuard guard(this);
    }
}

void MCTelaTextPP::ShowSelection()
{
    MQTelaText* text = GetText();
    if (text == nullptr)
        return;
    MQTextUpdateGuard guard(text, false);
    ScrollSelectionIntoView();
}

void MCTelaTextPP::SaveSelectionOnResign()
{
    const MQTelaText* text = GetText();
    if (text == nullptr) {
        KeepCachedSelection(std::numeric_limits<std::int32_t>::max(), 0);
        return;
    }
    const MQRange now = text->SelectionRange();
    KeepCachedSelection(now.start, now.end);
}

void MCTelaTextPP::ReleaseText()
{
    MQTelaText* text = GetText();
    if (text == nullptr)
        return;
    if (text->GetDisplay() == this) {
        text->SetDisplay(nullptr);
        text->DetachPaintSurface();
    }
    UnbindEnginePort();
}

void MCTelaTextPP::DrawRulerGuide(QPainter& painter) const
{
    const MQTelaText* text = GetText();
    if (mRulerTrackPosition == -1 || text == nullptr)
        return;
    // The ruler and the view share their left edge: the ruler's view x
    // already holds the page's place in the view.
    const std::int32_t x = mRulerTrackPosition;
    const int height = mView ? mView->height() : mImage->Size().height();
    painter.save();
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, height));
    painter.restore();
}

MQRect MCTelaTextPP::GetScreenRect() const
{
    if (!mView)
        return kZeroRect;
    // Qt's screen coordinates run downwards: the top edge is the origin.
    const QPoint origin = mView->mapToGlobal(QPoint(0, 0));
    return MQRect(origin.x(), origin.y(), mView->width(), mView->height());
}

void MCTelaTextPP::ScrollByCode(int code, bool vertical)
{
    MQScrollable* scrollable = GetScrollable();
    if (scrollable == nullptr)
        return;
    if (vertical)
        scrollable->ScrollByUnits(0, code);
    else
        scrollable->ScrollByUnits(code, 0);
    ReportScrollPosition();
}

void MCTelaTextPP::SetScrollComponent(bool vertical, std::int32_t value)
{
    MQScrollable* scrollable = GetScrollable();
    if (scrollable == nullptr)
        return;
    MQPoint position = scrollable->GetScrollValues();
    (vertical ? position.y : position.x) = value;
    scrollable->SetScrollValues(position);
    ReportScrollPosition();
}

void MCTelaTextPP::SetScrollPosition(const MQPoint& position)
{
    // Nothing to paint here: the engine's scroll moved the image's pixels
    // and the screen's with them, and told what it drew; a scroll made
    // with drawing off redraws the whole view itself.
    mScrollPosition = position;
    if (mSurface)
        mSurface->SetOrigin(position);
    NotifyScrolled();
    Center().PostNotification(MQNotificationNames::kScrollPositionChanged, static_cast<MQDisplayPane*>(this));
}

// ---- The ruler's client.

std::int32_t MCTelaTextPP::GetZoom() const
{
    const MQTelaText* text = GetText();
    return text != nullptr ? text->GetScale() : 0;
}

bool MCTelaTextPP::DrivenByAnother() const
{
    const MQTelaText* text = GetText();
    return text != nullptr && text->GetDisplay() != nullptr && text->GetDisplay() != this;
}

bool MCTelaTextPP::AsksOfOwnSelection(const MQRangeSpec& range) const
{
    return DrivenByAnother() && dynamic_cast<const MQSelectionRangeSpec*>(&range) != nullptr;
}

MQParagraphDesc MCTelaTextPP::GetParagraphSpec(const MQRangeSpec& range) const
{
    const MQTelaText* text = GetText();
    if (text == nullptr)
        return MQParagraphDesc();
    if (AsksOfOwnSelection(range)) {
        const auto [start, end] = GetCachedSelection();
        return text->GetParagraphDesc(MQRangeSpec(start, end));
    }
    return text->GetParagraphDesc(range);
}

bool MCTelaTextPP::GetSelectionIndents(std::int32_t& left, std::int32_t& right, std::int32_t& first) const
{
    // The caret's indents are the driving pane's; the others read their
    // own selection's description.
    const MQTelaText* text = GetText();
    return text != nullptr && !DrivenByAnother() && text->GetCaretIndents(left, right, first);
}

void MCTelaTextPP::SetParagraphDesc(const MQParagraphDesc& desc, const MQRangeSpec& range)
{
    MQTelaText* text = GetText();
    if (text == nullptr)
        return;
    text->SetParagraphDesc(desc, range);
    Center().PostNotification(MQNotificationNames::kTextChanged, static_cast<MQTextInterface*>(text));
    CheckSelection();
    Redraw();
}

MQRect MCTelaTextPP::GetPageRect() const
{
    const MQTelaText* text = GetText();
    if (text == nullptr)
        return kZeroRect;
    const int boundsWidth = mView ? mView->width() : mImage->Size().width();
    const MQRect page = text->GetPageRect();
    const std::int32_t scale = GetZoom();
    const int left = ScaledCorner(page.origin.x, scale);
    const int top = ScaledCorner(page.origin.y, scale);
    const int right = ScaledCorner(page.origin.x + page.size.width, scale);
    const int bottom = ScaledCorner(page.origin.y + page.size.height, scale);
    const int width = std::abs(right - left);
    const int height = std::abs(bottom - top);
    const int centred = boundsWidth / 2 - width / 2;
    return MQRect(centred < 0 ? 0 : centred, std::min(top, bottom), width, height);
}

std::int32_t MCTelaTextPP::GetPageLeftInView() const
{
    const MQTelaText* text = GetText();
    return text != nullptr ? text->GetPageRectInView().origin.x - mScrollPosition.x : 0;
}

std::vector<MQTabStop> MCTelaTextPP::GetTabStops(const MQRangeSpec& range) const
{
    const MQTelaText* text = GetText();
    if (text == nullptr)
        return std::vector<MQTabStop>();
    if (AsksOfOwnSelection(range)) {
        const auto [start, end] = GetCachedSelection();
        return text->GetTabStops(MQRangeSpec(start, end));
    }
    return text->GetTabStops(range);
}

void MCTelaTextPP::SetTab(const MQTabStop& tab, const MQRangeSpec& range)
{
    if (MQTelaText* text = GetText())
        text->SetTabStop(tab, range);
}

void MCTelaTextPP::ShowGuide(std::int32_t viewX)
{
    mRulerTrackPosition = viewX;
    if (mView)
        mView->repaint();
}

void MCTelaTextPP::HideGuide()
{
    mRulerTrackPosition = -1;
    if (mView)
        mView->repaint();
}

MQUndoable* MCTelaTextPP::GetUndoable()
{
    return GetText();
}

bool MCTelaTextPP::WantsRedrawOnUpdate() const
{
    const MQTelaText* text = GetText();
    return text != nullptr && text->IsActive();
}

// ---- The display's view duties.

MQPaintSurface MCTelaTextPP::GetPaintSurface()
{
    QWidget* window = mView ? mView->window() : nullptr;
    if (!mSurface || mSurface->GetWindow() != window)
        mSurface = MQPaintSurface(new MCWidgetPaintSurface(mView, mScrollPosition));
    mSurface->SetOrigin(mScrollPosition);
    return *mSurface;
}

void MCTelaTextPP::Redraw()
{
    mFullDrawDue = true;
    if (mView)
        mView->update();
    else
        DrawText();
}

void MCTelaTextPP::NotifyScrolled()
{
    if (mScrolled)
        mScrolled();
}

bool MCTelaTextPP::IsFirstResponder() const
{
    return mView && mView->window()->focusWidget() == mView;
}

void MCTelaTextPP::BindPaintSurface()
{
    MQTextDisplay::BindPaintSurface();
    BindEnginePort();
}

void MCTelaTextPP::PrepareForDrawing()
{
    if (const MQTelaText* text = GetText(); text != nullptr && text->IsDrawingSuppressed())
        mChangedUnseen = true;
    MQTextDisplay::PrepareForDrawing();
}

void MCTelaTextPP::FinishDrawing()
{
    MQTextDisplay::FinishDrawing();
    const MQTelaText* text = GetText();
    if (!mChangedUnseen || text == nullptr || text->IsDrawingSuppressed())
        return;
    mChangedUnseen = false;
    Redraw();
}

void MCTelaTextPP::CheckSelection()
{
    MQTelaText* text = GetText();
    // The text's selection is the driving pane's, not this one's.
    if (text != nullptr && text->GetDisplay() != this)
        return;
    MQTextDisplay::CheckSelection();
    if (text != nullptr)
        mEditsSeen = text->GetEditCount();
}

void MCTelaTextPP::Notify(const MQNotification& notification)
{
    if (notification.GetName() == MQNotificationNames::kAppearanceChanged) {
        Redraw();
        return;
    }
    // Only the text's display draws its edits as they happen: another pane
    // showing the text follows them.
    if (notification.GetName() == MQNotificationNames::kTextChanged && notification.GetSubject() == GetTextInterface()) {
        if (MQTelaText* text = GetText(); text != nullptr && text->GetDisplay() != this)
            FollowEdits(*text);
        else if (text != nullptr)
            mEditsSeen = text->GetEditCount();
    }
    MQTextDisplay::Notify(notification);
}

void MCTelaTextPP::FollowEdits(MQTelaText& text)
{
    std::vector<MQTelaText::Edit> edits;
    auto [start, end] = GetCachedSelection();
    if (start != std::numeric_limits<std::int32_t>::max() && text.GetEditsSince(mEditsSeen, edits)) {
        for (const MQTelaText::Edit& edit : edits) {
            start = AfterEdit(start, edit);
            end = AfterEdit(end, edit);
        }
        MoveCachedSelection(start, end);
    }
    mEditsSeen = text.GetEditCount();
    DrawEditedRows(text);
}

void MCTelaTextPP::DrawEditedRows(MQTelaText& text)
{
    if (mFullDrawDue || (text.IsDrawingSuppressed() && !mView)) {
        Redraw();
        return;
    }
    // A batch of edits (an Undo) is drawn once it is done, when the lines
    // stand where they will stay.
    if (text.IsDrawingSuppressed()) {
        if (!mEditsTimer) {
            mEditsTimer = std::make_unique<QTimer>();
            mEditsTimer->setSingleShot(true);
            mEditsTimer->setInterval(0);
            QObject::connect(mEditsTimer.get(), &QTimer::timeout, mEditsTimer.get(), [this] {
                MCRunTextGuarded([this] {
                    MQTelaText* shown = GetText();
                    if (shown == nullptr || shown->GetDisplay() == this)
                        return;
                    // Still in the batch: whole once it is done.
                    if (shown->IsDrawingSuppressed())
                        Redraw();
                    else
                        DrawEditedRows(*shown);
                });
            });
        }
        mEditsTimer->start();
        return;
    }
    std::optional<QRect> rows;
    DrawBorrowed(text, [&] { rows = RowsEditsChanged(text); }, false);
    if (!rows) {
        Redraw();
        return;
    }
    // Drawn now, as the driving pane draws its edits: the image tells the
    // view the rows to paint.
    DrawRows(*rows);
}

std::optional<QRect> MCTelaTextPP::RowsEditsChanged(MQTelaText& text) const
{
    std::vector<MQTelaText::Edit> edits;
    if (mTops.empty() || mTopsScroll != mScrollPosition || text.GetVisibleRect() != mTopsVisible
        || !text.GetEditsSince(mTopsEdits, edits) || edits.empty())
        return std::nullopt;
    // What the edits touched, in offsets as they are now, and how far they
    // moved the text after it.
    MQRange span{edits.front().offset, edits.front().offset};
    std::int32_t moved = 0;
    for (const MQTelaText::Edit& edit : edits) {
        span = MQRange{AfterEdit(span.start, edit), AfterEdit(span.end, edit)};
        span = UnionRange(span, MQRange{edit.offset, edit.offset + std::max(edit.delta, 0)});
        moved += edit.delta;
    }
    const std::int32_t length = text.GetTextLength();
    span = MQRange{std::clamp(span.start, 0, length), std::clamp(span.end, 0, length)};
    const auto top = [&](std::int32_t offset) { return text.GetCaretRect(MQTextPosition(offset)).origin.y; };
    // From the end of the paragraph before: an edit at a paragraph's start
    // may pull its first line up.
    const MQRange first = text.ParagraphRangeAt(span.start);
    std::int32_t from = std::numeric_limits<std::int32_t>::min();
    if (first.start > 0) {
        const MQRect before = text.GetCaretRect(MQTextPosition(first.start - 1));
        from = before.origin.y + before.size.height;
    }
    // To the first paragraph after the edits that stands where it stood:
    // everything below it was laid out as before. One that moved takes
    // the rest of the view.
    const std::int32_t next = text.ParagraphRangeAt(std::max(span.start, span.end - 1)).end;
    std::int32_t to = std::numeric_limits<std::int32_t>::max();
    if (next < length) {
        const auto kept = std::lower_bound(mTops.begin(), mTops.end(), next - moved,
                                           [](const ParagraphTop& t, std::int32_t offset) { return t.offset < offset; });
        if (kept != mTops.end() && top(kept->offset + moved) == kept->top)
            to = kept->top;
    }
    const MQRect visible = text.GetVisibleRect();
    const std::int64_t upper = std::max<std::int64_t>(from, visible.origin.y);
    const std::int64_t lower = std::min<std::int64_t>(to, visible.origin.y + visible.size.height);
    if (lower <= upper)
        return QRect();
    return QRect(0, static_cast<int>(upper - visible.origin.y), mImage->Size().width(), static_cast<int>(lower - upper));
}

// ---- Drawing.

void MCTelaTextPP::ResizeBackingImage(const QSize& size, double devicePixelRatio)
{
    mImage->Resize(size.expandedTo(QSize(1, 1)), devicePixelRatio);
    // A surface of the new size, which the text sees as a new view area.
    mSurface.reset();
    mFullDrawDue = true;
}

void MCTelaTextPP::DrawText()
{
    mFullDrawDue = false;
    ++mFullDraws;
    MQTelaText* text = GetText();
    // The text draws over what is there (its antialiased edges would blend
    // twice over an earlier drawing and look bold): it starts on a white
    // image, as a new one is; the image takes a shown caret off first.
    const QSize size = mImage->Size();
    mImage->FillRect(TeRect{0, 0, size.height(), size.width()}, TeCanvasColor{1, 1, 1, 1}, TeBlendMode::kNormal);
    if (text == nullptr)
        return;
    DrawBorrowed(*text, [&] {
        // Each line erased first: smoothed glyph edges drawn over themselves
        // darken.
        const TeMemRef record = text->GetEngineRef();
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
        // The engine's drawing leaves a range's highlight to the selection
        // code, which draws it only as the selection changes: the white image
        // would show the range unselected.
        if (TeGetSelectionCount(record) != 0) {
            TeBeginDrawing(record, nullptr, kTeNoBlock, 0);
            TeShowSelection(record, kTeCaretRedrawIfShown);
            TeEndDrawing(record);
        }
    });
}

void MCTelaTextPP::DrawRows(const QRect& rows)
{
    const QRect area = rows & QRect(QPoint(0, 0), mImage->Size());
    MQTelaText* text = GetText();
    if (text == nullptr || area.isEmpty())
        return;
    DrawBorrowed(*text, [&] {
        // As a fresh drawing has them: on white, the lines and pages there,
        // then this pane's selection where it meets them.
        const TeMemRef record = text->GetEngineRef();
        const TePoint origin = TeRecordOf(record).device.origin;
        const TeRect rect{area.top() + origin.v, area.left() + origin.h, area.bottom() + 1 + origin.v,
                          area.right() + 1 + origin.h};
        mImage->FillRect(TeRect{area.top(), area.left(), area.bottom() + 1, area.right() + 1},
                         TeCanvasColor{1, 1, 1, 1}, TeBlendMode::kNormal);
        TeDrawTextWithin(record, rect, kTeDrawEraseLines);
        const auto [start, end] = GetCachedSelection();
        const MQRect first = text->GetCaretRect(MQTextPosition(std::min(start, text->GetTextLength())));
        const MQRect last = text->GetCaretRect(MQTextPosition(std::min(end, text->GetTextLength())));
        if (start == std::numeric_limits<std::int32_t>::max() || last.origin.y + last.size.height <= area.top()
            || first.origin.y > area.bottom())
            return;
        const TeMemRef clip = TeNewShape(*TeGlobalsOfRecord(record).memory, &rect);
        TeBeginDrawing(record, nullptr, clip, 0);
        TeShowSelection(record, kTeCaretRedrawIfShown);
        TeEndDrawing(record);
        TeDisposeShape(clip);
    });
}

void MCTelaTextPP::DrawBorrowed(MQTelaText& text, const std::function<void()>& draw, bool drawing)
{
    // A pane that is not the text's display draws it with its own surface
    // and selection, and gives the text back as it found it.
    MQDrawPrepMgr* const display = text.GetDisplay();
    const bool borrowed = display != this;
    if (!borrowed) {
        draw();
        mTops.clear();
        return;
    }
    const MQPaintSurface surface = text.GetPaintSurface();
    text.SetDisplay(this);
    const TeMemRef record = text.GetEngineRef();
    const std::uint32_t port = TeSwapDevicePort(record, mPort->Port());
    text.SetPaintSurface(GetPaintSurface(), false);
    struct GiveBack {
        MQTelaText& text;
        MQDrawPrepMgr* display;
        const MQPaintSurface& surface;
        TeMemRef record;
        std::uint32_t port;
        ~GiveBack()
        {
            TeSwapDevicePort(record, port);
            text.SetDisplay(display);
            text.SetPaintSurface(surface, false);
        }
    } giveBack{text, display, surface, record, port};
    if (!drawing) {
        draw();
        return;
    }
    {
        const auto [start, end] = GetCachedSelection();
        std::optional<TeSelectionStandIn> own;
        if (start != std::numeric_limits<std::int32_t>::max())
            own.emplace(record, start, end);
        draw();
    }
    NoteParagraphTops(text);
}

void MCTelaTextPP::NoteParagraphTops(MQTelaText& text)
{
    mTops.clear();
    mTopsEdits = text.GetEditCount();
    mTopsScroll = mScrollPosition;
    mTopsVisible = text.GetVisibleRect();
    const MQRange shown = text.ResolveRange(VisibleSpec);
    for (std::int32_t at = text.ParagraphRangeAt(shown.start).start; at <= shown.end;) {
        mTops.push_back(ParagraphTop{at, text.GetCaretRect(MQTextPosition(at)).origin.y});
        const std::int32_t next = text.ParagraphRangeAt(at).end;
        if (next <= at || next >= text.GetTextLength())
            break;
        at = next;
    }
}

void MCTelaTextPP::DrawIfNeeded()
{
    if (mFullDrawDue)
        DrawText();
}

bool MCTelaTextPP::HoldsEnginePort() const
{
    const MQTelaText* text = GetText();
    return text != nullptr && TeRecordOf(text->GetEngineRef()).device.port == mPort->Port();
}

void MCTelaTextPP::BindEnginePort()
{
    if (MQTelaText* text = GetText())
        TeSetDevicePort(text->GetEngineRef(), mPort->Port());
}

void MCTelaTextPP::UnbindEnginePort()
{
    // The engine's own port draws nowhere that is shown.
    if (HoldsEnginePort())
        TeSetDevicePort(GetText()->GetEngineRef(), MQTextEngine::Globals().default_device.port);
}
