// The Marrowquill application.
#include "Desktop/Dialogs/MCInstallDialogs.h"
#include "Desktop/Shell/MCMarrowquillMain.h"

int main(int argc, char** argv)
{
    // The dialogs sit above the shell, so the program installs them.
    MCInstallDialogs();
    return MCMarrowquillMain(argc, argv);
}
