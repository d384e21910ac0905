// Building and walking the responder chain.
#include "Desktop/Framework/MCResponderChain.h"

#include "Desktop/Framework/MCResponder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <map>

namespace {

// Builds the list of responders for a window afresh on each query and answers actions, validation
// and undo lookups by walking it front to back. One process-wide registry holds each window's
// document, the application responder and the widget a menu bar took the keyboard from, and owns
// none of them. The sender's title is a separate global, set only for the length of
// TryToPerformFrom. FollowMenuBar records where the keyboard came from; KeyboardTarget reads it
// back for the chain and the key filter.
struct Registry {
    // Keyed by top-level window: Chain looks up window->window(), so an entry under a child widget
    // would not be found.
    std::map<const QWidget*, MCResponder*> documents;
    MCResponder* application = nullptr;
    // The widget the menu bar holding the keyboard took it from.
    QPointer<QWidget> menuBarFrom;
};

bool IsMenu(const QWidget* widget)
{
    return qobject_cast<const QMenuBar*>(widget) != nullptr || qobject_cast<const QMenu*>(widget) != nullptr;
}

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

// Keys the menu bar holding the keyboard does not take (no menu's letter)
// reach its window: they end the bar's hold and go to the widget it took
// the keyboard from, as typed there.
class MenuBarKeys : public QObject {
public:
    // The bar is the filter's parent, so the filter is deleted along with it.
    explicit MenuBarKeys(QMenuBar* bar) : QObject(bar), mBar(bar) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || QApplication::focusWidget() != mBar)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        QWidget* target = MCResponderChain::KeyboardTarget(mBar);
        // Left alone: no remembered widget to type into, keys without text such as arrows, and
        // shortcuts. Shift is not in the mask, so a capital letter is still passed on.
        if (target == mBar || key->text().isEmpty()
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0)
            return QObject::eventFilter(watched, event);
        // Ends the bar's hold before the key is delivered. This Escape has no text, so if the bar
        // passes it up to the window, the test above lets it through instead of handling it again.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(mBar, &escape);
        if (QApplication::focusWidget() != target)
            target->setFocus(Qt::OtherFocusReason);
        // A fresh event carries the same key, text and repeat state; the original is then
        // consumed, so the window does not act on it as well.
        QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                        static_cast<quint16>(key->count()));
        QCoreApplication::sendEvent(target, &typed);
        return true;
    }

private:
    QMenuBar* mBar;
};

} // namespace

void MCResponderChain::SetDocumentResponder(const QWidget* window, MCResponder* document)
{
    if (!window)
        return;
    if (document)
        GetRegistry().documents[window] = document;
    else
        GetRegistry().documents.erase(window);
}

void MCResponderChain::SetApplicationResponder(MCResponder* application) { GetRegistry().application = application; }

void MCResponderChain::Forget(const MCResponder* responder)
{
    Registry& registry = GetRegistry();
    // Searched by value, because one document may be registered for several windows and all those
    // entries must go.
    std::erase_if(registry.documents, [responder](const auto& entry) { return entry.second == responder; });
    if (registry.application == responder)
        registry.application = nullptr;
}

std::vector<MCResponder*> MCResponderChain::Chain(QWidget* window)
{
    std::vector<MCResponder*> chain;
    // Skips null and repeats, so a responder met twice keeps its earliest place and is asked once.
    auto add = [&chain](MCResponder* responder) {
        if (responder && std::find(chain.begin(), chain.end(), responder) == chain.end())
            chain.push_back(responder);
    };
    Registry& registry = GetRegistry();
    if (window) {
        QWidget* top = window->window();
        // A window remembers its focus widget even while inactive. KeyboardTarget replaces a menu
        // bar by the widget it took the keyboard from, so commands still reach that widget.
        QWidget* first = top->focusWidget() ? KeyboardTarget(top->focusWidget()) : top;
        for (QWidget* widget = first; widget; widget = widget->parentWidget()) {
            add(dynamic_cast<MCResponder*>(widget));
            // A dialog can have a parent window; without this stop the walk would go on into that
            // window's widgets.
            if (widget == top)
                break;
        }
        const auto document = registry.documents.find(top);
        if (document != registry.documents.end())
            add(document->second);
    }
    add(registry.application);
    return chain;
}

// True does not promise that TryToPerform succeeds, since PerformAction may still answer false.
bool MCResponderChain::ChainRespondsToAction(QWidget* window, const std::string& action)
{
    const auto chain = Chain(window);
    return std::any_of(chain.begin(), chain.end(), [&](MCResponder* r) { return r->RespondsToAction(action); });
}

bool MCResponderChain::TryToPerform(QWidget* window, const std::string& action, MQCommandID tag)
{
    // A responder that answers false did not do it (a window's commands by
    // number are only some of them): the next one is asked.
    for (MCResponder* responder : Chain(window)) {
        if (responder->RespondsToAction(action) && responder->PerformAction(action, tag))
            return true;
    }
    return false;
}

namespace {

QString* sSenderTitle = nullptr;

} // namespace

bool MCResponderChain::TryToPerformFrom(QWidget* window, const std::string& action, MQCommandID tag,
                                        const QString& title)
{
    // A copy of our own, so the title stays readable even if the action changes or deletes the
    // item that sent it.
    QString held = title;
    QString* outer = sSenderTitle;
    sSenderTitle = &held;
    // Puts the outer title back on return or exception. If an action sent as "12" sends another as
    // "Red", the inner one reads "Red" and the outer reads "12" again afterwards.
    struct Restore {
        QString* outer;
        ~Restore() { sSenderTitle = outer; }
    } restore{outer};
    return TryToPerform(window, action, tag);
}

QString MCResponderChain::CurrentSenderTitle()
{
    return sSenderTitle != nullptr ? *sSenderTitle : QString();
}

bool MCResponderChain::ChainValidatesItems(QWidget* window)
{
    const auto chain = Chain(window);
    return std::any_of(chain.begin(), chain.end(), [](MCResponder* r) { return r->ValidatesItems(); });
}

bool MCResponderChain::ValidateThroughChain(QWidget* window, const MCUserInterfaceItem& item)
{
    for (MCResponder* responder : Chain(window)) {
        if (responder->ValidatesItems())
            return responder->ValidateUserInterfaceItem(item);
    }
    return false;
}

MQUndoMgr* MCResponderChain::FindUndoManager(QWidget* window)
{
    for (MCResponder* responder : Chain(window)) {
        if (MQUndoMgr* manager = responder->GetUndoManager())
            return manager;
    }
    return nullptr;
}

void MCResponderChain::FollowMenuBar(QMenuBar* bar)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (bar == nullptr || application == nullptr)
        return;
    // With the bar as context, the connection ends when the bar is destroyed. Focus coming from a
    // menu is not recorded, so moving from an open menu back to the bar keeps the widget noted
    // earlier.
    QObject::connect(application, &QApplication::focusChanged, bar, [bar](QWidget* old, QWidget* now) {
        if (now == bar && old != nullptr && !IsMenu(old) && old->window() == bar->window())
            GetRegistry().menuBarFrom = old;
    });
    if (QWidget* window = bar->window(); window != bar)
        window->installEventFilter(new MenuBarKeys(bar));
}

QWidget* MCResponderChain::KeyboardTarget(QWidget* focus)
{
    if (!IsMenu(focus))
        return focus;
    // A menu bar is in its window; a menu is a window of its own, over the
    // window in front.
    QWidget* from = GetRegistry().menuBarFrom;
    const QWidget* window = qobject_cast<QMenuBar*>(focus) != nullptr ? focus->window() : QApplication::activeWindow();
    // The remembered widget counts only while it exists, is visible and belongs to the window in
    // question; otherwise the menu or bar itself is returned, which the key filter reads as having
    // no target.
    return from != nullptr && from->isVisible() && from->window() == window ? from : focus;
}
