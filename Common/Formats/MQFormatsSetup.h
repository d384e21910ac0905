// Installs the export object factory and the format lists; the program
// calls it once at start-up.
#pragma once

void InstallFormats();
