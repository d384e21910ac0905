// The one road by which menu items, their shortcuts and toolbar items are
// enabled: ValidateCommandItem asks the application whether a collaboration
// session blocks the command, then the updaters of the front window's chain
// (focus widget and its parents, the window's document, the application).
// A pass over every registered item runs once, 0 ms after input, a selection
// or document change, however many of them came together. A pass after
// typing alone re-asks only the items typing can have changed (their
// facts moved, or they have no known facts), and of those the ones out of
// sight (no shortcut, no toolbar, menu closed) wait for their menu to open.
#pragma once

#include "Common/Foundation/MQObserver.h"
#include "Common/Framework/MQCommandID.h"

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class MQCommandUIObject;
class QMenu;
class QMenuBar;
class QWidget;

// What typing can change of the answers for the document in front.
struct MCTypingFacts {
    // False until an updater of the chain told them.
    bool known = false;
    // Either changing answers everything anew.
    const void* document = nullptr;
    bool secure = false;
    bool modified = false;
    bool textEmpty = false;
    bool selectionEmpty = false;
    bool canUndo = false;
    bool canRedo = false;
    std::string undoTitle;
    std::string redoTitle;
    bool operator==(const MCTypingFacts&) const = default;
};

class MCCommandUpdater {
public:
    virtual ~MCCommandUpdater();
    // Sets the item's state; false when the command is not this updater's.
    virtual bool UpdateCommand(const MQCommandUIObject& item) = 0;
    // The application blocked the command before this updater was asked.
    virtual void CommandWasValidated() {}
    // The facts of the document this updater answers for; none by default.
    virtual void AddTypingFacts(MCTypingFacts&) {}
};

// Wraps the item for the call; a blocked command is disabled without asking
// the target. Answers whether the item is enabled; *handled tells whether
// the target (or the block) decided, else the item is left as it was.
bool ValidateCommandItem(QAction* item, MCCommandUpdater& target, bool toolbarItem = false, bool* handled = nullptr);

class MCCommandValidator : public QObject, public MQObserver {
    Q_OBJECT

public:
    using Chain = std::function<std::vector<MCCommandUpdater*>()>;

    static MCCommandValidator& Instance();

    // Items validated by every pass; a deleted item drops out.
    void AddItem(QAction* item, bool toolbarItem = false);
    // Run by every whole pass while the owner lives: controls that are no
    // QAction (segmented controls) validate themselves. One that follows
    // the selection (styles, alignment) runs after typing too.
    void AddValidation(QObject* owner, std::function<void()> validate, bool followsTyping = false);
    // The updaters asked in order; the default is the front window's chain.
    void SetChain(Chain chain) { mChain = std::move(chain); }
    static std::vector<MCCommandUpdater*> FrontWindowChain();
    // A window's document (not owned; null removes) and the application.
    static void SetWindowUpdater(const QWidget* window, MCCommandUpdater* updater);
    static void SetApplicationUpdater(MCCommandUpdater* updater);

    // Asks for one pass of every item at the next turn of the event loop.
    void Schedule();
    // Asks for the pass after typing (unless a whole one is asked already).
    void ScheduleAfterTyping();
    // Every item now.
    void ValidateNow();
    // One item through the chain; its enabled state after.
    bool ValidateItem(QAction* item);
    int PassCount() const { return mPasses; }
    // Items asked through the chain, all passes together.
    long AskedCount() const { return mAsked; }

    void Notify(const MQNotification& notification) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MCCommandValidator();
    ~MCCommandValidator() override;
    struct Item {
        QPointer<QAction> action;
        bool toolbarItem;
        MQCommandID tag;
        // The typing facts its answer is worked out from, by its tag.
        unsigned inputs;
        // Not asked since its facts changed.
        bool stale = true;
    };
    static Item MakeItem(QAction* action, bool toolbarItem);
    bool ValidateThrough(Item& item, const std::vector<MCCommandUpdater*>& chain);
    // The timer's pass: after typing alone only what typing changed.
    void RunScheduledPass();
    void RunPass(bool whole);

    std::vector<Item> mItems;
    struct Validation {
        QPointer<QObject> owner;
        std::function<void()> validate;
        bool followsTyping = false;
    };
    std::vector<Validation> mValidations;
    Chain mChain;
    QTimer mTimer;
    int mPasses = 0;
    long mAsked = 0;
    // What the last pass answered from; a pass after typing alone compares.
    bool mWholePending = true;
    const QWidget* mLastWindow = nullptr;
    std::vector<MCCommandUpdater*> mLastChain;
    MCTypingFacts mLastFacts;
    // A collaboration session's hold on the document in front.
    struct Session {
        const void* factory = nullptr;
        bool shared = false;
        bool control = false;
        bool operator==(const Session&) const = default;
    };
    Session mLastSession;
    // Hears what typing posts, apart: neither asks the name.
    class TypingObserver : public MQObserver {
    public:
        explicit TypingObserver(MCCommandValidator& validator) : mValidator(validator) {}
        void Notify(const MQNotification&) override { mValidator.ScheduleAfterTyping(); }

    private:
        MCCommandValidator& mValidator;
    };
    TypingObserver mTypingObserver{*this};
};

// Menu utilities. A negative tag names a top-level menu of the bar.
QMenu* MCMenuWithTag(const QMenuBar* bar, MQCommandID tag);
// The item anywhere below the menu; an item with a submenu stands for that
// submenu's item with the same tag.
QAction* MCMenuItemWithTag(MQCommandID tag, const QMenu* menu);
QAction* MCMenuItemWithTag(MQCommandID tag, const QMenuBar* bar);
// The bar's menus and their items, one level deep, as the menus' commands
// are looked up; null bar: the front window's.
bool MCValidateCommandWithID(MQCommandID id, const QMenuBar* bar = nullptr);
// Runs the item's action as if chosen, also a disabled item's unless
// onlyIfEnabled; false when there is no such item or it stayed disabled.
bool MCPerformCommandWithID(MQCommandID id, bool onlyIfEnabled = false, const QMenuBar* bar = nullptr);
