// The locale service interface.
#include "Common/Framework/MQLocale.h"

MQLocale::~MQLocale() = default;
