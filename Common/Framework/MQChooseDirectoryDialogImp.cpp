// The platform's choose-folder dialog.
#include "Common/Framework/MQChooseDirectoryDialogImp.h"

MQChooseDirectoryDialogImp::~MQChooseDirectoryDialogImp() = default;
