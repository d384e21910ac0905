// The tests find the generated resources (the screenplay font) in the build
// tree; a folder given by the environment wins.
#include <cstdlib>

namespace {

const bool kResourcesFolderSet = [] {
    setenv("MQ_RESOURCES_DIR", MQ_BINARY_DIR "/bin/resources", 0);
    return true;
}();

} // namespace
