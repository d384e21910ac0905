// Gives the item registry the seven kinds of display item. Called once at
// start-up, before the first script is made; the first list manager then
// fills the registry with them.
#pragma once

void MQInstallBoardItemKinds();
