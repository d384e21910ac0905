// Command validation and the menu utilities.
#include "Desktop/Shell/MCCommandValidation.h"

#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Shell/MQMarrowquillApp.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Shell/MCCommandUIObjects.h"
#include "Desktop/Shell/MCShellGuard.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <map>

MCCommandUpdater::~MCCommandUpdater() = default;

bool ValidateCommandItem(QAction* item, MCCommandUpdater& target, bool toolbarItem, bool* handled)
{
    if (handled != nullptr)
        *handled = true;
    if (item == nullptr)
        return false;
    bool enabled = false;
    MQCommandUIObject wrapper(toolbarItem ? static_cast<MQCommandUIObjectImp*>(new MCToolbarCommandUIObject(item, &enabled))
                                          : new MCMenuCommandUIObject(item, &enabled));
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
    item->setEnabled(enabled);
    return enabled;
}

namespace {

std::map<const QWidget*, MCCommandUpdater*>& WindowUpdaters()
{
    static std::map<const QWidget*, MCCommandUpdater*> updaters;
    return updaters;
}

MCCommandUpdater* sApplicationUpdater = nullptr;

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
    connect(&mTimer, &QTimer::timeout, this, [this] { MCRunGuarded([this] { ValidateNow(); }); });
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    for (const char* name :
         {MQNotificationNames::kSelectionChanged, MQNotificationNames::kTextChanged,
          MQNotificationNames::kActiveDocumentChanged, MQNotificationNames::kActiveDocumentWasMarkedDirty,
          MQNotificationNames::kDocumentOpened, MQNotificationNames::kDocumentClosed,
          MQNotificationNames::kPaneActivated, MQNotificationNames::kSplitViewChanged,
          MQNotificationNames::kUndoRedoChanged})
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
            return;
        }
    mItems.push_back({item, toolbarItem});
}

void MCCommandValidator::AddValidation(QObject* owner, std::function<void()> validate)
{
    if (owner != nullptr && validate)
        mValidations.push_back({owner, std::move(validate)});
}

std::vector<MCCommandUpdater*> MCCommandValidator::FrontWindowChain()
{
    std::vector<MCCommandUpdater*> chain;
    QWidget* window = QApplication::activeWindow();
    for (QWidget* widget = QApplication::focusWidget(); widget != nullptr; widget = widget->parentWidget()) {
        if (auto* updater = dynamic_cast<MCCommandUpdater*>(widget))
            chain.push_back(updater);
        if (widget->isWindow())
            break;
    }
    if (window != nullptr) {
        if (auto* updater = dynamic_cast<MCCommandUpdater*>(window);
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
    if (!mTimer.isActive())
        mTimer.start();
}

bool MCCommandValidator::ValidateItem(QAction* item)
{
    bool toolbarItem = false;
    for (const Item& known : mItems)
        if (known.action == item)
            toolbarItem = known.toolbarItem;
    return ValidateThrough(item, toolbarItem, mChain ? mChain() : FrontWindowChain());
}

bool MCCommandValidator::ValidateThrough(QAction* item, bool toolbarItem, const std::vector<MCCommandUpdater*>& chain)
{
    for (MCCommandUpdater* updater : chain) {
        bool handled = false;
        const bool enabled = ValidateCommandItem(item, *updater, toolbarItem, &handled);
        if (handled)
            return enabled;
    }
    return item->isEnabled();
}

void MCCommandValidator::ValidateNow()
{
    mTimer.stop();
    ++mPasses;
    std::erase_if(mItems, [](const Item& item) { return item.action.isNull(); });
    const std::vector<Item> items = mItems;
    // One chain for the pass: validating an item moves no focus.
    const std::vector<MCCommandUpdater*> chain = mChain ? mChain() : FrontWindowChain();
    for (const Item& item : items)
        if (item.action)
            ValidateThrough(item.action, item.toolbarItem, chain);
    std::erase_if(mValidations, [](const Validation& validation) { return validation.owner.isNull(); });
    const std::vector<Validation> validations = mValidations;
    for (const Validation& validation : validations)
        if (validation.owner)
            validation.validate();
}

void MCCommandValidator::Notify(const MQNotification&)
{
    Schedule();
}

bool MCCommandValidator::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::InputMethod:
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
