// The determinate progress window.
#include "Common/Framework/MQProgressDialog.h"

MQProgressDialog::~MQProgressDialog() = default;
