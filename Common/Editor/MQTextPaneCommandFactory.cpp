#include "Common/Editor/MQTextPaneCommandFactory.h"

#include "Common/Editor/MQFindDialog.h"
#include "Common/Editor/MQPaneCommands.h"

MQTextPaneCommandFactory::~MQTextPaneCommandFactory() = default;

// The spelling and thesaurus commands come with the writing tools; until
// then their numbers make empty commands.
MQCommand MQTextPaneCommandFactory::MakeCommand(MQCommandID commandNumber, MQTextDisplay& display)
{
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
        return MQCommand(new MQFindReplaceCommand(commandNumber));
    default:
        return MQCommand();
    }
}
