/*
 * Gives the key listener interface its out-of-line virtual destructor.
 */
#include "Common/Framework/MQKeyListener.h"

MQKeyListener::~MQKeyListener() = default;
