// MQZip: packs a folder tree into an update archive and expands one again.
// MQZIP_THREADS, when set to a number, is how many threads deflate (one per
// core otherwise).
#include "archive/MQZip.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
    std::ios::sync_with_stdio(false);
    MQZip zip(std::cout);
    if (const char* threads = std::getenv("MQZIP_THREADS")) {
        char* end = nullptr;
        const unsigned long count = std::strtoul(threads, &end, 10);
        if (end != threads && *end == '\0' && count > 0 && count <= 1024)
            zip.setThreads(static_cast<unsigned>(count));
    }
    int status = zip.run(argc, argv);
    std::cout.flush();
    return status;
}
