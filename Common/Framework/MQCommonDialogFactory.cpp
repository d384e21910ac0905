// The common dialog factory interface.
#include "Common/Framework/MQCommonDialogFactory.h"

MQCommonDialogFactory::~MQCommonDialogFactory() = default;
