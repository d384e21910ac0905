/*
 * Files a range under its name, relying on the map's operator[] to create an absent set.
 */
#include "Common/ScriptModel/MQRangeRegions.h"

void AddRangeToRegion(MQNamedRangeRegions& regions, const std::string& name, const MQRange& range)
{
    regions[name].AddRange(range);
}
