// Commands over the responder chain.
#include "Desktop/Framework/MCCocoaCommand.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCResponder.h"
#include "Desktop/Framework/MCResponderChain.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Framework/MCUndoRedoCocoaCommand.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>
#include <iterator>

// Turns a command into an action message that travels along a window's responder chain. Update
// asks the chain whether it can perform the action and sets the item's state and title from the
// answer, while Execute sends the action together with the tag. MakeForCommandId builds the
// commands and, except for Undo and Redo, takes their titles from the main menu.
MCCocoaCommand::MCCocoaCommand(MQString title, std::string action, MQCommandID tag, QWidget* window)
    : mTitle(std::move(title)), mAction(std::move(action)), mTag(tag), mWindow(window)
{
}

MCCocoaCommand::~MCCocoaCommand() = default;

// Null once the window has been destroyed, because mWindow is a QPointer.
QWidget* MCCocoaCommand::GetWindow() const { return mWindow; }

bool MCCocoaCommand::Execute()
{
    MCResponderChain::TryToPerform(mWindow, mAction, mTag);
    return true;
}

bool MCCocoaCommand::Update(const MQCommandUIObject& item)
{
    // Stays false when nothing in the chain responds, so validation is asked only for an action
    // that could be performed.
    bool enabled = false;
    if (MCResponderChain::ChainRespondsToAction(mWindow, mAction)) {
        if (MCResponderChain::ChainValidatesItems(mWindow))
            enabled = MCResponderChain::ValidateThroughChain(mWindow, MCUserInterfaceItem{mAction, mTag});
        else
            enabled = true;
    }
    item.SetEnabled(enabled);
    item.SetTitle(mTitle);
    return true;
}

std::string MCCocoaCommand::ActionForCommandId(MQCommandID id)
{
    switch (id) {
    case MQCommandIDs::kUndo: return "undo:";
    case MQCommandIDs::kCut: return "cut:";
    case MQCommandIDs::kCopy: return "copy:";
    case MQCommandIDs::kPaste: return "paste:";
    case MQCommandIDs::kClear: return "delete:";
    case MQCommandIDs::kSelectAll: return "selectAll:";
    case MQCommandIDs::kRedo: return "redo:";
    // Commands that share this action are told apart by the tag that Execute sends with it.
    default: return "performCommand:";
    }
}

namespace {

constexpr MQCommandID kEditCommands[] = {MQCommandIDs::kCut, MQCommandIDs::kCopy, MQCommandIDs::kPaste,
                                         MQCommandIDs::kClear, MQCommandIDs::kSelectAll};

} // namespace

bool MCCocoaCommand::IsEditCommand(MQCommandID id)
{
    return std::find(std::begin(kEditCommands), std::end(kEditCommands), id) != std::end(kEditCommands);
}

bool MCCocoaCommand::IsEditAction(const std::string& action)
{
    // Compares through ActionForCommandId, so the strings are kept in one place: "paste:" matches
    // by way of kPaste, while "undo:" and "performCommand:" match nothing, as no id in the table
    // yields them.
    return std::any_of(std::begin(kEditCommands), std::end(kEditCommands),
                       [&](MQCommandID id) { return action == ActionForCommandId(id); });
}

MQCommand MCCocoaCommand::MakeForCommandId(MQCommandID id, QWidget* window, const QMenuBar* mainMenu)
{
    // Undo and Redo are handled before the menu is looked at, so they are available even when
    // mainMenu is null.
    if (id == MQCommandIDs::kUndo)
        return MQCommand(new MCUndoRedoCocoaCommand("Undo", "undo:", id, window));
    if (id == MQCommandIDs::kRedo)
        return MQCommand(new MCUndoRedoCocoaCommand("Redo", "redo:", id, window));
    if (!mainMenu)
        return {};
    for (const QAction* topLevel : mainMenu->actions()) {
        const QMenu* submenu = topLevel->menu();
        if (!submenu)
            continue;
        for (const QAction* item : submenu->actions()) {
            if (!item->isSeparator() && MCGetTag(item) == id) {
                MQString title(StdString(item->text()));
                return MQCommand(new MCCocoaCommand(std::move(title), ActionForCommandId(id), id, window));
            }
        }
    }
    return {};
}
