// The identifier tables: built once, each identifier taking its place in
// declaration order as its index.
#include "Common/Shell/MQStringResourceID.h"

#include "Common/Foundation/MQException.h"

#include <vector>

namespace {

std::vector<MQStringResourceID> MakeTable(const char* listName, std::int32_t count)
{
    std::vector<MQStringResourceID> ids;
    ids.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        ids.emplace_back(listName, i);
    return ids;
}

const MQStringResourceID& Lookup(const std::vector<MQStringResourceID>& table, std::int32_t index)
{
    MQ_ASSERT(index >= 0 && static_cast<std::size_t>(index) < table.size());
    return table[static_cast<std::size_t>(index)];
}

} // namespace

namespace MQMarrowquillStrings {

const MQStringResourceID& Id(std::int32_t index)
{
    static const std::vector<MQStringResourceID> table = MakeTable(kListName, kCount);
    return Lookup(table, index);
}

} // namespace MQMarrowquillStrings

namespace MQAdditionalStrings {

const MQStringResourceID& Id(std::int32_t index)
{
    static const std::vector<MQStringResourceID> table = MakeTable(kListName, kCount);
    return Lookup(table, index);
}

} // namespace MQAdditionalStrings

const MQStringResourceID& kStrScript = MQMarrowquillStrings::Id(16);
const MQStringResourceID& kStrIndexCardsJob = MQMarrowquillStrings::Id(20);
const MQStringResourceID& kStrTextJob = MQMarrowquillStrings::Id(44);
const MQStringResourceID& kStrCancel = MQMarrowquillStrings::Id(69);
const MQStringResourceID& kStrText = MQMarrowquillStrings::Id(148);
const MQStringResourceID& kStrCannotOpenDocument = MQMarrowquillStrings::Id(149);
const MQStringResourceID& kStrOpenPlainTextAs = MQMarrowquillStrings::Id(335);
const MQStringResourceID& kStrCannotOpenDictionary = MQMarrowquillStrings::Id(336);
const MQStringResourceID& kStrOpenRTFAs = MQMarrowquillStrings::Id(345);
const MQStringResourceID& kStrPrintPreviewTitle = MQAdditionalStrings::Id(214);
