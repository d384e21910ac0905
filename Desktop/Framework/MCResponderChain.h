// The responder chain of a window: its focus widget and that widget's
// parents up to the window, then the window's document, then the
// application. Widgets that are not responders are passed over.
#pragma once

#include "Common/Framework/MQCommandID.h"

#include <string>
#include <vector>

class MCResponder;
class MQUndoMgr;
class QMenuBar;
class QString;
class QWidget;
struct MCUserInterfaceItem;

class MCResponderChain {
public:
    // Not owned; null removes. A destroyed responder removes itself.
    static void SetDocumentResponder(const QWidget* window, MCResponder* document);
    static void SetApplicationResponder(MCResponder* application);
    static void Forget(const MCResponder* responder);

    // Empty without a window (but the application's, when there is one).
    static std::vector<MCResponder*> Chain(QWidget* window);

    static bool ChainRespondsToAction(QWidget* window, const std::string& action);
    // The first responder that can perform the action does; one that answers
    // false passes it on. False when none did.
    static bool TryToPerform(QWidget* window, const std::string& action, MQCommandID tag);
    // The same, sent by an item (a menu item, a toolbar control): while it
    // runs, a responder reads the item's title through CurrentSenderTitle
    // (sizes, font and colour names travel as titles).
    static bool TryToPerformFrom(QWidget* window, const std::string& action, MQCommandID tag, const QString& title);
    // Empty outside TryToPerformFrom.
    static QString CurrentSenderTitle();
    static bool ChainValidatesItems(QWidget* window);
    // The answer of the first validating responder; false when none validates.
    static bool ValidateThroughChain(QWidget* window, const MCUserInterfaceItem& item);
    // The first undo manager along the chain, or null.
    static MQUndoMgr* FindUndoManager(QWidget* window);

    // Notes which widget the window's menu bar takes the keyboard from
    // (Alt and a menu's letter, then Escape, leave the bar holding it).
    static void FollowMenuBar(QMenuBar* bar);
    // Where keys and commands go for a focus widget: the focus widget, or,
    // while a menu bar or a menu holds the keyboard, the widget of the
    // window the bar took it from.
    static QWidget* KeyboardTarget(QWidget* focus);
};
