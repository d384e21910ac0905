// MQZip: packs a folder tree into an update archive and expands one again.
#include "archive/MQZip.h"

#include <iostream>

int main(int argc, char* argv[])
{
    std::ios::sync_with_stdio(false);
    MQZip zip(std::cout);
    int status = zip.run(argc, argv);
    std::cout.flush();
    return status;
}
