// The indeterminate progress window.
#include "Common/Framework/MQIndeterminateProgressDlg.h"

MQIndeterminateProgressDlg::~MQIndeterminateProgressDlg() = default;
