// The null window.
#include "Common/Framework/MQNullWindow.h"

MQNullWindow::~MQNullWindow() = default;
