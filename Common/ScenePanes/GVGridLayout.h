// The arithmetic of the card grid: columns and rows for a frame width, the
// place of every cell (no spacing, no margin), hit testing, the range of
// cells a visible strip shows, and which live cells a scroll recycles.
#pragma once

#include "Common/Foundation/MQGenericDimension.h"
#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"

#include <cstdint>
#include <vector>

using GVRect = MQGenericRect<float>;
using GVSize = MQGenericDimension<float>;

// Cell indexes from location, length cells long.
struct GVIndexRange {
    std::uint32_t location = 0;
    std::uint32_t length = 0;
    bool Contains(std::uint32_t index) const { return index >= location && index - location < length; }
    friend bool operator==(const GVIndexRange&, const GVIndexRange&) = default;
};

class GVGridLayout {
public:
    // No index: the value the grid's callers test for.
    static constexpr std::uint32_t kNotFound = 0x7FFFFFFF;
    // A desired column or row count that means "as many as fit (or need)".
    static constexpr std::uint32_t kAutomatic = 0xFFFFFFFF;

    // Counts the columns and rows of numberOfCells cells in a frame of the
    // given width; answers the frame's new size (the width kept with
    // automatic columns, else columns × cell width).
    GVSize Layout(float frameWidth);

    // Zero for an index at or past the cell count.
    GVRect RectForCell(std::uint32_t index) const;
    // (column, row); zero out of range.
    MQGenericPoint<std::uint32_t> PositionOfCell(std::uint32_t index) const;
    // kNotFound off the bounds; not compared with the cell count, so the
    // empty tail of the last row answers an index past it.
    std::uint32_t IndexOfCellAtPoint(float x, float y, float boundsWidth, float boundsHeight) const;
    // kNotFound out of the grid or past the cell count.
    std::uint32_t IndexOfCellAtPosition(float column, float row) const;
    // The cells a strip from top, height high, touches; empty at 0 when
    // there is nothing to show.
    GVIndexRange VisibleRange(float top, float height) const;

    // The live cells a scroll or layout lets go: outside the range, except
    // the current cell, whose editor must survive.
    static std::vector<std::uint32_t> CellsToQueue(const std::vector<std::uint32_t>& live, GVIndexRange range,
                                                   std::uint32_t current);
    // The indexes of the range without a live cell, ascending.
    static std::vector<std::uint32_t> CellsToAdd(GVIndexRange range, const std::vector<std::uint32_t>& live);

    float cellWidth = 32.0f;
    float cellHeight = 32.0f;
    std::uint32_t desiredColumns = kAutomatic;
    std::uint32_t desiredRows = kAutomatic;
    std::uint32_t numberOfColumns = 0;
    std::uint32_t numberOfRows = 0;
    std::uint32_t numberOfCells = 0;
};
