// The Marrowquill application.
#include "Desktop/Shell/MCMarrowquillMain.h"

int main(int argc, char** argv) { return MCMarrowquillMain(argc, argv); }
