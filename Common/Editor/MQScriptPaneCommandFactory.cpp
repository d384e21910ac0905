/*
 * Turns a command number into the command object that a script pane runs. The factories form a
 * chain: the secure one answers the numbers it refuses and hands the rest to the script one, which
 * makes the script commands and leaves what remains to the text pane's factory. Both look for a
 * display mode first, through one shared mapping, and neither keeps state between calls.
 */
#include "Common/Editor/MQScriptPaneCommandFactory.h"

#include "Common/Editor/MQFindDialog.h"
#include "Common/Editor/MQPaneCommands.h"
#include "Common/Editor/MQScriptDisplay.h"
#include "Common/Editor/MQTextDisplay.h"

#include "Common/Navigator/MQInsertNonSpeakingCharacterCommand.h"
#include "Common/Navigator/MQReplaceCharacterCommand.h"

#include "Common/ScriptDocuments/MQFinders.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQToggleDualDialogueCommand.h"

#include "Common/Framework/MQDisabledCommand.h"

namespace {

// The display mode of a display-mode command number, -1 for any other.
std::int32_t DisplayModeOf(MQCommandID commandNumber)
{
    switch (commandNumber) {
    case MQCommandIDs::kPageView:
        return MQScriptDisplay::kPageView;
    case MQCommandIDs::kSpeedView:
        return MQScriptDisplay::kSpeedView;
    case MQCommandIDs::kNormalView:
        return MQScriptDisplay::kNormalView;
    default:
        // Must stay negative: the modes run from 0 to 2 and Page View is 0, so callers test for >=
        // 0 and not for nonzero.
        return -1;
    }
}

} // namespace

// The beat board (7101) is a pane type, not a mode of this pane: only the
// split view's factory makes it. Paste takes copied scenes whole. Next and
// previous revision search the active revision set.
MQCommand MQScriptPaneCommandFactory::MakeCommand(MQCommandID commandNumber, MQTextDisplay& display)
{
    if (const std::int32_t mode = DisplayModeOf(commandNumber); mode >= 0)
        return MQCommand(new MQChangeDisplayModeCommand(display, mode));
    if (commandNumber == MQCommandIDs::kPaste)
        return MQCommand(new MQScriptPasteCommand(display));
    if (commandNumber == MQCommandIDs::kDualDialogue)
        return MQCommand(new MQToggleDualDialogueCommand(display.GetTextInterface()));
    if (commandNumber == MQCommandIDs::kInsertNonSpeakingCharacter
        || commandNumber == MQCommandIDs::kReplaceCharacter) {
        // The cast gives null when the pane's text is not a script text. The command is still
        // made, with a null script.
        auto* text = dynamic_cast<MQSPText*>(display.GetTextInterface());
        MQScript* script = text ? text->GetScript() : nullptr;
        if (commandNumber == MQCommandIDs::kReplaceCharacter)
            return MQCommand(new MQReplaceCharacterCommand(script));
        return MQCommand(new MQInsertNonSpeakingCharacterCommand(script));
    }
    if (commandNumber == MQCommandIDs::kNextRevision || commandNumber == MQCommandIDs::kPreviousRevision) {
        // 0 searches forwards and 1 backwards. Each command gets a revision finder of its own.
        const int direction = commandNumber == MQCommandIDs::kNextRevision ? 0 : 1;
        return MQCommand(new MQFindCommand(display, direction, std::make_unique<MQRevisionFinder>()));
    }
    return MQTextPaneCommandFactory::MakeCommand(commandNumber, display);
}

MQCommand MQSecureScriptPaneCommandFactory::MakeCommand(MQCommandID commandNumber, MQTextDisplay& display)
{
    // This has to come before the switch: its default would pass a mode number on to the script
    // factory, which makes the working command.
    if (const std::int32_t mode = DisplayModeOf(commandNumber); mode >= 0)
        return MQCommand(new MQDisabledChangeDisplayModeCommand(display, mode));
    // The refused numbers are listed one by one and anything else works as in an ordinary script
    // pane; kNextRevision, for example, still gives a find command. A new command that copies or
    // changes the text must be added here to be refused.
    switch (commandNumber) {
    case MQCommandIDs::kCut:
    case MQCommandIDs::kCopy:
    case MQCommandIDs::kPaste:
    case MQCommandIDs::kClear:
    case MQCommandIDs::kDualDialogue:
    case MQCommandIDs::kInsertNonSpeakingCharacter:
    case MQCommandIDs::kReplaceCharacter:
        return MQCommand(new MQDisabledCommand());
    default:
        return MQScriptPaneCommandFactory::MakeCommand(commandNumber, display);
    }
}
