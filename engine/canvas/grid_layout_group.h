// GridLayoutGroup: children in equal cells, filled row by row or column by column.
//
//   auto& grid = shelf.object().AddComponent<GridLayoutGroup>();
//   grid.cellSize = {220.f, 260.f};
//   grid.spacing = {24.f, 24.f};
//   grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
//   grid.constraintCount = 3;
//
// Every child is sized to cellSize. With the Flexible constraint as many cells fit a
// row (or column) as the rectangle allows; the fixed constraints set the column or row
// count. startCorner picks the corner of the first cell, startAxis whether cells run
// along rows (Horizontal) or columns; childAlignment places the block of cells.
#pragma once

#include "engine/canvas/layout_group.h"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100.f, 100.f};
    Vec2 spacing{0.f, 0.f};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange(RectTransform& self, const Rect& rect) override;
    LayoutSizes LayoutSizesFor(const RectTransform& self, Vec2 size, RectAxis axis) const override;

  private:
    int FittingCells(float space, RectAxis axis) const;
};

}  // namespace engine
