// Command validation and the menu utilities.
#include "Desktop/Shell/MCCommandValidation.h"

#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQCollabFactory.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Shell/MQMarrowquillApp.h"
#include "Desktop/Framework/MCResponderChain.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Shell/MCCommandUIObjects.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCShellGuard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <variant>

MCCommandUpdater::~MCCommandUpdater() = default;

namespace {

// The item's wrapper for one validation, made in place: it lives for the
// call as the flag it answers into does, so its handle owns nothing (no
// allocation per item of every pass).
class ItemWrapper {
public:
    ItemWrapper(QAction* item, bool toolbarItem, MQCommandID tag, bool* enabled)
    {
        if (toolbarItem)
            mMade = &mImp.emplace<MCToolbarCommandUIObject>(item, enabled, tag);
        else
            mMade = &mImp.emplace<MCMenuCommandUIObject>(item, enabled, tag);
    }
    ItemWrapper(const ItemWrapper&) = delete;
    ItemWrapper& operator=(const ItemWrapper&) = delete;
    MQCommandUIObject Handle() const
    {
        return MQCommandUIObject(std::shared_ptr<MQCommandUIObjectImp>(std::shared_ptr<void>(), mMade));
    }

private:
    std::variant<std::monostate, MCMenuCommandUIObject, MCToolbarCommandUIObject> mImp;
    MQCommandUIObjectImp* mMade = nullptr;
};

// The one road, over a wrapper made once for the chain; *enabled is the
// wrapper's flag.
bool AskTarget(QAction* item, const MQCommandUIObject& wrapper, bool* enabled, MCCommandUpdater& target, bool* handled)
{
    if (handled != nullptr)
        *handled = true;
    *enabled = false;
    MQMarrowquillApp* app = MQMarrowquillApp::GetApp();
    if (app != nullptr && app->IsCommandDisabled(wrapper.GetTag())) {
        item->setEnabled(false);
        target.CommandWasValidated();
        return false;
    }
    if (!target.UpdateCommand(wrapper)) {
        if (handled != nullptr)
            *handled = false;
        return item->isEnabled();
    }
    // An unchanged state emits nothing and relays out no toolbar.
    if (item->isEnabled() != *enabled)
        item->setEnabled(*enabled);
    return *enabled;
}

} // namespace

bool ValidateCommandItem(QAction* item, MCCommandUpdater& target, bool toolbarItem, bool* handled)
{
    if (item == nullptr) {
        if (handled != nullptr)
            *handled = true;
        return false;
    }
    bool enabled = false;
    ItemWrapper made(item, toolbarItem, MCGetTag(item), &enabled);
    return AskTarget(item, made.Handle(), &enabled, target, handled);
}

namespace {

std::map<const QWidget*, MCCommandUpdater*>& WindowUpdaters()
{
    static std::map<const QWidget*, MCCommandUpdater*> updaters;
    return updaters;
}

MCCommandUpdater* sApplicationUpdater = nullptr;

// What typing posts; any other notice asks for a whole pass.
constexpr const char* kTypingNotices[] = {MQNotificationNames::kSelectionChanged, MQNotificationNames::kTextChanged,
                                          MQNotificationNames::kActiveDocumentWasMarkedDirty,
                                          MQNotificationNames::kUndoRedoChanged};

// The typing facts an item's answer is worked out from.
enum TypingInput : unsigned {
    kNoTypingInput = 0,
    kModifiedInput = 1,
    kTextInput = 2,
    kSelectionInput = 4,
    kUndoInput = 8,
    // Asked after every key: an item not known here.
    kAnyInput = 0xff,
};

unsigned TypingInputsOf(MQCommandID tag)
{
    using namespace MQCommandIDs;
    using namespace MCShellCommands;
    switch (tag) {
    // Typing changes none of what these are answered from: the document
    // factory, security, the clipboard, the window's split, views, ruler and
    // alternates, a collaboration session; the bookmark items are always on.
    case kAbout: case kNew: case kOpen: case kClose: case kSaveAs: case kExport: case kSaveAsPDF: case kPrint: case kQuit:
    case kPageLayout:
    case kPaste:
    case 7102: case 7501: case 50304: case 50305: case 50306: case 50307: case 50308: case 50309: case 50310:
    case 52000:
    case 1300: case 2702: case 2300: case 2302: case 2303:
        return kNoTypingInput;
    case kUndo:
    case kRedo:
        return kUndoInput;
    case kSave:
    case kRevert:
        return kModifiedInput;
    case kCut:
    case kCopy:
    case kClear:
        return kSelectionInput;
    case kSelectAll: case 1101: case 1415: case 2600: case 2601: case 2602: case 2603: case 2604: case 2605: case 2607:
        return kTextInput;
    default:
        return kAnyInput;
    }
}

unsigned ChangedInputs(const MCTypingFacts& before, const MCTypingFacts& now)
{
    if (!before.known || !now.known)
        return kAnyInput;
    unsigned changed = kNoTypingInput;
    if (before.modified != now.modified)
        changed |= kModifiedInput;
    if (before.textEmpty != now.textEmpty)
        changed |= kTextInput;
    if (before.selectionEmpty != now.selectionEmpty)
        changed |= kSelectionInput;
    if (before.canUndo != now.canUndo || before.canRedo != now.canRedo || before.undoTitle != now.undoTitle
        || before.redoTitle != now.redoTitle)
        changed |= kUndoInput;
    return changed;
}

MCTypingFacts FactsOf(const std::vector<MCCommandUpdater*>& chain)
{
    MCTypingFacts facts;
    for (MCCommandUpdater* updater : chain)
        updater->AddTypingFacts(facts);
    return facts;
}

// Out of sight: its state matters only when its menu opens, which
// validates it then. With no menu shown its menus are not looked at (the
// list of them is built anew for each call).
bool CanWait(const QAction& action, bool toolbarItem, bool menuShown)
{
    if (toolbarItem || !action.shortcut().isEmpty())
        return false;
    if (!menuShown)
        return true;
    for (QObject* shown : action.associatedObjects())
        if (auto* widget = qobject_cast<QWidget*>(shown); widget != nullptr && widget->isVisible())
            if (qobject_cast<QMenu*>(widget) != nullptr)
                return false;
    return true;
}

} // namespace

MCCommandValidator& MCCommandValidator::Instance()
{
    static MCCommandValidator* validator = new MCCommandValidator;
    return *validator;
}

MCCommandValidator::MCCommandValidator()
{
    mTimer.setSingleShot(true);
    mTimer.setInterval(0);
    connect(&mTimer, &QTimer::timeout, this, [this] { MCRunGuarded([this] { RunScheduledPass(); }); });
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    // Pasting is answered from the clipboard, which typing leaves alone.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { Schedule(); });
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    for (const char* name : kTypingNotices)
        center.AddObserver(&mTypingObserver, name);
    for (const char* name :
         {MQNotificationNames::kActiveDocumentChanged, MQNotificationNames::kDocumentOpened,
          MQNotificationNames::kDocumentClosed, MQNotificationNames::kPaneActivated,
          MQNotificationNames::kSplitViewChanged})
        center.AddObserver(this, name);
}

MCCommandValidator::~MCCommandValidator() = default;

void MCCommandValidator::AddItem(QAction* item, bool toolbarItem)
{
    if (item == nullptr)
        return;
    for (Item& known : mItems)
        if (known.action == item) {
            known.toolbarItem = known.toolbarItem || toolbarItem;
            known.stale = true;
            return;
        }
    mItems.push_back(MakeItem(item, toolbarItem));
    // A command run may change anything an item is answered from.
    connect(item, &QAction::triggered, this, [this] { Schedule(); });
}

void MCCommandValidator::AddValidation(QObject* owner, std::function<void()> validate, bool followsTyping)
{
    if (owner != nullptr && validate)
        mValidations.push_back({owner, std::move(validate), followsTyping});
}

namespace {

// The updater a widget is, cast once: a widget's type stays what it was
// made as, and the chain's casts cost a pass more than its answers. A
// widget destroyed drops out, so another made at its address is cast anew.
MCCommandUpdater* UpdaterOf(QWidget* widget)
{
    struct Cast {
        QPointer<QWidget> widget;
        MCCommandUpdater* updater;
    };
    // By address, which a widget made where a destroyed one was shares:
    // the guard tells them apart.
    static std::unordered_map<const QWidget*, Cast> casts;
    if (const auto found = casts.find(widget); found != casts.end() && found->second.widget == widget)
        return found->second.updater;
    // A front window's chain is a few widgets; the gone ones go first.
    constexpr std::size_t kKept = 64;
    if (casts.size() >= kKept)
        std::erase_if(casts, [](const auto& entry) { return entry.second.widget.isNull(); });
    if (casts.size() >= kKept)
        casts.clear();
    auto* updater = dynamic_cast<MCCommandUpdater*>(widget);
    casts[widget] = Cast{widget, updater};
    return updater;
}

} // namespace

std::vector<MCCommandUpdater*> MCCommandValidator::FrontWindowChain()
{
    std::vector<MCCommandUpdater*> chain;
    QWidget* window = QApplication::activeWindow();
    for (QWidget* widget = MCResponderChain::KeyboardTarget(QApplication::focusWidget()); widget != nullptr;
         widget = widget->parentWidget()) {
        if (auto* updater = UpdaterOf(widget))
            chain.push_back(updater);
        if (widget->isWindow())
            break;
    }
    if (window != nullptr) {
        if (auto* updater = UpdaterOf(window);
            updater != nullptr && std::find(chain.begin(), chain.end(), updater) == chain.end())
            chain.push_back(updater);
        if (auto found = WindowUpdaters().find(window); found != WindowUpdaters().end())
            chain.push_back(found->second);
    }
    if (sApplicationUpdater != nullptr)
        chain.push_back(sApplicationUpdater);
    return chain;
}

void MCCommandValidator::SetWindowUpdater(const QWidget* window, MCCommandUpdater* updater)
{
    if (updater == nullptr)
        WindowUpdaters().erase(window);
    else
        WindowUpdaters()[window] = updater;
}

void MCCommandValidator::SetApplicationUpdater(MCCommandUpdater* updater)
{
    sApplicationUpdater = updater;
}

void MCCommandValidator::Schedule()
{
    mWholePending = true;
    if (!mTimer.isActive())
        mTimer.start();
}

void MCCommandValidator::ScheduleAfterTyping()
{
    if (!mTimer.isActive())
        mTimer.start();
}

bool MCCommandValidator::ValidateItem(QAction* item)
{
    if (item == nullptr)
        return false;
    const std::vector<MCCommandUpdater*> chain = mChain ? mChain() : FrontWindowChain();
    for (Item& known : mItems)
        if (known.action == item)
            return ValidateThrough(known, chain);
    Item unknown = MakeItem(item, false);
    return ValidateThrough(unknown, chain);
}

MCCommandValidator::Item MCCommandValidator::MakeItem(QAction* action, bool toolbarItem)
{
    const MQCommandID tag = MCGetTag(action);
    return Item{action, toolbarItem, tag, TypingInputsOf(tag)};
}

bool MCCommandValidator::ValidateThrough(Item& item, const std::vector<MCCommandUpdater*>& chain)
{
    ++mAsked;
    item.stale = false;
    QAction* action = item.action;
    // One wrapper for the chain: the tag is read once, when registered.
    bool enabled = false;
    ItemWrapper made(action, item.toolbarItem, item.tag, &enabled);
    const MQCommandUIObject wrapper = made.Handle();
    for (MCCommandUpdater* updater : chain) {
        bool handled = false;
        const bool answer = AskTarget(action, wrapper, &enabled, *updater, &handled);
        if (handled)
            return answer;
    }
    return action->isEnabled();
}

void MCCommandValidator::ValidateNow()
{
    RunPass(true);
}

void MCCommandValidator::RunScheduledPass()
{
    RunPass(mWholePending);
}

void MCCommandValidator::RunPass(bool whole)
{
    mTimer.stop();
    ++mPasses;
    std::erase_if(mItems, [](const Item& item) { return item.action.isNull(); });
    // One chain for the pass: validating an item moves no focus.
    const std::vector<MCCommandUpdater*> chain = mChain ? mChain() : FrontWindowChain();
    const QWidget* window = QApplication::activeWindow();
    const MCTypingFacts facts = FactsOf(chain);
    Session session;
    if (MQCollabFactory* factory = MQCollabFactory::GetInstance()) {
        session.factory = factory;
        MQMarrowquillApp* app = MQMarrowquillApp::GetApp();
        session.shared = factory->IsSharedDocument(app != nullptr ? app->GetActiveDocument() : nullptr);
        session.control = factory->HasControl();
    }
    // Another window, focus, document, security or session answers
    // everything anew.
    whole = whole || window != mLastWindow || chain != mLastChain || facts.document != mLastFacts.document
            || facts.secure != mLastFacts.secure || !(session == mLastSession);
    mLastSession = session;
    const unsigned changed = whole ? kAnyInput : ChangedInputs(mLastFacts, facts);
    mWholePending = false;
    mLastWindow = window;
    mLastChain = chain;
    mLastFacts = facts;
    // A shown menu is a popup (none is torn off); another popup only costs
    // the look at the menus.
    const bool menuShown = QApplication::activePopupWidget() != nullptr;
    // By index: an updater may register items while it answers.
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        Item& item = mItems[i];
        // An item typing left alone is passed over before its action is
        // looked at: most of a pass after a key.
        if (!whole && !item.stale && (item.inputs & changed) == 0)
            continue;
        if (!item.action)
            continue;
        if (!whole && CanWait(*item.action, item.toolbarItem, menuShown)) {
            item.stale = true;
            continue;
        }
        Item asked = item;
        ValidateThrough(asked, chain);
        if (i < mItems.size() && mItems[i].action == asked.action)
            mItems[i].stale = false;
    }
    // Most controls that validate themselves show the split and the view,
    // which typing does not change; the style and alignment ones follow
    // the selection.
    std::erase_if(mValidations, [](const Validation& validation) { return validation.owner.isNull(); });
    const std::vector<Validation> validations = mValidations;
    for (const Validation& validation : validations)
        if (validation.owner && (whole || validation.followsTyping))
            validation.validate();
}

void MCCommandValidator::Notify(const MQNotification&)
{
    // The notices other than typing's.
    Schedule();
}

bool MCCommandValidator::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A chord or a key to a menu may run a command; plain keys type.
        const auto modifiers = static_cast<QKeyEvent*>(event)->modifiers();
        const bool chord = (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
        if (chord || qobject_cast<QMenu*>(watched) != nullptr || qobject_cast<QMenuBar*>(watched) != nullptr)
            Schedule();
        else
            ScheduleAfterTyping();
        break;
    }
    case QEvent::InputMethod:
        ScheduleAfterTyping();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::WindowActivate:
        Schedule();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QMenu* MCMenuWithTag(const QMenuBar* bar, MQCommandID tag)
{
    if (bar == nullptr || tag >= 0)
        return nullptr;
    for (QAction* item : bar->actions())
        if (MCGetTag(item) == tag)
            return item->menu();
    return nullptr;
}

namespace {

QAction* ItemWithTag(MQCommandID tag, const QList<QAction*>& items)
{
    for (QAction* item : items) {
        if (item->isSeparator() || MCGetTag(item) != tag)
            continue;
        if (QMenu* submenu = item->menu()) {
            for (QAction* inner : submenu->actions())
                if (MCGetTag(inner) == tag)
                    return inner;
            return nullptr;
        }
        return item;
    }
    for (QAction* item : items)
        if (QMenu* submenu = item->menu(); submenu != nullptr && !submenu->actions().isEmpty())
            if (QAction* found = ItemWithTag(tag, submenu->actions()))
                return found;
    return nullptr;
}

const QMenuBar* FrontMenuBar(const QMenuBar* bar)
{
    if (bar != nullptr)
        return bar;
    auto* window = qobject_cast<QMainWindow*>(QApplication::activeWindow());
    return window != nullptr ? window->menuBar() : nullptr;
}

// One level deep, as the menus' commands are found.
QAction* CommandItem(MQCommandID id, const QMenuBar* bar)
{
    if (id == 0 || bar == nullptr)
        return nullptr;
    for (QAction* top : bar->actions())
        if (QMenu* menu = top->menu())
            for (QAction* item : menu->actions())
                if (!item->isSeparator() && MCGetTag(item) == id)
                    return item;
    return nullptr;
}

} // namespace

QAction* MCMenuItemWithTag(MQCommandID tag, const QMenu* menu)
{
    return menu != nullptr ? ItemWithTag(tag, menu->actions()) : nullptr;
}

QAction* MCMenuItemWithTag(MQCommandID tag, const QMenuBar* bar)
{
    return bar != nullptr ? ItemWithTag(tag, bar->actions()) : nullptr;
}

bool MCValidateCommandWithID(MQCommandID id, const QMenuBar* bar)
{
    QAction* item = CommandItem(id, FrontMenuBar(bar));
    return item != nullptr && MCCommandValidator::Instance().ValidateItem(item);
}

bool MCPerformCommandWithID(MQCommandID id, bool onlyIfEnabled, const QMenuBar* bar)
{
    QPointer<QAction> item = CommandItem(id, FrontMenuBar(bar));
    if (item == nullptr)
        return false;
    if (onlyIfEnabled && !MCCommandValidator::Instance().ValidateItem(item))
        return false;
    // Qt ignores a trigger of a disabled action; the command is sent anyway.
    const bool wasEnabled = item->isEnabled();
    item->setEnabled(true);
    item->trigger();
    if (item != nullptr)
        item->setEnabled(wasEnabled);
    return true;
}
