// Gives the item registry the seven kinds of display item. Called once at
// start-up, before the first script is made; the first list manager then
// fills the registry with them.
#pragma once

void MQInstallBoardItemKinds();
// Before a display item is made: the kinds installed and the registry
// filled, also in a program that made its scripts before installing them.
void MQEnsureBoardItemKinds();
