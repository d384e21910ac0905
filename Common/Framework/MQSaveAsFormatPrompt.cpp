// The do-nothing prompt.
#include "Common/Framework/MQSaveAsFormatPrompt.h"

MQSaveAsFormatPrompt::~MQSaveAsFormatPrompt() = default;
