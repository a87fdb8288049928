/*
 * Turns the layer's pens, brushes, fonts and points into Qt's and draws with them through one
 * QPainter that stays open on the bitmap's image. The setters store their state in the painter,
 * and later strokes and fills use whatever was set last. The font is also kept here, with metrics
 * made from it, so that text can be measured and an equal font skipped.
 */
#include "GDI/gdi_Render.h"

#include "GDI/gdi_Bitmap.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QVarLengthArray>
#include <QtGui/QBrush>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtGui/QTransform>

#include <algorithm>
#include <vector>

namespace gdi
{
namespace
{
QColor ToQColor(const Color_t& color)
{
    return QColor(color.GetRed(), color.GetGreen(), color.GetBlue(), color.GetAlpha());
}

QPen ToQPen(const CoreGraphicsPen_t& pen)
{
    const qreal width = pen.GetWidth();
    // A pattern pen strokes with the tinted image as its brush; the colour is already in that
    // image, so it is not applied again.
    QPen result = pen.TintedPattern() != nullptr ? QPen(QBrush(pen.TintedPattern()->Image()), width)
                                                 : QPen(ToQColor(pen.GetColor()), width);
    result.setJoinStyle(Qt::RoundJoin);
    const std::vector<float>& lengths = pen.GetDash().Lengths();
    if (lengths.empty())
    {
        result.setCapStyle(Qt::RoundCap);
        return result;
    }
    // Qt counts dashes in multiples of the larger of the width and 1, as the tools do.
    QList<qreal> pattern;
    for (const float length : lengths)
        pattern.append(length);
    // Flat caps keep the gaps at full length. Round caps would add half a width to both ends of a
    // dash, so the dot style's 2 on, 2 off would look like 3 on, 1 off.
    result.setCapStyle(Qt::FlatCap);
    result.setDashPattern(pattern);
    result.setDashOffset(pen.GetDash().Phase());
    return result;
}

// Short lines stay on the stack.
using QPoints_t = QVarLengthArray<QPointF, 64>;

QPoints_t ToQPoints(const Point_t* points, std::size_t count)
{
    QPoints_t result;
    result.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i)
        result.append(QPointF(points[i].x, points[i].y));
    return result;
}
} // namespace

BitmapRender_t::BitmapRender_t(Bitmap_t& bitmap)
    : mPainter(std::make_unique<QPainter>(&bitmap.CoreGraphicsBitmap().Image()))
{
}

// Defined here because the unique pointers need the complete QPainter and QFontMetricsF, which the
// header only declares.
BitmapRender_t::~BitmapRender_t() = default;

void BitmapRender_t::SetFont(const Font_t& font)
{
    // Labels set the same font over and over: an equal font changes nothing.
    if (mFont != nullptr && mFont->Flag() == font.Flag() &&
        mFont->Description().size == font.Description().size &&
        mFont->Description().face == font.Description().face &&
        mFont->NativeFont() == font.NativeFont())
        return;
    if (mFont == nullptr)
        mFont = std::make_unique<Font_t>(font);
    else
        *mFont = font;
    // The painter's font and the metrics change together, so measured text matches drawn text.
    mPainter->setFont(mFont->NativeFont());
    mMetrics = std::make_unique<QFontMetricsF>(mFont->NativeFont());
}

Size_t BitmapRender_t::MeasureString(const std::wstring& text) const
{
    if (mMetrics == nullptr)
        return Size_t();
    return Size_t(static_cast<float>(mMetrics->horizontalAdvance(QString::fromStdWString(text))),
                  static_cast<float>(mMetrics->height()));
}

void BitmapRender_t::SetPen(const CoreGraphicsPen_t& pen)
{
    mPainter->setPen(ToQPen(pen));
}

void BitmapRender_t::SetBrush(const CoreGraphicsBrush_t& brush, const Point_t& patternOrigin)
{
    if (brush.Pattern() == nullptr)
    {
        mPainter->setBrush(QBrush(ToQColor(brush.GetColor())));
        return;
    }
    QBrush pattern(brush.Pattern()->Image());
    // Moves the pattern's top left pixel to the origin; without it the tiles would start at the
    // bitmap's corner.
    pattern.setTransform(QTransform::fromTranslate(patternOrigin.x, patternOrigin.y));
    mPainter->setBrush(pattern);
}

void BitmapRender_t::StrokePolyline(const Point_t* points, std::size_t count)
{
    const QPoints_t line = ToQPoints(points, count);
    mPainter->drawPolyline(line.constData(), static_cast<int>(line.size()));
}

void BitmapRender_t::FillPolygon(const Point_t* points, std::size_t count)
{
    // A polygon is filled without an outline, so the pen is put aside and then restored for the
    // strokes that follow.
    const QPen pen = mPainter->pen();
    mPainter->setPen(Qt::NoPen);
    const QPoints_t polygon = ToQPoints(points, count);
    mPainter->drawPolygon(polygon.constData(), static_cast<int>(polygon.size()));
    mPainter->setPen(pen);
}
} // namespace gdi
