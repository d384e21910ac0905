// Gives the item registry the seven kinds of display item, and the script
// the undo records of board edits. Called once at start-up, before the
// first script is made; the first list manager then fills the registry.
#pragma once

void MQInstallBoardItemKinds();
// Before a display item is made: the kinds installed and the registry
// filled, also in a program that made its scripts before installing them.
void MQEnsureBoardItemKinds();
