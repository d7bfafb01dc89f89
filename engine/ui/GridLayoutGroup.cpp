/*
 * Works out how many columns and rows a group's children need, reports the size they ask for and
 * places each child in a cell. The layout pass gathers and sets widths before heights, and the
 * code leans on that order: the vertical input reads the width already set, and SetLayoutVertical
 * places children on both axes because it needs the final width and height. The first method also
 * runs the base class's step, and all four work from rectChildren().
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine {

namespace {

// Division rounded up: 7 children at 3 per line give (7 + 2) / 3 = 3 lines. A `per` of 0 or less
// gives 0 instead of dividing by it.
int CeilDiv(int count, int per) { return per <= 0 ? 0 : (count + per - 1) / per; }

// How many cells of `cell` with `spacing` between fit in `room`, at least 1.
int CellsThatFit(float room, float cell, float spacing) {
    if (cell + spacing <= 0.0f) {
        return INT_MAX;
    }
    // n cells have only n - 1 gaps, so one spacing is added to the room before dividing: 320 of
    // room with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from
    // losing a cell to float rounding.
    return std::max(1, static_cast<int>(std::floor((room + spacing + 0.001f) / (cell + spacing))));
}

} // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren().size());
    int minColumns = 1;
    int preferredColumns = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = m_constraintCount;
    } else if (m_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, m_constraintCount);
    } else {
        // Aims at a block about as many columns wide as rows high: 7 children prefer 3 columns,
        // while the minimum stays at 1.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    }
    const auto padding = static_cast<float>(this->padding().horizontal());
    auto width = [&](int columns) {
        return padding + (m_cellSize.x + m_spacing.x) * static_cast<float>(columns) - m_spacing.x;
    };
    SetLayoutInputForAxis(width(minColumns), width(std::max(minColumns, preferredColumns)), -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren().size());
    int rows = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(count, m_constraintCount);
    } else if (m_constraint == Constraint::FixedRowCount) {
        rows = m_constraintCount;
    } else {
        const float room = Rect().rect().width - static_cast<float>(padding().horizontal());
        rows = CeilDiv(count, CellsThatFit(room, m_cellSize.x, m_spacing.x));
    }
    const float height = static_cast<float>(padding().vertical()) +
                         (m_cellSize.y + m_spacing.y) * static_cast<float>(rows) - m_spacing.y;
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Sizes first; the places follow once the heights are known.
    for (const Handle<RectTransform>& child : rectChildren()) {
        SetChildAlongAxis(*child, 0, 0.0f, m_cellSize.x);
        SetChildAlongAxis(*child, 1, 0.0f, m_cellSize.y);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    const int count = static_cast<int>(rectChildren().size());
    // Besides saving work, this keeps the clamps below valid: with at least one child their upper
    // bounds are at least 1.
    if (count == 0) {
        return;
    }
    // Qualified because the inherited Rect() hides the type of the same name inside this class.
    const Engine::Rect area = Rect().rect();
    int columns = 1;
    int rows = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        columns = m_constraintCount;
        rows = std::max(1, CeilDiv(count, columns));
    } else if (m_constraint == Constraint::FixedRowCount) {
        rows = m_constraintCount;
        columns = std::max(1, CeilDiv(count, rows));
    } else {
        columns = CellsThatFit(area.width - static_cast<float>(padding().horizontal()), m_cellSize.x, m_spacing.x);
        rows = CellsThatFit(area.height - static_cast<float>(padding().vertical()), m_cellSize.y, m_spacing.y);
    }
    int perLine = 0;
    int usedColumns = 0;
    int usedRows = 0;
    if (m_startAxis == Axis::Horizontal) {
        perLine = columns;
        usedColumns = std::clamp(columns, 1, count);
        usedRows = std::clamp(rows, 1, CeilDiv(count, perLine));
    } else {
        perLine = rows;
        usedRows = std::clamp(rows, 1, count);
        usedColumns = std::clamp(columns, 1, CeilDiv(count, perLine));
    }
    const float requiredX =
        static_cast<float>(usedColumns) * m_cellSize.x + static_cast<float>(usedColumns - 1) * m_spacing.x;
    const float requiredY =
        static_cast<float>(usedRows) * m_cellSize.y + static_cast<float>(usedRows - 1) * m_spacing.y;
    const float startX = GetStartOffset(0, requiredX);
    const float startY = GetStartOffset(1, requiredY);
    const int corner = static_cast<int>(m_startCorner);
    for (int i = 0; i < count; ++i) {
        int x = m_startAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int y = m_startAxis == Axis::Horizontal ? i / perLine : i % perLine;
        // The corner's value is read as two bits, odd for right and 2 or more for lower, and each
        // mirrors an index inside the used block: from UpperRight with 3 used columns, the first
        // child moves from x 0 to 2.
        if (corner % 2 == 1) {
            x = usedColumns - 1 - x;
        }
        if (corner / 2 == 1) {
            y = usedRows - 1 - y;
        }
        RectTransform& child = *rectChildren()[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, startX + (m_cellSize.x + m_spacing.x) * static_cast<float>(x), m_cellSize.x);
        SetChildAlongAxis(child, 1, startY + (m_cellSize.y + m_spacing.y) * static_cast<float>(y), m_cellSize.y);
    }
}

} // namespace Engine
