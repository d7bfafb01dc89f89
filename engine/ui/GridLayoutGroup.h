#pragma once
// Lays its children out in a grid of equal cells (cellSize, spacing between
// them), filling rows first (startAxis Horizontal) or columns first, from the
// corner startCorner names; the filled block is aligned by childAlignment
// inside the padding. The constraint fixes the number of columns or rows;
// Flexible fits as many cells on a row as its width holds. Every child is
// sized to the cell. Main thread only.

#include "engine/core/Vector.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner() const noexcept { return m_startCorner; }
    void SetStartCorner(Corner value) noexcept { m_startCorner = value; }
    Axis startAxis() const noexcept { return m_startAxis; }
    void SetStartAxis(Axis value) noexcept { m_startAxis = value; }
    // 100 × 100 by default.
    Vector2 cellSize() const noexcept { return m_cellSize; }
    void SetCellSize(Vector2 value) noexcept { m_cellSize = value; }
    Vector2 spacing() const noexcept { return m_spacing; }
    void SetSpacing(Vector2 value) noexcept { m_spacing = value; }
    Constraint constraint() const noexcept { return m_constraint; }
    void SetConstraint(Constraint value) noexcept { m_constraint = value; }
    // At least 1; 2 by default.
    int constraintCount() const noexcept { return m_constraintCount; }
    void SetConstraintCount(int value) noexcept { m_constraintCount = value < 1 ? 1 : value; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    Corner m_startCorner = Corner::UpperLeft;
    Axis m_startAxis = Axis::Horizontal;
    Vector2 m_cellSize{100.0f, 100.0f};
    Vector2 m_spacing{};
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 2;
};

} // namespace Engine
