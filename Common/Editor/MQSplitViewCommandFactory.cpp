/*
 * Builds a new command object for a command number and ties it to the given split view. Whether
 * the command is off is worked out here, at the moment of making, and passed to its constructor.
 * The pane commands differ only in the pane type and mode they carry, and splitting and
 * unsplitting share one command class that takes the target mode. Nothing in the split view
 * changes here.
 */
#include "Common/Editor/MQSplitViewCommandFactory.h"

#include "Common/Editor/MQPaneCommands.h"
#include "Common/Editor/MQSplitView.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/ScriptModel/MQLockedPageMgr.h"

MQSplitViewCommandFactory::~MQSplitViewCommandFactory() = default;

MQCommand MQSplitViewCommandFactory::MakeCommand(MQCommandID commandNumber, MQSplitView& view)
{
    using State = MQSplitViewState;
    bool disabled = view.AreCommandsDisabled() || MQIsFrontDocumentShared();
    // Captures the flag by reference, so a case that turns it on before calling this still affects
    // the command it gets.
    const auto paneType = [&](std::uint16_t type, std::int32_t mode) {
        return MQCommand(new MQChangePanelTypeCommand(view, type, mode, disabled));
    };
    switch (commandNumber) {
    case MQCommandIDs::kPageView:
        return paneType(State::kScriptPane, State::kPageView);
    case MQCommandIDs::kSpeedView: {
        MQScript* script = MQGetFrontScript();
        // Must run before paneType is called, which reads the flag. Locked pages turn off this
        // mode alone; without a front script the flag stays as it was.
        disabled = disabled || (script != nullptr && script->GetText().GetLockedPageMgr().HasLockedPages());
        return paneType(State::kScriptPane, State::kSpeedView);
    }
    case MQCommandIDs::kNormalView:
        return paneType(State::kScriptPane, State::kNormalView);
    case MQCommandIDs::kBeatBoardView:
        return paneType(State::kBeatBoardPane, State::kBeatBoardMode);
    case MQCommandIDs::kIndexCardsView:
        return paneType(State::kIndexCardPane, State::kIndexCardsMode);
    case MQCommandIDs::kIndexCardsListView:
        return paneType(State::kIndexCardPane, State::kIndexCardsListMode);
    case MQCommandIDs::kOutlineView:
        return paneType(State::kOutlinePane, State::kOutlineMode);
    case MQCommandIDs::kSplitHorizontally:
        return MQCommand(new MQSplitViewCommand(view, State::kSplitHorizontally, disabled));
    case MQCommandIDs::kSplitVertically:
        return MQCommand(new MQSplitViewCommand(view, State::kSplitVertically, disabled));
    case MQCommandIDs::kRemoveSplit:
        // Removing the split is the same command with the unsplit mode as its target.
        return MQCommand(new MQSplitViewCommand(view, State::kNotSplit, disabled));
    case MQCommandIDs::kSwapPanels:
        return MQCommand(new MQSwapPanelsCommand(view, disabled));
    default:
        return MQCommand();
    }
}
