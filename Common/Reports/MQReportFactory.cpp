// The report factory's base.
#include "Common/Reports/MQReportFactory.h"

MQReportFactory::~MQReportFactory() = default;
