// Off-screen graphics over the target.
#include "Desktop/Framework/MCOffscreenGraphicsImp.h"

MCOffscreenGraphicsImp::~MCOffscreenGraphicsImp() = default;
