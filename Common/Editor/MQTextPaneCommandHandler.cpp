// The text formatting commands of one action of a text pane.
#include "Common/Editor/MQTextPaneCommandHandler.h"

MQTextPaneCommandHandler::~MQTextPaneCommandHandler() = default;
