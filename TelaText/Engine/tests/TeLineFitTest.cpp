// placeholder
#include "TeTestPlatform.h"
