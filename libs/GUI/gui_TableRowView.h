#pragma once
// Row painters: rounded selections with a gradient or a flat colour, and grouped rows whose
// shapes join into one rounded block per group. Rows are painted into their rectangle
// (y down from the row's top edge).

#include <QColor>
#include <QRectF>

#include <cstdint>
#include <optional>

class QPainter;

namespace gui
{
class GUITableRowView
{
public:
    // The selection runs from the top to the bottom colour.
    static GUITableRowView gradientSelectionRow(const QColor& top, const QColor& bottom,
                                                const std::optional<QColor>& selStroke,
                                                double selCornerRadius,
                                                const std::optional<QColor>& background);
    static GUITableRowView flatSelectionRow(const QColor& fill,
                                            const std::optional<QColor>& selStroke,
                                            double selCornerRadius,
                                            const std::optional<QColor>& background);

    void drawSelectionInRect(QPainter& painter, const QRectF& bounds) const;
    void drawBackgroundInRect(QPainter& painter, const QRectF& bounds) const;

private:
    GUITableRowView() = default;

    std::optional<QColor> mSelColor;
    std::optional<QColor> mSelStrokeColor;
    std::optional<std::pair<QColor, QColor>> mSelGradient;
    double mSelCornerRadius = 0;
    std::optional<QColor> mBgColor;
};

// Grid-style mask of dashed horizontal separators.
inline constexpr std::uint32_t gcDashedHorizontalGridLineMask = 8;

class GUIGroupedTableRowView
{
public:
    // Place of a row in its group.
    enum Type_t : std::int32_t
    {
        eSingle = 0,
        eFirst = 1,
        eMiddle = 2,
        eLast = 3
    };

    GUIGroupedTableRowView(std::int32_t type, const QColor& fill, const QColor& selectedFill,
                           const QColor& stroke, double cornerRadius, std::uint32_t gridStyle);

    std::int32_t type() const { return mType; }
    void setType(std::int32_t type) { mType = type; }

    // The group's shape for this row: the bounds inset by 2.5, run on past the edges that
    // join other rows by the radius + 2.5. A floating row is drawn as a middle row.
    QRectF shapeRect(const QRectF& bounds, bool floating) const;
    void drawBackgroundInRect(QPainter& painter, const QRectF& bounds, bool floating) const;
    void drawSelectionInRect(QPainter& painter, const QRectF& bounds, bool floating) const;
    void drawWithFillColor(QPainter& painter, const QColor& fill, const QRectF& bounds,
                           bool floating) const;

private:
    std::int32_t effectiveType(bool floating) const { return floating ? eMiddle : mType; }

    QColor mBgColor;
    QColor mSelBgColor;
    QColor mStrokeColor;
    double mCornerRadius;
    std::uint32_t mGridStyle;
    std::int32_t mType;
};
} // namespace gui
