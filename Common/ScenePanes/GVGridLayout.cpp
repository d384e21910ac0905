/*
 * Works out the card grid from a few plain numbers, without touching a view. Layout turns the
 * frame width, cell size and cell count into numberOfColumns and numberOfRows, and the lookups
 * read those results, so it has to run again after any of its inputs changes. Indexes run row by
 * row, which makes index = columns × row + column the rule that the lookups share. VisibleRange
 * feeds CellsToQueue and CellsToAdd, which compare it with the live cells.
 */
#include "Common/ScenePanes/GVGridLayout.h"

#include <algorithm>
#include <cmath>

// With automatic counts, a frame 100 wide, cells of 32 × 32 and 10 cells give floor(3.125) = 3
// columns, (10 + 2) / 3 = 4 rows and a size of 100 × 128.
GVSize GVGridLayout::Layout(float frameWidth)
{
    float width = frameWidth;
    if (desiredColumns == kAutomatic) {
        numberOfColumns = cellWidth > 0.0f && frameWidth > 0.0f
                              ? static_cast<std::uint32_t>(std::floor(frameWidth / cellWidth))
                              : 0;
    } else {
        // A fixed count ignores the frame: 5 columns of 32 make the grid 160 wide.
        numberOfColumns = desiredColumns;
        width = static_cast<float>(numberOfColumns) * cellWidth;
    }
    if (desiredRows == kAutomatic)
        // No column shows no cell: no rows then, rather than a division by 0.
        numberOfRows = numberOfColumns == 0 ? 0 : (numberOfCells + numberOfColumns - 1) / numberOfColumns;
    else
        numberOfRows = desiredRows;
    return GVSize(width, static_cast<float>(numberOfRows) * cellHeight);
}

GVRect GVGridLayout::RectForCell(std::uint32_t index) const
{
    if (index >= numberOfCells || index == kNotFound || numberOfColumns == 0)
        return GVRect();
    // With 3 columns, index 7 is column 1 of row 2, so a 32 × 32 cell starts at (32, 64).
    return GVRect(static_cast<float>(index % numberOfColumns) * cellWidth,
                  static_cast<float>(index / numberOfColumns) * cellHeight, cellWidth, cellHeight);
}

MQGenericPoint<std::uint32_t> GVGridLayout::PositionOfCell(std::uint32_t index) const
{
    // The zero answer equals the position of cell 0, so a caller that must tell them apart has to
    // check the index itself.
    if (index >= numberOfCells || numberOfColumns == 0)
        return {};
    return {index % numberOfColumns, index / numberOfColumns};
}

std::uint32_t GVGridLayout::IndexOfCellAtPoint(float x, float y, float boundsWidth, float boundsHeight) const
{
    if (x < 0.0f || y < 0.0f || x >= boundsWidth || y >= boundsHeight || cellWidth <= 0.0f || cellHeight <= 0.0f)
        return kNotFound;
    return numberOfColumns * static_cast<std::uint32_t>(std::floor(y / cellHeight)) +
           static_cast<std::uint32_t>(std::floor(x / cellWidth));
}

std::uint32_t GVGridLayout::IndexOfCellAtPosition(float column, float row) const
{
    // The column is checked by itself, as column 3 of a 3-column grid would otherwise name the
    // first cell of the next row.
    if (column < 0.0f || row < 0.0f || column >= static_cast<float>(numberOfColumns) ||
        row >= static_cast<float>(numberOfRows))
        return kNotFound;
    const std::uint32_t index =
        numberOfColumns * static_cast<std::uint32_t>(std::floor(row)) + static_cast<std::uint32_t>(std::floor(column));
    // The last row may be partly filled: with 10 cells in 3 columns, column 1 of row 3 computes 10
    // and is refused.
    return index >= numberOfCells ? kNotFound : index;
}

GVIndexRange GVGridLayout::VisibleRange(float top, float height) const
{
    if (numberOfColumns == 0 || cellHeight <= 0.0f || numberOfCells == 0)
        return {};
    // Clamped to 0 before the cast, because a negative float can't be converted to an unsigned
    // integer.
    const auto firstRow = static_cast<std::uint32_t>(std::floor(std::max(top, 0.0f) / cellHeight));
    // One past the last row touched. For 3 columns, 10 cells and height 32, a strip from 40 to 90
    // has rows 1 up to 3, so cells 3 to 8: location 3, length 6.
    const auto endRow = static_cast<std::uint32_t>(std::ceil(std::max(top + height, 0.0f) / cellHeight));
    const std::uint32_t first = numberOfColumns * firstRow;
    // Has to precede the subtraction below, where an endRow of 0 would wrap around.
    if (endRow == 0 || first >= numberOfCells)
        return GVIndexRange{std::min(first, numberOfCells), 0};
    const std::uint32_t last = std::min(numberOfColumns * endRow - 1, numberOfCells - 1);
    // Happens for a strip of no height on a row boundary: firstRow equals endRow, and last falls
    // just before first.
    if (last < first)
        return GVIndexRange{first, 0};
    return GVIndexRange{first, last - first + 1};
}

std::vector<std::uint32_t> GVGridLayout::CellsToQueue(const std::vector<std::uint32_t>& live, GVIndexRange range,
                                                      std::uint32_t current)
{
    std::vector<std::uint32_t> out;
    // Keeps the order of live. The current cell stays live outside the range, so CellsToAdd finds
    // it there and doesn't make a second one when it scrolls back.
    for (const std::uint32_t index : live)
        if (!range.Contains(index) && index != current)
            out.push_back(index);
    return out;
}

std::vector<std::uint32_t> GVGridLayout::CellsToAdd(GVIndexRange range, const std::vector<std::uint32_t>& live)
{
    std::vector<std::uint32_t> out;
    for (std::uint32_t index = range.location; index < range.location + range.length; ++index)
        if (std::find(live.begin(), live.end(), index) == live.end())
            out.push_back(index);
    return out;
}
