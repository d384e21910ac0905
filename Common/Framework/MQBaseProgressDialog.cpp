// The progress window base.
#include "Common/Framework/MQBaseProgressDialog.h"

MQBaseProgressDialog::~MQBaseProgressDialog() = default;
