// A command that sends an action message along a window's responder chain;
// the standard edit commands and the application's menu commands use it.
#pragma once

#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQCommand.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandImp.h"

#include <QPointer>

#include <string>

class QMenuBar;
class QWidget;

class MCCocoaCommand : public MQCommandImp {
public:
    MCCocoaCommand(MQString title, std::string action, MQCommandID tag, QWidget* window);
    ~MCCocoaCommand() override;

    // The chain's first responder for the action performs it; always true.
    bool Execute() override;
    // Disabled when nothing in the chain can perform the action; otherwise
    // the first validating responder decides (enabled when none validates).
    // The title becomes the command's. Always true.
    bool Update(const MQCommandUIObject& item) override;

    const MQString& GetTitle() const { return mTitle; }
    const std::string& GetAction() const { return mAction; }
    QWidget* GetWindow() const;

    // The action message of a command id ("performCommand:" for the
    // application's own commands).
    static std::string ActionForCommandId(MQCommandID id);
    // The Edit menu's standard items (Cut, Copy, Paste, Delete, Select
    // All), which come by actions of their own and which the focused pane
    // runs; and whether an action is one of theirs.
    static bool IsEditCommand(MQCommandID id);
    static bool IsEditAction(const std::string& action);
    // Undo and Redo get their own commands; any other id takes the title of
    // the first item with that tag in the main menu's submenus (one level
    // deep). Empty when no item carries the tag.
    static MQCommand MakeForCommandId(MQCommandID id, QWidget* window, const QMenuBar* mainMenu);

private:
    MQString mTitle;
    std::string mAction;
    MQCommandID mTag;
    QPointer<QWidget> mWindow;
};
