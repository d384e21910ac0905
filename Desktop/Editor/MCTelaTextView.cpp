// The text view: keys, input method, painting and focus between panes.
#include "Desktop/Editor/MCTelaTextView.h"

#include "Desktop/Editor/MCNavigationKeyHandlerFactory.h"
#include "Desktop/Editor/MCScreenScale.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/MCTextViewKeys.h"

#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/Editor/MQTextPaneCommandHandler.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Desktop/TeBackingImage.h"
#include "TelaText/Desktop/TeBackingImageView.h"

#include "Desktop/Foundation/MCEventSystem.h"
#include "Desktop/Foundation/MCKeyUp.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/MQUserLiason.h"

#include "Common/Foundation/MQEventSystem.h"
#include "Common/Foundation/MQNotificationCenter.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr Qt::KeyboardModifiers kCtrlOrAlt{Qt::ControlModifier | Qt::AltModifier};

// The shifted digits of a US keyboard and their digits.
char DigitOfShiftedDigit(int qtKey)
{
    static constexpr char kShifted[] = "!@#$%^&*()";
    static constexpr char kDigits[] = "1234567890";
    for (int i = 0; i < 10; ++i) {
        if (qtKey == kShifted[i])
            return kDigits[i];
    }
    return 0;
}

bool IsPlainFunctionKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    return held == Qt::NoModifier && event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F4;
}

// A key that only types: no modifier but Shift (or the keypad's), and text
// that is all printable. The pre-pass takes none of these (it wants Control,
// Alt or a function key) and no shortcut of the program is one.
bool OnlyTypes(const QKeyEvent& event)
{
    if ((event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier)
        return false;
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isPrint())
            return false;
    return true;
}

// Keeps a pane until a deferred delete.
class PaneHolder : public QObject {
public:
    std::unique_ptr<MCTelaTextPP> pane;
};

} // namespace

MCTelaTextView::MCTelaTextView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    InstallPane(CreateDisplayPaneImp());
}

MCTelaTextView::~MCTelaTextView()
{
    if (mPaneCalls == 0 || !mPane) {
        EndTelaText();
        return;
    }
    // A key running in the pane deleted the view (a shortcut closing its
    // window): the pane's own code is still on the stack, so it goes when
    // the event loop gets back to this level. It draws into no view then.
    mPane->GetBackingImage().SetDirtyHandler(nullptr);
    mPane->GetBackingImage().SetMoveHandler(nullptr);
    auto* holder = new PaneHolder;
    holder->pane = std::move(mPane);
    holder->deleteLater();
}

std::unique_ptr<MCTelaTextPP> MCTelaTextView::CreateDisplayPaneImp()
{
    return std::make_unique<MCTelaTextPP>(this);
}

void MCTelaTextView::CreateDisplayPane()
{
    EndTelaText();
    InstallPane(CreateDisplayPaneImp());
}

void MCTelaTextView::InstallPane(std::unique_ptr<MCTelaTextPP> pane)
{
    mPane = std::move(pane);
    if (!mPane)
        return;
    mPane->ResizeBackingImage(size(), devicePixelRatioF());
    mPane->GetBackingImage().SetDirtyHandler([this](const QRect& rect) { ImageDirty(rect); });
    // A Return moves the lines below it: the screen's pixels move with the
    // image's, and only the lines that come into view are painted.
    mPane->GetBackingImage().SetMoveHandler([this](const QRect& area, int dv) {
        // The ruler's guide is painted over the image and would move along.
        if (mPane->GetRulerTrackPosition() != -1)
            return false;
        // What was dirty before the move moves with it.
        TellHeldDirty();
        scroll(0, dv, area);
        return true;
    });
}

void MCTelaTextView::ImageDirty(const QRect& rect)
{
    // Drawn within a paint event: its own copy shows what lies in its
    // region, and an update there would paint it all over again.
    if (mPaintingRegion != nullptr) {
        const QRegion rest = QRegion(rect) - *mPaintingRegion;
        if (!rest.isEmpty())
            update(rest);
        return;
    }
    if (!mHoldingDirty) {
        update(rect);
        return;
    }
    // Two rectangles whose union is a rectangle become that one, which may
    // then take in another.
    QRect merged = rect;
    for (auto it = mHeldDirty.begin(); it != mHeldDirty.end();) {
        const QRect both = merged | *it;
        const QRect common = merged & *it;
        const auto area = [](const QRect& r) { return static_cast<std::int64_t>(r.width()) * r.height(); };
        if (area(both) == area(merged) + area(*it) - area(common)) {
            merged = both;
            it = mHeldDirty.erase(it);
            it = mHeldDirty.begin();
        } else {
            ++it;
        }
    }
    mHeldDirty.push_back(merged);
}

void MCTelaTextView::TellHeldDirty()
{
    if (mHeldDirty.empty())
        return;
    if (mHeldDirty.size() == 1) {
        update(mHeldDirty.front());
    } else {
        QRegion region;
        for (const QRect& rect : mHeldDirty)
            region += rect;
        update(region);
    }
    mHeldDirty.clear();
}

void MCTelaTextView::SetTheTelaText(const std::shared_ptr<MQTextInterface>& text)
{
    if (!mPane)
        return;
    mPane->PlugText(text);
    FollowScreen();
    // Drawing waits for the next paint, with this view's size.
    mPane->Redraw();
}

void MCTelaTextView::FollowScreen()
{
    MQTelaText* text = GetTelaText();
    if (text == nullptr)
        return;
    MCRunTextGuarded([&] { text->SetScreenScale(MCScreenScale::PermilleFor(*this)); });
    QWindow* handle = window()->windowHandle();
    if (mFollowsScreen || handle == nullptr)
        return;
    mFollowsScreen = true;
    connect(handle, &QWindow::screenChanged, this, [this](QScreen*) { FollowScreen(); });
}

MQTelaText* MCTelaTextView::GetTelaText() const
{
    return mPane ? mPane->GetText() : nullptr;
}

void MCTelaTextView::EndTelaText()
{
    if (!mPane)
        return;
    mPane->GetBackingImage().SetDirtyHandler(nullptr);
    mPane->GetBackingImage().SetMoveHandler(nullptr);
    mPane.reset();
}

void MCTelaTextView::SyncToDisplay()
{
    MQTelaText* text = GetTelaText();
    if (text == nullptr || text->GetScrollValues() == mPane->GetScrollPosition())
        return;
    if (!IsFirstResponder())
        MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kSwitchDocumentPane,
                                                             static_cast<MQDisplayPane*>(mPane.get()));
    text->SetScrollValues(mPane->GetScrollPosition());
}

void MCTelaTextView::UpdateVisibleRect()
{
    MQTelaText* text = GetTelaText();
    if (text == nullptr)
        return;
    if (text->GetDisplay() == mPane.get())
        text->SetPaintSurface(mPane->GetPaintSurface(), true);
    mPane->Redraw();
}

// ---- Keys.

bool MCTelaTextView::PerformMacro(const QKeyEvent& event)
{
    if ((event.modifiers() & kCtrlOrAlt) != Qt::AltModifier)
        return false;
    const int key = event.key();
    if (key == Qt::Key_Delete)
        return false;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return PerformKeyEquivalent(event);
    const char digit = DigitOfShiftedDigit(key);
    if (digit == 0)
        return false;
    const QKeyEvent asDigit(event.type(), Qt::Key_0 + (digit - '0'), event.modifiers(), QString(QChar(digit)),
                            event.isAutoRepeat(), static_cast<quint16>(event.count()));
    return PerformKeyEquivalent(asDigit);
}

bool MCTelaTextView::PerformKeyEquivalent(const QKeyEvent& event)
{
    if (!mPane)
        return false;
    const std::uint32_t flags = MCKeyEquivalentFlags(event.modifiers());
    if (flags != 0) {
        if (MCIsNavigationKey(event.key()))
            return false;
        MQKey key = MCCoreKeyOf(event);
        // A modifier key pressed alone is no key for the text.
        if (key.IsCharacterKey() && key.GetCharacter() == 0)
            return false;
        key.SetPlatformCode(kMQCommandKeyCode);
        return mPane->HandleKeyWithModifiers(key, flags);
    }
    if (!IsPlainFunctionKey(event))
        return false;
    return mPane->HandleKeyWithModifiers(MCCoreKeyOf(event), kMCFunctionKeyFlag);
}

bool MCTelaTextView::RunKeyPrePass(const QKeyEvent& event)
{
    // Key equivalents come with Command or as plain function keys; Option
    // alone only reaches the macros.
    if ((event.modifiers() & Qt::ControlModifier) || IsPlainFunctionKey(event))
        return PerformKeyEquivalent(event);
    return PerformMacro(event);
}

void MCTelaTextView::KeyDown(QKeyEvent& event)
{
    MCSetKeyUp(false);
    if (mPrePassed) {
        mPrePassed = false;
        if (mPrePassTook) {
            mPrePassTook = false;
            return;
        }
    } else if (PerformMacro(event)) {
        return;
    }
    const Qt::KeyboardModifiers held = event.modifiers();
    const bool command = (held & Qt::ControlModifier) != 0;
    if (command && (event.key() == Qt::Key_Home || event.key() == Qt::Key_End) && MCNavigationKeysMimicWord()) {
        DoCommandBySelector(event.key() == Qt::Key_End ? "scrollToEndOfDocument:" : "scrollToBeginningOfDocument:",
                            &event);
        MCSetKeyUp(true);
        return;
    }
    if (const char* selector = MCSelectorForKey(event.key(), held)) {
        DoCommandBySelector(selector, &event);
        MCSetKeyUp(true);
        return;
    }
    // AltGr gives text; Ctrl and Alt combinations that reach here do not.
    const bool altGr = (held & Qt::GroupSwitchModifier) != 0;
    if ((held & kCtrlOrAlt) && !altGr) {
        event.ignore();
        return;
    }
    const QString text = event.text();
    if (text.isEmpty() || !text.front().isPrint()) {
        event.ignore();
        return;
    }
    InsertText(text);
}

void MCTelaTextView::InsertText(const QString& text)
{
    if (!mPane)
        return;
    // A key may close the view's window: nothing after it touches the view.
    const QPointer<MCTelaTextView> alive(this);
    const MQMacRoman::ScriptText typed = MCScriptText(text);
    MQTellLeftOut(typed.unheld);
    mPane->SetTypingState(3);
    for (const char byte : typed.text) {
        mPane->HandleKey(MQKey(static_cast<unsigned char>(byte), MQKey::kCharacterKey));
        if (!alive || !mPane)
            return;
    }
    mPane->SetTypingState(6);
}

bool MCTelaTextView::DoCommandBySelector(const char* selector, const QKeyEvent* event)
{
    const Qt::KeyboardModifiers held = event != nullptr ? event->modifiers() : Qt::KeyboardModifiers();
    const std::uint32_t flags = MCKeyEquivalentFlags(held);
    // Return with Shift alone breaks the line; with more keys it is Return.
    if (std::strcmp(selector, "insertNewline:") == 0 && flags == MQEventSystem::kShiftFlag)
        selector = "insertLineBreak:";
    const MCSelectorKey* command = MCKeyOfSelector(selector);
    if (command == nullptr)
        return false;
    if (!mPane || command->entry == MCKeyEntry::kNone)
        return true;
    // The command may close the view's window.
    const QPointer<MCTelaTextView> alive(this);
    const bool documentEnd = std::strcmp(selector, "scrollToBeginningOfDocument:") == 0
                             || std::strcmp(selector, "scrollToEndOfDocument:") == 0;
    if (documentEnd && event != nullptr && (held & Qt::ControlModifier) && MCNavigationKeysMimicWord()) {
        mPane->HandleKeyWithModifiers(MQKey(command->code),
                                      flags & (MQEventSystem::kCommandFlag | MQEventSystem::kShiftFlag));
    } else if (command->entry == MCKeyEntry::kWithModifiers) {
        mPane->HandleKeyWithModifiers(MQKey(command->code), command->modifiers);
    } else {
        MQKey key(command->code);
        key.SetPlatformCode(command->modifiers);
        mPane->HandleKey(key);
    }
    if (command->redraw && alive)
        update();
    return true;
}

QVariant MCTelaTextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: {
        const MQTelaText* text = GetTelaText();
        if (text == nullptr)
            return QRect();
        const MQRect caret = text->GetCaretRect(MQTextPosition(text->SelectionRange().start));
        return QRect(caret.origin.x, caret.origin.y, caret.size.width, caret.size.height);
    }
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: return 0;
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection: return QString();
    default: return QWidget::inputMethodQuery(query);
    }
}

// ---- Events.

bool MCTelaTextView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Taken as the view's key: Qt neither climbs the parents with the
        // override nor searches the shortcut map, as a text edit answers.
        if (OnlyTypes(*key)) {
            mPrePassed = false;
            mPrePassTook = false;
            event->accept();
            return true;
        }
        bool took = false;
        const QPointer<MCTelaTextView> alive(this);
        ++mPaneCalls;
        // Passed by reference: the guard's function keeps no copy on the heap.
        const auto prePass = [&] { took = RunKeyPrePass(*key); };
        MCRunTextGuarded(std::ref(prePass));
        if (!alive) {
            event->accept();
            return true;
        }
        --mPaneCalls;
        // The key was looked at once; its press must not run it again.
        mPrePassed = (key->modifiers() & kCtrlOrAlt) || IsPlainFunctionKey(*key);
        mPrePassTook = took;
        if (took) {
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab are the text's, not the focus chain's.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

bool MCTelaTextView::focusNextPrevChild(bool /*next*/)
{
    return false;
}

void MCTelaTextView::keyPressEvent(QKeyEvent* event)
{
    MCTrackKeyUp(*event);
    event->accept();
    RunKey([&] { KeyDown(*event); });
}

void MCTelaTextView::RunKey(const std::function<void()>& key)
{
    // The key may delete the view (a shortcut closing its window): then
    // neither its depth nor the after-key call is touched. The guarded run
    // lets no exception through, so the depth always comes back.
    const QPointer<MCTelaTextView> alive(this);
    const bool outermost = !mHoldingDirty;
    mHoldingDirty = true;
    ++mKeyDepth;
    ++mPaneCalls;
    MCRunTextGuarded(key);
    if (!alive)
        return;
    --mPaneCalls;
    --mKeyDepth;
    if (mKeyDepth == 0 && mAfterKey) {
        // A copy: the call may delete the view and its own function.
        const std::function<void()> afterKey = mAfterKey;
        MCRunTextGuarded(afterKey);
        if (!alive)
            return;
    }
    if (outermost) {
        mHoldingDirty = false;
        TellHeldDirty();
    }
}

void MCTelaTextView::keyReleaseEvent(QKeyEvent* event)
{
    MCTrackKeyUp(*event);
}

void MCTelaTextView::inputMethodEvent(QInputMethodEvent* event)
{
    // Marked text is not shown: only what the input method commits counts.
    const QString commit = event->commitString();
    if (!commit.isEmpty())
        RunKey([&] { InsertText(commit); });
    event->accept();
}

void MCTelaTextView::paintEvent(QPaintEvent* event)
{
    if (!mPane)
        return;
    // Painted within a key (an event loop it runs): what it drew so far is
    // painted next.
    TellHeldDirty();
    MCRunTextGuarded([&] {
        TeBackingImage& image = mPane->GetBackingImage();
        // A window moved to a screen of another density gets no resize.
        if (image.DevicePixelRatio() != devicePixelRatioF())
            mPane->ResizeBackingImage(size(), devicePixelRatioF());
        mPaintingRegion = &event->region();
        struct Painted {
            const QRegion*& region;
            ~Painted() { region = nullptr; }
        } painted{mPaintingRegion};
        mPane->DrawIfNeeded();
        // Painted for the window's store: its rows go straight in there.
        QPoint offset;
        QPaintDevice* device = sharedPainter() == nullptr ? redirected(&offset) : nullptr;
        if (device == nullptr || device->devType() != QInternal::Image
            || !image.CopyOnto(*static_cast<QImage*>(device), -offset, event->region()))
            TePaintBackingImage(*this, image, *event);
        image.TakeDirty();
        // A painter costs as much as a small key's copy: only a drag of the
        // ruler draws over the image.
        if (mPane->GetRulerTrackPosition() != -1) {
            QPainter painter(this);
            mPane->DrawRulerGuide(painter);
        }
    });
}

void MCTelaTextView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!mPane)
        return;
    MCRunTextGuarded([&] {
        mPane->ResizeBackingImage(size(), devicePixelRatioF());
        UpdateVisibleRect();
    });
}

void MCTelaTextView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FollowScreen();
    if (mShown)
        return;
    mShown = true;
    // Shown with a window that opens, not into one the writer works in (a
    // new split pane keeps the place it was given).
    mCaretDue = !window()->isActiveWindow();
}

void MCTelaTextView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The window's first activation shows the caret; a click into a pane
    // that never had the keys scrolls nothing under the mouse.
    const bool showCaret = mCaretDue && event->reason() == Qt::ActiveWindowFocusReason;
    mCaretDue = false;
    MCRunTextGuarded([&] {
        Activate();
        if (showCaret && mPane)
            mPane->ShowSelection();
    });
}

void MCTelaTextView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // A dialog the key opened takes the focus: the text drawn until then
    // shows while it is up, and so does what its loop draws.
    mHoldingDirty = false;
    TellHeldDirty();
    // A popup keeps the focus where it was; a window that goes to the
    // background keeps its pane but shows an inactive selection.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (event->reason() == Qt::ActiveWindowFocusReason) {
        MCRunTextGuarded([&] {
            if (MQTelaText* text = GetTelaText()) {
                text->SetActive(false);
                update();
            }
        });
        return;
    }
    MCRunTextGuarded([&] { Resign(); });
}

void MCTelaTextView::TakeFocusInBackground()
{
    if (hasFocus() || window()->focusWidget() != this || ViewLeftUnresigned() == nullptr)
        return;
    MCRunTextGuarded([&] { Activate(window()->isActiveWindow()); });
}

MCTelaTextView* MCTelaTextView::ViewLeftUnresigned() const
{
    if (!mPane || !mPane->DrivenByAnother())
        return nullptr;
    const auto* driver = dynamic_cast<const MCTelaTextPP*>(GetTelaText()->GetDisplay());
    auto* view = driver != nullptr ? qobject_cast<MCTelaTextView*>(driver->GetView()) : nullptr;
    return view != nullptr && view->window() == window() && !view->hasFocus() ? view : nullptr;
}

void MCTelaTextView::Activate(bool active)
{
    if (!mPane || !window()->isVisible())
        return;
    // The pane that had the keys gives the text up as its focus-out would
    // have: its selection kept, its caret off.
    if (MCTelaTextView* left = ViewLeftUnresigned())
        left->Resign();
    mPane->Activate();
    mPane->CheckSelection();
    if (MQTelaText* text = GetTelaText())
        text->SetActive(active);
}

void MCTelaTextView::Resign()
{
    MQTelaText* text = GetTelaText();
    if (text == nullptr)
        return;
    {
        // A view that cannot draw changes the text in a batch, unseen.
        std::optional<MQTextUpdateGuard> unseen;
        if (!isVisible())
            unseen.emplace(text, false);
        mPane->SaveSelectionOnResign();
        text->SetActive(false);
    }
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kPaneDeactivated,
                                                         static_cast<MQDisplayPane*>(mPane.get()));
    mPane->ReleaseText();
}

bool MCTelaTextView::UpdateCommand(const MQCommandUIObject& item)
{
    if (!MQTextPaneCommandHandler::HasOwnRule(item.GetTag()))
        return false;
    MCTelaTextPP* pane = mPane.get();
    MQTextPaneCommandHandler handler(pane, pane != nullptr ? pane->GetTextInterface() : nullptr);
    return handler.UpdateCommand(item);
}

bool MCTelaTextView::PerformCommand(std::int32_t tag, const std::string& title)
{
    MCTelaTextPP* pane = mPane.get();
    if (pane == nullptr || !MQTextPaneCommandHandler::IsOwnCommand(tag))
        return false;
    // Centring comes from the toolbar too: its window comes first.
    if (tag == MQCommandIDs::kAlignCenter)
        pane->ActivateView();
    MQTextPaneCommandHandler handler(pane, pane->GetTextInterface());
    handler.PerformCommand(tag, title);
    pane->DrawIfNeeded();
    update();
    // Answered also when the text refused: nothing else runs the item.
    return true;
}
