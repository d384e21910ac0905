// Cells of dynamic table rows and the look-ups over a row.
#include "Common/Foundation/MQDynamicColumn.h"

#include <algorithm>
#include <utility>

namespace {

// Finds cells by name with a linear search and gives each look-up a fallback for a missing cell,
// so callers never see the null that FindCell returns.
const MQDynamicColumn* FindCell(const MQDynamicRow& row, const std::string& name)
{
    auto it = std::find_if(row.begin(), row.end(), [&](const MQDynamicColumn& cell) { return cell.GetName() == name; });
    return it == row.end() ? nullptr : &*it;
}

} // namespace

MQDynamicColumn::MQDynamicColumn(std::string name, std::string text, float number)
    : mName(std::move(name)), mText(std::move(text)), mNumber(number)
{
}

MQDynamicColumn GetCell(const MQDynamicRow& row, const std::string& name)
{
    const MQDynamicColumn* cell = FindCell(row, name);
    // A missing cell comes back as an unnamed, empty one numbered -1, so an empty name tells it
    // from a cell that has a name but no number.
    return cell ? *cell : MQDynamicColumn(std::string(), std::string(), -1.0f);
}

std::string GetCellText(const MQDynamicRow& row, const std::string& name)
{
    const MQDynamicColumn* cell = FindCell(row, name);
    return cell ? cell->GetText() : std::string();
}

double GetCellNumber(const MQDynamicRow& row, const std::string& name)
{
    const MQDynamicColumn* cell = FindCell(row, name);
    return cell ? static_cast<double>(cell->GetNumber()) : -1.0;
}

bool RowsEqual(const MQDynamicRow& a, const MQDynamicRow& b)
{
    // Passing both ends makes rows of different length unequal instead of reading past the shorter
    // one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MQDynamicColumn& x, const MQDynamicColumn& y) {
        return x.GetName() == y.GetName() && x.GetText() == y.GetText();
    });
}
