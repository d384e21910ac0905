/*
 * Defines the pane's destructor; the defaults are inline in the class.
 */
#include "Common/Editor/MQDisplayPane.h"

MQDisplayPane::~MQDisplayPane() = default;
