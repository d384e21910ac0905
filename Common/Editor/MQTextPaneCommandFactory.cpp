/*
 * Turns a command number into a new command object: the spelling numbers are split off first by
 * range, the others go through a switch, and a number found in neither gives an empty MQCommand.
 */
#include "Common/Editor/MQTextPaneCommandFactory.h"

#include "Common/Editor/MQFindDialog.h"
#include "Common/Editor/MQPaneCommands.h"
#include "Common/Editor/MQSpellingCommands.h"

MQTextPaneCommandFactory::~MQTextPaneCommandFactory() = default;

MQCommand MQTextPaneCommandFactory::MakeCommand(MQCommandID commandNumber, MQTextDisplay& display)
{
    if ((commandNumber >= 1250 && commandNumber <= 1269) || (commandNumber >= 10000 && commandNumber <= 10004))
        return MakeSpellingCommand(commandNumber, display);
    switch (commandNumber) {
    case MQCommandIDs::kCut:
        return MQCommand(new MQCutCommand(display));
    case MQCommandIDs::kCopy:
        return MQCommand(new MQCopyCommand(display));
    case MQCommandIDs::kPaste:
        return MQCommand(new MQPasteCommand(display));
    case MQCommandIDs::kClear:
        return MQCommand(new MQClearCommand(display));
    case MQCommandIDs::kSelectAll:
        return MQCommand(new MQSelectAllCommand(display));
    case MQCommandIDs::kFind:
    case MQCommandIDs::kGoTo:
        // Both numbers share one command class, which is told which of them it serves and gets no
        // display.
        return MQCommand(new MQFindReplaceCommand(commandNumber));
    default:
        return MQCommand();
    }
}
