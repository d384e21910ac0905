// The dialog type's platform side.
#include "Common/Framework/MQDialogTypeImp.h"

MQDialogTypeImp::~MQDialogTypeImp() = default;
