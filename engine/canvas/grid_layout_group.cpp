/*
 * Measures and places children in a grid of equal cells. LayoutSizesFor reports how much room the
 * cells need, and Arrange turns each child's index into a column and a row and sets its position
 * and size. Both take their children from LayoutChildren and treat a constraintCount below 1 as 1,
 * and under the Flexible constraint both derive cell counts from the space through FittingCells.
 */
#include "engine/canvas/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
int CeilDiv(int a, int b) {
    return b <= 0 ? a : (a + b - 1) / b;
}
}  // namespace

int GridLayoutGroup::FittingCells(float space, RectAxis axis) const {
    const int i = static_cast<int>(axis);
    const float step = cellSize[i] + spacing[i];
    if (step <= 0.f) {
        return INT_MAX;
    }
    // One spacing is added because n cells have only n - 1 gaps: 500 of space, 20 of padding,
    // cells of 100 and spacing 10 give 490 / 110, so 4 cells. The small 0.001 keeps an exact fit
    // from rounding down to one cell fewer, and at least one cell is reported however small the
    // space.
    return std::max(1, static_cast<int>(std::floor((space - PaddingOn(axis) + spacing[i] + 0.001f) / step)));
}

LayoutSizes GridLayoutGroup::LayoutSizesFor(const RectTransform& self, Vec2 size, RectAxis axis) const {
    const int n = static_cast<int>(LayoutChildren(self).size());
    const int count = std::max(constraintCount, 1);
    int minCells = 1;
    int preferredCells = 1;
    if (axis == RectAxis::Horizontal) {
        if (constraint == Constraint::FixedColumnCount) {
            minCells = preferredCells = count;
        } else if (constraint == Constraint::FixedRowCount) {
            minCells = preferredCells = CeilDiv(n, count);
        } else {
            // Aims at a roughly square block: 10 children prefer 4 columns, while the minimum
            // stays at one.
            preferredCells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
    } else {
        if (constraint == Constraint::FixedColumnCount) {
            minCells = CeilDiv(n, count);
        } else if (constraint == Constraint::FixedRowCount) {
            minCells = count;
        } else {
            // The height follows from how many columns fit the given width, so that width must be
            // settled before this axis is measured.
            minCells = CeilDiv(n, FittingCells(size.x, RectAxis::Horizontal));
        }
        preferredCells = minCells;
    }
    const int i = static_cast<int>(axis);
    auto span = [&](int cells) { return PaddingOn(axis) + (cellSize[i] + spacing[i]) * cells - spacing[i]; };
    return LayoutSizes{span(minCells), span(std::max(preferredCells, minCells)), 0.f};
}

void GridLayoutGroup::Arrange(RectTransform& self, const Rect& rect) {
    const std::vector<RectTransform*> children = LayoutChildren(self);
    const int n = static_cast<int>(children.size());
    if (n == 0) {
        return;
    }
    const int count = std::max(constraintCount, 1);
    int columns = 1;
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        rows = n > columns ? CeilDiv(n, columns) : 1;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = n > rows ? CeilDiv(n, rows) : 1;
    } else {
        columns = FittingCells(rect.width, RectAxis::Horizontal);
        rows = FittingCells(rect.height, RectAxis::Vertical);
    }

    const bool alongRows = startAxis == StartAxis::Horizontal;
    const int perLine = alongRows ? columns : rows;
    int usedColumns;
    int usedRows;
    if (alongRows) {
        // Counts only the lines the children occupy, so that alignment places the real block: 4
        // children in a space of 5 by 5 cells use 4 columns and 1 row.
        usedColumns = std::clamp(columns, 1, n);
        usedRows = std::clamp(rows, 1, CeilDiv(n, perLine));
    } else {
        usedRows = std::clamp(rows, 1, n);
        usedColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
    }
    const Vec2 required(usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                        usedRows * cellSize.y + (usedRows - 1) * spacing.y);
    const Vec2 start(StartOffset(rect, RectAxis::Horizontal, required.x),
                     StartOffset(rect, RectAxis::Vertical, required.y));
    const int corner = static_cast<int>(startCorner);
    for (int k = 0; k < n; ++k) {
        // With 3 cells a line along rows, child 5 lands at x = 2, y = 1.
        int x = alongRows ? k % perLine : k / perLine;
        int y = alongRows ? k / perLine : k % perLine;
        // Relies on the order of the Corner values: odd ones are on the right, and the last two
        // are the lower ones. Mirroring within the used cells leaves the gap of an unfinished line
        // at the far end from the start corner.
        if (corner % 2 == 1) {
            x = usedColumns - 1 - x;
        }
        if (corner / 2 == 1) {
            y = usedRows - 1 - y;
        }
        SetChildAlongAxis(*children[k], RectAxis::Horizontal, start.x + (cellSize.x + spacing.x) * x,
                          cellSize.x);
        SetChildAlongAxis(*children[k], RectAxis::Vertical, start.y + (cellSize.y + spacing.y) * y,
                          cellSize.y);
    }
}

}  // namespace engine
